// Drawing the buttons through the cache of their faces.
#include "buttons.h"

#include "app_wide.h"
#include "kept_picture.h"

#include <QHashFunctions>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

size_t qHash(const CachedButton::Face &face, size_t seed) noexcept
{
    return qHashMulti(seed, face.text, face.icon, face.colours, face.state, face.features, face.size.width(),
                      face.size.height(), face.iconSize.width(), face.scale);
}

CachedButton::Faces &CachedButton::Faces::shared()
{
    return applicationWide<Faces>();
}

const QPixmap *CachedButton::Faces::find(const Face &face) const
{
    const auto found = faces_.constFind(face);
    return found == faces_.constEnd() ? nullptr : &*found;
}

const QPixmap &CachedButton::Faces::insert(const Face &face, const QPixmap &picture)
{
    if (faces_.size() >= Capacity)
        faces_.clear();
    return *faces_.insert(face, picture);
}

CachedButton::CachedButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

void CachedButton::paintEvent(QPaintEvent * /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const Face face{option.text,
                    font(),
                    option.icon.cacheKey(),
                    option.palette.cacheKey(),
                    static_cast<int>(option.state),
                    static_cast<int>(option.features),
                    size(),
                    option.iconSize,
                    devicePixelRatioF(),
                    static_cast<int>(option.direction),
                    style()};
    Faces &faces = Faces::shared();
    const QPixmap *picture = faces.find(face);
    if (picture == nullptr) {
        const QPixmap drawn
            = drawnPicture(size(), face.scale, palette().color(QPalette::Window), [this, &option](QPixmap &device) {
                  QStylePainter(&device, this).drawControl(QStyle::CE_PushButton, option);
              });
        picture = &faces.insert(face, drawn);
    }
    QPainter(this).drawPixmap(0, 0, *picture);
}
