// Plays the player's side of a game through the table's two handlers, choosing at random.
#pragma once

#include "random.h"
#include "table.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// What a wait asks of the player.
enum class Wait { Press, SeatChoice, Check, None };

inline Wait waitOf(const game::Table &table)
{
    if (table.CheckPending)
        return Wait::Check;
    if (table.choiceOpen())
        return table.mainEnabled() ? Wait::Press : Wait::SeatChoice;
    return table.mainEnabled() ? Wait::Press : Wait::None;
}

// Seats the player may choose in the current wait.
inline std::vector<std::int32_t> validChoices(const game::Table &table)
{
    std::vector<std::int32_t> seats;
    for (std::int32_t t = 1; t < table.SeatCount; ++t) {
        const auto at = static_cast<std::size_t>(t);
        if (!table.Alive[at])
            continue;
        const bool bothKrevel = table.Roles[0] == game::Krevel && table.Roles[at] == game::Krevel;
        if (table.Phase == game::PhaseCommissarCheck || !bothKrevel)
            seats.push_back(t);
    }
    return seats;
}

// Makes one move: a valid seat click when a choice is wanted, else a press of the main button.
// Returns false when no move is possible (which a sound game never allows).
inline bool playMove(game::Table &table, game::Random &choose)
{
    switch (waitOf(table)) {
    case Wait::Press:
        table.BtnOKClick();
        return true;
    case Wait::SeatChoice:
    case Wait::Check: {
        const auto seats = validChoices(table);
        if (seats.empty())
            return false;
        table.buttononclick(seats[static_cast<std::size_t>(choose.draw(static_cast<std::int32_t>(seats.size())))]);
        return true;
    }
    case Wait::None:
        return false;
    }
    return false;
}

// Plays from the current position until the game waits for "New Game". Returns the number of moves,
// or -1 when the game got stuck or ran past maxMoves.
inline int playToEnd(game::Table &table, game::Random &choose, int maxMoves = 100000)
{
    for (int moves = 0; moves < maxMoves; ++moves) {
        if (table.Phase == game::PhaseOver)
            return moves;
        if (!playMove(table, choose))
            return -1;
    }
    return -1;
}

} // namespace testsupport
