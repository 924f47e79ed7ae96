// The rules a game in the window keeps after every event, as checks that say what broke.
#pragma once

#include "game.h"
#include "game_log.h"
#include "moves.h"
#include "qt_text.h"
#include "table.h"
#include "texts.h"
#include "window_layout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace testsupport {

// Checks a running game against its rules and reports the first broken one as readable text, an
// empty string meaning that none is broken. The table's check reads plain state, the dead-end
// check asks the move helpers what the game waits for, and the window's check compares the widgets
// with the same table. The order inside each check matters, since early tests on sizes, ranges and
// null pointers guard the indexing that follows. The window's check takes the seat count as given,
// so the table's check belongs before it. The log helpers cut out the current game's lines and
// count the verdicts among them.
inline bool isWaitingPhase(game::Phase phase)
{
    // Every other phase advances at once, also when a picture fails in its step.
    switch (phase) {
    case game::PhaseIntroduction:
    case game::PhaseMorning:
    case game::PhaseDayVote:
    case game::PhaseNightPick:
    case game::PhaseCommissarCheck:
    case game::PhaseOver:
        return true;
    default:
        return false;
    }
}

// The first broken rule of the table's state, or an empty string. A failed picture load may leave
// a condemned seat dead before its elimination has finished: it may then still stand in
// KnownKrevel, and a decided game may still wait for its verdict.
inline QString tableFault(const game::Table &t, bool pictureFailed)
{
    if (t.SeatCount != 9)
        return QStringLiteral("SeatCount is %1").arg(t.SeatCount);
    const auto n = static_cast<std::size_t>(t.SeatCount);
    // The loops below index these arrays by seat number, so their lengths must be settled first.
    if (t.Roles.size() != n || t.Alive.size() != n || t.Votes.size() != n || t.Names.size() != n)
        return QStringLiteral("a seat array is not %1 long").arg(n);
    std::array<int, 3> roles{};
    int living = 0;
    int livingKrevel = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The role is used as an index into the three-entry tally on the next step, so a larger
        // value has to return before it.
        if (t.Roles[i] > game::Commissar)
            return QStringLiteral("seat %1 has role %2").arg(i).arg(t.Roles[i]);
        ++roles[t.Roles[i]];
        // Alive is added up as a number, so anything but 0 or 1 would count one seat several times
        // in living.
        if (t.Alive[i] > 1)
            return QStringLiteral("seat %1 has Alive %2").arg(i).arg(t.Alive[i]);
        living += t.Alive[i];
        livingKrevel += t.Alive[i] && t.Roles[i] == game::Krevel;
        // With nine seats a vote lies between -1 and 8, where -1 is the one value that names no
        // seat.
        if (t.Votes[i] < -1 || t.Votes[i] >= t.SeatCount)
            return QStringLiteral("seat %1 votes %2").arg(i).arg(t.Votes[i]);
        const std::string name = i == 0 ? std::string(game::text::SeatYou) : std::to_string(i) + " comp";
        if (t.Names[i] != name)
            return QStringLiteral("seat %1 is named \"%2\"").arg(i).arg(game::toQString(t.Names[i]));
    }
    // Dead seats are tallied too, so the 6, 2 and 1 hold from the first deal to the end of the
    // game, and add up to the nine seats.
    if (roles != std::array<int, 3>{6, 2, 1})
        return QStringLiteral("%1 honest, %2 krevel, %3 commissar").arg(roles[0]).arg(roles[1]).arg(roles[2]);
    for (const std::int32_t k : t.KnownKrevel) {
        // The range tests come first and short-circuit, so Roles is never indexed with a bad seat
        // number.
        if (k < 0 || k >= t.SeatCount || t.Roles[static_cast<std::size_t>(k)] != game::Krevel)
            return QStringLiteral("KnownKrevel holds seat %1, which is no krevel").arg(k);
        if (!t.Alive[static_cast<std::size_t>(k)] && !pictureFailed)
            return QStringLiteral("KnownKrevel holds eliminated seat %1").arg(k);
    }
    if (!isWaitingPhase(t.Phase))
        return QStringLiteral("the game rests at Phase %1").arg(t.Phase);
    // This holds in one direction only: a pending check needs the phase and a living commissar in
    // seat 0, but that phase without a pending check passes.
    if (t.CheckPending && (t.Phase != game::PhaseCommissarCheck || !t.Alive[0] || t.Roles[0] != game::Commissar))
        return QStringLiteral("CheckPending at Phase %1").arg(t.Phase);
    // By day any living player may have a choice open, at night only one who is krevel.
    if (t.choiceOpen()) {
        const bool day = t.Phase == game::PhaseDayVote;
        const bool night = t.Phase == game::PhaseNightPick && t.Roles[0] == game::Krevel;
        if (!t.Alive[0] || !(day || night))
            return QStringLiteral("a choice is open at Phase %1").arg(t.Phase);
    }
    // VoteSplit is tested in these two phases alone; in the others its value is left unchecked.
    if ((t.Phase == game::PhaseDayVote || t.Phase == game::PhaseNightPick)
        && (t.VoteSplit < 1 || t.VoteSplit > t.SeatCount))
        return QStringLiteral("VoteSplit is %1").arg(t.VoteSplit);
    // For example, three alive with one krevel plays on, while two alive with one krevel is
    // decided, as is any number alive with none.
    const bool decided = livingKrevel == 0 || living < 3;
    if (t.Phase == game::PhaseOver && !decided)
        return QStringLiteral("the game is over with %1 alive, %2 of them krevel").arg(living).arg(livingKrevel);
    // Together with the test above, this makes PhaseOver and a decided game coincide. A failed
    // picture excuses only the late verdict, never a game that ended too early.
    if (t.Phase != game::PhaseOver && decided && !pictureFailed)
        return QStringLiteral("the game goes on with %1 alive, %2 of them krevel").arg(living).arg(livingKrevel);
    return {};
}

// The first way in which the game cannot be moved on by a click, or an empty string.
inline QString stuckFault(const game::Table &t)
{
    switch (waitOf(t)) {
    case Wait::None:
        return QStringLiteral("dead end: the main button is disabled and no choice is open (Phase %1)").arg(t.Phase);
    case Wait::SeatChoice:
    case Wait::Check:
        if (validChoices(t).empty())
            return QStringLiteral("dead end: a seat choice is wanted but no seat is valid (Phase %1)").arg(t.Phase);
        return {};
    case Wait::Press:
        return {};
    }
    return {};
}

// The first way in which the window disagrees with the table or its own layout, or an empty string.
// The layout is checked only once pending events have run.
inline QString windowFault(const TFormGame &form, bool checkLayout)
{
    const game::Table &t = form.table();
    if (form.BtnOK->isEnabled() != t.mainEnabled())
        return QStringLiteral("BtnOK is %1 but the table has it %2")
            .arg(form.BtnOK->isEnabled() ? "enabled" : "disabled", t.mainEnabled() ? "enabled" : "disabled");
    if (form.BtnOK->isHidden())
        return QStringLiteral("BtnOK is hidden");
    static const QStringList captions{QStringLiteral("BtnOK"), QStringLiteral("Start"), QStringLiteral("OK"),
                                      QStringLiteral("New Game")};
    if (!captions.contains(form.BtnOK->text()))
        return QStringLiteral("BtnOK reads \"%1\"").arg(form.BtnOK->text());
    int buttons = 0;
    int boxes = 0;
    // Only direct children are seen, and only those carrying a tag. A tagged widget that is no
    // push button counts as a box, so nine seats give 9 buttons and 18 boxes.
    for (QObject *child : form.clientArea()->children()) {
        if (!child->property("tag").isValid())
            continue;
        if (qobject_cast<QPushButton *>(child) != nullptr)
            ++buttons;
        else if (child->isWidgetType())
            ++boxes;
    }
    if (buttons != t.SeatCount || boxes != 2 * t.SeatCount)
        return QStringLiteral("%1 seat buttons and %2 seat boxes for %3 seats")
            .arg(buttons)
            .arg(boxes)
            .arg(t.SeatCount);
    if (form.SeatButtons.size() < static_cast<std::size_t>(t.SeatCount))
        return QStringLiteral("only %1 entries in SeatButtons").arg(form.SeatButtons.size());
    for (int i = 0; i < t.SeatCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QPushButton *button = form.SeatButtons[at];
        if (button == nullptr || form.NameBoxes[at] == nullptr || form.VoteBoxes[at] == nullptr)
            return QStringLiteral("seat %1 has no controls").arg(i);
        if (button->property("tag").toInt() != i || button->parent() != form.clientArea())
            return QStringLiteral("seat %1's button is tagged %2").arg(i).arg(button->property("tag").toInt());
        if (!button->isEnabled())
            return QStringLiteral("seat %1's button is disabled").arg(i);
        if (button->geometry() != SeatPlaces[at].button)
            return QStringLiteral("seat %1's button moved to %2,%3").arg(i).arg(button->x()).arg(button->y());
        if (form.NameBoxes[at]->text() != game::toQString(t.seatName(i)))
            return QStringLiteral("seat %1's name box reads \"%2\"").arg(i).arg(form.NameBoxes[at]->text());
    }
    if (!checkLayout)
        return {};
    const QWidget *area = form.clientArea();
    if (area->width() < area->minimumWidth() || area->height() < area->minimumHeight())
        return QStringLiteral("the client area is %1 x %2, below the seat grid").arg(area->width()).arg(area->height());
    if (!area->rect().contains(form.BtnOK->geometry()))
        return QStringLiteral("BtnOK at %1,%2 lies outside the %3 x %4 client area")
            .arg(form.BtnOK->x())
            .arg(form.BtnOK->y())
            .arg(area->width())
            .arg(area->height());
    // QRect's right and bottom are the last pixel inside, so 8 columns and 4 rows stay free: in an
    // area 600 wide, right is 591 and columns 592 to 599 are empty.
    if (form.BtnOK->geometry().right() != area->width() - 9 || form.BtnOK->geometry().bottom() != area->height() - 5)
        return QStringLiteral("BtnOK is not anchored to the bottom right");
    // The visible client is the scroll area's viewport.
    const QWidget *client = form.scrollArea()->viewport();
    if (area->parentWidget() != client)
        return QStringLiteral("the client area stands outside the scroll area");
    // The list is one pixel shorter than the viewport, 479 for 480, and the clamp keeps a viewport
    // of no height from giving -1.
    const int expected = std::max(0, client->height() - 1);
    if (form.ListGame->geometry() != QRect(0, 0, LogWidth, expected))
        return QStringLiteral("ListGame is %1 x %2, the client is %3 high")
            .arg(form.ListGame->width())
            .arg(form.ListGame->height())
            .arg(client->height());
    return {};
}

// The lines of the game now running, newest first, down to its "=============".
inline QStringList currentGameLines(const GameLog &log)
{
    QStringList lines;
    for (int row = 0; row < log.count(); ++row) {
        lines << log.line(row);
        // Tested after the line is added, so the separator is part of the result; a log without
        // one is returned whole.
        if (lines.back() == game::toQString(game::text::LogSeparator))
            break;
    }
    return lines;
}

inline int countVerdicts(const QStringList &lines)
{
    // Whole lines are compared, so a verdict's text inside a longer line does not count.
    return static_cast<int>(lines.count(game::toQString(game::text::CitizensWin))
                            + lines.count(game::toQString(game::text::KrevelWins)));
}

} // namespace testsupport
