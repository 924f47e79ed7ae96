// Holds back the name and show events of controls that a screen reader has not yet seen.
#pragma once

#include <QAccessible>

// While one is alive, Qt's accessibility updates go on as before but for names and showing: a
// reader learns new controls, names, states and all, as they join the window, and an event for
// each name and each showing would come on top of that, before the news of the press that made
// them (a reader takes a new game's eighteen boxes' showing at about 10 ms each).
// Only the outermost of several alive at once is in effect, so that none takes another for the
// handler it replaced and calls itself.
class QuietNewControls {
public:
    QuietNewControls();
    QuietNewControls(const QuietNewControls &) = delete;
    QuietNewControls &operator=(const QuietNewControls &) = delete;
    ~QuietNewControls();

private:
    static void update(QAccessibleEvent *event);

    bool outermost_ = false;
};
