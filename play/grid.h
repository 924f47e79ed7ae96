// Where the window's controls stand, as the layout gives them, for every test that checks a place.
#pragma once

#include <QRect>
#include <QSize>

namespace testsupport {

constexpr int LogWidth = 177;
constexpr QSize ClientSize{488, 428};

// Seat i's controls: rows of three to the right of the log, a hundred pixels apart.
inline QRect seatButtonPlace(int seat)
{
    return {LogWidth + 40 + 100 * (seat % 3), 20 + 100 * (seat / 3), 40, 40};
}
inline QRect nameBoxPlace(int seat)
{
    return {LogWidth + 20 + 100 * (seat % 3), 65 + 100 * (seat / 3), 80, 21};
}
inline QRect voteBoxPlace(int seat)
{
    return {LogWidth + 20 + 100 * (seat % 3), 90 + 100 * (seat / 3), 80, 21};
}

// The smallest client that shows the whole grid of nine seats.
inline QSize gridSize()
{
    return {nameBoxPlace(2).right() + 1, voteBoxPlace(8).bottom() + 1};
}

// The fixed controls at the layout's client size; the log runs down the left edge of the client.
constexpr QRect LogPlace{0, 0, LogWidth, ClientSize.height() - 1};
constexpr QRect MainButtonPlace{351, 391, 129, 33};
constexpr QRect PromptPlace{192, 352, 289, 30};

} // namespace testsupport
