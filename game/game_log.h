// The game log: a list of lines, the newest on top, never cleared while the window lives.
#pragma once

#include <QAbstractScrollArea>
#include <QPalette>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QAccessibleInterface;
class QPainter;
// What a screen reader is given for a GameLog, by its class name: Qt's accessibility factory.
QAccessibleInterface *gameLogAccessible(const QString &className, QObject *object);

// A long evening adds hundreds of thousands of lines. A stock list view lays out every row again
// on each insert, so it slows down as the log grows; this one keeps the lines back to back in one
// buffer and paints only the rows in view, so a line costs the same at the millionth as at the
// first, and little more memory than its text.
//
// From the keyboard it works as a list box: once it has the focus, the arrow keys, Page Up, Page
// Down, Home and End move a current line, which a screen reader hears as its focused item.
//
// A line wider than the list is cut at its edge, never changed; its whole text shows in a tool tip
// when the mouse rests on it. The Menu key or Shift+F10 shows the current line's whole text,
// cut or not: the player asked for it. A tip goes as soon as the line under it changes.
//
// Each line is laid out in the direction of its own text, and stands at the list's reading edge.
class GameLog : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GameLog(QWidget *parent = nullptr);

    // A new line goes on top; the view stays where it is until scrollToNewest().
    void insertLine(std::string_view line);
    // Brings the newest line into view, wherever the list was scrolled.
    void scrollToNewest();
    int count() const { return static_cast<int>(ends_.size()); }
    // Row 0 is the top of the list, the newest line.
    QString line(int row) const;
    int rowHeight() const;
    // Index of the row shown at the top of the list, and how many rows the list shows.
    int topRow() const;
    int visibleRows() const;
    // Where a row stands in the viewport, and the row at a height in it (past the last line when
    // below it).
    QRect rowRect(int row) const;
    int rowAt(int y) const;
    // The current line's row, or -1 while there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    // Whether the row's line is wider than the list shows, and so is cut at its edge.
    bool isCut(int row) const;

protected:
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::string_view lineAt(std::size_t oldestFirst) const;
    void updateScrollRange();
    void scrollToRow(int row);
    // Shows the row's whole line in a tool tip at its place: a cut row's always, a row that fits
    // only when asked for from the keyboard; otherwise hides any tip of this list.
    enum class Asked : std::uint8_t { ByMouse, ByKey };
    void showLineTip(int row, const QPoint &globalPos, Asked asked);
    // Hides this list's tip once the line at its place is another, or no longer the current one
    // the key asked for. A tip never comes back by itself: a reader would speak it unasked.
    void dropStaleTip();
    // The tip a player asks for from the keyboard: the current line's, brought into view.
    void showCurrentLineTip();
    // Draws one line in a row's text area, in the palette's role.
    void drawLine(QPainter &painter, const QRect &rect, const QString &text, QPalette::ColorRole role) const;
    // Tells a screen reader that the current line's item has the focus and is selected.
    void announceCurrent();

    std::string text_;              // every line, oldest first, in UTF-8
    std::vector<std::size_t> ends_; // where each line ends in text_
    // The current line, counted from the oldest, so that new lines on top leave it on its text.
    int current_ = -1;
    // The line this list's tip shows, counted from the oldest, or -1; where it stands in the
    // viewport; and whether it is the current line's, asked for by key.
    int tipLine_ = -1;
    QRect tipRect_;
    bool tipByKey_ = false;
};
