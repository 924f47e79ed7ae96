// The window's client area, which draws the controls newly placed on it with one painter.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

class QPainter;

// A control whose whole look one call draws, with the painter's origin at the control's top left
// and nothing drawn outside the control.
class FacePainter {
public:
    virtual void paintFace(QPainter &painter) = 0;

protected:
    ~FacePainter() = default;
};

// Every new game puts 27 new controls on the canvas, and Qt paints a child through a painter and
// a paint event of its own, which cost about four times what the control draws: most of the price
// of a new grid. So a control the canvas adopts is drawn by the canvas, in its own paint, until a
// paint has shown it; from then on it paints itself as any widget does.
//
// While the canvas draws it, the control's updates are off, which is what makes Qt skip it when
// it paints the canvas's children. That is sound because nothing of it is on the screen yet, its
// place is marked for repainting before the next paint, and the canvas draws it as it is at that
// paint. A child that covers the whole canvas and stands above every adopted control is painted
// last of all, so its paint ends each paint that has drawn them: there the canvas hands each
// control it has shown back to Qt, before anything can change it. One that meets another child,
// whose stacking the canvas would not keep, is handed back at once and Qt paints it in its place.
class FaceCanvas : public QWidget {
    Q_OBJECT

public:
    explicit FaceCanvas(QWidget *parent);

    // Draws `control`, a child of this canvas, until a paint shows it; `face` draws it (the control
    // itself, as a FacePainter). Call once the control is placed, before showing it. It must not be
    // opaque, and must keep its place until a paint has shown it.
    void adopt(QWidget *control, FacePainter &face);
    // The controls the canvas still draws: those no paint has shown yet.
    qsizetype adoptedCount() const { return static_cast<qsizetype>(adopted_.size()); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    struct Adopted {
        QPointer<QWidget> control; // null once the control is being destroyed
        FacePainter *face = nullptr;
        bool shown = false; // drawn by the canvas's last paint
    };
    // The end of a paint that has drawn the canvas: the controls it showed paint themselves again.
    void paintEnded();
    bool adopted(const QObject *child) const;
    static QEvent::Type settleEvent();
    // Gives a control back to Qt; it paints itself from now on.
    static void release(QWidget *control);

    std::vector<Adopted> adopted_;
    QWidget *end_ = nullptr;
    bool painted_ = false;      // a paint of the canvas has drawn adopted controls since paintEnded
    bool settlePosted_ = false; // adopted controls wait for settleEvent
};
