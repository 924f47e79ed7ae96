// Seeds: those that give a wanted deal or game, found by playing on a bare table, and the player's.
#pragma once

#include "moves.h"
#include "random.h"
#include "recording_view.h"
#include "table.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace testsupport {

// The seed of the random source that makes the player's choices in a game dealt from seed: apart
// from the table's, so that the two streams are not one.
inline std::uint64_t chooserSeed(std::uint64_t seed)
{
    return seed * 0x9E3779B97F4A7C15ULL + 17;
}

// The first seed whose first deal gives the player the role. A window built with a SeededRandom of
// this seed deals the same in its first game, so a test knows the player's picture beforehand.
inline std::uint64_t seedDealing(game::Role role)
{
    NullView view;
    for (std::uint64_t seed = 1;; ++seed) {
        game::SeededRandom random(seed);
        game::Table table(view, random);
        table.init(9);
        if (table.Roles[0] == role)
            return seed;
    }
}

// What one played game showed, as far as the tests need to know it.
struct GameTrace {
    bool ended = false;
    bool krevelFound = false;    // the player checked a krevel
    bool deadWhileOpen = false;  // a seat was out while the game still went on
    bool playerSurvived = false; // the player was alive at the end
    int moves = 0;
};

// Plays the whole first game of a seed on a bare table with the same moves the window tests make.
inline GameTrace traceGame(std::uint64_t seed)
{
    NullView view;
    game::SeededRandom random(seed);
    game::SeededRandom choose(chooserSeed(seed));
    game::Table table(view, random);
    table.init(9);
    GameTrace trace;
    while (table.Phase != game::PhaseOver && trace.moves < 500) {
        const std::optional<Move> move = nextMove(table, choose, Preference::FindKrevel);
        if (!move)
            return trace;
        ++trace.moves;
        const bool checking = table.CheckPending;
        perform(table, *move);
        if (checking && !move->press && table.Roles[static_cast<std::size_t>(move->seat)] == game::Krevel)
            trace.krevelFound = true;
        const bool open = table.Phase != game::PhaseOver && table.Phase != game::PhaseDecided;
        if (open && std::count(table.Alive.begin(), table.Alive.end(), std::uint8_t{0}) > 0)
            trace.deadWhileOpen = true;
    }
    trace.ended = table.Phase == game::PhaseOver;
    trace.playerSurvived = table.Alive[0] != 0;
    return trace;
}

// The first seed from which the player gets role and the game shows what wants asks for.
inline std::uint64_t findSeed(game::Role role, const std::function<bool(const GameTrace &)> &wants)
{
    NullView view;
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        game::SeededRandom random(seed);
        game::Table table(view, random);
        table.init(9);
        if (table.Roles[0] != role)
            continue;
        const GameTrace trace = traceGame(seed);
        if (trace.ended && wants(trace))
            return seed;
    }
    return 0;
}

} // namespace testsupport
