// F1 and the help window it shows: one window of it, made ahead of the first F1.
#pragma once

#include <QObject>
#include <QPointer>

class HelpWindow;
class QWidget;

// The help is modal, so the game takes no key and no click while it is open, and it has no loop of
// its own to run the table from.
class HelpAction : public QObject {
    Q_OBJECT

public:
    // Adds the desktop's key for the help to the window, from whichever control has the focus.
    explicit HelpAction(QWidget *window);

    // Makes the help window, hidden, if it is not made yet: making it takes a moment that the
    // first F1 need not wait for.
    void make();
    // Shows it at its start, or raises it where it is open.
    void show();

private:
    QWidget *window_;
    QPointer<HelpWindow> help_;
};
