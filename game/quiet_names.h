// Holds back the name events of controls that a screen reader has not yet seen.
#pragma once

#include <QAccessible>

// While one is alive, Qt's accessibility updates go on as before but for name changes: a reader
// learns new controls, names and all, as they show, and a name event for each would come on top.
// Only the outermost of several alive at once is in effect, so that none takes another for the
// handler it replaced and calls itself.
class QuietNames {
public:
    QuietNames();
    QuietNames(const QuietNames &) = delete;
    QuietNames &operator=(const QuietNames &) = delete;
    ~QuietNames();

private:
    static void update(QAccessibleEvent *event);

    bool outermost_ = false;
};
