// The name events held back while new controls are named, once however deeply nested.
#include "quiet_names.h"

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

QuietNames::QuietNames()
{
    if (held().active)
        return;
    outermost_ = true;
    held() = {true, QAccessible::installUpdateHandler(&QuietNames::update)};
}

QuietNames::~QuietNames()
{
    if (!outermost_)
        return;
    QAccessible::installUpdateHandler(std::exchange(held(), {}).previous);
}

void QuietNames::update(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged)
        return;
    if (const QAccessible::UpdateHandler previous = held().previous) {
        previous(event);
        return;
    }
    // Qt's own delivery, which runs only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&QuietNames::update);
}
