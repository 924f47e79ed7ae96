// The game's keys, caught from the focused control before the shortcuts and turned into actions.
#include "game_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

GameKeys::GameKeys(QWidget *window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old != nullptr && old != window_)
            old->removeEventFilter(this);
        if (now != nullptr && now->window() == window_)
            now->installEventFilter(this);
    });
}

bool GameKeys::isGameKey(const QKeyEvent *key) const
{
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int code = key->key();
    return (code >= Qt::Key_0 && code < Qt::Key_0 + std::min(seats_, 10)) || code == Qt::Key_Return
        || code == Qt::Key_Enter || code == Qt::Key_L || code == Qt::Key_T;
}

void GameKeys::act(const QKeyEvent *key)
{
    const int code = key->key();
    if (code == Qt::Key_L)
        emit lastNewsAsked();
    else if (code == Qt::Key_T)
        emit tableAsked();
    else if (code == Qt::Key_Return || code == Qt::Key_Enter)
        emit mainPressed();
    else
        emit seatPressed(code - Qt::Key_0);
}

bool GameKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isGameKey(key))
        return QObject::eventFilter(watched, event);
    // Taken here, from the control and from the shortcuts alike: the press comes on as a key to
    // the control, where it acts once; a held key's repeats go nowhere.
    key->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        act(key);
    return true;
}
