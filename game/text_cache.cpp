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
    painter.fillRect(QRect(QPoint(0, 0), look.cell), look.background);
    painter.setFont(look.font);
    painter.setPen(look.text);
    const QRect area(look.baseline, QPoint(look.cell.width() - 1, look.cell.height() - 1));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
