// A read-only, single-line text box: the seats' name and vote boxes, and the prompt line.
#pragma once

#include "face_canvas.h"
#include "text_cache.h"

#include <QPalette>
#include <QString>
#include <QWidget>

// Eighteen of these are made and destroyed at every new game, and one changes at every vote. A
// QLineEdit costs several times as much to create, to set and to paint, and everything it offers
// beyond showing a line of text is unused here, so the box draws itself: a sunken edge, the
// colour of its background role, and the text, cut off at the right edge like an edit box's.
// The finished boxes are kept in the program's cache of texts.
class TextBox : public QWidget, public FacePainter {
    Q_OBJECT

public:
    // The box is filled with the colour of the given role of its palette.
    TextBox(QWidget *parent, QPalette::ColorRole background);

    QString text() const { return text_; }
    void setText(const QString &text);
    // Always true: the player only reads these boxes.
    bool isReadOnly() const { return true; }
    void paintFace(QPainter &painter) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString text_;
};

// A seat's name or vote box, which knows its seat.
class SeatBox : public TextBox {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    using TextBox::TextBox;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    int tag_ = -1;
};
