// The player's side of a game played through the window's own buttons, as a mouse click reaches them.
#pragma once

#include "autoplayer.h"
#include "form_game.h"
#include "random.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Makes the player's next move: a click on the main button, or on a valid seat chosen at random.
// False when the game waits for nothing the player can do (which a sound game never allows).
inline bool clickMove(TFormGame &form, game::Random &choose)
{
    const game::Table &table = form.table();
    switch (waitOf(table)) {
    case Wait::Press:
        form.BtnOK->click();
        return true;
    case Wait::SeatChoice:
    case Wait::Check: {
        const std::vector<std::int32_t> seats = validChoices(table);
        if (seats.empty())
            return false;
        const auto pick = seats[static_cast<std::size_t>(choose.draw(static_cast<std::int32_t>(seats.size())))];
        form.SeatButtons[static_cast<std::size_t>(pick)]->click();
        return true;
    }
    case Wait::None:
        return false;
    }
    return false;
}

} // namespace testsupport
