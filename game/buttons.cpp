// Drawing the buttons through the cache of their faces.
#include "buttons.h"

#include "accessible_factory.h"
#include "app_wide.h"
#include "kept_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHashFunctions>
#include <QKeySequence>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// What a screen reader learns of the program's buttons: what Qt tells of a plain push button. Qt
// finds its own only after asking every factory and plugin for each of the button's classes in
// turn; nine seat buttons are made at every new game, and that search was a tenth of the cost.
// Buttons that toggle or open a menu, which the program has none of, are left to Qt.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QPushButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    // What a click controls. The signal is named on first use: finding it by name costs more than
    // all the rest of the interface, and a reader rarely asks.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        if (!controllerNamed_) {
            controllerNamed_ = true;
            const_cast<ButtonAccessible *>(this)->addControllingSignal(QStringLiteral("clicked()"));
        }
        return QAccessibleWidget::relations(match);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonic(button()->text());
        } else if (kind == QAccessible::Accelerator) {
            if (button()->isDefault())
                text = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
            else if (const qsizetype at = mnemonicAt(button()->text()); at >= 0)
                text = QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + button()->text().at(at);
        }
        return text.isEmpty() ? QAccessibleWidget::text(kind) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    QPushButton *button() const { return static_cast<QPushButton *>(widget()); }

    // Where the caption's mnemonic is, or -1: the letter after a single "&" ("&&" is an ampersand).
    static qsizetype mnemonicAt(const QString &caption)
    {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != QLatin1Char('&'))
                continue;
            if (caption[i + 1] != QLatin1Char('&'))
                return i + 1;
            ++i;
        }
        return -1;
    }

    // The caption as read aloud, without the marks of its mnemonic.
    static QString withoutMnemonic(const QString &caption)
    {
        QString text;
        text.reserve(caption.size());
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
                ++i; // a mark: what follows it is read; a last "&" is read as it stands
            text += caption[i];
        }
        return text;
    }

    mutable bool controllerNamed_ = false;
};

QAccessibleInterface *buttonAccessible(const QString &className, QObject *object)
{
    const bool ours = className == QLatin1String("SeatButton") || className == QLatin1String("CachedButton");
    if (!ours || object == nullptr || !object->isWidgetType())
        return nullptr;
    auto *button = static_cast<CachedButton *>(object);
    if (button->isCheckable() || button->menu() != nullptr)
        return nullptr;
    return new ButtonAccessible(button);
}

} // namespace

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

CachedButton::CachedButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    installAccessibleFactory<buttonAccessible>();
}

void CachedButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    paintFace(painter);
}

void CachedButton::paintFace(QPainter &painter)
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
    painter.drawPixmap(0, 0, *picture);
}
