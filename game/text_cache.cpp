// Drawing and keeping the cells of text.
#include "text_cache.h"

#include <QPainter>

const QPixmap &TextCache::get(const QString &text, const Look &look)
{
    if (!(look == look_)) {
        cells_.clear();
        look_ = look;
    }
    const auto found = cells_.constFind(text);
    if (found != cells_.constEnd())
        return *found;
    if (cells_.size() >= Capacity)
        cells_.clear(); // far more distinct lines than a game shows: start again rather than grow
    QPixmap cell(look.cell * look.scale);
    cell.setDevicePixelRatio(look.scale);
    {
        QPainter painter(&cell);
        paint(painter, text, look);
    }
    return *cells_.insert(text, cell);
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
