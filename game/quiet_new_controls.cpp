// The name and show events of given controls held back for a scope, however many scopes are alive.
#include "quiet_new_controls.h"

#include <algorithm>
#include <utility>

namespace {

// The scopes alive, and the handler in place before the first of them; Qt keeps one handler per
// process, which is ours while any scope is alive.
struct Held {
    std::vector<const QuietNewControls *> scopes;
    QAccessible::UpdateHandler previous = nullptr;
};

Held &held()
{
    static Held state;
    return state;
}

} // namespace

QuietNewControls::QuietNewControls(std::initializer_list<const QObject *> controls) : controls_(controls)
{
    Held &state = held();
    if (state.scopes.empty())
        state.previous = QAccessible::installUpdateHandler(&QuietNewControls::update);
    state.scopes.push_back(this);
}

QuietNewControls::~QuietNewControls()
{
    Held &state = held();
    std::erase(state.scopes, this);
    if (state.scopes.empty())
        QAccessible::installUpdateHandler(std::exchange(state.previous, nullptr));
}

bool QuietNewControls::heldBack(const QAccessibleEvent *event)
{
    if (event->type() != QAccessible::NameChanged && event->type() != QAccessible::ObjectShow)
        return false;
    const QObject *object = event->object();
    if (object == nullptr)
        return false;
    return std::ranges::any_of(held().scopes, [object](const QuietNewControls *scope) {
        return std::ranges::find(scope->controls_, object) != scope->controls_.end();
    });
}

void QuietNewControls::update(QAccessibleEvent *event)
{
    if (heldBack(event))
        return;
    if (const QAccessible::UpdateHandler previous = held().previous) {
        previous(event);
        return;
    }
    // Qt's own delivery, which runs only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&QuietNewControls::update);
}
