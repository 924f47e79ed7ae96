// Drawing and scrolling the game log.
#include "game_log.h"

#include "accessible_factory.h"
#include "app_wide.h"
#include "kept_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int TextMargin = 2;

// One line of the log as a screen reader sees it. It names its line by its place counted from the
// oldest, which new lines do not change.
class GameLogLineAccessible : public QAccessibleInterface {
public:
    GameLogLineAccessible(GameLog *log, int oldestFirst) : log_(log), oldestFirst_(oldestFirst) {}

    bool isValid() const override { return !log_.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return log_ ? log_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(log_.data()); }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = row() < log_->topRow();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && log_ ? log_->line(row()) : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString & /*text*/) override {}
    QRect rect() const override
    {
        if (!log_)
            return {};
        const QWidget *viewport = log_->viewport();
        const QRect cell(0, (row() - log_->topRow()) * log_->rowHeight(), viewport->width(), log_->rowHeight());
        return QRect(viewport->mapToGlobal(cell.topLeft()), cell.size());
    }

    int row() const { return log_ ? log_->count() - 1 - oldestFirst_ : -1; }

private:
    QPointer<GameLog> log_;
    int oldestFirst_;
};

// Lets a screen reader read the newest line as the log's value, hear each new one, and walk back
// through the older lines as the list's items. Items are made only as they are asked for.
class GameLogAccessible : public QAccessibleWidget {
public:
    explicit GameLogAccessible(GameLog *log) : QAccessibleWidget(log, QAccessible::List) {}
    ~GameLogAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(lines_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return log()->line(0);
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return log()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= log()->count())
            return nullptr;
        const int oldestFirst = log()->count() - 1 - index;
        auto found = lines_.constFind(oldestFirst);
        if (found == lines_.constEnd()) {
            auto *line = new GameLogLineAccessible(const_cast<GameLog *>(log()), oldestFirst);
            found = lines_.insert(oldestFirst, QAccessible::registerAccessibleInterface(line));
        }
        return QAccessible::accessibleInterface(*found);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *line = dynamic_cast<const GameLogLineAccessible *>(child);
        return line != nullptr && line->parent() == this ? line->row() : -1;
    }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }

private:
    const GameLog *log() const { return static_cast<const GameLog *>(widget()); }

    mutable QHash<int, QAccessible::Id> lines_;
};

// The log's scroll bar, which the style draws with tall gradient fills that Qt's raster engine
// hands to a pool of threads: costly for a bar whose picture seldom changes, since its slider
// soon shrinks to its least length and stays at the top. The style's picture is kept and copied
// until what it shows (slider, state, size, colours) changes.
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
                          palette().cacheKey(),
                          style()};
        const QPixmap &picture
            = kept_.get(shown, size(), shown.scale, palette().color(QPalette::Window), [&](QPixmap &device) {
                  QPainter painter(&device);
                  style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
              });
        QPainter(this).drawPixmap(0, 0, picture);
    }

private:
    struct Shown {
        QRect slider;
        QSize size;
        qreal scale = 0;
        int state = 0;
        int active = 0;
        qint64 colours = 0;
        const QStyle *style = nullptr;
        bool operator==(const Shown &other) const = default;
    };
    KeptPicture<Shown> kept_;
};

// What decides the style's frame around the list. The frame is kept while that stays the same:
// the style strokes it as a path, which costs as much as all the rows. The logs of the program
// share it.
struct FrameLook {
    QSize size;
    qreal scale = 0;
    int state = 0;
    qint64 colours = 0;
    const QStyle *style = nullptr;
    bool operator==(const FrameLook &other) const = default;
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
    installAccessibleFactory<gameLogAccessible>();
    setVerticalScrollBar(new LogScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines are cut off at the edge
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Every row is an opaque cell, and paintEvent fills what lies below the last one. The
    // viewport is not marked opaque all the same: its window would then paint the frame and the
    // window's background through a clip with a hole in it, which costs more per pass than
    // painting under the rows.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    // A scroll area grabs the touch pan gesture for its viewport, and from then on every event
    // to every widget below it is first offered to the gesture machinery, a cost that grows with
    // the controls a new game makes. The log scrolls by wheel, keys and its scroll bar.
    viewport()->ungrabGesture(Qt::PanGesture);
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
    // One mark covers every line a handler adds until the rows are next painted.
    if (!repaintPending_) {
        repaintPending_ = true;
        viewport()->update();
    }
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
    // Whatever the window had marked is painted in this pass, the new lines' mark with it.
    repaintPending_ = false;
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
    TextCache &cells = TextCache::shared();
    for (int row = first; row <= last; ++row)
        painter.drawPixmap(0, (row - top) * height, cells.get(line(row), look));
    const int below = (last - top + 1) * height;
    if (below <= area.bottom())
        painter.fillRect(QRect(area.left(), below, area.width(), area.bottom() - below + 1), look.background);
}

bool GameLog::event(QEvent *event)
{
    // The scroll area paints its own frame (the rows are the viewport's); with one scroll bar
    // there is no corner between bars for it to fill.
    if (event->type() == QEvent::Paint) {
        paintFrame();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void GameLog::paintFrame()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const FrameLook look{size(), devicePixelRatioF(), static_cast<int>(option.state), palette().cacheKey(), style()};
    const QPixmap &frame = applicationWide<KeptPicture<FrameLook>>().get(
        look, size(), look.scale, palette().color(QPalette::Window), [this](QPixmap &device) {
            QPainter painter(&device);
            drawFrame(&painter);
        });
    // Only the edges show: the rows and the scroll bar cover the rest, and copying a picture the
    // size of the whole list costs as much as drawing it.
    const int edge = frameWidth();
    const int w = width();
    const int h = height();
    const QRect edges[] = {
        {0, 0, w, edge}, {0, h - edge, w, edge}, {0, edge, edge, h - 2 * edge}, {w - edge, edge, edge, h - 2 * edge}};
    QPainter painter(this);
    for (const QRect &strip : edges) {
        const QRectF source(QPointF(strip.topLeft()) * look.scale, QSizeF(strip.size()) * look.scale);
        painter.drawPixmap(QRectF(strip), frame, source);
    }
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
