// Pictures of what the style draws, made once and copied from then on.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

// A picture size logical pixels large at the screen's scale, drawn by draw(picture) on an opaque
// ground of one colour: the colour of the window behind the control, so that the picture is
// copied as one opaque block and looks as the style's drawing straight onto the window would.
template <typename Draw> QPixmap drawnPicture(QSize size, qreal scale, const QColor &ground, Draw draw)
{
    QPixmap picture(size * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(ground);
    draw(picture);
    return picture;
}

// One picture, drawn again only when what decides it (Key) differs from what it was drawn for.
template <typename Key> class KeptPicture {
public:
    template <typename Draw>
    const QPixmap &get(const Key &key, QSize size, qreal scale, const QColor &ground, Draw draw)
    {
        if (picture_.isNull() || !(key == key_)) {
            key_ = key;
            picture_ = drawnPicture(size, scale, ground, draw);
        }
        return picture_;
    }

private:
    Key key_{};
    QPixmap picture_;
};
