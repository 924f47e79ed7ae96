// The player's moves made on the window by clicking its own buttons, as the benchmark and the screenshot tool play.
#pragma once

#include "game.h"
#include "moves.h"
#include "random.h"

#include <QPushButton>

#include <cstddef>
#include <optional>

namespace testsupport {

// The button a move presses: the main button or the seat's.
inline QPushButton *buttonOf(TFormGame &form, const Move &move)
{
    return move.press ? form.BtnOK : form.SeatButtons.at(static_cast<std::size_t>(move.seat));
}

// Presses the move's button by press(button). False, and nothing done, when the button is disabled:
// no click reaches it then, so the move would be lost.
template <typename Press> bool pressButton(TFormGame &form, const Move &move, Press press)
{
    QPushButton *button = buttonOf(form, move);
    if (!button->isEnabled())
        return false;
    press(button);
    return true;
}

// Clicks the move's button (QAbstractButton::click(), the button's own signal).
inline bool click(TFormGame &form, const Move &move)
{
    return pressButton(form, move, [](QPushButton *button) { button->click(); });
}

// Makes the player's next move by make(move); false when there is none or it cannot be made.
template <typename Make> bool playNext(TFormGame &form, game::Random &choose, Preference preference, Make make)
{
    const std::optional<Move> move = nextMove(form.table(), choose, preference);
    return move && make(*move);
}

// Clicks the player's next move; false when there is none or it cannot be made.
inline bool playClick(TFormGame &form, game::Random &choose, Preference preference = Preference::Any)
{
    return playNext(form, choose, preference, [&form](const Move &move) { return click(form, move); });
}

} // namespace testsupport
