// Holds back the accessibility events of given controls that a screen reader needs not hear.
#pragma once

#include <cstdint>
#include <vector>

class QObject;

// While one is alive, the events of one kind of the controls it was given go nowhere; every other
// control's events go out as they come. Several may be alive at once, in any order. The handler
// behind them is installed once, where the program starts (installQuietControls).
//
// A reader takes a new game's eighteen boxes' showing at about 10 ms each, and a changed text of a
// box without the focus a few ms, even when they come after a press's news: measured with Orca 43,
// a new game's news came 100 ms after its key with them and 30 ms without. A reader learns new
// controls, names, states and all, as they join the window, and asks for a box's text when it gets
// there, caching none of it.
class QuietControls {
public:
    enum class Held : std::uint8_t { NamesAndShowing, Texts };

    QuietControls(Held held, std::vector<const QObject *> controls);
    QuietControls(const QuietControls &) = delete;
    QuietControls &operator=(const QuietControls &) = delete;
    ~QuietControls();

    bool holds(const QObject *object, int type) const;

private:
    Held held_;
    std::vector<const QObject *> controls_;
};

// Installs the one handler that the scopes above hold events in; once, where the program starts.
void installQuietControls();
