// The watch for a window's first activation with one of its controls focused.
#pragma once

#include <QObject>

class QWidget;

// Says once, when the window is first active with a control of its own focused, and only after Qt
// has told a screen reader of that focus: what follows then does not cut off the reader's words on
// the window and the control.
class FirstActivation : public QObject {
    Q_OBJECT

public:
    explicit FirstActivation(QWidget *window);

signals:
    void reached();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkSoon();
    void check();

    QWidget *window_;
    QMetaObject::Connection focus_;
    bool reached_ = false;
};
