// The window's actions for L, T and the keypad's Enter.
#include "game_keys.h"

#include <QAction>
#include <QWidget>

namespace {

QAction *addKey(QWidget *window, const QKeySequence &key)
{
    auto *action = new QAction(window);
    action->setShortcut(key);
    action->setAutoRepeat(false);
    window->addAction(action);
    return action;
}

} // namespace

GameKeys::GameKeys(QWidget *window) : QObject(window)
{
    connect(addKey(window, QKeySequence(Qt::Key_L)), &QAction::triggered, this, &GameKeys::lastNewsAsked);
    connect(addKey(window, QKeySequence(Qt::Key_T)), &QAction::triggered, this, &GameKeys::tableAsked);
    // Return is the main button's own; the keypad's Enter is another key.
    connect(addKey(window, QKeySequence(Qt::Key_Enter)), &QAction::triggered, this, &GameKeys::mainPressed);
}
