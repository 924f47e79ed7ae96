// A whole game played to its end on a window dealt from a seed, the player's moves drawn as the seeds' traces draw
// them.
#pragma once

#include "moves.h"
#include "random.h"
#include "seeds.h"
#include "shown_window.h"
#include "table.h"

#include <QString>
#include <QTest>

#include <cstdint>
#include <optional>

namespace testsupport {

// Plays the game of table, dealt from seed, until it is over: draws each move of the player with the
// seed's chooser (preferring a krevel to check, as findSeed's traces do), names it in note, and has
// step(move) make it and check what it should. Fails the running test when the game stops waiting for
// the player or runs past 500 moves; returns at the first failure, in step or here, which the caller
// sees in QTest::currentTestFailed().
template <typename Step> void playWholeGame(const game::Table &table, std::uint64_t seed, ReplayNote &note, Step step)
{
    game::SeededRandom choose(chooserSeed(seed));
    int moves = 0;
    while (table.Phase != game::PhaseOver) {
        QVERIFY2(moves < 500, "the game does not end");
        const std::optional<Move> move = nextMove(table, choose, Preference::FindKrevel);
        if (!move)
            QFAIL("the game waits for nothing the player can do");
        note.what = QStringLiteral("seed %1, move %2").arg(seed).arg(++moves);
        step(*move);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace testsupport
