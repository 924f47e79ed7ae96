// The game's own keys, from whichever control of the window has the focus: the seats' digits,
// Return and Enter for the main button, L and T.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// It turns a key into an action, which the window connects. The keys reach the control that has the
// focus first, and a text box would keep a printable one for itself; as shortcuts the digits would
// be ambiguous with the seat buttons' own, and neither would fire. So whichever control of the
// window takes the focus is watched while it has it, the window itself while none has, and a game
// key is taken there before Qt's shortcut map sees it.
class GameKeys : public QObject {
    Q_OBJECT

public:
    explicit GameKeys(QWidget *window);

    // How many seats there are, whose digits act.
    void setSeats(int seats) { seats_ = seats; }

signals:
    void seatPressed(int seat);
    void mainPressed();
    void lastNewsAsked();
    void tableAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isGameKey(const QKeyEvent *key) const;
    void act(const QKeyEvent *key);

    QWidget *window_;
    int seats_ = 0;
};
