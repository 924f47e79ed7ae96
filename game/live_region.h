// What a screen reader says after a press: a live region that nothing but a screen reader perceives.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

// What a screen reader is given for the live region's notification, by its class name: Qt's
// accessibility factory.
QAccessibleInterface *liveNoticeAccessible(const QString &className, QObject *object);

// A notification inside a status bar, both made for a screen reader alone: the bar is never shown,
// so it paints nothing, takes no place in the layout, no focus and no step of the tab chain. Where Qt
// has announcements (6.8 on) each text is announced from the notification; before, the notification
// is shown with it. Either way a reader speaks the bare text at once, cutting off what it was saying.
class LiveRegion {
public:
    explicit LiveRegion(QWidget *window);

    void say(const QString &text);

    // What a test sees of what a reader was told, since offscreen no reader hears it; the game itself
    // reads neither. The last text said:
    QString said() const;
    // and how many times a text was said, so that a text said again, which a reader hears again,
    // counts though it reads the same.
    int times() const { return times_; }

private:
    QWidget *notice_;
    int times_ = 0;
};
