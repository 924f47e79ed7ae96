// Push buttons drawn from kept copies of their faces: the main button and the seats' buttons.
#pragma once

#include "face_canvas.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include <cstddef>

// Nine seat buttons are made at every new game and painted all at once, and the style takes
// thirty times as long to draw a button as it takes to copy one. So each face the style draws
// (caption, picture, state, size, colours, style) is kept in a cache that the program's buttons share,
// and copied from then on. A button looks exactly as a plain push button does.
class CachedButton : public QPushButton, public FacePainter {
    Q_OBJECT

public:
    // What decides the face the style draws.
    struct Face {
        QString text;
        QFont font;
        qint64 icon = 0;
        qint64 colours = 0;
        int state = 0;
        int features = 0;
        QSize size;
        QSize iconSize;
        qreal scale = 1;
        int direction = Qt::LeftToRight;
        const QStyle *style = nullptr;
        bool operator==(const Face &other) const = default;
    };

    // The faces drawn so far.
    class Faces {
    public:
        // The faces the program's windows share (see applicationWide).
        static Faces &shared();

        const QPixmap *find(const Face &face) const;
        const QPixmap &insert(const Face &face, const QPixmap &picture);

    private:
        // A few captions and four pictures in a handful of states each; more means pictures
        // that keep changing on disk.
        static constexpr qsizetype Capacity = 128;
        QHash<Face, QPixmap> faces_;
    };

    CachedButton(const QString &text, QWidget *parent);

    void paintFace(QPainter &painter) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

size_t qHash(const CachedButton::Face &face, size_t seed = 0) noexcept;

// A seat's button, which knows its seat.
class SeatButton : public CachedButton {
    Q_OBJECT
    // The seat's index, which the click handler reads.
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    explicit SeatButton(QWidget *parent) : CachedButton(QString(), parent) {}

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    int tag_ = -1;
};
