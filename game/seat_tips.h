// A seat's name and vote under the mouse on its picture, where the prompt or the main button covers its boxes.
#pragma once

#include <QObject>

#include <functional>

class QPushButton;
class QLineEdit;

// In a window shorter than the layout the prompt and the main button stand over the lowest seats'
// boxes, and a vote there (a krevel partner's night pick, the first night's "krevel") would be in
// no sight. The seat's picture stays in view down to the scroll bars, and its tool tip tells the
// boxes' texts then; a seat whose boxes are in full view has no tip, so nothing comes up unasked.
class SeatTips : public QObject {
    Q_OBJECT

public:
    using Boxes = std::function<std::pair<const QLineEdit *, const QLineEdit *>(const QPushButton *button)>;

    // boxes: the seat's name and vote boxes for its button, none for another control.
    SeatTips(QObject *parent, Boxes boxes);

    // Watches a seat's button for the mouse's rest.
    void watch(QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Boxes boxes_;
};
