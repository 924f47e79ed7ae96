// Whole games replayed from scripts of draws, one for each role of the player, checked at every rest.
#include "scripted_game.h"

#include <QTest>

using testsupport::ScriptedGame;

namespace {

const QStringList NoLines;

QStringList namesOfSeats(const testsupport::RecordingView &view)
{
    QStringList names;
    for (const auto &seat : view.seats)
        names << game::toQString(seat.name);
    return names;
}

} // namespace

class TestScriptedGames : public QObject {
    Q_OBJECT

private slots:
    void honestPlayerIsExecutedAndTheRestPlaysOut();
    void commissarFindsKrevel();
    void krevelPlayerIntroducesAndPicks();
};

// Roles: commissar 4, krevel 2 and 7. A tied first vote, the execution of 7 comp, the computer
// commissar finding 2 comp, and the player's execution on the second day, after which one press
// plays the game to its end; then "New Game".
void TestScriptedGames::honestPlayerIsExecutedAndTheRestPlaysOut()
{
    ScriptedGame g;
    g.draws({4,    // the commissar: 4
             4, 2, // a krevel: 4 (the commissar, again), then 2
             7});  // the other krevel: 7
    g.table.init(9);
    EXPECT_SHOWN(g, {"You role are honest", "Game with 9 gamers", "New game", "============="},
                 "You are honest . Press start", "Start", true);
    QCOMPARE(g.table.Roles,
             (std::vector<game::Role>{game::Honest, game::Honest, game::Krevel, game::Honest, game::Commissar,
                                      game::Honest, game::Honest, game::Krevel, game::Honest}));
    QCOMPARE(namesOfSeats(g.view),
             (QStringList{"you", "1 comp", "2 comp", "3 comp", "4 comp", "5 comp", "6 comp", "7 comp", "8 comp"}));
    QCOMPARE(testsupport::pictures(g.view), (QStringList{"Peace.bmp", "", "", "", "", "", "", "", ""}));

    g.draws({4,    // the player's place: s = 5
             5, 3, // 5 comp: 5 (itself, again), then 3
             1,    // 6 comp: 1
             2, 3, // 7 comp, a krevel: 2 (krevel, again), then 3
             1});  // 8 comp: 1
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for 1 comp", "7 comp votes for 3 comp", "6 comp votes for 1 comp",
                  "5 comp votes for 3 comp", "Morning", "Night for krevel introduce"},
                 "Morning. Please vote", "Start", false);
    QCOMPARE(g.table.Phase, game::PhaseDayVote);
    QCOMPARE(g.table.VoteSplit, 5);
    QCOMPARE(testsupport::voteBoxes(g.view), (QStringList{"", "", "", "", "", "3 comp", "1 comp", "3 comp", "1 comp"}));
    QCOMPARE(g.lastBounds(7), (QList<int>{8, 9, 9, 9, 9, 9, 9})); // s = 1 + draw(8), then seats

    // "Start" stays until the first seat click of the game.
    g.click(1);
    EXPECT_SHOWN(g, {"you votes for 1 comp"}, "Press ok", "OK", true);
    QCOMPARE(g.table.Votes[0], 1);

    g.draws({1, 3, // 1 comp: 1 (itself, again), then 3
             7, 1, // 2 comp, a krevel: 7 (krevel, again), then 1
             6,    // 3 comp: 6
             3,    // 4 comp, the commissar who has found nobody: 3
             // 1 comp and 3 comp have four votes each: the vote fails and opens again
             1,          // the player's place: s = 2
             5,          // 2 comp: 5
             7, 7, 7, 7, // 3, 4, 5 and 6 comp: 7
             0,          // 7 comp, a krevel: you
             8, 7});     // 8 comp: 8 (itself, again), then 7
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for 7 comp", "7 comp votes for you", "6 comp votes for 7 comp",
                  "5 comp votes for 7 comp", "4 comp votes for 7 comp", "3 comp votes for 7 comp",
                  "2 comp votes for 5 comp", "Vote isn't passed", "4 comp votes for 3 comp", "3 comp votes for 6 comp",
                  "2 comp votes for 1 comp", "1 comp votes for 3 comp"},
                 "Vote isn't passed,again", "OK", false);
    QCOMPARE(g.table.Phase, game::PhaseDayVote);
    QCOMPARE(g.table.VoteSplit, 2);
    // The failed vote keeps the votes; 1 comp votes again only when the main button is pressed.
    QCOMPARE(g.table.Votes[1], 3);
    QCOMPARE(testsupport::voteBoxes(g.view),
             (QStringList{"", "", "5 comp", "7 comp", "7 comp", "7 comp", "7 comp", "you", "7 comp"}));

    g.click(7);
    EXPECT_SHOWN(g, {"you votes for 7 comp"}, "Press ok", "OK", true);

    g.draws({7,       // 1 comp: 7, who has seven votes and is executed
             7, 2,    // 4 comp checks: 7 (dead, again), then 2, a krevel
             7, 2, 6, // 2 comp picks: 7 (krevel), 2 (itself), then 6
             2,       // the player's place: s = 3
             0,       // 3 comp: you
             0,       // 4 comp votes for a krevel it found: entry 0 of one, 2 comp
             6, 0,    // 5 comp: 6 (dead, again), then you
             0});     // 8 comp: you
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for you", "5 comp votes for you", "4 comp votes for 2 comp", "3 comp votes for you",
                  "Morning", "6 comp killed, it's honest", "It is night, krevel works", "It is night, comissar",
                  "7 comp killed, it's krevel", "1 comp votes for 7 comp"},
                 "Morning. Please vote", "OK", false);
    QCOMPARE(g.lastBounds(12), (QList<int>{9, 9, 9, 9, 9, 9, 8, 9, 1, 9, 9, 9}));
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{2});
    QCOMPARE(testsupport::pictures(g.view),
             (QStringList{"Peace.bmp", "", "", "", "", "", "Smert.bmp", "Smert.bmp", ""}));
    QCOMPARE(g.table.VoteSplit, 3);

    g.click(6);
    EXPECT_SHOWN(g, NoLines, "Incorrect choice", "OK", false);
    QCOMPARE(g.table.Votes[0], -1);
    g.click(2);
    EXPECT_SHOWN(g, {"you votes for 2 comp"}, "Press ok", "OK", true);

    g.draws({0,    // 1 comp: you
             0,    // 2 comp: you, who have five votes and are executed
             0, 3, // 4 comp checks: you (dead, again), then 3, honest
             4,    // 2 comp picks 4 comp, the commissar
             // from here every living seat votes when the step runs
             2,      // 1 comp: 2
             3,      // 2 comp: 3
             2, 2,   // 3 and 5 comp: 2
             0, 2}); // 8 comp: you (dead, again), then 2
    g.press();
    EXPECT_SHOWN(g,
                 {"Citizens win",
                  "8 comp role is honest",
                  "7 comp role is krevel",
                  "6 comp role is honest",
                  "5 comp role is honest",
                  "4 comp role is commissar",
                  "3 comp role is honest",
                  "2 comp role is krevel",
                  "1 comp role is honest",
                  "you role is honest",
                  "-------------",
                  "2 comp killed, it's krevel",
                  "8 comp votes for 2 comp",
                  "5 comp votes for 2 comp",
                  "3 comp votes for 2 comp",
                  "2 comp votes for 3 comp",
                  "1 comp votes for 2 comp",
                  "Morning",
                  "4 comp killed, it's commissar",
                  "It is night, krevel works",
                  "It is night, comissar",
                  "you killed, it's honest",
                  "2 comp votes for you",
                  "1 comp votes for you"},
                 "Game over", "New Game", true);
    QCOMPARE(g.table.Phase, game::PhaseOver);
    QCOMPARE(g.table.CheckPending, false);
    QCOMPARE(testsupport::pictures(g.view),
             (QStringList{"Smert.bmp", "Peace.bmp", "Smert.bmp", "Peace.bmp", "Smert.bmp", "Peace.bmp", "Smert.bmp",
                          "Smert.bmp", "Peace.bmp"}));
    QCOMPARE(testsupport::voteBoxes(g.view), QStringList(9, QString()));

    g.view.recordEvents = true;
    g.draws({0,    // the commissar: you
             0, 3, // a krevel: you (the commissar, again), then 3
             5});  // the other krevel: 5
    g.press();
    EXPECT_SHOWN(g, {"You role are commissar", "Game with 9 gamers", "New game", "============="},
                 "You are commissar . Press start", "Start", true);
    QCOMPARE(game::toQString(g.view.log[g.view.log.size() - 5]), QStringLiteral("Citizens win"));
    QCOMPARE(g.table.SeatCount, 9);
    QCOMPARE(g.table.Phase, game::PhaseIntroduction);
    QCOMPARE(g.table.Alive, std::vector<std::uint8_t>(9, 1));
    QVERIFY(g.table.KnownKrevel.empty());
    QStringList seatEvents;
    for (const auto &event : g.view.events) {
        if (event.rfind("create:", 0) == 0 || event.rfind("destroy:", 0) == 0)
            seatEvents << game::toQString(event);
    }
    QCOMPARE(seatEvents,
             (QStringList{"destroy:0", "destroy:1", "destroy:2", "destroy:3", "destroy:4", "destroy:5", "destroy:6",
                          "destroy:7", "destroy:8", "create:0", "create:1", "create:2", "create:3", "create:4",
                          "create:5", "create:6", "create:7", "create:8"}));
    QCOMPARE(testsupport::pictures(g.view), (QStringList{"Sherif.bmp", "", "", "", "", "", "", "", ""}));
    QCOMPARE(testsupport::voteBoxes(g.view), QStringList(9, QString()));
    QCOMPARE(namesOfSeats(g.view).first(), QStringLiteral("you"));
}

// Roles: commissar you, krevel 3 and 8. The player's check finds 3 comp, whose picture stays until
// its execution; a failed night pick without the player; the last krevel executed by day.
void TestScriptedGames::commissarFindsKrevel()
{
    ScriptedGame g;
    g.draws({0,    // the commissar: you
             0, 3, // a krevel: you (the commissar, again), then 3
             8});  // the other krevel: 8
    g.table.init(9);
    EXPECT_SHOWN(g, {"You role are commissar", "Game with 9 gamers", "New game", "============="},
                 "You are commissar . Press start", "Start", true);
    QCOMPARE(testsupport::pictures(g.view).first(), QStringLiteral("Sherif.bmp"));

    g.draws({7,   // the player's place: s = 8
             1}); // 8 comp, a krevel: 1
    g.press();
    EXPECT_SHOWN(g, {"8 comp votes for 1 comp", "Morning", "Night for krevel introduce"}, "Morning. Please vote",
                 "Start", false);

    // Any seat click of the day vote sets "OK", an invalid one too.
    g.click(0);
    EXPECT_SHOWN(g, NoLines, "Incorrect choice", "OK", false);
    g.click(1);
    EXPECT_SHOWN(g, {"you votes for 1 comp"}, "Press ok", "OK", true);

    g.draws({2,    // 1 comp: 2
             1,    // 2 comp: 1
             8, 1, // 3 comp, a krevel: 8 (krevel, again), then 1
             1, 1, // 4 and 5 comp: 1
             4,    // 6 comp: 4
             1});  // 7 comp: 1; 1 comp has seven votes
    g.press();
    EXPECT_SHOWN(g,
                 {"It is night, comissar", "1 comp killed, it's honest", "7 comp votes for 1 comp",
                  "6 comp votes for 4 comp", "5 comp votes for 1 comp", "4 comp votes for 1 comp",
                  "3 comp votes for 1 comp", "2 comp votes for 1 comp", "1 comp votes for 2 comp"},
                 "Press ok", "OK", false);
    QCOMPARE(g.table.Phase, game::PhaseCommissarCheck);
    QCOMPARE(g.table.CheckPending, true);

    g.click(1); // dead
    EXPECT_SHOWN(g, NoLines, "Incorrect choice", "OK", false);
    QCOMPARE(g.table.CheckPending, true);
    g.click(3);
    EXPECT_SHOWN(g, {"3 comp is krevel"}, "Incorrect choice", "OK", true);
    QCOMPARE(g.table.CheckPending, false);
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{3});
    QCOMPARE(game::toQString(g.view.seats[3].picture), QStringLiteral("Krevel.bmp"));
    g.click(8); // one check a night
    EXPECT_SHOWN(g, NoLines, "Incorrect choice", "OK", true);
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{3});
    QCOMPARE(game::toQString(g.view.seats[8].picture), QString());

    g.view.recordEvents = true;
    g.view.events.clear();
    g.draws({2,      // 3 comp picks 2
             5,      // 8 comp picks 5; one pick each: the night's vote fails and opens again
             2, 2,   // 3 and 8 comp pick 2
             3,      // the player's place: s = 4
             3, 3,   // 4 and 5 comp: 3
             8,      // 6 comp: 8
             3,      // 7 comp: 3
             3, 4}); // 8 comp, a krevel: 3 (krevel, again), then 4
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for 4 comp", "7 comp votes for 3 comp", "6 comp votes for 8 comp",
                  "5 comp votes for 3 comp", "4 comp votes for 3 comp", "Morning", "2 comp killed, it's honest",
                  "Vote isn't passed", "It is night, krevel works"},
                 "Morning. Please vote", "OK", false);
    QStringList prompts;
    for (const auto &event : g.view.events) {
        if (event.rfind("prompt:", 0) == 0)
            prompts << game::toQString(event.substr(7));
    }
    // "Press OK" is shown and overwritten within the one press.
    QCOMPARE(prompts, (QStringList{"Press OK", "Vote isn't passed,again", "Morning. Please vote"}));
    g.view.recordEvents = false;
    QCOMPARE(game::toQString(g.view.seats[3].picture), QStringLiteral("Krevel.bmp"));

    g.click(3);
    EXPECT_SHOWN(g, {"you votes for 3 comp"}, "Press ok", "OK", true);
    g.draws({0}); // 3 comp, a krevel: you; 3 comp has four votes
    g.press();
    EXPECT_SHOWN(g, {"It is night, comissar", "3 comp killed, it's krevel", "3 comp votes for you"}, "Press ok", "OK",
                 false);
    QCOMPARE(game::toQString(g.view.seats[3].picture), QStringLiteral("Smert.bmp"));
    QVERIFY(g.table.KnownKrevel.empty());
    QCOMPARE(g.table.CheckPending, true);

    g.click(5);
    EXPECT_SHOWN(g, {"5 comp is honest"}, "Press ok", "OK", true);
    QVERIFY(g.table.KnownKrevel.empty());
    QCOMPARE(game::toQString(g.view.seats[5].picture), QString()); // only a found krevel is marked

    g.draws({6,       // 8 comp picks 6
             0,       // the player's place: s = 1, every computer seat votes before the player
             8, 8, 8, // 4, 5 and 7 comp: 8
             0});     // 8 comp: you
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for you", "7 comp votes for 8 comp", "5 comp votes for 8 comp",
                  "4 comp votes for 8 comp", "Morning", "6 comp killed, it's honest", "It is night, krevel works"},
                 "Morning. Please vote", "OK", false);
    QCOMPARE(g.table.VoteSplit, 1);

    g.click(8);
    EXPECT_SHOWN(g, {"you votes for 8 comp"}, "Press ok", "OK", true);
    g.press(); // no one votes after the player
    EXPECT_SHOWN(g,
                 {"Citizens win", "8 comp role is krevel", "7 comp role is honest", "6 comp role is honest",
                  "5 comp role is honest", "4 comp role is honest", "3 comp role is krevel", "2 comp role is honest",
                  "1 comp role is honest", "you role is commissar", "-------------", "8 comp killed, it's krevel"},
                 "Game over", "New Game", true);
    QCOMPARE(g.table.CheckPending, false);
    QCOMPARE(testsupport::pictures(g.view),
             (QStringList{"Sherif.bmp", "Smert.bmp", "Smert.bmp", "Smert.bmp", "Peace.bmp", "Peace.bmp", "Smert.bmp",
                          "Peace.bmp", "Smert.bmp"}));
}

// Roles: krevel you and 5, commissar 2. The introduction, a vote against the other krevel refused,
// a failed night pick, the computer commissar finding the player, the player's execution, and the
// rest of the game in that press, with the other krevel's picks still shown, up to "Krevel wins".
void TestScriptedGames::krevelPlayerIntroducesAndPicks()
{
    ScriptedGame g;
    g.draws({2,         // the commissar: 2
             0,         // a krevel: you
             2, 0, 5}); // the other krevel: 2 (commissar), 0 (krevel), then 5
    g.table.init(9);
    EXPECT_SHOWN(g, {"You role are krevel", "Game with 9 gamers", "New game", "============="},
                 "You are krevel . Press start", "Start", true);
    QCOMPARE(testsupport::pictures(g.view).first(), QStringLiteral("Krevel.bmp"));

    g.press();
    EXPECT_SHOWN(g, {"Night for krevel introduce"}, "It is 1st night, krevel introduce", "OK", true);
    QCOMPARE(g.table.Phase, game::PhaseMorning);
    QCOMPARE(testsupport::voteBoxes(g.view), (QStringList{"krevel", "", "", "", "", "krevel", "", "", ""}));
    QCOMPARE(testsupport::pictures(g.view), (QStringList{"krevel.bmp", "", "", "", "", "krevel.bmp", "", "", ""}));

    g.draws({3,       // the player's place: s = 4
             3,       // 4 comp: 3
             0, 5, 3, // 5 comp, a krevel: you (krevel), 5 (itself), then 3
             3,       // 6 comp: 3
             1,       // 7 comp: 1
             3});     // 8 comp: 3
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for 3 comp", "7 comp votes for 1 comp", "6 comp votes for 3 comp",
                  "5 comp votes for 3 comp", "4 comp votes for 3 comp", "Morning"},
                 "Morning. Please vote", "OK", false);
    // The opening replaces the role words: cleared below the player's place, votes from it on.
    QCOMPARE(testsupport::voteBoxes(g.view),
             (QStringList{"", "", "", "", "3 comp", "3 comp", "3 comp", "1 comp", "3 comp"}));
    QCOMPARE(testsupport::pictures(g.view), (QStringList{"krevel.bmp", "", "", "", "", "krevel.bmp", "", "", ""}));

    g.click(5);
    EXPECT_SHOWN(g, NoLines, "Incorrect choice", "OK", false);
    g.click(3);
    EXPECT_SHOWN(g, {"you votes for 3 comp"}, "Press ok", "OK", true);

    g.draws({3,   // 1 comp: 3
             3,   // 2 comp: 3
             0,   // 3 comp: you; 3 comp has seven votes
             0,   // 2 comp checks you, a krevel
             6}); // the player's place in the night pick: s = 7, so 5 comp picks after the press
    g.press();
    EXPECT_SHOWN(g,
                 {"It is night, krevel works", "It is night, comissar", "3 comp killed, it's honest",
                  "3 comp votes for you", "2 comp votes for 3 comp", "1 comp votes for 3 comp"},
                 "Please choose to kill", "OK", false);
    QCOMPARE(g.table.Phase, game::PhaseNightPick);
    QCOMPARE(g.table.VoteSplit, 7);
    QCOMPARE(g.table.Votes, std::vector<std::int32_t>(9, -1));
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{0});

    g.click(1);
    EXPECT_SHOWN(g, NoLines, "Press ok", "OK", true); // a night pick is logged only at the press
    QCOMPARE(game::toQString(g.view.seats[0].vote), QStringLiteral("1 comp"));

    g.draws({0, 4, // 5 comp picks: you (krevel, again), then 4; one pick each fails the night's vote
             2,    // the player's new place: s = 3
             4});  // 5 comp picks 4 before the player
    g.press();
    EXPECT_SHOWN(g, {"Vote isn't passed", "5 comp votes for 4 comp", "you votes for 1 comp"}, "Please choose to kill",
                 "OK", false);
    QCOMPARE(g.table.Phase, game::PhaseNightPick);
    QCOMPARE(g.table.VoteSplit, 3);
    QCOMPARE(g.table.Votes, (std::vector<std::int32_t>{-1, -1, -1, -1, -1, 4, -1, -1, -1}));
    QCOMPARE(game::toQString(g.view.seats[0].vote), QString());
    QCOMPARE(game::toQString(g.view.seats[5].vote), QStringLiteral("4 comp"));

    g.click(4);
    EXPECT_SHOWN(g, NoLines, "Press ok", "OK", true);
    g.draws({4,   // the player's place: s = 5
             2,   // 5 comp, a krevel: 2
             0,   // 6 comp: you
             0,   // 7 comp: you
             5}); // 8 comp: 5
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for 5 comp", "7 comp votes for you", "6 comp votes for you", "5 comp votes for 2 comp",
                  "Morning", "4 comp killed, it's honest", "5 comp votes for 4 comp", "you votes for 4 comp"},
                 "Morning. Please vote", "OK", false);

    g.click(2);
    EXPECT_SHOWN(g, {"you votes for 2 comp"}, "Press ok", "OK", true);
    g.draws({0, // 1 comp: you
             0, // 2 comp votes for a krevel it found: entry 0 of one, you; you are executed
             5, // 2 comp checks 5, a krevel
             2, // 5 comp picks 2, the commissar
             // from here every living seat votes when the step runs
             6, 7, 5, 5, 6, // 1 comp: 6, 5 comp: 7, 6 comp: 5, 7 comp: 5, 8 comp: 6; a tie
             6, 6, 5, 6, 1, // 1 comp: 6, 5 comp: 6, 6 comp: 5, 7 comp: 6, 8 comp: 1
             6, 7,          // 5 comp picks: 6 (dead, again), then 7
             8, 8, 1});     // 1 comp: 8, 5 comp: 8, 8 comp: 1
    g.press();
    EXPECT_SHOWN(g,
                 {"Krevel wins",
                  "8 comp role is honest",
                  "7 comp role is honest",
                  "6 comp role is honest",
                  "5 comp role is krevel",
                  "4 comp role is honest",
                  "3 comp role is honest",
                  "2 comp role is commissar",
                  "1 comp role is honest",
                  "you role is krevel",
                  "-------------",
                  "8 comp killed, it's honest",
                  "8 comp votes for 1 comp",
                  "5 comp votes for 8 comp",
                  "1 comp votes for 8 comp",
                  "Morning",
                  "7 comp killed, it's honest",
                  "5 comp votes for 7 comp",
                  "It is night, krevel works",
                  "It is night, comissar",
                  "6 comp killed, it's honest",
                  "8 comp votes for 1 comp",
                  "7 comp votes for 6 comp",
                  "6 comp votes for 5 comp",
                  "5 comp votes for 6 comp",
                  "1 comp votes for 6 comp",
                  "Vote isn't passed",
                  "8 comp votes for 6 comp",
                  "7 comp votes for 5 comp",
                  "6 comp votes for 5 comp",
                  "5 comp votes for 7 comp",
                  "1 comp votes for 6 comp",
                  "Morning",
                  "2 comp killed, it's commissar",
                  "5 comp votes for 2 comp",
                  "It is night, krevel works",
                  "It is night, comissar",
                  "you killed, it's krevel",
                  "2 comp votes for you",
                  "1 comp votes for you"},
                 "Game over", "New Game", true);
    QCOMPARE(g.table.CheckPending, false);
    QCOMPARE(testsupport::pictures(g.view),
             (QStringList{"Smert.bmp", "Peace.bmp", "Smert.bmp", "Smert.bmp", "Smert.bmp", "Krevel.bmp", "Smert.bmp",
                          "Smert.bmp", "Smert.bmp"}));
}

QTEST_APPLESS_MAIN(TestScriptedGames)
#include "test_scripted_games.moc"
