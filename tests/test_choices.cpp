// The player's seat clicks: day votes, night picks and checks, valid, invalid and out of turn.
#include "moves.h"
#include "scripted_game.h"

#include <QTest>

#include <cstdint>

using testsupport::ScriptedGame;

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
QString state(const testsupport::RecordingView &view, const game::Table &table)
{
    QStringList parts;
    parts << QString::number(view.log.size()) << game::toQString(view.prompt) << game::toQString(view.caption)
          << QString::number(view.enabled) << QString::number(table.mainEnabled()) << QString::number(table.Phase)
          << QString::number(table.CheckPending);
    for (const auto vote : table.Votes)
        parts << QString::number(vote);
    for (const auto known : table.KnownKrevel)
        parts << QString::number(known);
    parts << testsupport::voteBoxes(view) << testsupport::pictures(view);
    return parts.join(QLatin1Char('|'));
}

// When no seat click may change anything: before "Start", after a krevel's introduction, after the
// commissar's check, and once the game is over.
enum class Moment : std::uint8_t { AtStart, AfterIntroduction, AfterCheck, AtNewGame };

// One seat click and what it leaves: the new log lines, the prompt, the main button, the player's
// vote and vote box, the check and the krevel found, the clicked seat's picture.
struct Click {
    const char *name = "";
    Choice choice = DayVote;
    game::Role player = game::Honest;
    bool outside = false; // the click comes when the phase no longer waits for a choice
    std::int32_t seat = 0;
    QStringList lines = {};
    QString prompt = {};
    bool enabled = false;
    std::int32_t vote = -1;
    QString voteBox = {};
    bool pending = false;
    QList<int> known = {};
    QString picture = {};
};

} // namespace

Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Click)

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
    void clicksDoNothing_data();
    void clicksDoNothing();
    void failedKrevelPictureInTheCheck();
};

void TestChoices::click_data()
{
    QTest::addColumn<Click>("click");

    const QString incorrect = QStringLiteral("Incorrect choice");
    const QString pressOk = QStringLiteral("Press ok");
    const std::vector<Click> clicks{
        // Day vote, the player a krevel unless said otherwise.
        {.name = "day vote: own seat",
         .choice = DayVote,
         .player = game::Krevel,
         .seat = 0,
         .prompt = incorrect,
         .picture = "Krevel.bmp"},
        {.name = "day vote: dead seat",
         .choice = DayVote,
         .player = game::Krevel,
         .seat = 6,
         .prompt = incorrect,
         .picture = "Smert.bmp"},
        {.name = "day vote: the other krevel",
         .choice = DayVote,
         .player = game::Krevel,
         .seat = 4,
         .prompt = incorrect},
        {.name = "day vote: a valid seat",
         .choice = DayVote,
         .player = game::Krevel,
         .seat = 5,
         .lines = {"you votes for 5 comp"},
         .prompt = pressOk,
         .enabled = true,
         .vote = 5,
         .voteBox = "5 comp"},
        {.name = "day vote: a krevel, by an honest player",
         .choice = DayVote,
         .player = game::Honest,
         .seat = 4,
         .lines = {"you votes for 4 comp"},
         .prompt = pressOk,
         .enabled = true,
         .vote = 4,
         .voteBox = "4 comp"},
        {.name = "day vote: after the press failed",
         .choice = DayVote,
         .player = game::Krevel,
         .outside = true,
         .seat = 1,
         .prompt = pressOk,
         .enabled = true,
         .vote = 5,
         .voteBox = "5 comp"},
        // Night pick, the player a krevel; 3 comp was executed that day.
        {.name = "night pick: own seat",
         .choice = NightPick,
         .player = game::Krevel,
         .seat = 0,
         .prompt = incorrect,
         .picture = "Krevel.bmp"},
        {.name = "night pick: dead seat",
         .choice = NightPick,
         .player = game::Krevel,
         .seat = 3,
         .prompt = incorrect,
         .picture = "Smert.bmp"},
        {.name = "night pick: the other krevel",
         .choice = NightPick,
         .player = game::Krevel,
         .seat = 4,
         .prompt = incorrect},
        {.name = "night pick: a valid seat",
         .choice = NightPick,
         .player = game::Krevel,
         .seat = 5,
         .prompt = pressOk,
         .enabled = true,
         .vote = 5,
         .voteBox = "5 comp"},
        {.name = "night pick: after the press failed",
         .choice = NightPick,
         .player = game::Krevel,
         .outside = true,
         .seat = 1,
         .prompt = pressOk,
         .enabled = true,
         .vote = 5,
         .voteBox = "5 comp"},
        // The check, the player the commissar; the day's vote for 5 comp stays in Votes[0].
        {.name = "check: own seat",
         .choice = Check,
         .player = game::Commissar,
         .seat = 0,
         .prompt = incorrect,
         .vote = 5,
         .pending = true,
         .picture = "Sherif.bmp"},
        {.name = "check: dead seat",
         .choice = Check,
         .player = game::Commissar,
         .seat = 3,
         .prompt = incorrect,
         .vote = 5,
         .pending = true,
         .picture = "Smert.bmp"},
        {.name = "check: a krevel",
         .choice = Check,
         .player = game::Commissar,
         .seat = 4,
         .lines = {"4 comp is krevel"},
         .prompt = pressOk,
         .enabled = true,
         .vote = 5,
         .known = {4},
         .picture = "Krevel.bmp"},
        {.name = "check: an honest seat",
         .choice = Check,
         .player = game::Commissar,
         .seat = 1,
         .lines = {"1 comp is honest"},
         .prompt = pressOk,
         .enabled = true,
         .vote = 5},
        {.name = "check: after the check",
         .choice = Check,
         .player = game::Commissar,
         .outside = true,
         .seat = 4,
         .prompt = pressOk,
         .enabled = true,
         .vote = 5},
    };
    for (const Click &click : clicks)
        QTest::newRow(click.name) << click;
}

void TestChoices::click()
{
    QFETCH(Click, click);

    ScriptedGame g;
    CHECKED(reach(g, click.choice, click.player));
    QCOMPARE(g.random.remaining(), std::size_t{0});
    if (click.outside) {
        if (click.choice == Check) {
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
    const game::Phase phase = g.table.Phase;

    g.click(click.seat);
    QCOMPARE(g.fresh(), click.lines);
    QCOMPARE(game::toQString(g.view.prompt), click.prompt);
    QCOMPARE(game::toQString(g.view.caption), QStringLiteral("OK"));
    QCOMPARE(g.view.enabled, click.enabled);
    QCOMPARE(g.table.mainEnabled(), click.enabled);
    QCOMPARE(g.table.Votes[0], click.vote);
    QCOMPARE(game::toQString(g.view.seats[0].vote), click.voteBox);
    QCOMPARE(g.table.CheckPending, click.pending);
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), click.known);
    QCOMPARE(game::toQString(g.view.seats[static_cast<std::size_t>(click.seat)].picture), click.picture);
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
    QCOMPARE(game::toQString(g.view.seats[0].vote), QStringLiteral("2 comp"));
    QCOMPARE(game::toQString(g.view.prompt), QStringLiteral("Press ok"));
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
    QCOMPARE(game::toQString(g.view.seats[0].vote), QStringLiteral("5 comp"));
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
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QStringList>("firstLines");  // after the valid click
    QTest::addColumn<QStringList>("secondLines"); // after the valid click that follows the invalid ones
    QTest::newRow("day vote") << DayVote << QStringList{"you votes for 5 comp"} << QStringList{"you votes for 1 comp"};
    QTest::newRow("night pick") << NightPick << QStringList() << QStringList();
}

void TestChoices::invalidAfterValidKeepsTheVote()
{
    QFETCH(Choice, choice);
    QFETCH(QStringList, firstLines);
    QFETCH(QStringList, secondLines);
    ScriptedGame g;
    CHECKED(reach(g, choice, game::Krevel));
    g.fresh();
    g.click(5);
    QCOMPARE(g.fresh(), firstLines);
    for (const int seat : {0, 4, 6}) {
        g.click(seat);
        QCOMPARE(g.fresh(), QStringList());
        QCOMPARE(game::toQString(g.view.prompt), QStringLiteral("Incorrect choice"));
        QVERIFY(!g.view.enabled);
        QVERIFY(!g.table.mainEnabled());
        QCOMPARE(g.table.Votes[0], 5);
        QCOMPARE(game::toQString(g.view.seats[0].vote), QStringLiteral("5 comp"));
    }
    g.click(1);
    QCOMPARE(g.fresh(), secondLines);
    QCOMPARE(game::toQString(g.view.prompt), QStringLiteral("Press ok"));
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

void TestChoices::clicksDoNothing_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::newRow("at Start") << Moment::AtStart;
    QTest::newRow("after the introduction") << Moment::AfterIntroduction;
    QTest::newRow("after the check") << Moment::AfterCheck;
    QTest::newRow("at New Game") << Moment::AtNewGame;
}

// Clicks on every seat, one by one, the krevel found among the first: none may change anything.
void TestChoices::clicksDoNothing()
{
    QFETCH(Moment, moment);
    ScriptedGame g;
    // A finished game is played out by a seeded player; any will do.
    game::SeededRandom random(2024);
    game::SeededRandom player(4202);
    testsupport::RecordingView finishedView;
    game::Table finished(finishedView, random);
    switch (moment) {
    case Moment::AtStart:
        CHECKED(deal(g, game::Krevel));
        break;
    case Moment::AfterIntroduction:
        CHECKED(deal(g, game::Krevel));
        g.press();
        QCOMPARE(game::toQString(g.view.prompt), QStringLiteral("It is 1st night, krevel introduce"));
        break;
    case Moment::AfterCheck:
        CHECKED(reach(g, Check, game::Commissar));
        g.click(4);
        QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{4});
        break;
    case Moment::AtNewGame:
        finished.init(9);
        QVERIFY(testsupport::playToEnd(finished, player) >= 0);
        QCOMPARE(finishedView.caption, std::string("New Game"));
        QCOMPARE(finishedView.prompt, std::string("Game over"));
        break;
    }
    const bool over = moment == Moment::AtNewGame;
    const testsupport::RecordingView &view = over ? finishedView : g.view;
    const game::Table &table = over ? finished : g.table;
    const QString before = state(view, table);
    for (const int seat : {7, 4, 0, 3, 6, 1, 2, 5, 8}) {
        if (over)
            finished.buttononclick(seat);
        else
            g.click(seat);
        QCOMPARE(state(view, table), before);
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
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{4});
    QVERIFY(!g.table.CheckPending);
    QVERIFY(g.view.enabled);
    QVERIFY(g.table.mainEnabled());
    QCOMPARE(game::toQString(g.view.seats[4].picture), QString());

    g.click(1); // the night's check is spent
    EXPECT_SHOWN(g, {}, "Press ok", "OK", true);
    QCOMPARE(testsupport::toList(g.table.KnownKrevel), QList<int>{4});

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
