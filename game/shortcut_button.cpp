// The push button that its shortcut clicks at once, once while the key is held.
#include "shortcut_button.h"

#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWindow>

bool ShortcutButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<const QShortcutEvent *>(event);
        // An ambiguous key goes Qt's way, which moves the focus between its owners.
        if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
            if (held_ != nullptr)
                return true; // a repeat of the key still held
            if (QWindow *window = this->window()->windowHandle()) {
                held_ = window;
                window->installEventFilter(this);
            }
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

bool ShortcutButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == held_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyRelease) {
            // The keypad's keys come with a modifier of their own.
            const auto *key = static_cast<const QKeyEvent *>(event);
            if (!key->isAutoRepeat() && key->key() == shortcut()[0].key())
                release();
        } else if (type == QEvent::FocusOut || type == QEvent::Hide) {
            release();
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void ShortcutButton::release()
{
    if (held_ != nullptr)
        held_->removeEventFilter(this);
    held_ = nullptr;
}
