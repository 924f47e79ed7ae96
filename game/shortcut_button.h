// A push button whose own shortcut clicks it at once, once for each press of the key.
#pragma once

#include <QPointer>
#include <QPushButton>

class QWindow;

// Qt's button answers its shortcut with an animated click, a tenth of a second late, and again for
// each repeat of a held key; the game's keys act at once, so that their news is not held back, and
// once. Everything else, a reader's reading of the key among it, is the stock button's.
class ShortcutButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    // The window watched while the key that clicked the button is down. A shortcut could be told
    // not to repeat, but a new text gives the button its shortcut anew, repeats and all, and the main
    // button takes a new caption in the very press of its key. The key's release, or the window's
    // loss of the keyboard, reaches the window alone.
    QPointer<QWindow> held_;
};
