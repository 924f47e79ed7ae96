// Accessibility events of given controls held back for a scope, however many scopes are alive.
#include "quiet_controls.h"

#include <algorithm>
#include <utility>

namespace {

// The scopes alive, and the handler in place before the first of them; Qt keeps one handler per
// process, which is ours while any scope is alive.
struct Scopes {
    std::vector<const QuietControls *> alive;
    QAccessible::UpdateHandler previous = nullptr;
};

Scopes &scopes()
{
    static Scopes state;
    return state;
}

} // namespace

QuietControls::QuietControls(Held held, std::vector<const QObject *> controls)
    : held_(held), controls_(std::move(controls))
{
    Scopes &state = scopes();
    if (state.alive.empty())
        state.previous = QAccessible::installUpdateHandler(&QuietControls::update);
    state.alive.push_back(this);
}

QuietControls::~QuietControls()
{
    Scopes &state = scopes();
    std::erase(state.alive, this);
    if (state.alive.empty())
        QAccessible::installUpdateHandler(std::exchange(state.previous, nullptr));
}

bool QuietControls::holds(const QAccessibleEvent *event) const
{
    const QAccessible::Event type = event->type();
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
    return std::ranges::find(controls_, event->object()) != controls_.end();
}

bool QuietControls::heldBack(const QAccessibleEvent *event)
{
    if (event->object() == nullptr)
        return false;
    return std::ranges::any_of(scopes().alive, [event](const QuietControls *scope) { return scope->holds(event); });
}

void QuietControls::update(QAccessibleEvent *event)
{
    if (heldBack(event))
        return;
    if (const QAccessible::UpdateHandler previous = scopes().previous) {
        previous(event);
        return;
    }
    // Qt's own delivery, which runs only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&QuietControls::update);
}
