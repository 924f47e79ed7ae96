// Where each seat's controls stand on the client area: rows of three to the right of the game log.
#pragma once

#include <QRect>
#include <QSize>

namespace game {

// The game log's width, which the grid stands beside.
constexpr int LogWidth = 177;

constexpr QRect seatButtonGeometry(int seat)
{
    return {LogWidth + 40 + 100 * (seat % 3), 20 + 100 * (seat / 3), 40, 40};
}

constexpr QRect nameBoxGeometry(int seat)
{
    return {LogWidth + 20 + 100 * (seat % 3), 65 + 100 * (seat / 3), 80, 21};
}

constexpr QRect voteBoxGeometry(int seat)
{
    return {LogWidth + 20 + 100 * (seat % 3), 90 + 100 * (seat / 3), 80, 21};
}

} // namespace game
