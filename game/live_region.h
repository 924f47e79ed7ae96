// What a screen reader says after a press: a live region that nothing but a screen reader perceives.
#pragma once

#include <QtGlobal>

class QString;
class QWidget;

// Qt 6.8 and later announce through the window itself, which today's readers speak as it is. Older
// Qt has no announcement; there a notification inside a status bar becomes shown, which Orca speaks
// without a word of its own. That status bar never shows on the screen, takes no focus and is in no
// tab chain: only its accessible objects are there.
class LiveRegion {
public:
    explicit LiveRegion(QWidget *window);

    // Speaks the text at once, cutting off what the reader was saying.
    void say(const QString &text);

private:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QWidget *notice_ = nullptr;
#else
    QWidget *window_;
#endif
};
