// Drawing the seat boxes, and what a screen reader learns of them.
#include "text_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

constexpr int Border = 2;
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
    if (className == QLatin1String("TextBox") && object != nullptr && object->isWidgetType())
        return new TextBoxAccessible(static_cast<TextBox *>(object));
    return nullptr;
}

} // namespace

TextBox::TextBox(QWidget *parent, TextCache &texts) : QWidget(parent), texts_(texts)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(textBoxAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    // Plain rectangles and a cached cell of text: the style's frame and a laid-out text cost far more.
    QPainter painter(this);
    const QPalette &colours = palette();
    const int w = width();
    const int h = height();
    // A sunken edge, two pixels deep: dark above and to the left, light below and to the right.
    painter.fillRect(0, 0, w, 1, colours.color(QPalette::Mid));
    painter.fillRect(0, 0, 1, h, colours.color(QPalette::Mid));
    painter.fillRect(1, 1, w - 2, 1, colours.color(QPalette::Shadow));
    painter.fillRect(1, 1, 1, h - 2, colours.color(QPalette::Shadow));
    painter.fillRect(0, h - 1, w, 1, colours.color(QPalette::Light));
    painter.fillRect(w - 1, 0, 1, h, colours.color(QPalette::Light));
    painter.fillRect(1, h - 2, w - 2, 1, colours.color(QPalette::Midlight));
    painter.fillRect(w - 2, 1, 1, h - 2, colours.color(QPalette::Midlight));

    // Keyboard players need to see where Tab has taken them: the focused box shows its text
    // highlighted, as an edit box shows a selection.
    const bool focused = hasFocus();
    TextCache::Look look;
    look.font = font();
    look.text = colours.color(focused ? QPalette::HighlightedText : QPalette::Text);
    look.background = colours.color(focused ? QPalette::Highlight : backgroundRole());
    look.cell = QSize(w - 2 * Border, h - 2 * Border);
    look.baseline = QPoint(TextIndent, (look.cell.height() - fontMetrics().height()) / 2);
    look.scale = devicePixelRatioF();
    if (focused) {
        // Rare, and a different look: drawn directly, so that the shared cache keeps its own.
        painter.translate(Border, Border);
        TextCache::paint(painter, text_, look);
        return;
    }
    painter.drawPixmap(Border, Border, texts_.get(text_, look));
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
