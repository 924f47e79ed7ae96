// Plays the player's side of a game through the table's two handlers, choosing at random.
#pragma once

#include "random.h"
#include "table.h"

#include <array>
#include <cstddef>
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

inline bool isValidChoice(const game::Table &table, std::int32_t t)
{
    const auto at = static_cast<std::size_t>(t);
    if (t <= 0 || t >= table.SeatCount)
        return false;
    // & rather than && on the seat's own state: which seats are valid is random, and one branch
    // on the whole answer is mispredicted less often than one on each part.
    const bool krevel = table.Roles[at] == game::Krevel;
    bool allowed = true;
    if (table.Phase == game::PhaseNightPick)
        allowed = !krevel;
    else if (table.Phase != game::PhaseCommissarCheck)
        allowed = !((table.Roles[0] == game::Krevel) & krevel);
    return (table.Alive[at] != 0) & allowed;
}

// Seats the player may choose in the current wait.
inline std::vector<std::int32_t> validChoices(const game::Table &table)
{
    std::vector<std::int32_t> seats;
    for (std::int32_t t = 1; t < table.SeatCount; ++t) {
        if (isValidChoice(table, t))
            seats.push_back(t);
    }
    return seats;
}

// Makes one move: a valid seat click when a choice is wanted, else a press of the main button.
// Returns false when no move is possible (which a sound game never allows). Allocates nothing,
// since the benchmark plays millions of moves through it.
inline bool playMove(game::Table &table, game::Random &choose)
{
    switch (waitOf(table)) {
    case Wait::Press:
        table.BtnOKClick();
        return true;
    case Wait::SeatChoice:
    case Wait::Check: {
        // Filled only as far as count: zeroing it showed in the benchmark, and so did a branch on
        // each seat (which seats are valid is random), so every seat is written and counted if valid.
        std::array<std::int32_t, 256> seats;
        std::int32_t count = 0;
        for (std::int32_t t = 1; t < table.SeatCount; ++t) {
            seats[static_cast<std::size_t>(count)] = t;
            count += isValidChoice(table, t) ? 1 : 0;
        }
        if (count == 0)
            return false;
        table.buttononclick(seats[static_cast<std::size_t>(choose.draw(count))]);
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
