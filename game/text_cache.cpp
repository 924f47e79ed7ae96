// Drawing and keeping the cells of text.
#include "text_cache.h"

#include "app_wide.h"

#include <QPainter>

#include <algorithm>

namespace {

qint64 cellBytes(const QPixmap &cell)
{
    return qint64{cell.width()} * cell.height() * 4;
}

} // namespace

qint64 TextCache::bytesOf(const Cells &cells)
{
    qint64 bytes = 0;
    for (const QPixmap &cell : cells.byText)
        bytes += cellBytes(cell);
    return bytes;
}

TextCache &TextCache::shared()
{
    return applicationWide<TextCache>();
}

const QPixmap &TextCache::get(const QString &text, const Look &look)
{
    if (last_ >= looks_.size() || !(looks_[last_].look == look)) {
        const auto same
            = std::find_if(looks_.begin(), looks_.end(), [&look](const Cells &c) { return c.look == look; });
        if (same != looks_.end()) {
            last_ = static_cast<std::size_t>(same - looks_.begin());
        } else {
            if (looks_.size() >= Looks) {
                bytes_ -= bytesOf(looks_.front());
                looks_.erase(looks_.begin()); // the look made longest ago
            }
            looks_.push_back({look, {}});
            last_ = looks_.size() - 1;
        }
    }
    QHash<QString, QPixmap> &cells = looks_[last_].byText;
    const auto found = cells.constFind(text);
    if (found != cells.constEnd())
        return *found;
    QPixmap cell(look.cell * look.scale);
    const qint64 size = cellBytes(cell);
    if (bytes_ + size > MaxBytes) {
        // Far more distinct lines than a game shows: start again rather than grow.
        for (Cells &kept : looks_)
            kept.byText.clear();
        bytes_ = 0;
    }
    bytes_ += size;
    cell.setDevicePixelRatio(look.scale);
    {
        QPainter painter(&cell);
        paint(painter, text, look);
    }
    return *cells.insert(text, cell);
}

void TextCache::paint(QPainter &painter, const QString &text, const Look &look)
{
    const int w = look.cell.width();
    const int h = look.cell.height();
    painter.fillRect(QRect(QPoint(0, 0), look.cell), look.background);
    int inset = 0;
    if (look.sunken) {
        // Dark above and to the left, light below and to the right, as an edit box's edge.
        const auto &[outerDark, innerDark, outerLight, innerLight] = look.edge;
        painter.fillRect(0, 0, w, 1, outerDark);
        painter.fillRect(0, 0, 1, h, outerDark);
        painter.fillRect(1, 1, w - 2, 1, innerDark);
        painter.fillRect(1, 1, 1, h - 2, innerDark);
        painter.fillRect(0, h - 1, w, 1, outerLight);
        painter.fillRect(w - 1, 0, 1, h, outerLight);
        painter.fillRect(1, h - 2, w - 2, 1, innerLight);
        painter.fillRect(w - 2, 1, 1, h - 2, innerLight);
        inset = EdgeDepth;
    }
    painter.setFont(look.font);
    painter.setPen(look.text);
    // The text is cut off where the edge begins, as an edit box cuts it off.
    const QRect area(look.baseline, QPoint(w - 1 - inset, h - 1 - inset));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
