// The window's layout at its own size, every place written out: what the tests expect of the window,
// and where the benchmark's bare windows put the same controls.
#pragma once

#include <QRect>
#include <QSize>

#include <array>

namespace testsupport {

constexpr QSize ClientSize{488, 428};

// The fixed controls; the log runs down the left edge of the client.
constexpr int LogWidth = 177;
constexpr QRect LogPlace{0, 0, LogWidth, ClientSize.height() - 1};
constexpr QRect MainButtonPlace{351, 391, 129, 33};
constexpr QRect PromptPlace{192, 352, 289, 30};

// One seat's controls: its button, with its name box and its vote box below.
struct SeatPlace {
    QRect button;
    QRect nameBox;
    QRect voteBox;
};

// Seat 0 first: rows of three to the right of the log, a hundred pixels apart.
constexpr std::array<SeatPlace, 9> SeatPlaces{{
    {{217, 20, 40, 40}, {197, 65, 80, 21}, {197, 90, 80, 21}},
    {{317, 20, 40, 40}, {297, 65, 80, 21}, {297, 90, 80, 21}},
    {{417, 20, 40, 40}, {397, 65, 80, 21}, {397, 90, 80, 21}},
    {{217, 120, 40, 40}, {197, 165, 80, 21}, {197, 190, 80, 21}},
    {{317, 120, 40, 40}, {297, 165, 80, 21}, {297, 190, 80, 21}},
    {{417, 120, 40, 40}, {397, 165, 80, 21}, {397, 190, 80, 21}},
    {{217, 220, 40, 40}, {197, 265, 80, 21}, {197, 290, 80, 21}},
    {{317, 220, 40, 40}, {297, 265, 80, 21}, {297, 290, 80, 21}},
    {{417, 220, 40, 40}, {397, 265, 80, 21}, {397, 290, 80, 21}},
}};

// The smallest client that shows the whole grid of nine seats: to seat 2's right edge, to seat 8's
// vote box's bottom.
constexpr QSize GridSize{477, 311};

} // namespace testsupport
