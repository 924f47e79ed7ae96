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
// so it paints nothing, takes no place in the layout, no focus and no step of the tab chain. Qt 6.8
// and later announce the text from the notification; older Qt has no announcement, and there the
// notification becomes shown with the text. Readers speak either as the bare text (Orca 43 a shown
// notification inside a status bar; Orca 48 an announcement from a notification), and they cut
// off what they were saying for it.
class LiveRegion {
public:
    explicit LiveRegion(QWidget *window);

    void say(const QString &text);
    // The last text said, heard or not.
    QString said() const;
    // How many times a text was said, heard or not.
    int times() const { return times_; }

private:
    QWidget *notice_;
    int times_ = 0;
};
