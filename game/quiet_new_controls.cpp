// The name and show events held back while new controls are named and shown, once however deeply nested.
#include "quiet_new_controls.h"

#include <utility>

namespace {

// The handler the outermost one replaced, while it is in effect; Qt keeps one handler per process.
struct Held {
    bool active = false;
    QAccessible::UpdateHandler previous = nullptr;
};

Held &held()
{
    static Held state;
    return state;
}

} // namespace

QuietNewControls::QuietNewControls()
{
    if (held().active)
        return;
    outermost_ = true;
    held() = {true, QAccessible::installUpdateHandler(&QuietNewControls::update)};
}

QuietNewControls::~QuietNewControls()
{
    if (!outermost_)
        return;
    QAccessible::installUpdateHandler(std::exchange(held(), {}).previous);
}

void QuietNewControls::update(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged || event->type() == QAccessible::ObjectShow)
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
