// The game's texts as Qt's, the lists the tests compare, and roles and phases by name in a failed QCOMPARE.
#pragma once

#include "recording_view.h"
#include "table.h"
#include "text_to_qt.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

inline QStringList toList(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const auto &line : lines)
        list << game::toQString(line);
    return list;
}

inline QList<int> toList(const std::vector<std::int32_t> &values)
{
    return QList<int>(values.begin(), values.end());
}

inline std::vector<std::int32_t> toVector(const QList<int> &values)
{
    return std::vector<std::int32_t>(values.begin(), values.end());
}

inline QString joined(const std::vector<std::int32_t> &values)
{
    QStringList list;
    for (const auto v : values)
        list << QString::number(v);
    return list.join(QLatin1Char(','));
}

// A seat's name as the window shows it: "you", then "1 comp" to "8 comp".
inline QString seatName(int i)
{
    return i == 0 ? game::toQString(game::text::SeatYou) : QString::number(i) + game::toQString(game::text::SeatComp);
}

// What each seat's button was last asked to show, seat 0 first.
inline QStringList pictures(const RecordingView &view)
{
    QStringList shown;
    for (const auto &seat : view.seats)
        shown << game::toQString(seat.picture);
    return shown;
}

inline QStringList voteBoxes(const RecordingView &view)
{
    QStringList shown;
    for (const auto &seat : view.seats)
        shown << game::toQString(seat.vote);
    return shown;
}

inline const char *phaseName(game::Phase phase)
{
    switch (phase) {
    case game::PhaseIntroduction:
        return "PhaseIntroduction";
    case game::PhaseMorning:
        return "PhaseMorning";
    case game::PhaseDayVote:
        return "PhaseDayVote";
    case game::PhaseNight:
        return "PhaseNight";
    case game::PhaseNightPick:
        return "PhaseNightPick";
    case game::PhaseCommissar:
        return "PhaseCommissar";
    case game::PhaseCommissarCheck:
        return "PhaseCommissarCheck";
    case game::PhaseDecided:
        return "PhaseDecided";
    case game::PhaseOver:
        return "PhaseOver";
    }
    return nullptr;
}

inline const char *roleName(game::Role role)
{
    switch (role) {
    case game::Honest:
        return "Honest";
    case game::Krevel:
        return "Krevel";
    case game::Commissar:
        return "Commissar";
    }
    return nullptr;
}

// The name, or the byte of a value that has none.
template <typename Enum> char *nameOrByte(Enum value, const char *name)
{
    const QByteArray text = name != nullptr ? QByteArray(name) : "byte " + QByteArray::number(static_cast<int>(value));
    return qstrdup(text.constData());
}

} // namespace testsupport

// A failed QCOMPARE of two phases or two roles names them.
namespace QTest {
template <> inline char *toString(const game::Phase &phase)
{
    return testsupport::nameOrByte(phase, testsupport::phaseName(phase));
}
template <> inline char *toString(const game::Role &role)
{
    return testsupport::nameOrByte(role, testsupport::roleName(role));
}
} // namespace QTest
