// The computer seats' day votes, night picks and checks, and how evenly they spread their choices.
#include "five_sigma.h"
#include "position.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <stdexcept>

using testsupport::Position;

namespace {

// A position a game could reach: one commissar and two krevel, at least three seats alive with a
// krevel among them (so the game is not over), and found krevel that are all alive.
struct Scenario {
    // One letter per seat, seat 0 first: 'h' honest, 'k' krevel, 'c' commissar.
    std::string roles;
    // One digit per seat in the same order as the roles, '1' for living and '0' for dead.
    std::string alive;
    // Seats the commissar has found so far; the same seat may stand here more than once.
    std::vector<std::int32_t> known;
};

// Builds the position from the seed alone, so a seed named in a failure message brings back the
// same roles, living seats and found list. It deals the roles first, then redraws the living seats
// until the position is playable, and last draws the found list from the living krevel.
Scenario randomScenario(std::uint64_t seed)
{
    game::SplitMix gen(seed);
    Scenario s;
    s.roles.assign(9, 'h');
    // Draws seats until it hits one that is still 'h', so the commissar and the two krevel never
    // overwrite each other and exactly six honest seats remain.
    const auto place = [&](char role) {
        for (;;) {
            const auto seat = static_cast<std::size_t>(gen.below(9));
            if (s.roles[seat] == 'h') {
                s.roles[seat] = role;
                return;
            }
        }
    };
    place('c');
    place('k');
    place('k');
    // Some positions early in a game, some late.
    const std::int32_t keep = 2 + gen.below(8);
    // Each seat lives with a chance of keep in 9, where keep runs from 2 to 9. With 9 everyone
    // lives at the first try; with 2 about two seats live on average, so many draws are thrown
    // away and the whole set is drawn again.
    for (;;) {
        s.alive.assign(9, '0');
        int living = 0;
        int krevel = 0;
        for (std::size_t i = 0; i < 9; ++i) {
            if (gen.below(9) < keep) {
                s.alive[i] = '1';
                ++living;
                krevel += s.roles[i] == 'k';
            }
        }
        // With three living seats and only two krevel dealt, at least one living seat is not a
        // krevel, so a krevel has someone to vote for or pick. The living krevel also keeps the
        // list below from being empty, which would leave the draw from it with a bound of 0.
        if (living >= 3 && krevel >= 1)
            break;
    }
    std::vector<std::int32_t> livingKrevel;
    for (std::int32_t i = 0; i < 9; ++i) {
        if (s.roles[static_cast<std::size_t>(i)] == 'k' && s.alive[static_cast<std::size_t>(i)] == '1')
            livingKrevel.push_back(i);
    }
    // Between 0 and 4 entries, each drawn on its own from the one or two living krevel. Four
    // entries must therefore hold repeats, which is how a game looks when the commissar checks the
    // same krevel again.
    const std::int32_t found = gen.below(5);
    for (std::int32_t k = 0; k < found; ++k)
        s.known.push_back(
            livingKrevel[static_cast<std::size_t>(gen.below(static_cast<std::int32_t>(livingKrevel.size())))]);
    return s;
}

std::size_t at(std::int32_t i)
{
    return static_cast<std::size_t>(i);
}

// What a call may not touch: every seat's state but seat i's vote, and everything shown.
struct Snapshot {
    std::vector<game::Role> roles;
    std::vector<std::uint8_t> alive;
    std::vector<std::int32_t> votes;
    std::vector<std::int32_t> known;
    QStringList boxes;
    // Only the length is kept; the callers compare it, since a day vote must add one line while
    // picks and checks must add none.
    std::size_t logSize;

    explicit Snapshot(const Position &p)
        : roles(p.table.Roles), alive(p.table.Alive), votes(p.table.Votes), known(p.table.KnownKrevel),
          boxes(testsupport::voteBoxes(p.view)), logSize(p.view.log.size())
    {}

    // Empty when nothing but seat i's vote and vote box changed.
    QString othersUnchanged(const Position &p, std::int32_t i) const
    {
        // Roles and alive flags are compared for every seat, seat i included. The found list and
        // the log are left to the callers, because a check may extend the list and a day vote
        // writes a line.
        if (p.table.Roles != roles || p.table.Alive != alive)
            return QStringLiteral("roles or alive flags changed");
        const QStringList nowBoxes = testsupport::voteBoxes(p.view);
        for (std::int32_t s = 0; s < 9; ++s) {
            if (s != i && p.table.Votes[at(s)] != votes[at(s)])
                return QStringLiteral("the vote of seat %1 changed").arg(s);
            if (s != i && nowBoxes[s] != boxes[s])
                return QStringLiteral("the vote box of seat %1 changed").arg(s);
        }
        return {};
    }
};

bool contains(const std::vector<std::int32_t> &list, std::int32_t seat)
{
    return std::find(list.begin(), list.end(), seat) != list.end();
}

enum class Choosing : std::uint8_t { DayVote, NightPick };

// A computer seat's day vote or night pick: a living seat other than its own, by the rules of its
// role, shown in its vote box; a day vote is logged, a night pick is not; nothing else changes.
QString checkChoice(Position &p, std::int32_t i, Choosing choosing)
{
    const bool day = choosing == Choosing::DayVote;
    const QString noun = day ? QStringLiteral("vote") : QStringLiteral("pick");
    const QString verb = day ? QStringLiteral("voted for") : QStringLiteral("picked");
    // Taken before the call, so that the commissar's vote is judged by the list it had when it
    // chose.
    const Snapshot before(p);
    // Events are compared exactly below, so those of earlier calls must go first. The comparison
    // means something only while the view records events, which the calling test switches on.
    p.view.events.clear();
    if (day)
        p.table.ComputerDayVote(i);
    else
        p.table.ComputerNightPick(i);
    const auto &t = p.table;
    const std::int32_t b = t.Votes[at(i)];
    // An abstention, -1, counts as a failure here: the random positions leave every seat that is
    // asked at least one valid target.
    if (b < 0 || b >= 9)
        return QStringLiteral("no %1 (%2)").arg(noun).arg(b);
    if (b == i)
        return verb + QStringLiteral(" itself");
    if (!t.Alive[at(b)])
        return verb + QStringLiteral(" the dead seat %1").arg(b);
    if (day && t.Roles[at(i)] == game::Krevel && t.Roles[at(b)] == game::Krevel)
        return QStringLiteral("a krevel voted for the krevel %1").arg(b);
    // An empty list sets no limit on the commissar. Every listed krevel is alive in these
    // positions, so with a list there is always an entry to vote for and no reason to stray from
    // it.
    if (day && t.Roles[at(i)] == game::Commissar && !before.known.empty() && !contains(before.known, b))
        return QStringLiteral("the commissar voted for %1, not a krevel it found").arg(b);
    // The caller asks for night picks from krevel seats only, so this also covers a krevel picking
    // its partner.
    if (!day && t.Roles[at(b)] == game::Krevel)
        return QStringLiteral("picked the krevel %1").arg(b);
    if (p.view.seats[at(i)].vote != p.name(b))
        return QStringLiteral("vote box reads '%1'").arg(QString::fromStdString(p.view.seats[at(i)].vote));
    if (day) {
        const std::string line = p.name(i) + " votes for " + p.name(b);
        if (p.view.log.size() != before.logSize + 1 || p.view.log.back() != line)
            return QStringLiteral("the log does not end in exactly '%1'").arg(QString::fromStdString(line));
        // The changed vote box must not show up as an event of its own; its text has been compared
        // above.
        if (p.view.events != std::vector<std::string>{"log:" + line})
            return QStringLiteral("showed more than its log line");
    } else if (p.view.log.size() != before.logSize || !p.view.events.empty()) {
        return QStringLiteral("a night pick logged or showed something");
    }
    if (t.KnownKrevel != before.known)
        return QStringLiteral("the found krevel changed");
    return before.othersUnchanged(p, i);
}

// Runs one check and accepts two outcomes: the found list grows at its end by one living krevel,
// or it stays exactly as it was, which is all that can be seen of checking a seat that is no
// krevel. A krevel already listed may be appended again.
QString checkCheck(Position &p, std::int32_t i)
{
    const Snapshot before(p);
    p.view.events.clear();
    p.table.ComputerCheck(i);
    const auto &t = p.table;
    const auto &known = t.KnownKrevel;
    if (known.size() == before.known.size() + 1) {
        // The size is known to be one larger here, so comparing the old length covers all entries
        // but the new one.
        if (!std::equal(before.known.begin(), before.known.end(), known.begin()))
            return QStringLiteral("the earlier entries changed");
        const std::int32_t k = known.back();
        if (k == i || !t.Alive[at(k)] || t.Roles[at(k)] != game::Krevel)
            return QStringLiteral("appended %1, not another living krevel").arg(k);
    } else if (known != before.known) {
        return QStringLiteral("the list changed other than by one appended seat");
    }
    if (p.view.log.size() != before.logSize || !p.view.events.empty())
        return QStringLiteral("a check logged or showed something");
    // Seat i's own vote and box need this test of their own, because the comparison of the other
    // seats leaves them out.
    if (t.Votes[at(i)] != before.votes[at(i)] || testsupport::voteBoxes(p.view) != before.boxes)
        return QStringLiteral("a check voted");
    QString others = before.othersUnchanged(p, i);
    // Without this the found list would grow from round to round, and later votes would be drawn
    // from a list the scenario never dealt. The early returns above skip it, but the caller stops
    // at the first problem.
    p.table.KnownKrevel = before.known; // keep the position as it was dealt
    return others;
}

// A position and one computer seat's call in it (op: day, night or check), with how likely each seat
// is to be chosen (checked, for a check).
struct Spread {
    // Rows name only the fields they need; a row without a found list, for instance, gets an empty
    // one.
    const char *name = "";
    QString roles = {};
    QString alive = {};
    QList<int> known = {};
    int seat = 0;
    QString op = {};
    // Relative weights, one for each of the nine seats; only their ratio counts. {0, 0, 2, 0, 0,
    // 1, 0, 0, 0} stands for two thirds on seat 2 and one third on seat 5. For a check they
    // describe the seat looked at, not what comes of it.
    QList<int> weights = {};
};

// A position in which the seat's call finds no valid target; failedElimination is a seat whose
// Eliminate fails first, or -1.
struct Abstention {
    const char *name = "";
    QString roles = {};
    QString alive = {};
    QList<int> known = {};
    int failedElimination = -1;
    int seat = 0;
    QString op = {};
};

} // namespace

// Lets QTest store whole structs as table data and fetch them back. The macro has to stand at
// global scope, outside the unnamed namespace that holds the types.
Q_DECLARE_METATYPE(Spread)
Q_DECLARE_METATYPE(Abstention)

class TestComputerPlayers : public QObject {
    Q_OBJECT

private slots:
    void choicesKeepToTheRules();
    // QTest pairs a test with its rows by name: the slot ending in _data runs first, then the test
    // runs once for each row. Renaming one means renaming the other.
    void choiceIsUniformAmongQualifyingSeats_data();
    void choiceIsUniformAmongQualifyingSeats();
    void commissarFallsBackAfterAFailedElimination();
    void seatWithNoValidTargetAbstains_data();
    void seatWithNoValidTargetAbstains();
};

// Every living computer seat of thousands of random positions votes, picks and checks a few times.
void TestComputerPlayers::choicesKeepToTheRules()
{
    for (std::uint64_t seed = 1; seed <= 4000; ++seed) {
        const Scenario s = randomScenario(seed);
        Position p(seed);
        p.set(s.roles, s.alive);
        p.table.KnownKrevel = s.known;
        p.view.recordEvents = true;
        // Starts at 1 because seat 0 is the player, whose choices the computer does not make. A
        // commissar or krevel dealt to seat 0 is therefore not exercised in that role.
        for (std::int32_t i = 1; i < 9; ++i) {
            if (!p.table.Alive[at(i)])
                continue;
            // The position stays as dealt between rounds apart from the seat's own vote and the
            // log, while the random source moves on, so repeated rounds can reach different
            // choices.
            for (int round = 0; round < 3; ++round) {
                QString problem = checkChoice(p, i, Choosing::DayVote);
                const char *what = "day vote";
                if (problem.isEmpty() && p.table.Roles[at(i)] == game::Krevel) {
                    problem = checkChoice(p, i, Choosing::NightPick);
                    what = "night pick";
                }
                if (problem.isEmpty() && p.table.Roles[at(i)] == game::Commissar) {
                    problem = checkCheck(p, i);
                    what = "check";
                }
                if (!problem.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("seed %1, %2, %3 of seat %4: %5")
                                         .arg(seed)
                                         .arg(testsupport::describe(p.table), QLatin1String(what))
                                         .arg(i)
                                         .arg(problem)));
            }
        }
    }
}

void TestComputerPlayers::choiceIsUniformAmongQualifyingSeats_data()
{
    QTest::addColumn<Spread>("spread");

    // Krevel at 2 and 5, the commissar at 6; seats 3 and 8 dead.
    const QString roles = QStringLiteral("hhkhhkchh");
    const QString someDead = QStringLiteral("111011110");
    const QString allAlive = QStringLiteral("111111111");
    // Each row gives the full distribution. In the first, five seats share the votes, so each
    // expects 27000 / 5 = 5400 of them; in the {2, 2, 5} row seat 2 expects 18000 and seat 5
    // expects 9000, because the draw is among entries and not among distinct seats.
    const std::vector<Spread> spreads{
        {.name = "krevel's day vote: the living non-krevel others alike",
         .roles = roles,
         .alive = someDead,
         .seat = 2,
         .op = "day",
         .weights = {1, 1, 0, 0, 1, 0, 1, 1, 0}},
        {.name = "krevel's night pick: the living non-krevel others alike",
         .roles = roles,
         .alive = someDead,
         .seat = 5,
         .op = "night",
         .weights = {1, 1, 0, 0, 1, 0, 1, 1, 0}},
        {.name = "honest day vote: any living other, krevel and player too",
         .roles = roles,
         .alive = someDead,
         .seat = 4,
         .op = "day",
         .weights = {1, 1, 1, 0, 0, 1, 1, 1, 0}},
        {.name = "krevel's night pick spares the player as krevel",
         .roles = "khhhhkchh",
         .alive = allAlive,
         .seat = 5,
         .op = "night",
         .weights = {0, 1, 1, 1, 1, 0, 1, 1, 1}},
        {.name = "commissar who found nobody votes like anyone",
         .roles = roles,
         .alive = someDead,
         .seat = 6,
         .op = "day",
         .weights = {1, 1, 1, 0, 1, 1, 0, 1, 0}},
        {.name = "commissar by entry: {2, 2, 5} names 2 twice as often",
         .roles = roles,
         .alive = someDead,
         .known = {2, 2, 5},
         .seat = 6,
         .op = "day",
         .weights = {0, 0, 2, 0, 0, 1, 0, 0, 0}},
        {.name = "commissar by entry: {5, 2, 5, 5}",
         .roles = roles,
         .alive = someDead,
         .known = {5, 2, 5, 5},
         .seat = 6,
         .op = "day",
         .weights = {0, 0, 1, 0, 0, 3, 0, 0, 0}},
        {.name = "commissar who found the player",
         .roles = "khhhhkchh",
         .alive = allAlive,
         .known = {0, 5, 0},
         .seat = 6,
         .op = "day",
         .weights = {2, 0, 0, 0, 0, 1, 0, 0, 0}},
        // Only a failed picture load leaves a dead seat in the list.
        {.name = "commissar passes over a dead entry",
         .roles = roles,
         .alive = "110111111",
         .known = {2, 5, 2},
         .seat = 6,
         .op = "day",
         .weights = {0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {.name = "commissar whose found krevel died votes like anyone",
         .roles = roles,
         .alive = "110111111",
         .known = {2, 2},
         .seat = 6,
         .op = "day",
         .weights = {1, 1, 0, 1, 1, 1, 0, 1, 1}},
        {.name = "commissar's check: every living other seat alike",
         .roles = roles,
         .alive = someDead,
         .seat = 6,
         .op = "check",
         .weights = {1, 1, 1, 0, 1, 1, 0, 1, 0}},
        {.name = "commissar's check finds a found krevel again",
         .roles = roles,
         .alive = someDead,
         .known = {2, 5},
         .seat = 6,
         .op = "check",
         .weights = {1, 1, 1, 0, 1, 1, 0, 1, 0}},
    };
    for (const Spread &spread : spreads)
        QTest::newRow(spread.name) << spread;
}

// Repeats one call many times on a fixed position, counts the outcomes in ten slots and holds each
// count against the share its weight gives it. The seed is fixed, so a run gives the same counts
// every time.
void TestComputerPlayers::choiceIsUniformAmongQualifyingSeats()
{
    QFETCH(Spread, spread);
    const QString &roles = spread.roles;
    const QString &alive = spread.alive;
    const QList<int> &known = spread.known;
    const int seat = spread.seat;
    const QString &op = spread.op;
    const QList<int> &weights = spread.weights;

    constexpr int Trials = 27000;
    constexpr std::uint64_t Seed = 4711;
    Position p(Seed);
    p.set(roles.toStdString(), alive.toStdString());
    const auto list = testsupport::toVector(known);

    // Slots 0 to 8 are seats; slot 9 is a check that found nothing.
    std::array<double, 10> expected{};
    double total = 0;
    for (const int w : weights)
        total += w;
    for (std::size_t s = 0; s < 9; ++s) {
        const double share = weights[static_cast<int>(s)] / total;
        // Checking a seat that is no krevel leaves no trace of which seat it was, so all those
        // shares fall into slot 9. With krevel at 2 and 5 and six seats to check, slots 2 and 5
        // expect 1/6 each and slot 9 expects 4/6.
        const bool nothingFound = op == QLatin1String("check") && p.table.Roles[s] != game::Krevel;
        expected[nothingFound ? 9 : s] += share;
    }

    std::array<double, 10> counts{};
    for (int n = 0; n < Trials; ++n) {
        // Set anew for every trial: a successful check appends to the list, and without the reset
        // the next trial would start from a different position.
        p.table.KnownKrevel = list;
        std::int32_t outcome = -1;
        if (op == QLatin1String("day")) {
            p.table.ComputerDayVote(seat);
            outcome = p.table.Votes[at(seat)];
        } else if (op == QLatin1String("night")) {
            p.table.ComputerNightPick(seat);
            outcome = p.table.Votes[at(seat)];
        } else {
            p.table.ComputerCheck(seat);
            // Growth of the list is the sign of a find, not a new seat number, so finding an
            // already listed krevel counts for its seat as well.
            outcome = p.table.KnownKrevel.size() > list.size() ? p.table.KnownKrevel.back() : 9;
        }
        // An abstaining seat gives -1, which must fail here before it is used as an index.
        QVERIFY2(outcome >= 0 && outcome <= 9, qPrintable(QStringLiteral("outcome %1").arg(outcome)));
        ++counts[at(outcome)];
        p.view.log.clear();
    }
    for (std::size_t s = 0; s < 10; ++s) {
        const QString slot = s == 9 ? QStringLiteral("nothing found") : QStringLiteral("seat %1").arg(s);
        // A seat that may not be chosen has to come out at exactly zero, with no tolerance; one
        // forbidden choice in 27000 fails the row.
        if (expected[s] == 0) {
            QVERIFY2(counts[s] == 0,
                     qPrintable(QStringLiteral("seed %1: %2 chosen %3 times").arg(Seed).arg(slot).arg(counts[s])));
            continue;
        }
        const QString problem = testsupport::outsideFiveSigma(counts[s], Trials, expected[s]);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1: %2 %3").arg(Seed).arg(slot, problem)));
    }
}

// The only krevel the commissar found is executed, but its picture fails: the seat is dead and still
// listed. The commissar's next vote must fall back to the plain draw over all seats.
void TestComputerPlayers::commissarFallsBackAfterAFailedElimination()
{
    // The order matters: the list is filled and the picture set to fail before the elimination, so
    // that seat 5 ends up dead and still listed.
    Position p;
    p.set("hhhchkhkh"); // the commissar at 3, krevel at 5 and 7
    p.table.KnownKrevel = {5};
    p.view.failing = {"smert.bmp"};
    QVERIFY_THROWS_EXCEPTION(testsupport::FailedLoad, p.table.Eliminate(5));
    QCOMPARE(testsupport::toList(p.table.KnownKrevel), QList<int>{5});

    // Over the dead seat, over itself, over the dead seat again, then seat 8. A draw among the list's
    // one entry would take a bound of 1 and fail on the first value; a loop without end runs out.
    p.play({5, 3, 5, 8});
    try {
        p.table.ComputerDayVote(3);
    } catch (const std::logic_error &e) {
        QFAIL(e.what());
    }
    QCOMPARE(p.table.Votes[3], 8);
    // Four draws, each with a bound of 9, show that rejected seats are drawn again from all nine
    // and that the list's single dead entry was not drawn from.
    QCOMPARE(p.script.bounds(), (std::vector<std::int32_t>{9, 9, 9, 9}));
    QCOMPARE(p.view.seats[3].vote, std::string("8 comp"));
    QCOMPARE(testsupport::toList(p.view.log), QStringList{"3 comp votes for 8 comp"});
}

void TestComputerPlayers::seatWithNoValidTargetAbstains_data()
{
    QTest::addColumn<Abstention>("abstention");

    // Krevel at 2 and 6, the commissar at 7.
    const QString roles = QStringLiteral("hhkhhhkch");
    // In the first two rows seats 2, 4 and 6 live and seat 4's elimination fails halfway, which
    // leaves only the two krevel. In the row with the found krevel, seat 2 dies but stays listed,
    // so the commissar has an entry it cannot use and no other living seat to fall back on.
    const std::vector<Abstention> abstentions{
        {.name = "krevel's day vote after the last other seat's failed elimination",
         .roles = roles,
         .alive = "001010100",
         .failedElimination = 4,
         .seat = 2,
         .op = "day"},
        {.name = "krevel's night pick after the last other seat's failed elimination",
         .roles = roles,
         .alive = "001010100",
         .failedElimination = 4,
         .seat = 6,
         .op = "night"},
        {.name = "krevel's day vote, only the krevel alive",
         .roles = roles,
         .alive = "001000100",
         .seat = 6,
         .op = "day"},
        {.name = "a lone krevel's night pick", .roles = roles, .alive = "000000100", .seat = 6, .op = "night"},
        {.name = "a lone honest seat's day vote", .roles = roles, .alive = "000010000", .seat = 4, .op = "day"},
        {.name = "a lone commissar whose found krevel died",
         .roles = roles,
         .alive = "001000010",
         .known = {2},
         .failedElimination = 2,
         .seat = 7,
         .op = "day"},
        {.name = "a lone commissar's check",
         .roles = roles,
         .alive = "000000010",
         .known = {2},
         .seat = 7,
         .op = "check"},
    };
    for (const Abstention &abstention : abstentions)
        QTest::newRow(abstention.name) << abstention;
}

void TestComputerPlayers::seatWithNoValidTargetAbstains()
{
    QFETCH(Abstention, abstention);
    const QString &roles = abstention.roles;
    const QString &alive = abstention.alive;
    const QList<int> &known = abstention.known;
    const int failedElimination = abstention.failedElimination;
    const int seat = abstention.seat;
    const QString &op = abstention.op;

    Position p;
    p.set(roles.toStdString(), alive.toStdString());
    p.table.KnownKrevel = testsupport::toVector(known);
    if (failedElimination >= 0) {
        p.view.failing = {"smert.bmp"};
        QVERIFY_THROWS_EXCEPTION(testsupport::FailedLoad, p.table.Eliminate(failedElimination));
    }
    // A vote left from before, which the abstention must clear.
    p.table.Votes[at(seat)] = 3;
    p.view.seats[at(seat)].vote = "3 comp";
    // Copied after the failed elimination, which leaves its seat in the list, so only the call
    // under test is measured.
    const auto listBefore = p.table.KnownKrevel;
    p.view.recordEvents = true;
    // Every seat comes up eight times, 72 values in all. A call that keeps drawing for a target
    // that does not exist runs out of values and throws, so the test fails instead of hanging.
    std::vector<std::int32_t> script;
    for (int round = 0; round < 8; ++round) {
        for (std::int32_t v = 0; v < 9; ++v)
            script.push_back(v);
    }
    p.play(script);

    try {
        if (op == QLatin1String("day"))
            p.table.ComputerDayVote(seat);
        else if (op == QLatin1String("night"))
            p.table.ComputerNightPick(seat);
        else
            p.table.ComputerCheck(seat);
    } catch (const std::logic_error &e) {
        QFAIL(e.what());
    }

    QVERIFY(p.view.log.empty());
    QVERIFY(p.view.events.empty());
    QCOMPARE(testsupport::toList(p.table.KnownKrevel), testsupport::toList(listBefore));
    // A check has no say over votes, so the old vote must survive it, while a day vote or night
    // pick without a target has to replace it with -1 and empty the box.
    if (op == QLatin1String("check")) {
        QCOMPARE(p.table.Votes[at(seat)], 3);
    } else {
        QCOMPARE(p.table.Votes[at(seat)], -1);
        QCOMPARE(p.view.seats[at(seat)].vote, std::string());
    }
}

// Runs the slots without creating an application object. The moc file is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestComputerPlayers)
#include "test_computer_players.moc"
