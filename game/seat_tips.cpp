// The tool tip of a seat whose boxes lie under the prompt or the main button.
#include "seat_tips.h"

#include "text_to_qt.h"
#include "texts.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace {

// Whether another control stands over part of the box: its mask leaves that part out.
bool covered(const QLineEdit *box)
{
    return box != nullptr && !box->mask().isEmpty() && box->mask() != QRegion(box->rect());
}

} // namespace

SeatTips::SeatTips(QObject *parent, Boxes boxes) : QObject(parent), boxes_(std::move(boxes)) {}

void SeatTips::watch(QPushButton *button)
{
    button->installEventFilter(this);
}

bool SeatTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto *button = static_cast<QPushButton *>(watched);
    const auto [name, vote] = boxes_(button);
    if (name == nullptr || vote == nullptr || (!covered(name) && !covered(vote))) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QString text = name->text();
    if (!vote->text().isEmpty())
        text += QStringLiteral(", ") + game::toQString(game::text::ReadVote) + vote->text();
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, button);
    return true;
}
