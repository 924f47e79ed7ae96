// The player's moves made through the window's own buttons, in the ways the tests press them.
#pragma once

#include "game.h"
#include "moves.h"
#include "random.h"
#include "window_play.h"

#include <QPushButton>
#include <QTest>

#include <cstdint>

namespace testsupport {

// How a move reaches the window.
enum class How : std::uint8_t {
    Click,   // QAbstractButton::click(): the button's own signal, without mouse events
    Mouse,   // QTest::mouseClick: a press and a release of the mouse on the button
    Handler, // the window's handler called directly, with the button as the sender
};

// Makes the move on the button it names; false, and nothing done, when that button is disabled.
inline bool perform(TFormGame &form, const Move &move, How how)
{
    return pressButton(form, move, [&form, &move, how](QPushButton *button) {
        switch (how) {
        case How::Click:
            button->click();
            break;
        case How::Mouse:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case How::Handler:
            if (move.press)
                form.BtnOKClick();
            else
                form.buttononclick(button);
            break;
        }
    });
}

// Makes the player's next move through the window; false when there is none or it cannot be made.
inline bool playMove(TFormGame &form, game::Random &choose, How how, Preference preference = Preference::Any)
{
    return playNext(form, choose, preference, [&form, how](const Move &move) { return perform(form, move, how); });
}

} // namespace testsupport
