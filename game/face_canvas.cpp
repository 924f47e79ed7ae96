// Drawing newly placed controls from their parent, and giving them back to Qt once shown.
#include "face_canvas.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The topmost child of a canvas, over all of it: Qt paints it after every other child, so its paint
// event says that a paint of the canvas is over. It shows nothing and takes no input.
class PaintEnd : public QWidget {
public:
    PaintEnd(QWidget *canvas, std::function<void()> ended) : QWidget(canvas), ended_(std::move(ended))
    {
        setObjectName(QStringLiteral("FaceCanvasPaintEnd"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override { ended_(); }

private:
    std::function<void()> ended_;
};

// A screen reader is told the marker is not there to be seen.
class PaintEndAccessible : public QAccessibleWidget {
public:
    explicit PaintEndAccessible(QWidget *marker) : QAccessibleWidget(marker) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *paintEndAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && dynamic_cast<PaintEnd *>(object) != nullptr)
        return new PaintEndAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

FaceCanvas::FaceCanvas(QWidget *parent) : QWidget(parent)
{
    installAccessibleFactory<paintEndAccessible>();
    end_ = new PaintEnd(this, [this] { paintEnded(); });
    end_->setGeometry(rect());
    end_->show();
}

void FaceCanvas::adopt(QWidget *control, FacePainter &face)
{
    Q_ASSERT(control->parentWidget() == this && !control->isVisible());
    control->setUpdatesEnabled(false);
    adopted_.push_back({control, &face});
    if (!settlePosted_) {
        // A new grid adopts its controls one after another; they are settled once, before the paint.
        settlePosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(settleEvent()));
    }
}

QEvent::Type FaceCanvas::settleEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool FaceCanvas::event(QEvent *event)
{
    if (event->type() != settleEvent())
        return QWidget::event(event);
    settlePosted_ = false;
    // The marker goes above the new controls, so that its paint comes after theirs would; and their
    // places are marked for repainting, which their own showing did not do, their updates being off.
    // A paint that comes first is still right: it only draws the new controls twice.
    end_->raise();
    QRect area;
    for (const Adopted &a : adopted_)
        area |= a.control->geometry();
    update(area);
    return true;
}

bool FaceCanvas::adopted(const QObject *child) const
{
    return std::any_of(adopted_.begin(), adopted_.end(), [child](const Adopted &a) { return a.control == child; });
}

void FaceCanvas::release(QWidget *control)
{
    // Set directly: setUpdatesEnabled(true) would ask for the repaint the canvas has just done.
    control->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    control->setAttribute(Qt::WA_UpdatesDisabled, false);
}

void FaceCanvas::paintEvent(QPaintEvent *event)
{
    if (adopted_.empty())
        return;
    // Drawn here, an adopted control lies under every other child; one that meets another
    // control is given back to Qt instead, which paints it in this same pass, in its place.
    QVarLengthArray<QRect, 8> others;
    for (QObject *child : children()) {
        if (!child->isWidgetType() || child == end_ || adopted(child))
            continue;
        const auto *widget = static_cast<const QWidget *>(child);
        if (!widget->isHidden())
            others.push_back(widget->geometry());
    }
    const QRegion &region = event->region();
    QPainter painter(this);
    for (Adopted &a : adopted_) {
        a.shown = false;
        const QRect place = a.control->geometry();
        if (a.control->isHidden() || !region.intersects(place))
            continue;
        if (std::any_of(others.begin(), others.end(), [&place](const QRect &r) { return r.intersects(place); })) {
            release(a.control);
            a.control = nullptr;
            continue;
        }
        painter.translate(place.topLeft());
        a.face->paintFace(painter);
        painter.translate(-place.topLeft());
        a.shown = true;
        painted_ = true;
    }
    std::erase_if(adopted_, [](const Adopted &a) { return a.control == nullptr; });
}

void FaceCanvas::paintEnded()
{
    // Only a paint of the canvas in this same pass has shown anything: the canvas's paint comes
    // first, then this one.
    const bool painted = std::exchange(painted_, false);
    // Each control shown is on the screen as it is now: from here on its own updates show its
    // changes. One the paint did not reach stays adopted; what of it the paint missed lay outside
    // the visible canvas, and Qt paints that itself when it comes into view. A hidden one is given
    // back too, for its showing to mark it for repainting.
    std::erase_if(adopted_, [painted](const Adopted &a) {
        const bool done = (painted && a.shown) || a.control->isHidden();
        if (done)
            release(a.control);
        return done;
    });
}

void FaceCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    end_->setGeometry(rect());
}

void FaceCanvas::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (!event->removed())
        return;
    // A control moved to another parent is given back; one being destroyed is only forgotten.
    std::erase_if(adopted_, [child = event->child()](const Adopted &a) {
        if (a.control != child && !a.control.isNull())
            return false;
        if (!a.control.isNull())
            release(a.control);
        return true;
    });
}
