// The one accessibility handler, and the scopes whose controls' events it holds back.
#include "quiet_controls.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace {

// The scopes alive; Qt's handler is a plain function, which finds them here.
std::vector<const QuietControls *> &scopes()
{
    static std::vector<const QuietControls *> alive;
    return alive;
}

QAccessible::UpdateHandler previous = nullptr;

void update(QAccessibleEvent *event)
{
    const QObject *object = event->object();
    if (object != nullptr && std::ranges::any_of(scopes(), [event, object](const QuietControls *scope) {
            return scope->holds(object, event->type());
        }))
        return;
    if (previous != nullptr) {
        previous(event);
        return;
    }
    // Qt hands an event to the platform's accessibility only with no handler in place, and offers
    // no other way to it: the handler steps aside for the one call that passes an event on.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&update);
}

} // namespace

QuietControls::QuietControls(Held held, std::vector<const QObject *> controls)
    : held_(held), controls_(std::move(controls))
{
    scopes().push_back(this);
}

QuietControls::~QuietControls()
{
    std::erase(scopes(), this);
}

bool QuietControls::holds(const QObject *object, int type) const
{
    switch (held_) {
    case Held::NamesAndShowing:
        if (type != QAccessible::NameChanged && type != QAccessible::ObjectShow)
            return false;
        break;
    case Held::Texts:
        if (type != QAccessible::TextInserted && type != QAccessible::TextRemoved && type != QAccessible::TextUpdated
            && type != QAccessible::TextCaretMoved && type != QAccessible::TextSelectionChanged)
            return false;
        break;
    }
    return std::ranges::find(controls_, object) != controls_.end();
}

void installQuietControls()
{
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&update);
    // Installed again, it keeps the handler it found the first time.
    if (before != &update)
        previous = before;
}
