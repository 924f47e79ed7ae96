// Draws Krevel's seat pictures (64 x 64 BMP) and application icon (PNG, several sizes) into a folder.

#include "assets.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtMath>
#include <QTransform>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

// Paints the game's pictures with QPainter and saves them under the folder given as the first
// argument, or the current one. main pairs each seat drawing with a file name by index, then asks
// for an icon at each listed size. The two write functions prepare an image, let a drawing
// function fill it, and hand it to writeImage, which makes the folder and reports the result.
// Drawings work from back to front, so later shapes cover the edges of earlier ones and the order
// of calls matters. A failed file does not stop the rest, but it turns the exit code to 1.
constexpr int seatSize = 64;

QColor rgb(QRgb value, int alpha = 255)
{
    QColor colour = QColor::fromRgb(value);
    // fromRgb ignores the top byte and gives an opaque colour, so literals such as 0xe2f5d4 need
    // no alpha digits and the transparency is set separately, from 0 to 255.
    colour.setAlpha(alpha);
    return colour;
}

QPen pen(const QColor &colour, qreal width)
{
    // The width is in the painter's current units, so it grows and shrinks with scale(). Round
    // joins keep sharp corners, such as star tips, from growing long mitred spikes.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    // The two heights are painter coordinates, not fractions of the shape. Above the first and
    // below the second the end colours simply continue, so a shape may reach past the gradient.
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QPainterPath mirrored(const QPainterPath &path, qreal axisX)
{
    // Maps x to 2 * axisX - x and leaves y alone. With the axis at 32, an eye corner at 34 lands
    // on 30 and one at 41.6 on 22.4.
    return QTransform(-1, 0, 0, 1, 2 * axisX, 0).map(path);
}

QPainterPath star(QPointF centre, qreal outer, qreal inner, int points = 5)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        // Start at the top so the star stands upright.
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        // Even corners are tips and odd ones are notches, so five points take ten corners, 36
        // degrees apart. For the badge at (22.5, 56) with outer radius 7.4, the first corner is
        // (22.5, 48.6).
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const QPointF corner = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

// A four-pointed twinkle with concave sides.
QPainterPath sparkle(QPointF c, qreal r)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    // The centre serves as control point for all four curves, which pulls the sides inwards. With
    // r = 13 the middle of a side lies 3.25 from the centre on both axes, where a straight side
    // would be at 6.5.
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    path.closeSubpath();
    return path;
}

qreal degreesOf(QPointF point, QPointF centre)
{
    // Qt measures arc angles counter-clockwise with y pointing up.
    return qRadiansToDegrees(qAtan2(-(point.y() - centre.y()), point.x() - centre.x()));
}

// Disc a minus disc b, built from two true arcs so it stays smooth at every size.
QPainterPath crescent(QPointF a, qreal ra, QPointF b, qreal rb)
{
    // The circles must cross, so d has to lie between |ra - rb| and ra + rb; otherwise the square
    // root below gets a negative number, and equal centres divide by zero. The icon's moon has ra
    // = 30, rb = 26 and d of about 17.2, well inside 4 to 56.
    const QPointF ab = b - a;
    const qreal d = qSqrt(QPointF::dotProduct(ab, ab));
    // Distance from a, towards b, to the line through both crossing points; across is half the
    // length of that line. For the moon along is 520 / 34.4, about 15.1, and across is about 25.9.
    const qreal along = (ra * ra - rb * rb + d * d) / (2 * d);
    const qreal across = qSqrt(ra * ra - along * along);
    const QPointF unit = ab / d;
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = a + unit * along;
    const QPointF first = base - normal * across;
    const QPointF second = base + normal * across;

    // Brings the turn from one angle to another into 0 up to 360. degreesOf gives -180 to 180, so
    // the difference may be as low as -360, and adding 720 keeps fmod's input positive. From about
    // 95 to -24 degrees the result is about 241.
    auto ccwSweep = [](qreal from, qreal to) { return std::fmod(to - from + 720.0, 360.0); };
    const QRectF rectA(a.x() - ra, a.y() - ra, 2 * ra, 2 * ra);
    const QRectF rectB(b.x() - rb, b.y() - rb, 2 * rb, 2 * rb);

    QPainterPath path;
    path.moveTo(first);
    // Follows the rim of a the long way round, on the side away from b. The path already stands at
    // the start of this arc, so arcTo adds no joining line.
    path.arcTo(rectA, degreesOf(first, a), ccwSweep(degreesOf(first, a), degreesOf(second, a)));
    // Returns to first along the rim of b. The minus sign makes the turn clockwise, through the
    // part of b that lies inside a; a positive sweep would go round b's far side.
    path.arcTo(rectB, degreesOf(second, b), -ccwSweep(degreesOf(first, b), degreesOf(second, b)));
    path.closeSubpath();
    return path;
}

// BMP has no alpha, so every seat picture fills its whole square and frames it.
void paintBackground(QPainter &p, QRgb top, QRgb bottom)
{
    p.fillRect(QRectF(0, 0, seatSize, seatSize), vertical(0, seatSize, rgb(top), rgb(bottom)));
}

void paintFrame(QPainter &p, QRgb colour)
{
    // Painted last in each seat picture, since shoulders and cloak run over the border. The
    // two-pixel pen is centred one pixel in, so it covers exactly the outermost two pixels, and
    // the mitred joins fill the corners.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(colour), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(1, 1, seatSize - 2, seatSize - 2));
}

void paintShoulders(QPainter &p, qreal top, QRgb light, QRgb dark, QRgb outline)
{
    // The body ends at y = 66, below the 64-pixel picture, so the outline along its bottom edge
    // stays out of sight. The x values mirror each other around 32.
    QPainterPath body;
    body.moveTo(7, 66);
    body.cubicTo(7, top + 8, 15, top + 1, 25, top);
    body.lineTo(39, top);
    body.cubicTo(49, top + 1, 57, top + 8, 57, 66);
    body.closeSubpath();
    p.setPen(pen(rgb(outline), 1.6));
    p.setBrush(vertical(top, 64, rgb(light), rgb(dark)));
    p.drawPath(body);
}

void paintHead(QPainter &p, QPointF centre, qreal radius, QRgb skin, QRgb outline)
{
    p.setPen(pen(rgb(outline), 1.5));
    p.setBrush(rgb(skin));
    // Ears first, so the face overlaps them.
    p.drawEllipse(centre + QPointF(-radius, 1.5), 3.2, 3.8);
    p.drawEllipse(centre + QPointF(radius, 1.5), 3.2, 3.8);
    // The light comes from the upper left. The point of the face furthest from the gradient's
    // centre is radius + 5 away, as (-3, -4) is 5 long; for radius 12.5 that is 17.5, exactly 1.4
    // times the radius, so the darkest tone is reached just at the lower right rim.
    QRadialGradient shade(centre + QPointF(-3, -4), radius * 1.4);
    shade.setColorAt(0, rgb(skin).lighter(108));
    shade.setColorAt(1, rgb(skin).darker(112));
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);
}

void paintNeck(QPainter &p, QPointF top, qreal bottom, QRgb skin, QRgb outline)
{
    // Goes before shoulders and head, which hide the rectangle's ends. In drawPeace the neck runs
    // from 36 to 47, while the head reaches down to 38.5 and the shoulders start at 45.
    p.setPen(pen(rgb(outline), 1.5));
    p.setBrush(rgb(skin).darker(106));
    p.drawRect(QRectF(top.x() - 4.5, top.y(), 9, bottom - top.y()));
}

void drawPeace(QPainter &p)
{
    paintBackground(p, 0xe2f5d4, 0x96d07e);
    // A soft sun-like glow behind the head makes the figure feel warm and open.
    QRadialGradient glow(32, 27, 26);
    // Both stops are white and differ just in opacity, so the glow fades out without tinting the
    // green. Past its radius of 26 it stays fully transparent, which is why the whole square can
    // be filled.
    glow.setColorAt(0, rgb(0xffffff, 150));
    glow.setColorAt(1, rgb(0xffffff, 0));
    p.fillRect(QRectF(0, 0, seatSize, seatSize), glow);

    constexpr QRgb skin = 0xf7cfa6;
    constexpr QRgb skinLine = 0x8e5a36;
    paintNeck(p, QPointF(32, 36), 47, skin, skinLine);
    paintShoulders(p, 45, 0x4f9be0, 0x2c68b0, 0x17406f);

    // Open shirt collar.
    QPainterPath neckline;
    neckline.moveTo(26.5, 45.2);
    neckline.lineTo(32, 52);
    neckline.lineTo(37.5, 45.2);
    neckline.closeSubpath();
    p.setPen(Qt::NoPen);
    // The same darker skin tone as paintNeck uses, and no outline, so the opening looks like the
    // neck carried on below the shirt's edge.
    p.setBrush(rgb(skin).darker(106));
    p.drawPath(neckline);
    QPainterPath collar;
    collar.moveTo(24, 45);
    collar.lineTo(32, 53);
    collar.lineTo(40, 45);
    // drawPath also fills open paths, as if their ends were joined. Without clearing the brush the
    // collar would become a solid triangle; the smile and other open lines need the same step.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb(0xffffff), 2.2));
    p.drawPath(collar);

    const QPointF head(32, 26);
    paintHead(p, head, 12.5, skin, skinLine);

    // Side-swept hair.
    QPainterPath hair;
    // The ends at 19.4 and 44.6 sit on the sides of the head, which spans 32 plus or minus 12.5.
    // Moving or resizing the head means moving these points too.
    hair.moveTo(19.4, 27);
    hair.cubicTo(17.5, 17, 24, 11.6, 32.5, 11.6);
    hair.cubicTo(41, 11.6, 47, 17, 44.6, 27);
    hair.cubicTo(42.5, 21.5, 38, 19.6, 33, 19.8);
    hair.cubicTo(28, 20, 23, 22, 19.4, 27);
    hair.closeSubpath();
    p.setPen(pen(rgb(0x4a2a12), 1.2));
    p.setBrush(vertical(11, 27, rgb(0x8a5428), rgb(0x5e3518)));
    p.drawPath(hair);

    // Rosy cheeks, round eyes and a wide smile read as friendly even at half size.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xf08a78, 90));
    p.drawEllipse(QPointF(24.5, 31.5), 2.6, 2);
    p.drawEllipse(QPointF(39.5, 31.5), 2.6, 2);
    p.setBrush(rgb(0x2f2118));
    p.drawEllipse(QPointF(27.3, 26.8), 1.8, 2.1);
    p.drawEllipse(QPointF(36.7, 26.8), 1.8, 2.1);
    QPainterPath smile;
    smile.moveTo(26.8, 31.6);
    smile.quadTo(32, 37, 37.2, 31.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb(0x62281a), 1.8));
    p.drawPath(smile);

    paintFrame(p, 0x3f7a30);
}

void drawKrevel(QPainter &p)
{
    // Takes the place of paintBackground and must likewise cover the whole square. The lower
    // corners are almost 50 from the centre, past the radius of 46, so they get the darkest
    // colour.
    QRadialGradient dusk(32, 26, 46);
    dusk.setColorAt(0, rgb(0xb0222b));
    dusk.setColorAt(0.55, rgb(0x6a1016));
    dusk.setColorAt(1, rgb(0x220406));
    p.fillRect(QRectF(0, 0, seatSize, seatSize), dusk);

    // Hood and cloak as one silhouette.
    QPainterPath cloak;
    cloak.moveTo(32, 6);
    cloak.cubicTo(44.5, 6, 51, 16, 51, 28);
    cloak.cubicTo(51, 36, 52, 42, 57, 47);
    cloak.cubicTo(61, 51, 63, 57, 64, 66);
    cloak.lineTo(0, 66);
    cloak.cubicTo(1, 57, 3, 51, 7, 47);
    cloak.cubicTo(12, 42, 13, 36, 13, 28);
    cloak.cubicTo(13, 16, 19.5, 6, 32, 6);
    cloak.closeSubpath();
    p.setPen(pen(rgb(0x050405), 1.6));
    p.setBrush(vertical(6, 64, rgb(0x2a2326), rgb(0x0c0a0b)));
    p.drawPath(cloak);

    // A fold down the front of the cloak.
    QPainterPath fold;
    fold.moveTo(32, 42);
    fold.cubicTo(31, 50, 30, 56, 28, 64);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb(0x3d3034), 1.4));
    p.drawPath(fold);

    // The face is a void inside the hood.
    QPainterPath face;
    // A slight point at the top makes the opening read as a hood, not an egg.
    face.moveTo(32, 13.2);
    face.cubicTo(38, 15.5, 43.4, 21.5, 42.8, 30);
    face.cubicTo(42.2, 37, 37, 41, 32, 41);
    face.cubicTo(27, 41, 21.8, 37, 21.2, 30);
    face.cubicTo(20.6, 21.5, 26, 15.5, 32, 13.2);
    face.closeSubpath();
    p.setPen(pen(rgb(0x4e161b), 1.6));
    p.setBrush(rgb(0x000000));
    p.drawPath(face);

    // Glowing, slanted eyes: the only bright thing in the hood.
    for (const qreal x : {26.6, 37.4}) {
        // Built anew for each eye because its centre is an absolute position. Ellipse and gradient
        // share the radius 6.5, so the glow reaches zero just at the rim and shows no edge.
        QRadialGradient halo(x, 28.5, 6.5);
        halo.setColorAt(0, rgb(0xff3a2a, 170));
        halo.setColorAt(1, rgb(0xff3a2a, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QPointF(x, 28.5), 6.5, 6.5);
    }
    QPainterPath eye;
    eye.moveTo(34, 27.2);
    eye.lineTo(41.6, 25.2);
    eye.cubicTo(41.4, 28.6, 39.6, 30.6, 37.2, 30.6);
    eye.cubicTo(35.6, 30.6, 34.4, 29.4, 34, 27.2);
    eye.closeSubpath();
    const QPainterPath eyes = eye.united(mirrored(eye, 32));
    // One gradient, centred between the eyes, colours both: the inner corners are about 2.4 away
    // and glow yellowish, the outer ones about 10 away and are pure red. No outline appears
    // because the halo loop left the pen off.
    QRadialGradient ember(32, 28.5, 10);
    ember.setColorAt(0, rgb(0xffe08a));
    ember.setColorAt(0.35, rgb(0xff5a30));
    ember.setColorAt(1, rgb(0xff1a1a));
    p.setBrush(ember);
    p.drawPath(eyes);

    // A raised knife: bright steel against the dark cloak.
    p.save();
    // From here on the knife has its own coordinates: the origin is where blade meets guard, and
    // negative y runs to the tip. The turn is clockwise, so the tip at (0.8, -23.5) ends up near
    // (56.3, 33.9).
    p.translate(46, 55);
    p.rotate(24);
    QPainterPath blade;
    blade.moveTo(-2.6, 0);
    blade.lineTo(-2.6, -14);
    blade.cubicTo(-2.6, -18, -1, -21, 0.8, -23.5);
    blade.cubicTo(2.2, -19, 2.8, -14, 2.8, -9);
    blade.lineTo(2.8, 0);
    blade.closeSubpath();
    QLinearGradient steel(-2.6, 0, 2.8, 0);
    steel.setColorAt(0, rgb(0xffffff));
    steel.setColorAt(0.5, rgb(0xd9dee4));
    steel.setColorAt(1, rgb(0x8c96a2));
    p.setPen(pen(rgb(0x1a1c20), 1.1));
    p.setBrush(steel);
    p.drawPath(blade);
    p.setPen(pen(rgb(0x2a1a08), 1));
    p.setBrush(vertical(0, 2.6, rgb(0xd9a640), rgb(0x8a6420)));
    p.drawRoundedRect(QRectF(-5.8, 0, 11.6, 2.8), 1.2, 1.2);
    p.setBrush(vertical(2.8, 11, rgb(0x5a3420), rgb(0x2e1a0e)));
    p.drawRoundedRect(QRectF(-2.2, 2.8, 4.4, 8.5), 1.2, 1.2);
    // Drops the shift and the turn; without it the frame would be drawn tilted and out of place.
    p.restore();

    paintFrame(p, 0x140203);
}

void drawSherif(QPainter &p)
{
    paintBackground(p, 0xdae8f8, 0x8fb3e0);

    constexpr QRgb skin = 0xefc39a;
    constexpr QRgb skinLine = 0x8a5634;
    paintNeck(p, QPointF(32, 40), 48, skin, skinLine);
    paintShoulders(p, 46.5, 0x2d4a88, 0x17284f, 0x0a1430);

    // Shirt collar and tie between the lapels.
    QPainterPath shirt;
    shirt.moveTo(26, 46.8);
    shirt.lineTo(32, 55);
    shirt.lineTo(38, 46.8);
    shirt.closeSubpath();
    p.setPen(pen(rgb(0x0a1430), 1.2));
    p.setBrush(rgb(0xe9f0fa));
    p.drawPath(shirt);
    QPainterPath tie;
    tie.moveTo(30.6, 47);
    tie.lineTo(33.4, 47);
    tie.lineTo(32.9, 50.5);
    tie.lineTo(32, 53.5);
    tie.lineTo(31.1, 50.5);
    tie.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x0e1a38));
    p.drawPath(tie);

    // Gold epaulettes square the shoulders off like a uniform.
    p.setPen(pen(rgb(0x7a5808), 1));
    p.setBrush(vertical(47, 51, rgb(0xffd95a), rgb(0xc8921a)));
    p.drawRoundedRect(QRectF(11.5, 48.2, 10, 3.4), 1.6, 1.6);
    p.drawRoundedRect(QRectF(42.5, 48.2, 10, 3.4), 1.6, 1.6);

    // The star badge is the role's tell, so it is large and bright.
    QRadialGradient gold(22, 54, 8);
    gold.setColorAt(0, rgb(0xfff2a8));
    gold.setColorAt(0.6, rgb(0xf6c33a));
    gold.setColorAt(1, rgb(0xc08a10));
    p.setPen(pen(rgb(0x6a4a04), 1.1));
    p.setBrush(gold);
    p.drawPath(star(QPointF(22.5, 56), 7.4, 3.2));

    // The head comes after neck and tunic but before the cap. Its top, at 19.7, is bare here and
    // gets covered by the crown.
    const QPointF head(32, 31.5);
    paintHead(p, head, 11.8, skin, skinLine);

    // Stern face: eyes under the visor and a moustache instead of a smile.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x2a1d14));
    p.drawEllipse(QPointF(27.6, 32.4), 1.7, 1.9);
    p.drawEllipse(QPointF(36.4, 32.4), 1.7, 1.9);
    QPainterPath moustache;
    moustache.moveTo(25.8, 38.4);
    moustache.cubicTo(28.5, 35.2, 30.8, 35.4, 32, 36.6);
    moustache.cubicTo(33.2, 35.4, 35.5, 35.2, 38.2, 38.4);
    moustache.cubicTo(35.6, 38.9, 33.6, 38.9, 32, 38.1);
    moustache.cubicTo(30.4, 38.9, 28.4, 38.9, 25.8, 38.4);
    moustache.closeSubpath();
    p.setBrush(rgb(0x5a3518));
    p.drawPath(moustache);

    // Peaked cap: wide crown, dark band with gold cord, black visor, gold badge.
    QPainterPath crown;
    crown.moveTo(13, 18.5);
    crown.cubicTo(13, 13, 21, 9, 32, 9);
    crown.cubicTo(43, 9, 51, 13, 51, 18.5);
    crown.cubicTo(51, 21, 47.5, 22.8, 44.5, 23.4);
    crown.lineTo(19.5, 23.4);
    crown.cubicTo(16.5, 22.8, 13, 21, 13, 18.5);
    crown.closeSubpath();
    p.setPen(pen(rgb(0x081024), 1.4));
    p.setBrush(vertical(9, 23, rgb(0x34548f), rgb(0x1a2c58)));
    p.drawPath(crown);
    // The cap's parts overlap a little so that no gap shows: the crown ends at 23.4 and the band
    // starts at 23, the band ends at 27.4 and the visor starts at 27.2.
    p.setBrush(rgb(0x0d1732));
    p.drawRect(QRectF(19.5, 23, 25, 4.4));
    p.setPen(pen(rgb(0xf0c040), 1.1));
    p.drawLine(QPointF(20.5, 25.2), QPointF(43.5, 25.2));
    QPainterPath visor;
    visor.moveTo(18.5, 27.2);
    visor.lineTo(45.5, 27.2);
    // The curve dips three quarters of the way to its control points, to 29.9. The eyes begin at
    // 30.5, so a lower visor would cut into them.
    visor.cubicTo(43, 30.8, 21, 30.8, 18.5, 27.2);
    visor.closeSubpath();
    p.setPen(pen(rgb(0x000000), 1.1));
    p.setBrush(vertical(27, 30, rgb(0x3a3f48), rgb(0x08090b)));
    p.drawPath(visor);
    p.setPen(pen(rgb(0x6a4a04), 0.9));
    p.setBrush(gold);
    p.drawPath(star(QPointF(32, 16.5), 4.4, 1.9));

    paintFrame(p, 0x2c4f80);
}

void drawSmert(QPainter &p)
{
    paintBackground(p, 0xa9aeb4, 0x676c73);
    QRadialGradient pale(32, 28, 30);
    pale.setColorAt(0, rgb(0xd8dce0, 160));
    pale.setColorAt(1, rgb(0xd8dce0, 0));
    p.fillRect(QRectF(0, 0, seatSize, seatSize), pale);

    QPainterPath skull;
    skull.moveTo(32, 9);
    skull.cubicTo(45.5, 9, 53, 18.5, 53, 29);
    skull.cubicTo(53, 36, 49.5, 40.5, 45.5, 42.8);
    skull.lineTo(45.5, 48);
    skull.cubicTo(45.5, 50.5, 43.5, 52.5, 41, 52.5);
    skull.lineTo(23, 52.5);
    skull.cubicTo(20.5, 52.5, 18.5, 50.5, 18.5, 48);
    skull.lineTo(18.5, 42.8);
    skull.cubicTo(14.5, 40.5, 11, 36, 11, 29);
    skull.cubicTo(11, 18.5, 18.5, 9, 32, 9);
    skull.closeSubpath();
    QRadialGradient bone(27, 20, 34);
    bone.setColorAt(0, rgb(0xfbf9f2));
    bone.setColorAt(0.6, rgb(0xe6e1d2));
    bone.setColorAt(1, rgb(0xb9b3a2));
    p.setPen(pen(rgb(0x1e2024), 2));
    p.setBrush(bone);
    p.drawPath(skull);

    // Deep, slightly drooping sockets and a nose hole.
    QPainterPath socket;
    socket.moveTo(35, 28.5);
    socket.cubicTo(35.5, 25, 39, 24, 42.5, 24.6);
    socket.cubicTo(46, 25.3, 47, 28.5, 46, 31.5);
    socket.cubicTo(45, 34.5, 41.5, 35.5, 38.5, 34.5);
    socket.cubicTo(36, 33.6, 34.7, 31.2, 35, 28.5);
    socket.closeSubpath();
    // Sockets and nose are merged into one path and painted in one go with the same fill and
    // outline. Only the right socket is written out; the left is its mirror image around 32.
    QPainterPath holes = socket.united(mirrored(socket, 32));
    QPainterPath nose;
    nose.moveTo(32, 36);
    nose.cubicTo(33.5, 38, 35, 40, 34.5, 41.4);
    nose.cubicTo(33.8, 42.2, 32.6, 41.8, 32, 40.8);
    nose.cubicTo(31.4, 41.8, 30.2, 42.2, 29.5, 41.4);
    nose.cubicTo(29, 40, 30.5, 38, 32, 36);
    nose.closeSubpath();
    holes = holes.united(nose);
    p.setPen(pen(rgb(0x1e2024), 1));
    p.setBrush(rgb(0x17181b));
    p.drawPath(holes);

    // Teeth.
    p.setPen(pen(rgb(0x1e2024), 1.4));
    p.drawLine(QPointF(22, 46.6), QPointF(42, 46.6));
    for (const qreal x : {25.0, 29.0, 32.0, 35.0, 39.0}) {
        // Shortens the lines at 25 and 39 by one at both ends, to 45 through 51.5, while the inner
        // three run from 44 to 52.5. The row of teeth thus tapers towards the sides.
        const qreal shorter = (x < 27 || x > 37) ? 1 : 0;
        p.drawLine(QPointF(x, 44 + shorter), QPointF(x, 52.5 - shorter));
    }

    // A crack in the crown.
    QPainterPath crack;
    crack.moveTo(38, 9.6);
    crack.lineTo(36, 14);
    crack.lineTo(39, 16.5);
    crack.lineTo(37.6, 19.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb(0x3a3b3e), 1.2));
    p.drawPath(crack);

    paintFrame(p, 0x35393e);
}

// The icon is drawn on a 256-unit grid, matching icons/krevel.svg.
void drawIcon(QPainter &p, int size)
{
    // Size must be positive. At 16 pixels one pixel is 16 units, so line(5, 0.8) gives 12.8 units
    // instead of 5; from 41 pixels up the 5 units win.
    const qreal unitsPerPixel = 256.0 / size;
    // Keep lines at least about a pixel wide at the small sizes.
    auto line = [unitsPerPixel](qreal units, qreal minPixels) { return qMax(units, minPixels * unitsPerPixel); };

    // Shapes, pens and gradients below are given in grid units from this point on, so one set of
    // numbers serves each size.
    p.scale(1.0 / unitsPerPixel, 1.0 / unitsPerPixel);

    QRadialGradient night(128, 84, 150);
    night.setColorAt(0, rgb(0x3a5699));
    night.setColorAt(0.55, rgb(0x1d2d5e));
    night.setColorAt(1, rgb(0x0b1230));
    p.setPen(Qt::NoPen);
    p.setBrush(night);
    p.drawEllipse(QPointF(128, 128), 120, 120);
    const qreal rim = line(5, 0.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x6b82c4, 170), rim));
    // A pen straddles its path, so the radius is cut by half the rim's width. With a rim of 5 the
    // circle at 117.5 covers 115 to 120 and ends flush with the disc.
    p.drawEllipse(QPointF(128, 128), 120 - rim / 2, 120 - rim / 2);

    // Moon with a soft halo.
    if (size >= 32) {
        QRadialGradient halo(176, 70, 52);
        halo.setColorAt(0, rgb(0xfff4c0, 80));
        halo.setColorAt(0.5, rgb(0xfff4c0, 28));
        halo.setColorAt(1, rgb(0xfff4c0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QPointF(176, 70), 52, 52);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xf8e9a8));
    p.drawPath(crescent(QPointF(178, 70), 30, QPointF(192, 60), 26));

    // Stars only where they are bigger than a dot.
    if (size >= 32) {
        p.setBrush(rgb(0xf4f0dc));
        p.drawPath(sparkle(QPointF(78, 62), 13));
        p.drawPath(sparkle(QPointF(118, 38), 8));
        p.drawPath(sparkle(QPointF(136, 84), 6));
    }

    // The red mask; its eye holes show the night through it.
    QPainterPath mask;
    mask.moveTo(128, 116);
    mask.cubicTo(150, 98, 190, 94, 224, 108);
    mask.cubicTo(232, 124, 226, 150, 210, 164);
    mask.cubicTo(190, 184, 158, 186, 142, 168);
    mask.cubicTo(136, 160, 132, 156, 128, 156);
    mask.cubicTo(124, 156, 120, 160, 114, 168);
    mask.cubicTo(98, 186, 66, 184, 46, 164);
    mask.cubicTo(30, 150, 24, 124, 32, 108);
    mask.cubicTo(66, 94, 106, 98, 128, 116);
    mask.closeSubpath();
    QPainterPath eye;
    eye.moveTo(148, 142);
    eye.cubicTo(156, 124, 186, 118, 202, 128);
    eye.cubicTo(198, 146, 170, 154, 148, 142);
    eye.closeSubpath();
    // The path keeps Qt's default odd-even filling: a point in an eye lies inside two outlines and
    // is left empty. Uniting the shapes instead would fill the holes. The eyes must stay within
    // the mask for this to work.
    mask.addPath(eye);
    mask.addPath(mirrored(eye, 128));

    // A drop shadow lifts the mask off the tile; at tiny sizes it would only muddy the edge.
    if (size >= 32) {
        // Drawn before the mask, so what remains visible is a strip eight units high under its
        // edges, including the upper edges of the eye holes. The pen is still off from the moon.
        p.setBrush(rgb(0x000000, 90));
        p.drawPath(mask.translated(0, 8));
    }

    QLinearGradient red(0, 96, 0, 184);
    red.setColorAt(0, rgb(0xff5a4a));
    red.setColorAt(0.5, rgb(0xdc2a2e));
    red.setColorAt(1, rgb(0x8e0c1a));
    // The outline also runs round the eye holes and narrows them, so its minimum is lower at tiny
    // sizes: 0.6 pixels at 16 is 9.6 units, where 0.9 would take 14.4.
    p.setPen(pen(rgb(0x3a0510), line(5, size >= 32 ? 0.9 : 0.6)));
    p.setBrush(red);
    p.drawPath(mask);

    if (size >= 32) {
        QPainterPath shine;
        shine.moveTo(48, 114);
        shine.cubicTo(72, 105, 104, 106, 120, 121);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(rgb(0xffc4b8, 150), 6));
        p.drawPath(shine);
        p.drawPath(mirrored(shine, 128));
    }
}

bool writeImage(const QImage &image, const QString &path, const char *format)
{
    // mkpath also succeeds when the folder exists, and a failure there skips the save. The format
    // is passed explicitly, so the file's suffix does not decide it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, format)) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

bool writeSeat(const QDir &out, std::string_view file, const std::function<void(QPainter &)> &draw)
{
    // RGB32 has no alpha channel, so Qt writes a plain 24-bit BMP.
    QImage image(seatSize, seatSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved; writeIcon does the same.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    // A string_view need not end in a zero byte, so its length is passed along.
    return writeImage(image, out.filePath(QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size()))),
                      "BMP");
}

bool writeIcon(const QDir &out, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The disc leaves the corners of the square untouched, and this is what makes them see-through
    // in the PNG.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawIcon(painter, size);
    }
    // arg replaces both markers with the one number, so 48 gives
    // icons/hicolor/48x48/apps/krevel.png. writeImage creates these nested folders.
    const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps/krevel.png").arg(size);
    return writeImage(image, out.filePath(folder), "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs no screen; this lets the tool run on build machines.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin here, so the variable has to be set beforehand. A value
    // already in the environment is kept.
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    const QDir out(args.size() > 1 ? args.at(1) : QDir::currentPath());

    // In the order of the pictures' names: the roles', then the eliminated seat's.
    const std::array<void (*)(QPainter &), 4> drawings{drawPeace, drawKrevel, drawSherif, drawSmert};
    bool ok = true;
    // The write stands left of && in both loops, so it runs even after an earlier failure, and ok
    // once false stays false.
    for (std::size_t k = 0; k < drawings.size(); ++k)
        ok = writeSeat(out, game::assets::SeatPictures.at(k), drawings.at(k)) && ok;
    for (const int size : game::assets::IconSizes)
        ok = writeIcon(out, size) && ok;
    return ok ? 0 : 1;
}
