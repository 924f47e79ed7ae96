// The game log: a list of lines, the newest on top, never cleared while the window lives.
#pragma once

#include "text_cache.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Lines are kept back to back in one buffer and painted straight from it: inserting at the top
// costs the same after a million lines as after ten, and a line costs little more than its text.
class GameLog : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GameLog(QWidget *parent = nullptr);

    void insertLine(std::string_view line);
    int count() const { return static_cast<int>(ends_.size()); }
    // Row 0 is the top of the list, the newest line.
    QString line(int row) const;
    int rowHeight() const;
    // Index of the row shown at the top of the list.
    int topRow() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::string_view lineAt(std::size_t oldestFirst) const;
    int visibleRows() const;
    void updateScrollRange();
    void paintFrame();

    std::string text_;              // every line, oldest first, in UTF-8
    std::vector<std::size_t> ends_; // where each line ends in text_
    bool rangeUpdatePending_ = false;
    bool repaintPending_ = false; // the rows are marked for repainting and not yet painted
    int pendingShift_ = 0;        // rows the top row moves down once the scroll bar catches up
};
