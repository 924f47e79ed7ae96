// The player's moves made on the window by clicking its own buttons, as the benchmark and the screenshot tool play.
#pragma once

#include "form_game.h"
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

// Clicks the move's button (QAbstractButton::click(), the button's own signal). False, and nothing
// done, when the button is disabled: no click reaches it then, so the move would be lost.
inline bool click(TFormGame &form, const Move &move)
{
    QPushButton *button = buttonOf(form, move);
    if (!button->isEnabled())
        return false;
    button->click();
    return true;
}

// Clicks the player's next move; false when there is none or it cannot be made.
inline bool playClick(TFormGame &form, game::Random &choose, Preference preference = Preference::Any)
{
    const std::optional<Move> move = nextMove(form.table(), choose, preference);
    return move && click(form, *move);
}

} // namespace testsupport
