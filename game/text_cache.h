// Lines of text drawn once into pictures, for widgets that show the same short lines again and again.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

// Shaping and blending a line's glyphs costs twenty times as much as copying its finished pixels,
// and the game shows a few hundred distinct lines over and over ("5 comp votes for 7 comp"), so
// each is drawn once, on an opaque cell of the given colours, and copied from then on. The cells
// are kept by look (font, colours, cell, screen scale) and by text, for a handful of looks.
class QPainter;

class TextCache {
public:
    struct Look {
        QFont font;
        QColor text;
        QColor background;
        QSize cell;      // in logical pixels
        QPoint baseline; // where the text starts in the cell: left, and top of the text line
        qreal scale = 1; // device pixels per logical pixel
        // A sunken edge, EdgeDepth pixels deep inside the cell's border, in the colours of the
        // outer dark, inner dark, outer light and inner light lines; the text stays inside it.
        bool sunken = false;
        std::array<QColor, 4> edge;
        bool operator==(const Look &other) const = default;
    };

    static constexpr int EdgeDepth = 2;

    // The cache the program's windows share (see applicationWide).
    static TextCache &shared();

    const QPixmap &get(const QString &text, const Look &look);
    // Draws a cell as get() keeps it, with the painter's origin at the cell's top left.
    static void paint(QPainter &painter, const QString &text, const Look &look);

private:
    struct Cells {
        Look look;
        QHash<QString, QPixmap> byText;
    };
    static qint64 bytesOf(const Cells &cells);
    // A game shows some two hundred distinct lines; a log cell is about 11 kB. The boxes, the
    // prompt and the log have a look each; a window being resized or moved to another screen
    // adds some for a while. Past eight looks the oldest is dropped; past 32 MB of cells the
    // cache starts again rather than grow.
    static constexpr std::size_t Looks = 8;
    static constexpr qint64 MaxBytes = qint64{32} << 20;
    std::vector<Cells> looks_;
    qint64 bytes_ = 0;     // of every cell kept
    std::size_t last_ = 0; // the look of the last call, which the next call most likely shares
};
