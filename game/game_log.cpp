// Drawing, scrolling and the keyboard of the game log, and what a screen reader learns of it.
#include "game_log.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>

namespace {

// Pixels kept clear on both sides of a row's text. The cell behind it keeps the full width, so the
// highlight of the current line still reaches both edges.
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
        if (!log_)
            return state;
        state.readOnly = true;
        state.focusable = true;
        state.selectable = true;
        const bool current = row() == log_->currentRow();
        state.selected = current;
        state.focused = current && log_->hasFocus();
        // Lines scrolled out of view are there to be read, only not on the screen.
        const int top = log_->topRow();
        state.offscreen = row() < top || row() >= top + log_->visibleRows();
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
        const QRect cell = log_->rowRect(row());
        return QRect(log_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    // Worked out afresh on each call, because the row moves as lines arrive. The item for place 3
    // is row 1 in a log of 5 lines and row 2 once a sixth is added, with the same text. It is -1
    // once the log is gone.
    int row() const { return log_ ? log_->count() - 1 - oldestFirst_ : -1; }

private:
    // Becomes null when the log is destroyed, so an item that a reader still holds answers with
    // empty values instead of reaching into a dead widget.
    QPointer<GameLog> log_;
    int oldestFirst_;
};

// Lets a screen reader read the newest line as the log's value and walk back through the older
// lines as the list's items. Items are made only as they are asked for.
class GameLogAccessible : public QAccessibleWidget {
public:
    explicit GameLogAccessible(GameLog *log) : QAccessibleWidget(log, QAccessible::List) {}
    ~GameLogAccessible() override
    {
        // The line items belong to no QObject, so Qt would not drop them along with the log. They
        // have to be taken out of its cache by id here.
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
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = log()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!log()->viewport()->rect().contains(at))
            return nullptr;
        return child(log()->rowAt(at.y()));
    }

private:
    const GameLog *log() const { return static_cast<const GameLog *>(widget()); }

    mutable QHash<int, QAccessible::Id> lines_;
};

} // namespace

QAccessibleInterface *gameLogAccessible(const QString &className, QObject *object)
{
    // Qt offers a factory the object's class names, and null lets it go on looking. The name comes
    // from the meta-object that Q_OBJECT gives GameLog, which is what makes the cast below valid.
    if (className == QLatin1String("GameLog") && object != nullptr && object->isWidgetType())
        return new GameLogAccessible(static_cast<GameLog *>(object));
    return nullptr;
}

GameLog::GameLog(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines are cut off at the edge
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GameLog::dropStaleTip);
}

void GameLog::insertLine(std::string_view line)
{
    text_.append(line);
    ends_.push_back(text_.size());
    // The scroll bar's value is left alone: its change is an event of its own for a screen reader,
    // and the window moves the view once, after a press's news.
    updateScrollRange();
    viewport()->update();
    // Every row now shows the line above it.
    dropStaleTip();
    // No event tells a screen reader of the new line: a list has no value to change, and the
    // window speaks each press's lines together.
}

void GameLog::scrollToNewest()
{
    verticalScrollBar()->setValue(0);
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
    // At least 16, so the divisions by the row height elsewhere cannot meet a zero.
    return std::max(16, fontMetrics().height());
}

int GameLog::topRow() const
{
    return verticalScrollBar()->value();
}

int GameLog::currentRow() const
{
    return current_ < 0 ? -1 : count() - 1 - current_;
}

void GameLog::setCurrentRow(int row)
{
    if (row < 0 || row >= count())
        return;
    const int previous = currentRow();
    current_ = count() - 1 - row;
    scrollToRow(row);
    viewport()->update();
    dropStaleTip();
    if (QAccessible::isActive() && previous != row) {
        if (previous >= 0) {
            QAccessibleEvent removed(this, QAccessible::SelectionRemove);
            removed.setChild(previous);
            QAccessible::updateAccessibility(&removed);
        }
        announceCurrent();
    }
}

void GameLog::announceCurrent()
{
    const int row = currentRow();
    if (row < 0 || !QAccessible::isActive())
        return;
    // What Qt's own item views send when their current item moves.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(row);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(row);
    QAccessible::updateAccessibility(&selection);
}

int GameLog::visibleRows() const
{
    // Only whole rows count: 100 pixels at 16 a row give 6. The minimum of 1 keeps paging and
    // scrolling working in a viewport lower than one row.
    return std::max(1, viewport()->height() / rowHeight());
}

void GameLog::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int rows = visibleRows();
    bar->setPageStep(rows);
    // The last value puts the oldest line at the bottom: 20 lines with 6 visible give 0 to 14.
    // When all lines fit, the range is 0 to 0.
    bar->setRange(0, std::max(0, count() - rows));
}

void GameLog::scrollToRow(int row)
{
    const int top = topRow();
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + visibleRows())
        verticalScrollBar()->setValue(row - visibleRows() + 1);
}

QRect GameLog::rowRect(int row) const
{
    return {0, (row - topRow()) * rowHeight(), viewport()->width(), rowHeight()};
}

int GameLog::rowAt(int y) const
{
    return topRow() + y / rowHeight();
}

bool GameLog::isCut(int row) const
{
    if (row < 0 || row >= count())
        return false;
    return fontMetrics().horizontalAdvance(line(row)) > viewport()->width() - 2 * TextMargin;
}

void GameLog::showLineTip(int row, const QPoint &globalPos, Asked asked)
{
    if (row < 0 || row >= count() || (asked == Asked::ByMouse && !isCut(row))) {
        if (tipLine_ >= 0)
            QToolTip::hideText();
        tipLine_ = -1;
        return;
    }
    tipLine_ = count() - 1 - row;
    tipRect_ = rowRect(row);
    tipByKey_ = asked == Asked::ByKey;
    // Tied to the row's rectangle, so that the tip goes when the mouse leaves the line.
    QToolTip::showText(globalPos, line(row), viewport(), tipRect_);
}

void GameLog::dropStaleTip()
{
    if (tipLine_ < 0)
        return;
    const int shown = tipLine_;
    const int shownRow = count() - 1 - shown;
    // A tip gone by itself, or another control's since, is not this list's to hide.
    if (!QToolTip::isVisible() || QToolTip::text() != line(shownRow)) {
        tipLine_ = -1;
        return;
    }
    const int under = rowAt(tipRect_.center().y());
    if (under == shownRow && (!tipByKey_ || current_ == shown))
        return;
    tipLine_ = -1;
    QToolTip::hideText();
}

void GameLog::showCurrentLineTip()
{
    const int row = currentRow();
    if (row < 0)
        return;
    scrollToRow(row);
    showLineTip(row, viewport()->mapToGlobal(rowRect(row).topLeft()), Asked::ByKey);
}

bool GameLog::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showLineTip(rowAt(help->pos().y()), help->globalPos(), Asked::ByMouse);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GameLog::contextMenuEvent(QContextMenuEvent *event)
{
    // The log has no menu; the keyboard's request for one shows the current line whole instead.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showCurrentLineTip();
        event->accept();
        return;
    }
    event->ignore();
}

void GameLog::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int top = topRow();
    const QRect area = event->rect();
    const int first = top + area.top() / height;
    const int last = std::min(count() - 1, top + area.bottom() / height);
    const int current = currentRow();
    for (int row = first; row <= last; ++row) {
        const QRect cell(0, (row - top) * height, viewport()->width(), height);
        const QRect text = cell.adjusted(TextMargin, 0, -TextMargin, 0);
        if (row != current) {
            drawLine(painter, text, line(row), QPalette::Text);
            continue;
        }
        // The current line looks as the current item of the style's own list views does.
        QStyleOptionViewItem item;
        item.initFrom(this);
        item.rect = cell;
        item.state |= QStyle::State_Selected;
        if (hasFocus())
            item.state |= QStyle::State_HasFocus;
        item.showDecorationSelected = true;
        style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, &painter, this);
        drawLine(painter, text, line(row), QPalette::HighlightedText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = cell;
            focus.state |= QStyle::State_KeyboardFocusChange;
            focus.backgroundColor = palette().color(QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    // Before any line is current the view itself shows that it has the focus. A stock list view
    // would make its first line current instead, and a screen reader would speak that line over
    // whatever it was telling (the first game's news, as the window comes up).
    if (current < 0 && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = viewport()->rect();
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void GameLog::drawLine(QPainter &painter, const QRect &rect, const QString &text, QPalette::ColorRole role) const
{
    // The words in the order of the line's own direction, as a label lays out its text; the line
    // at the list's reading edge, as a list's rows stand. A cut line shows its own start.
    // Only a line against the list's direction is measured: the two edges are one otherwise.
    const Qt::LayoutDirection own = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const bool cut = own != layoutDirection() && fontMetrics().horizontalAdvance(text) > rect.width();
    QTextOption option(QStyle::visualAlignment(cut ? own : layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
    option.setTextDirection(own);
    option.setWrapMode(QTextOption::NoWrap);
    painter.setPen(palette().color(role));
    painter.drawText(QRectF(rect), text, option);
}

void GameLog::keyPressEvent(QKeyEvent *event)
{
    // The keys a list view takes for its context, when no context menu event comes of them.
    const bool shift = event->modifiers() == Qt::ShiftModifier;
    if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && shift)) {
        showCurrentLineTip();
        event->accept();
        return;
    }
    // The keypad's arrows move the line as the others do.
    if (count() == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int row = currentRow();
    const int page = std::max(1, visibleRows() - 1);
    int next = 0;
    switch (event->key()) {
    case Qt::Key_Down:
        next = row < 0 ? 0 : row + 1;
        break;
    case Qt::Key_Up:
        next = row < 0 ? 0 : row - 1;
        break;
    case Qt::Key_PageDown:
        next = row < 0 ? 0 : row + page;
        break;
    case Qt::Key_PageUp:
        next = row < 0 ? 0 : row - page;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    setCurrentRow(std::clamp(next, 0, count() - 1));
    event->accept();
}

void GameLog::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(static_cast<int>(event->position().y()));
    if (event->button() != Qt::LeftButton || row >= count()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setCurrentRow(row);
    event->accept();
}

void GameLog::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The current line is drawn differently with and without the focus, so both focus handlers
    // repaint.
    viewport()->update();
    announceCurrent();
}

void GameLog::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void GameLog::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many rows fit, and with that the page step and the last scroll
    // position.
    updateScrollRange();
}

void GameLog::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // The row height follows the font, so a font change alters the number of visible rows without
    // any resize.
    if (event->type() == QEvent::FontChange)
        updateScrollRange();
}
