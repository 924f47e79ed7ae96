// The player's seat clicks: day votes, night picks and checks, valid, invalid and out of turn.
#include "moves.h"
#include "phases_script.h"

#include <QTest>

#include <cstdint>

using phases::ScriptedGame;

namespace {

enum Choice : std::uint8_t { DayVote, NightPick, Check };

// A position at the table: 6 comp already dead; krevel you and 4 when the player is a krevel,
// otherwise 4 and 7; commissar you when the player is the commissar, otherwise 2.
void deal(ScriptedGame &g, game::Role player)
{
    switch (player) {
    case game::Honest:
        g.draws({2, 4, 7});
        break;
    case game::Krevel:
        g.draws({2, 0, 4});
        break;
    case game::Commissar:
        g.draws({0, 4, 7});
        break;
    }
    g.table.init(9);
    g.table.Alive[6] = 0;
    g.view.seats[6].picture = "Smert.bmp";
}

// Opens a day vote in which every computer seat votes before the player, 3 comp leading by far.
void toDayVote(ScriptedGame &g)
{
    g.table.Phase = game::PhaseMorning;
    g.draws({0,          // the player's place: s = 1
             3, 3, 1, 3, // 1, 2, 3 and 4 comp: 3, 3, 1, 3
             3, 3, 3});  // 5, 7 and 8 comp: 3
    g.press();
}

// The player (a krevel) votes 5 comp; 3 comp is executed, the computer commissar checks 1 comp,
// and the night pick opens with 4 comp's pick of 5 comp made before the player's.
void toNightPick(ScriptedGame &g)
{
    toDayVote(g);
    g.click(5);
    g.draws({1,   // 2 comp checks 1
             0,   // the player's place: s = 1
             5}); // 4 comp picks 5
    g.press();
}

// The player (the commissar) votes 5 comp, 3 comp is executed and the check opens.
void toCheck(ScriptedGame &g)
{
    toDayVote(g);
    g.click(5);
    g.press();
}

void reach(ScriptedGame &g, Choice choice, game::Role player)
{
    deal(g, player);
    switch (choice) {
    case DayVote:
        toDayVote(g);
        break;
    case NightPick:
        toNightPick(g);
        break;
    case Check:
        toCheck(g);
        break;
    }
}

// Everything a click could change, as one text, so that "nothing happened" is one comparison.
QString state(const ScriptedGame &g)
{
    QStringList parts;
    parts << QString::number(g.view.log.size()) << phases::qs(g.view.prompt) << phases::qs(g.view.caption)
          << QString::number(g.view.enabled) << QString::number(g.table.mainEnabled()) << QString::number(g.table.Phase)
          << QString::number(g.table.CheckPending);
    for (const auto vote : g.table.Votes)
        parts << QString::number(vote);
    for (const auto known : g.table.KnownKrevel)
        parts << QString::number(known);
    parts << phases::voteBoxes(g.view) << phases::pictures(g.view);
    return parts.join(QLatin1Char('|'));
}

} // namespace

class TestChoices : public QObject {
    Q_OBJECT

private slots:
    void click_data();
    void click();
    void severalValidClicksEachReplaceTheVote();
    void severalPicksTheLastCounts();
    void invalidAfterValidKeepsTheVote_data();
    void invalidAfterValidKeepsTheVote();
    void validCheckAfterInvalidOne();
    void clicksAfterTheCheckDoNothing();
    void clicksWhileWaitingForAPressDoNothing_data();
    void clicksWhileWaitingForAPressDoNothing();
    void failedKrevelPictureInTheCheck();
};

void TestChoices::click_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("outside"); // the click comes when the phase no longer waits for a choice
    QTest::addColumn<int>("seat");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("vote");
    QTest::addColumn<QString>("voteBox");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QList<int>>("known");
    QTest::addColumn<QString>("picture"); // of the clicked seat, afterwards

    const QStringList none;
    const QString incorrect = QStringLiteral("Incorrect choice");
    const QString pressOk = QStringLiteral("Press ok");
    // Day vote, the player a krevel unless said otherwise.
    QTest::newRow("day vote: own seat") << int(DayVote) << int(game::Krevel) << false << 0 << none << incorrect << false
                                        << -1 << "" << false << QList<int>{} << "Krevel.bmp";
    QTest::newRow("day vote: dead seat") << int(DayVote) << int(game::Krevel) << false << 6 << none << incorrect
                                         << false << -1 << "" << false << QList<int>{} << "Smert.bmp";
    QTest::newRow("day vote: the other krevel") << int(DayVote) << int(game::Krevel) << false << 4 << none << incorrect
                                                << false << -1 << "" << false << QList<int>{} << "";
    QTest::newRow("day vote: a valid seat")
        << int(DayVote) << int(game::Krevel) << false << 5 << QStringList{"you votes for 5 comp"} << pressOk << true
        << 5 << "5 comp" << false << QList<int>{} << "";
    QTest::newRow("day vote: a krevel, by an honest player")
        << int(DayVote) << int(game::Honest) << false << 4 << QStringList{"you votes for 4 comp"} << pressOk << true
        << 4 << "4 comp" << false << QList<int>{} << "";
    QTest::newRow("day vote: after the press failed")
        << int(DayVote) << int(game::Krevel) << true << 1 << none << pressOk << true << 5 << "5 comp" << false
        << QList<int>{} << "";
    // Night pick, the player a krevel; 3 comp was executed that day.
    QTest::newRow("night pick: own seat") << int(NightPick) << int(game::Krevel) << false << 0 << none << incorrect
                                          << false << -1 << "" << false << QList<int>{} << "Krevel.bmp";
    QTest::newRow("night pick: dead seat") << int(NightPick) << int(game::Krevel) << false << 3 << none << incorrect
                                           << false << -1 << "" << false << QList<int>{} << "Smert.bmp";
    QTest::newRow("night pick: the other krevel") << int(NightPick) << int(game::Krevel) << false << 4 << none
                                                  << incorrect << false << -1 << "" << false << QList<int>{} << "";
    QTest::newRow("night pick: a valid seat") << int(NightPick) << int(game::Krevel) << false << 5 << none << pressOk
                                              << true << 5 << "5 comp" << false << QList<int>{} << "";
    QTest::newRow("night pick: after the press failed")
        << int(NightPick) << int(game::Krevel) << true << 1 << none << pressOk << true << 5 << "5 comp" << false
        << QList<int>{} << "";
    // The check, the player the commissar; the day's vote for 5 comp stays in Votes[0].
    QTest::newRow("check: own seat") << int(Check) << int(game::Commissar) << false << 0 << none << incorrect << false
                                     << 5 << "" << true << QList<int>{} << "Sherif.bmp";
    QTest::newRow("check: dead seat") << int(Check) << int(game::Commissar) << false << 3 << none << incorrect << false
                                      << 5 << "" << true << QList<int>{} << "Smert.bmp";
    QTest::newRow("check: a krevel") << int(Check) << int(game::Commissar) << false << 4
                                     << QStringList{"4 comp is krevel"} << pressOk << true << 5 << "" << false
                                     << QList<int>{4} << "Krevel.bmp";
    QTest::newRow("check: an honest seat")
        << int(Check) << int(game::Commissar) << false << 1 << QStringList{"1 comp is honest"} << pressOk << true << 5
        << "" << false << QList<int>{} << "";
    QTest::newRow("check: after the check") << int(Check) << int(game::Commissar) << true << 4 << none << pressOk
                                            << true << 5 << "" << false << QList<int>{} << "";
}

void TestChoices::click()
{
    QFETCH(int, choice);
    QFETCH(int, player);
    QFETCH(bool, outside);
    QFETCH(int, seat);
    QFETCH(QStringList, lines);
    QFETCH(QString, prompt);
    QFETCH(bool, enabled);
    QFETCH(int, vote);
    QFETCH(QString, voteBox);
    QFETCH(bool, pending);
    QFETCH(QList<int>, known);
    QFETCH(QString, picture);

    ScriptedGame g;
    CHECKED(reach(g, Choice(choice), game::Role(player)));
    QCOMPARE(g.random.remaining(), std::size_t{0});
    if (outside) {
        if (choice == Check) {
            g.click(1);
        } else {
            // The executed seat's picture fails: the press ends there, and no choice is open any more.
            g.click(5);
            g.view.failing = {"smert.bmp"};
            QVERIFY_THROWS_EXCEPTION(testsupport::FailedLoad, g.table.BtnOKClick());
            g.view.failing.clear();
            QVERIFY(!g.table.choiceOpen());
        }
    }
    g.fresh();
    const std::vector<std::int32_t> othersBefore(g.table.Votes.begin() + 1, g.table.Votes.end());
    const std::uint8_t phase = g.table.Phase;

    g.click(seat);
    QCOMPARE(g.fresh(), lines);
    QCOMPARE(phases::qs(g.view.prompt), prompt);
    QCOMPARE(phases::qs(g.view.caption), QStringLiteral("OK"));
    QCOMPARE(g.view.enabled, enabled);
    QCOMPARE(g.table.mainEnabled(), enabled);
    QCOMPARE(g.table.Votes[0], vote);
    QCOMPARE(phases::qs(g.view.seats[0].vote), voteBox);
    QCOMPARE(g.table.CheckPending, pending);
    QCOMPARE(phases::toList(g.table.KnownKrevel), known);
    QCOMPARE(phases::qs(g.view.seats[static_cast<std::size_t>(seat)].picture), picture);
    QCOMPARE(g.table.Phase, phase);
    QCOMPARE(std::vector<std::int32_t>(g.table.Votes.begin() + 1, g.table.Votes.end()), othersBefore);
}

void TestChoices::severalValidClicksEachReplaceTheVote()
{
    ScriptedGame g;
    CHECKED(reach(g, DayVote, game::Krevel));
    g.fresh();
    for (const int seat : {5, 1, 2})
        g.click(seat);
    QCOMPARE(g.fresh(), (QStringList{"you votes for 2 comp", "you votes for 1 comp", "you votes for 5 comp"}));
    QCOMPARE(g.table.Votes[0], 2);
    QCOMPARE(phases::qs(g.view.seats[0].vote), QStringLiteral("2 comp"));
    QCOMPARE(phases::qs(g.view.prompt), QStringLiteral("Press ok"));
    QVERIFY(g.view.enabled);
}

void TestChoices::severalPicksTheLastCounts()
{
    ScriptedGame g;
    CHECKED(reach(g, NightPick, game::Krevel));
    g.fresh();
    for (const int seat : {1, 7, 5})
        g.click(seat);
    QCOMPARE(g.fresh(), QStringList());
    QCOMPARE(g.table.Votes[0], 5);
    QCOMPARE(phases::qs(g.view.seats[0].vote), QStringLiteral("5 comp"));
    g.draws({7,   // the player's place: s = 8
             1}); // 8 comp: 1
    g.press();
    EXPECT_SHOWN(g,
                 {"8 comp votes for 1 comp", "Morning", "5 comp killed, it's honest", "4 comp votes for 5 comp",
                  "you votes for 5 comp"},
                 "Morning. Please vote", "OK", false);
}

void TestChoices::invalidAfterValidKeepsTheVote_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("firstLines");  // after the valid click
    QTest::addColumn<QStringList>("secondLines"); // after the valid click that follows the invalid ones
    QTest::newRow("day vote") << int(DayVote) << QStringList{"you votes for 5 comp"}
                              << QStringList{"you votes for 1 comp"};
    QTest::newRow("night pick") << int(NightPick) << QStringList() << QStringList();
}

void TestChoices::invalidAfterValidKeepsTheVote()
{
    QFETCH(int, choice);
    QFETCH(QStringList, firstLines);
    QFETCH(QStringList, secondLines);
    ScriptedGame g;
    CHECKED(reach(g, Choice(choice), game::Krevel));
    g.fresh();
    g.click(5);
    QCOMPARE(g.fresh(), firstLines);
    for (const int seat : {0, 4, 6}) {
        g.click(seat);
        QCOMPARE(g.fresh(), QStringList());
        QCOMPARE(phases::qs(g.view.prompt), QStringLiteral("Incorrect choice"));
        QVERIFY(!g.view.enabled);
        QVERIFY(!g.table.mainEnabled());
        QCOMPARE(g.table.Votes[0], 5);
        QCOMPARE(phases::qs(g.view.seats[0].vote), QStringLiteral("5 comp"));
    }
    g.click(1);
    QCOMPARE(g.fresh(), secondLines);
    QCOMPARE(phases::qs(g.view.prompt), QStringLiteral("Press ok"));
    QVERIFY(g.view.enabled);
    QCOMPARE(g.table.Votes[0], 1);
}

void TestChoices::validCheckAfterInvalidOne()
{
    ScriptedGame g;
    CHECKED(reach(g, Check, game::Commissar));
    g.fresh();
    g.click(0);
    EXPECT_SHOWN(g, {}, "Incorrect choice", "OK", false);
    QVERIFY(g.table.CheckPending);
    g.click(1);
    EXPECT_SHOWN(g, {"1 comp is honest"}, "Incorrect choice", "OK", true);
    QVERIFY(!g.table.CheckPending);

    g.draws({5,   // 4 comp picks 5
             5,   // 7 comp picks 5
             7,   // the player's place: s = 8
             1}); // 8 comp: 1
    g.press();
    EXPECT_SHOWN(g, {"8 comp votes for 1 comp", "Morning", "5 comp killed, it's honest", "It is night, krevel works"},
                 "Morning. Please vote", "OK", false);
}

void TestChoices::clicksAfterTheCheckDoNothing()
{
    ScriptedGame g;
    CHECKED(reach(g, Check, game::Commissar));
    g.click(4);
    QCOMPARE(phases::toList(g.table.KnownKrevel), QList<int>{4});
    const QString after = state(g);
    for (const int seat : {7, 4, 0, 3, 6, 1, 2, 5, 8}) {
        g.click(seat);
        QCOMPARE(state(g), after);
    }
}

void TestChoices::clicksWhileWaitingForAPressDoNothing_data()
{
    QTest::addColumn<int>("wait");
    QTest::newRow("Start") << 0;
    QTest::newRow("OK after the introduction") << 1;
    QTest::newRow("New Game") << 2;
}

void TestChoices::clicksWhileWaitingForAPressDoNothing()
{
    QFETCH(int, wait);
    ScriptedGame g;
    switch (wait) {
    case 0:
        deal(g, game::Krevel);
        break;
    case 1:
        deal(g, game::Krevel);
        g.press();
        QCOMPARE(phases::qs(g.view.prompt), QStringLiteral("It is 1st night, krevel introduce"));
        break;
    default: {
        // Any finished game will do; this one is played out by a seeded player.
        game::SeededRandom random(2024);
        game::SeededRandom player(4202);
        testsupport::RecordingView view;
        game::Table table(view, random);
        table.init(9);
        QVERIFY(testsupport::playToEnd(table, player) >= 0);
        QCOMPARE(view.caption, std::string("New Game"));
        const auto before = view.log.size();
        const auto votes = table.Votes;
        for (std::int32_t seat = 0; seat < 9; ++seat)
            table.buttononclick(seat);
        QCOMPARE(view.log.size(), before);
        QCOMPARE(view.caption, std::string("New Game"));
        QCOMPARE(view.prompt, std::string("Game over"));
        QVERIFY(view.enabled);
        QCOMPARE(table.Votes, votes);
        QCOMPARE(table.Phase, std::uint8_t(game::PhaseOver));
        return;
    }
    }
    const QString before = state(g);
    for (std::int32_t seat = 0; seat < 9; ++seat) {
        g.click(seat);
        QCOMPARE(state(g), before);
    }
}

// The krevel picture fails in the player's check: the check stands, and the night can go on.
void TestChoices::failedKrevelPictureInTheCheck()
{
    ScriptedGame g;
    CHECKED(reach(g, Check, game::Commissar));
    g.fresh();
    g.view.failing = {"krevel.bmp"};
    QVERIFY_THROWS_EXCEPTION(testsupport::FailedLoad, g.table.buttononclick(4));
    QCOMPARE(g.fresh(), QStringList{"4 comp is krevel"});
    QCOMPARE(phases::toList(g.table.KnownKrevel), QList<int>{4});
    QVERIFY(!g.table.CheckPending);
    QVERIFY(g.view.enabled);
    QVERIFY(g.table.mainEnabled());
    QCOMPARE(phases::qs(g.view.seats[4].picture), QString());

    g.click(1); // the night's check is spent
    EXPECT_SHOWN(g, {}, "Press ok", "OK", true);
    QCOMPARE(phases::toList(g.table.KnownKrevel), QList<int>{4});

    g.draws({5,   // 4 comp picks 5
             5,   // 7 comp picks 5
             7,   // the player's place: s = 8
             1}); // 8 comp: 1
    g.press();
    EXPECT_SHOWN(g, {"8 comp votes for 1 comp", "Morning", "5 comp killed, it's honest", "It is night, krevel works"},
                 "Morning. Please vote", "OK", false);
}

QTEST_APPLESS_MAIN(TestChoices)
#include "test_choices.moc"
