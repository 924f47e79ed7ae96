// Watches a window until it is first active with a control focused, then says so once.
#include "first_activation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FirstActivation::FirstActivation(QWidget *window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
    focus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now != nullptr && now->window() == window_)
            checkSoon();
    });
}

bool FirstActivation::eventFilter(QObject *watched, QEvent *event)
{
    // Qt gives the window's focus back just after it reports the window active.
    if (watched == window_ && event->type() == QEvent::WindowActivate)
        checkSoon();
    return QObject::eventFilter(watched, event);
}

void FirstActivation::checkSoon()
{
    // Queued: Qt tells a reader of the new focus only after the focus signal and the activation.
    QMetaObject::invokeMethod(this, &FirstActivation::check, Qt::QueuedConnection);
}

void FirstActivation::check()
{
    if (reached_ || !window_->isActiveWindow())
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != window_)
        return;
    reached_ = true;
    window_->removeEventFilter(this);
    disconnect(focus_);
    emit reached();
}
