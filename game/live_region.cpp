// The live region: a hidden status bar's notification, announced or shown for a screen reader.
#include "live_region.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QWidget>

// The notification a reader hears. Its widget stays hidden; to a reader it is there from the first
// text on, as a status bar's message would be. A class of its own to the meta-object system, so that
// the factory knows it by its name.
class LiveNotice : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    LiveNotice(const LiveNotice &) = delete;
    LiveNotice &operator=(const LiveNotice &) = delete;
    ~LiveNotice() override;

    // The text as a label inside the notification, made when a reader first asks for it.
    QAccessibleInterface *textLabel();

    QString said;

private:
    QAccessible::Id label_ = 0;
};

namespace {

// Where Qt has no announcement (before 6.8) the notification is shown with the text, and Orca 43
// speaks a notification by its name and its labels but puts only its labels on the braille display
// and in its list of notification messages. So there the text stands in a label alone, and the
// notification has no name of its own, which would also keep the label off the display.
constexpr bool TextInALabel = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);

// The label: an accessible object with no widget behind it, so that a new text sends no event of
// its own before the notification's.
class LiveNoticeText : public QAccessibleInterface {
public:
    explicit LiveNoticeText(LiveNotice *notice) : notice_(notice) {}

    bool isValid() const override { return notice_ != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return notice_ != nullptr ? notice_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(notice_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && notice_ != nullptr ? notice_->said : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = notice_ == nullptr || notice_->said.isEmpty();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<LiveNotice> notice_;
};

} // namespace

LiveNotice::~LiveNotice()
{
    if (label_ != 0)
        QAccessible::deleteAccessibleInterface(label_);
}

QAccessibleInterface *LiveNotice::textLabel()
{
    if (label_ == 0)
        label_ = QAccessible::registerAccessibleInterface(new LiveNoticeText(this));
    return QAccessible::accessibleInterface(label_);
}

namespace {

class LiveNoticeAccessible : public QAccessibleWidget {
public:
    explicit LiveNoticeAccessible(LiveNotice *notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && !TextInALabel ? notice()->said : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = notice()->said.isEmpty();
        state.readOnly = true;
        return state;
    }
    QRect rect() const override { return {}; }
    int childCount() const override { return TextInALabel ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return TextInALabel && index == 0 ? notice()->textLabel() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return TextInALabel && child != nullptr && child == notice()->textLabel() ? 0 : -1;
    }

private:
    LiveNotice *notice() const { return static_cast<LiveNotice *>(widget()); }
};

} // namespace

QAccessibleInterface *liveNoticeAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("LiveNotice") && object != nullptr && object->isWidgetType())
        return new LiveNoticeAccessible(static_cast<LiveNotice *>(object));
    return nullptr;
}

LiveRegion::LiveRegion(QWidget *window)
{
    auto *bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("LiveRegion"));
    bar->setSizeGripEnabled(false);
    bar->hide();
    notice_ = new LiveNotice(bar);
    notice_->hide();
}

QString LiveRegion::said() const
{
    return static_cast<const LiveNotice *>(notice_)->said;
}

void LiveRegion::say(const QString &text)
{
    auto *notice = static_cast<LiveNotice *>(notice_);
    const bool first = notice->said.isEmpty();
    notice->said = text;
    ++times_;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    Q_UNUSED(first);
    QAccessibleAnnouncementEvent announcement(notice, text);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announcement);
#else
    // A reader speaks a notification as it becomes shown, reading its text only then: hidden and
    // shown again, it is heard with each new text.
    if (!first) {
        QAccessibleEvent hidden(notice, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

#include "live_region.moc"
