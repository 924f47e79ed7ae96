// Holds back the name and show events of new controls that a screen reader has not yet seen.
#pragma once

#include <QAccessible>

#include <initializer_list>
#include <vector>

class QObject;

// While one is alive, Qt's accessibility updates go on as before but for the names and showing of
// the controls it was given: a reader learns new controls, names, states and all, as they join the
// window, and an event for each name and each showing would come on top of that, before the news of
// the press that made them (a reader takes a new game's eighteen boxes' showing at about 10 ms each).
// Every other control's events go out as they come. Several may be alive at once, in any order.
class QuietNewControls {
public:
    explicit QuietNewControls(std::initializer_list<const QObject *> controls);
    QuietNewControls(const QuietNewControls &) = delete;
    QuietNewControls &operator=(const QuietNewControls &) = delete;
    ~QuietNewControls();

private:
    static void update(QAccessibleEvent *event);
    // Whether an alive scope holds back this event.
    static bool heldBack(const QAccessibleEvent *event);

    std::vector<const QObject *> controls_;
};
