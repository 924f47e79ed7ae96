// Drawing the seat boxes, and what a screen reader learns of them.
#include "text_box.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

constexpr int TextIndent = 2;

class TextBoxAccessible : public QAccessibleWidget {
public:
    explicit TextBoxAccessible(TextBox *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const TextBox *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

QAccessibleInterface *textBoxAccessible(const QString &className, QObject *object)
{
    const bool box = className == QLatin1String("TextBox") || className == QLatin1String("SeatBox");
    if (box && object != nullptr && object->isWidgetType())
        return new TextBoxAccessible(static_cast<TextBox *>(object));
    return nullptr;
}

} // namespace

TextBox::TextBox(QWidget *parent, QPalette::ColorRole background) : QWidget(parent)
{
    installAccessibleFactory<textBoxAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    // A role the box already has from its parent is not set again: setting one sends the box a
    // palette change, and eighteen boxes are made at every new game.
    if (backgroundRole() != background)
        setBackgroundRole(background);
    // The box covers itself whole, yet it is not marked opaque: the window would then paint its
    // background through a clip with a hole for every box, and that costs more than the pixels.
}

void TextBox::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, text_);
        QAccessible::updateAccessibility(&event);
    }
}

void TextBox::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    paintFace(painter);
}

void TextBox::paintFace(QPainter &painter)
{
    // One cached picture of the whole box, edge and text: the style's frame and a laid-out text
    // cost far more.
    const QPalette &colours = palette();
    // Keyboard players need to see where Tab has taken them: the focused box shows its text
    // highlighted, as an edit box shows a selection.
    const bool focused = hasFocus();
    TextCache::Look look;
    look.font = font();
    look.text = colours.color(focused ? QPalette::HighlightedText : QPalette::Text);
    look.background = colours.color(focused ? QPalette::Highlight : backgroundRole());
    look.cell = size();
    constexpr int Edge = TextCache::EdgeDepth;
    look.baseline = QPoint(Edge + TextIndent, Edge + (height() - 2 * Edge - fontMetrics().height()) / 2);
    look.scale = devicePixelRatioF();
    look.sunken = true;
    look.edge = {colours.color(QPalette::Mid), colours.color(QPalette::Shadow), colours.color(QPalette::Light),
                 colours.color(QPalette::Midlight)};
    if (focused) {
        // Rare, and a different look: drawn directly, so that the shared cache keeps its own.
        painter.save();
        painter.setClipRect(rect(), Qt::IntersectClip);
        TextCache::paint(painter, text_, look);
        painter.restore();
        return;
    }
    painter.drawPixmap(0, 0, TextCache::shared().get(text_, look));
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
