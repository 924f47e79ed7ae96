// Holds back, for a scope, accessibility events of given controls that a screen reader needs not hear.
#pragma once

#include <QAccessible>

#include <cstdint>
#include <vector>

class QObject;

// While one is alive, Qt's accessibility updates go on as before but for the events of one kind of
// the controls it was given; every other control's events go out as they come. Several may be alive
// at once, in any order.
//
// New controls: a reader learns them, names, states and all, as they join the window, and an event
// for each name and each showing would come on top of that, before the news of the press that made
// them (a reader takes a new game's eighteen boxes' showing at about 10 ms each).
//
// Texts: a reader asks for a text when it gets there, and caches none of it, so the contents of
// boxes that do not have the focus may change without an event of their own; each would come
// before the press's news.
class QuietControls {
public:
    enum class Held : std::uint8_t { NamesAndShowing, Texts };

    QuietControls(Held held, std::vector<const QObject *> controls);
    QuietControls(const QuietControls &) = delete;
    QuietControls &operator=(const QuietControls &) = delete;
    ~QuietControls();

private:
    static void update(QAccessibleEvent *event);
    // Whether an alive scope holds back this event.
    static bool heldBack(const QAccessibleEvent *event);
    bool holds(const QAccessibleEvent *event) const;

    Held held_;
    std::vector<const QObject *> controls_;
};
