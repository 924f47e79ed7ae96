// The window's own keys that no control carries: L, T, and the keypad's Enter for the main button.
#pragma once

#include <QObject>

class QWidget;

// Each is an action of the window's, in Qt's shortcut map, so that it acts from whichever control
// has the focus and leaves the focus there; a held key acts once. The seats' digits and Return are
// the seat buttons' and the main button's own shortcuts, which a reader reads as their keys.
class GameKeys : public QObject {
    Q_OBJECT

public:
    explicit GameKeys(QWidget *window);

signals:
    void mainPressed();
    void lastNewsAsked();
    void tableAsked();
};
