// The player's side of a game on the table: what the game waits for, the valid seats, the next move.
#pragma once

#include "random.h"
#include "table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

// What a wait asks of the player.
enum class Wait : std::uint8_t { Press, SeatChoice, Check, None };

inline Wait waitOf(const game::Table &table)
{
    if (table.CheckPending)
        return Wait::Check;
    if (table.choiceOpen())
        return table.mainEnabled() ? Wait::Press : Wait::SeatChoice;
    return table.mainEnabled() ? Wait::Press : Wait::None;
}

// Whether the rules take seat t as the player's check, day vote or night pick: any other living seat
// for a check, no krevel partner of a krevel player by day, no krevel at night.
inline bool isValidChoice(const game::Table &table, std::int32_t t)
{
    if (t <= 0 || t >= table.SeatCount)
        return false;
    const auto at = static_cast<std::size_t>(t);
    if (table.Alive[at] == 0)
        return false;
    if (table.CheckPending)
        return true;
    const bool krevel = table.Roles[at] == game::Krevel;
    if (table.Phase == game::PhaseDayVote)
        return !krevel || table.Roles[0] != game::Krevel;
    return !krevel;
}

// The seats the player may choose now, in ascending order.
inline std::vector<std::int32_t> validChoices(const game::Table &table)
{
    std::vector<std::int32_t> seats;
    for (std::int32_t t = 1; t < table.SeatCount; ++t) {
        if (isValidChoice(table, t))
            seats.push_back(t);
    }
    return seats;
}

// One move of the player: a press of the main button, or a click on a seat.
struct Move {
    bool press = true;
    std::int32_t seat = -1;
};

// Which valid seat the player takes. FindKrevel checks a living krevel not yet found when there is
// one, so that a game with a commissar player shows a found krevel as soon as it can.
enum class Preference : std::uint8_t { Any, FindKrevel };

// The move the player makes now, or none when the game waits for nothing the player can do. A seat
// is drawn from validChoices, so the same table and chooser always give the same move.
inline std::optional<Move> nextMove(const game::Table &table, game::Random &choose,
                                    Preference preference = Preference::Any)
{
    const Wait wait = waitOf(table);
    if (wait == Wait::Press)
        return Move{};
    if (wait == Wait::None)
        return std::nullopt;
    const std::vector<std::int32_t> seats = validChoices(table);
    if (seats.empty())
        return std::nullopt;
    if (wait == Wait::Check && preference == Preference::FindKrevel) {
        for (const std::int32_t t : seats) {
            const bool found
                = std::find(table.KnownKrevel.begin(), table.KnownKrevel.end(), t) != table.KnownKrevel.end();
            if (table.Roles[static_cast<std::size_t>(t)] == game::Krevel && !found)
                return Move{false, t};
        }
    }
    const std::int32_t pick = choose.draw(static_cast<std::int32_t>(seats.size()));
    return Move{false, seats[static_cast<std::size_t>(pick)]};
}

// Makes the move through the table's two handlers.
inline void perform(game::Table &table, const Move &move)
{
    if (move.press)
        table.BtnOKClick();
    else
        table.buttononclick(move.seat);
}

// Makes the next move; false when there is none (which a sound game never allows).
inline bool playMove(game::Table &table, game::Random &choose)
{
    const std::optional<Move> move = nextMove(table, choose);
    if (!move)
        return false;
    perform(table, *move);
    return true;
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
