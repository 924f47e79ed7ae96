// A screen reader's reading of a program over AT-SPI: its objects' names, roles, states and texts,
// their actions, and a wait on GLib's loop, on which AT-SPI's answers and events arrive.
// Include after Qt's headers: GLib's come in here.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <atspi/atspi.h>

namespace atspiobjects {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, Unref>;
using Accessible = Ref<AtspiAccessible>;

// Takes a string AT-SPI hands over.
inline QString take(gchar *text)
{
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Takes an error AT-SPI hands over, as a clause for a failure message ("" when there was none).
inline QString take(GError *&error)
{
    if (error == nullptr)
        return {};
    QString result = QStringLiteral(" (AT-SPI: %1)").arg(QString::fromUtf8(error->message));
    g_clear_error(&error);
    return result;
}

inline QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

inline QString name(AtspiAccessible *object)
{
    GError *error = nullptr;
    QString read = take(atspi_accessible_get_name(object, &error));
    return read + take(error);
}

inline QString description(AtspiAccessible *object)
{
    GError *error = nullptr;
    QString read = take(atspi_accessible_get_description(object, &error));
    return read + take(error);
}

inline AtspiRole role(AtspiAccessible *object)
{
    GError *error = nullptr;
    const AtspiRole found = atspi_accessible_get_role(object, &error);
    g_clear_error(&error);
    return found;
}

inline QString roleName(AtspiAccessible *object)
{
    GError *error = nullptr;
    QString read = take(atspi_accessible_get_role_name(object, &error));
    return read + take(error);
}

inline int childCount(AtspiAccessible *object)
{
    GError *error = nullptr;
    const int count = atspi_accessible_get_child_count(object, &error);
    g_clear_error(&error);
    return count;
}

inline Accessible child(AtspiAccessible *object, int index)
{
    GError *error = nullptr;
    Accessible found(atspi_accessible_get_child_at_index(object, index, &error));
    g_clear_error(&error);
    return found;
}

inline bool hasState(AtspiAccessible *object, AtspiStateType state)
{
    const Ref<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), state) != 0;
}

// The text a screen reader reads of an object through its Text interface, or nothing without one.
inline std::optional<QString> text(AtspiAccessible *object)
{
    const Ref<AtspiText> face(atspi_accessible_get_text_iface(object));
    if (!face)
        return std::nullopt;
    GError *error = nullptr;
    const int count = atspi_text_get_character_count(face.get(), &error);
    if (error != nullptr)
        return QStringLiteral("<unreadable%1>").arg(take(error));
    QString read = take(atspi_text_get_text(face.get(), 0, count, &error));
    if (error != nullptr)
        return QStringLiteral("<unreadable%1>").arg(take(error));
    return read;
}

// Does the object's action of that name, as a reader's user does; returns why it could not, or "".
inline QString doAction(AtspiAccessible *object, const QString &action)
{
    const Ref<AtspiAction> face(atspi_accessible_get_action_iface(object));
    if (!face)
        return quoted(name(object)) + QStringLiteral(" has no Action interface");
    GError *error = nullptr;
    const int count = atspi_action_get_n_actions(face.get(), &error);
    QStringList offered;
    for (int k = 0; k < count; ++k) {
        offered << take(atspi_action_get_action_name(face.get(), k, &error)) + take(error);
        if (offered.last() != action)
            continue;
        if (atspi_action_do_action(face.get(), k, &error) == 0)
            return quoted(name(object)) + QStringLiteral(" refused its action ") + action + take(error);
        return {};
    }
    return QStringLiteral("%1 offers no action %2, only [%3]%4")
        .arg(quoted(name(object)), action, offered.join(QStringLiteral(", ")), take(error));
}

// Visits every object below this one, depth first, but not into lists and their items.
inline void walk(AtspiAccessible *object, int depth, const std::function<void(AtspiAccessible *)> &visit)
{
    const int count = childCount(object);
    for (int k = 0; k < count && depth < 12; ++k) {
        const Accessible item = child(object, k);
        if (!item)
            continue;
        visit(item.get());
        const AtspiRole itemRole = role(item.get());
        if (itemRole != ATSPI_ROLE_LIST && itemRole != ATSPI_ROLE_LIST_ITEM)
            walk(item.get(), depth + 1, visit);
    }
}

// Runs GLib's loop until done() holds or the time is up. A short tick lets done() also look at what
// is only learnt by asking.
inline bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    bool expired = false;
    const guint timer = g_timeout_add(
        static_cast<guint>(timeoutMs),
        [](gpointer flag) -> gboolean {
            *static_cast<bool *>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    const auto keepAwake = [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; };
    const guint tick = g_timeout_add(50, keepAwake, nullptr);
    while (!done() && !expired)
        g_main_context_iteration(nullptr, TRUE);
    if (!expired)
        g_source_remove(timer);
    g_source_remove(tick);
    return done();
}

} // namespace atspiobjects
