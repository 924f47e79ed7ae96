// Sizing and placing a window inside its screen's available area.
#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

ScreenFit::ScreenFit(QWidget *window, Placement placement) : QObject(window), window_(window), placement_(placement)
{
    // The widget's filter sees its Show before the widget's own showEvent, and so before whatever
    // that shows first.
    window_->installEventFilter(this);
}

QMargins ScreenFit::frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    // A showing the window system makes (a window restored from an icon) leaves it where the
    // player had it.
    if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
        fitTo(true);
        if (QWindow *handle = window_->windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
            awaitingExposure_ = true;
        }
    } else if (awaitingExposure_ && watched == window_->windowHandle() && event->type() == QEvent::Expose
               && window_->windowHandle()->isExposed()) {
        // A window manager frames the window before it first shows it, and places that frame as
        // the window asked; the fit is made again for the frame it gave, once a showing.
        awaitingExposure_ = false;
        watched->removeEventFilter(this);
        if (fitted_ != frameMargins(window_))
            fitTo(false);
    }
    return QObject::eventFilter(watched, event);
}

void ScreenFit::fit()
{
    fitTo(true);
}

void ScreenFit::fitTo(bool place)
{
    const QScreen *screen = window_->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = frameMargins(window_);
    fitted_ = margins;
    // Larger than the screen, the window shrinks to it, never below its own minimum.
    const QSize room = area.size().shrunkBy(margins).expandedTo(window_->minimumSize());
    if (window_->width() > room.width() || window_->height() > room.height())
        window_->resize(window_->size().boundedTo(room));
    // A Wayland client cannot place itself: there the compositor does.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QRect frame = window_->frameGeometry();
    if (place && placement_ == Placement::Centred)
        frame.moveCenter(area.center());
    // Inside the area, and where it cannot be, its top left corner and so its title bar on it.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    if (frame.topLeft() != window_->frameGeometry().topLeft())
        window_->move(frame.topLeft());
}
