// The live region: a hidden status bar's notification, announced or shown for a screen reader.
#include "live_region.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStatusBar>
#include <QString>
#include <QWidget>

namespace {

// The notification a reader hears. Its widget stays hidden; to a reader it is there from the first
// text on, as a status bar's message would be.
class LiveNotice : public QWidget {
public:
    using QWidget::QWidget;

    QString said;
};

class LiveNoticeAccessible : public QAccessibleWidget {
public:
    explicit LiveNoticeAccessible(LiveNotice *notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? notice()->said : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = notice()->said.isEmpty();
        state.readOnly = true;
        return state;
    }
    QRect rect() const override { return {}; }

private:
    const LiveNotice *notice() const { return static_cast<const LiveNotice *>(widget()); }
};

// Without a meta-object of its own the notice goes by QWidget's name.
QAccessibleInterface *liveNoticeAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("QWidget"))
        return nullptr;
    auto *notice = dynamic_cast<LiveNotice *>(object);
    return notice != nullptr ? new LiveNoticeAccessible(notice) : nullptr;
}

} // namespace

LiveRegion::LiveRegion(QWidget *window)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(liveNoticeAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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
