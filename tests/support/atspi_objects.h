// A screen reader's reading of a program over AT-SPI: its objects' names, roles, states and texts,
// their actions, the events it hears, and a wait on GLib's loop, on which AT-SPI's answers and events
// arrive.
// Include after Qt's headers: GLib's come in here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <atspi/atspi.h>

namespace testsupport {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, Unref>;
using Accessible = Ref<AtspiAccessible>;
// An object that an event names, kept by every copy of the event.
using Shared = std::shared_ptr<AtspiAccessible>;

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

// Asks an object for a text; an error becomes a clause of the answer, for failure messages.
inline QString askText(gchar *(*question)(AtspiAccessible *, GError **), AtspiAccessible *object)
{
    GError *error = nullptr;
    QString read = take(question(object, &error));
    return read + take(error);
}

// Asks an object for anything else; on an error, what AT-SPI answers then (an invalid role, -1, nothing).
template <typename Answer> Answer ask(Answer (*question)(AtspiAccessible *, GError **), AtspiAccessible *object)
{
    GError *error = nullptr;
    Answer answer = question(object, &error);
    g_clear_error(&error);
    return answer;
}

inline QString name(AtspiAccessible *object)
{
    return askText(atspi_accessible_get_name, object);
}

inline QString description(AtspiAccessible *object)
{
    return askText(atspi_accessible_get_description, object);
}

inline QString roleName(AtspiAccessible *object)
{
    return askText(atspi_accessible_get_role_name, object);
}

inline AtspiRole role(AtspiAccessible *object)
{
    return ask(atspi_accessible_get_role, object);
}

inline int childCount(AtspiAccessible *object)
{
    return ask(atspi_accessible_get_child_count, object);
}

inline int indexInParent(AtspiAccessible *object)
{
    return ask(atspi_accessible_get_index_in_parent, object);
}

inline Accessible child(AtspiAccessible *object, int index)
{
    GError *error = nullptr;
    Accessible found(atspi_accessible_get_child_at_index(object, index, &error));
    g_clear_error(&error);
    return found;
}

inline Accessible parentOf(AtspiAccessible *object)
{
    return Accessible(ask(atspi_accessible_get_parent, object));
}

// The names of an object's children, in order: what a reader hears walking a list's items.
inline QStringList childNames(AtspiAccessible *object)
{
    QStringList names;
    const int count = childCount(object);
    for (int k = 0; k < count; ++k) {
        const Accessible item = child(object, k);
        names << (item ? name(item.get()) : QStringLiteral("<no child %1>").arg(k));
    }
    return names;
}

inline bool hasState(AtspiAccessible *object, AtspiStateType state)
{
    const Ref<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), state) != 0;
}

// An object's states by their short names, for failure messages.
inline QString statesOf(AtspiAccessible *object)
{
    const Ref<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    QStringList names;
    if (states) {
        GArray *list = atspi_state_set_get_states(states.get());
        auto *types = static_cast<GEnumClass *>(g_type_class_ref(atspi_state_type_get_type()));
        for (guint k = 0; k < list->len; ++k) {
            const GEnumValue *value = g_enum_get_value(types, g_array_index(list, AtspiStateType, k));
            names << QString::fromUtf8(value != nullptr ? value->value_nick : "?");
        }
        g_type_class_unref(types);
        g_array_free(list, TRUE);
    }
    return names.join(QLatin1Char(','));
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

// Everything below an object, as a reader lists it, for failure messages.
inline void outline(AtspiAccessible *object, int depth, QStringList &lines)
{
    const std::optional<QString> read = text(object);
    const QString told = description(object);
    lines << QString(static_cast<qsizetype>(depth) * 2, QLatin1Char(' ')) + roleName(object) + QLatin1Char(' ')
            + quoted(name(object)) + (told.isEmpty() ? QString() : QStringLiteral(" described ") + quoted(told))
            + (read ? QStringLiteral(" reads ") + quoted(*read) : QString());
    const int count = childCount(object);
    for (int k = 0; k < count && depth < 12 && lines.size() < 400; ++k) {
        if (const Accessible item = child(object, k))
            outline(item.get(), depth + 1, lines);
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

// One event as a screen reader receives it.
struct Heard {
    QString type;
    Shared source;
    int detail1 = 0;
    QString data;
};

// Every event of the kinds asked for, in order of arrival.
class EventLog {
public:
    EventLog() : listener_(atspi_event_listener_new(&EventLog::hear, this, nullptr)) {}
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;
    ~EventLog()
    {
        for (const QByteArray &type : std::as_const(types_))
            atspi_event_listener_deregister(listener_.get(), type.constData(), nullptr);
    }

    // Returns why the registry refused, or an empty string.
    QString listen(const char *type)
    {
        GError *error = nullptr;
        if (atspi_event_listener_register(listener_.get(), type, &error) == 0)
            return QStringLiteral("cannot listen to %1%2").arg(QString::fromUtf8(type), take(error));
        types_ << QByteArray(type);
        return {};
    }

    // A copy: any AT-SPI call runs GLib's loop, which may hear more events and grow the log while
    // the caller still walks it.
    std::vector<Heard> events() const { return events_; }
    void clear() { events_.clear(); }

    QString describe() const
    {
        QStringList lines;
        for (const Heard &event : events())
            lines << QStringLiteral("%1 %2 from %3 %4")
                         .arg(event.type)
                         .arg(event.detail1)
                         .arg(event.source ? roleName(event.source.get()) : QStringLiteral("nothing"),
                              event.source ? quoted(name(event.source.get())) : QString())
                    + (event.data.isEmpty() ? QString() : QStringLiteral(": ") + quoted(event.data));
        return lines.isEmpty() ? QStringLiteral("no events") : lines.join(QStringLiteral("; "));
    }

private:
    static void hear(AtspiEvent *event, void *self)
    {
        Heard heard;
        heard.type = QString::fromUtf8(event->type);
        if (event->source != nullptr)
            heard.source = Shared(static_cast<AtspiAccessible *>(g_object_ref(event->source)), Unref());
        heard.detail1 = event->detail1;
        if (G_VALUE_HOLDS_STRING(&event->any_data))
            heard.data = QString::fromUtf8(g_value_get_string(&event->any_data));
        static_cast<EventLog *>(self)->events_.push_back(std::move(heard));
        g_boxed_free(atspi_event_get_type(), event);
    }

    Ref<AtspiEventListener> listener_;
    QList<QByteArray> types_;
    std::vector<Heard> events_;
};

} // namespace testsupport
