// Drawing and scrolling the game log.
#include "game_log.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

constexpr int TextMargin = 2;

// Lets a screen reader read the newest line as the log's value and hear each new one.
class GameLogAccessible : public QAccessibleWidget {
public:
    explicit GameLogAccessible(GameLog *log) : QAccessibleWidget(log, QAccessible::List) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const GameLog *>(widget())->line(0);
        return QAccessibleWidget::text(kind);
    }
};

// The log's scroll bar, which the style draws with tall gradient fills that Qt's raster engine
// hands to a pool of threads: costly for a bar whose picture seldom changes, since its slider
// soon shrinks to its least length and stays at the top. The style's picture is kept and drawn
// again until what it shows (slider, state, size, colours) changes.
class LogScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        const Shown shown{slider,
                          size(),
                          devicePixelRatioF(),
                          static_cast<int>(option.state),
                          static_cast<int>(option.activeSubControls),
                          palette().cacheKey()};
        if (!(shown == shown_) || picture_.isNull()) {
            shown_ = shown;
            picture_ = QPixmap(size() * shown.scale);
            picture_.setDevicePixelRatio(shown.scale);
            picture_.fill(palette().color(QPalette::Window));
            QPainter painter(&picture_);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        }
        QPainter(this).drawPixmap(0, 0, picture_);
    }

private:
    struct Shown {
        QRect slider;
        QSize size;
        qreal scale = 0;
        int state = 0;
        int active = 0;
        qint64 colours = 0;
        bool operator==(const Shown &other) const = default;
    };
    Shown shown_;
    QPixmap picture_;
};

QAccessibleInterface *gameLogAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("GameLog") && object != nullptr && object->isWidgetType())
        return new GameLogAccessible(static_cast<GameLog *>(object));
    return nullptr;
}

} // namespace

GameLog::GameLog(QWidget *parent) : QAbstractScrollArea(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(gameLogAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setVerticalScrollBar(new LogScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines are cut off at the edge
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Every row is an opaque cell, and paintEvent fills what lies below the last one.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    updateScrollRange();
}

void GameLog::insertLine(std::string_view line)
{
    text_.append(line);
    ends_.push_back(text_.size());
    // A reader looking further down keeps the same lines in view; at the top the newest shows.
    if (topRow() > 0)
        ++pendingShift_;
    // The scroll bar follows once the handler returns: a new range makes the scroll area lay out
    // its bars again, which a game's hundred lines need only once.
    if (!rangeUpdatePending_) {
        rangeUpdatePending_ = true;
        QMetaObject::invokeMethod(this, &GameLog::updateScrollRange, Qt::QueuedConnection);
    }
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, this->line(0));
        QAccessible::updateAccessibility(&event);
    }
}

std::string_view GameLog::lineAt(std::size_t oldestFirst) const
{
    const std::size_t begin = oldestFirst == 0 ? 0 : ends_[oldestFirst - 1];
    return std::string_view(text_).substr(begin, ends_[oldestFirst] - begin);
}

QString GameLog::line(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const std::string_view text = lineAt(ends_.size() - 1 - static_cast<std::size_t>(row));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int GameLog::rowHeight() const
{
    return std::max(16, fontMetrics().height());
}

int GameLog::topRow() const
{
    return verticalScrollBar()->value() + pendingShift_;
}

int GameLog::visibleRows() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

void GameLog::updateScrollRange()
{
    rangeUpdatePending_ = false;
    QScrollBar *bar = verticalScrollBar();
    const int rows = visibleRows();
    const int top = topRow();
    pendingShift_ = 0;
    bar->setPageStep(rows);
    bar->setRange(0, std::max(0, count() - rows));
    bar->setValue(top);
}

void GameLog::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    TextCache::Look look;
    look.font = font();
    look.text = palette().color(QPalette::Text);
    look.background = palette().color(QPalette::Base);
    look.cell = QSize(viewport()->width(), height);
    look.baseline = QPoint(TextMargin, (height - fontMetrics().height()) / 2);
    look.scale = devicePixelRatioF();
    const QRect area = event->rect();
    const int top = topRow();
    const int first = top + area.top() / height;
    const int last = std::min(count() - 1, top + area.bottom() / height);
    for (int row = first; row <= last; ++row)
        painter.drawPixmap(0, (row - top) * height, texts_.get(line(row), look));
    const int below = (last - top + 1) * height;
    if (below <= area.bottom())
        painter.fillRect(QRect(area.left(), below, area.width(), area.bottom() - below + 1), look.background);
}

void GameLog::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void GameLog::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateScrollRange();
}
