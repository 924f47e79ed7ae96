// Taking a seat out of play, and the end of a game with its reveal of every role.
#include "position.h"

#include <QTest>

using testsupport::Position;

// Sets up positions by role and alive strings, then calls Eliminate, ForgetKnown and CheckGameOver
// and compares alive flags, found list, log and pictures with what each row expects. Eliminate
// takes one seat out and logs it; CheckGameOver is a separate call that decides whether the game
// has ended and, if so, reveals the roles. Two tests make a picture load throw, to pin down which
// changes are made before the failure and which never happen.
class TestElimination : public QObject {
    Q_OBJECT

private slots:
    void eliminate_data();
    void eliminate();
    void forgetKnown_data();
    void forgetKnown();
    void failedPictureLeavesTheSeatDeadButKnown();
    void checkGameOver_data();
    void checkGameOver();
    void revealAfterElimination_data();
    void revealAfterElimination();
    void failedRolePictureStopsTheReveal_data();
    void failedRolePictureStopsTheReveal();
};

void TestElimination::eliminate_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("line");

    QTest::newRow("a computer krevel") << "hhhhkhkch" << 4 << "4 comp killed, it's krevel";
    QTest::newRow("the player, honest") << "hkhhkhchh" << 0 << "you killed, it's honest";
    QTest::newRow("the player, krevel") << "khhhkhchh" << 0 << "you killed, it's krevel";
    QTest::newRow("a computer commissar") << "hkhhkhhch" << 7 << "7 comp killed, it's commissar";
    QTest::newRow("the last seat, honest") << "hkhhkhchh" << 8 << "8 comp killed, it's honest";
}

void TestElimination::eliminate()
{
    QFETCH(QString, roles);
    QFETCH(int, seat);
    QFETCH(QString, line);

    Position p;
    p.set(roles.toStdString(), "110111111"); // seat 2, dead before, stays so
    p.table.Alive[static_cast<std::size_t>(seat)] = 1;
    // With the picture emptied first, the Smert.bmp found afterwards must come from the call.
    p.view.seats[static_cast<std::size_t>(seat)].picture.clear();
    // Mixed votes that the elimination must leave alone, even those that name the eliminated seat:
    // in the rows for seat 0, seat 6's vote for it stays.
    p.table.Votes = {3, 3, -1, 2, -1, 3, 0, 3, 3};
    const auto votes = p.table.Votes;
    const auto alive = p.table.Alive;
    const auto rolesBefore = p.table.Roles;
    const QStringList before = testsupport::pictures(p.view);

    p.table.Eliminate(seat);

    // Covers all nine seats, so seat 2 must stay dead with its picture, and no other seat may
    // change either.
    for (std::int32_t i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QCOMPARE(p.table.Alive[at], i == seat ? std::uint8_t(0) : alive[at]);
        QCOMPARE(testsupport::pictures(p.view)[i], i == seat ? QStringLiteral("Smert.bmp") : before[i]);
    }
    QCOMPARE(testsupport::toList(p.view.log), QStringList{line});
    QCOMPARE(p.table.Votes, votes);
    QCOMPARE(p.table.Roles, rolesBefore);
}

void TestElimination::forgetKnown_data()
{
    QTest::addColumn<QList<int>>("known");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QList<int>>("after");

    // Repeats in a row are the hard case for a walk that erases as it goes. In {3, 3, 5, 3},
    // erasing the first 3 moves the second into its place; stepping on at once would skip it and
    // leave {3, 5}.
    QTest::newRow("repeated in a row, and again later") << QList<int>{3, 3, 5, 3} << 3 << QList<int>{5};
    QTest::newRow("only the seat, twice") << QList<int>{3, 3} << 3 << QList<int>{};
    QTest::newRow("at the end, twice") << QList<int>{5, 3, 3} << 3 << QList<int>{5};
    QTest::newRow("three in a row at the front") << QList<int>{3, 3, 3, 5} << 3 << QList<int>{5};
    // The entries that remain keep their order, and repeats of other seats are not merged.
    QTest::newRow("between others") << QList<int>{5, 3, 8, 3, 3, 5} << 3 << QList<int>{5, 8, 5};
    QTest::newRow("the player's seat") << QList<int>{0, 5, 0, 0} << 0 << QList<int>{5};
    QTest::newRow("a seat not in the list") << QList<int>{5, 8, 5} << 3 << QList<int>{5, 8, 5};
    QTest::newRow("an empty list") << QList<int>{} << 3 << QList<int>{};
}

// ForgetKnown on its own, and as part of Eliminate.
void TestElimination::forgetKnown()
{
    QFETCH(QList<int>, known);
    QFETCH(int, seat);
    QFETCH(QList<int>, after);

    // The list is handled by seat number alone here; rows also name seats that are honest in these
    // roles, such as 8.
    Position direct;
    direct.set("khhkhkhch");
    direct.table.KnownKrevel = testsupport::toVector(known);
    direct.table.ForgetKnown(seat);
    QCOMPARE(testsupport::toList(direct.table.KnownKrevel), after);
    QVERIFY(direct.view.log.empty());

    // A fresh position, so that Eliminate has to clear the list itself and cannot profit from the
    // direct call before.
    Position eliminated;
    eliminated.set("khhkhkhch");
    eliminated.table.KnownKrevel = testsupport::toVector(known);
    eliminated.table.Eliminate(seat);
    QCOMPARE(testsupport::toList(eliminated.table.KnownKrevel), after);
}

// The picture fails before the list is walked and the line written: the seat is out of play, yet
// still listed as found, and nothing is logged.
void TestElimination::failedPictureLeavesTheSeatDeadButKnown()
{
    Position p;
    p.set("hhhhkhkch");
    // Seat 4 stands in the list twice, so even a partly walked list would show.
    p.table.KnownKrevel = {4, 6, 4};
    p.view.failing = {"smert.bmp"};

    QVERIFY_THROWS_EXCEPTION(testsupport::FailedLoad, p.table.Eliminate(4));

    QCOMPARE(p.table.Alive[4], std::uint8_t(0));
    QCOMPARE(testsupport::toList(p.table.KnownKrevel), (QList<int>{4, 6, 4}));
    QVERIFY(p.view.log.empty());
    QCOMPARE(p.view.seats[4].picture, std::string());
    // The failure must not spread: every seat but 4 is alive from the setup and has to remain so.
    for (const std::size_t other : {0, 1, 2, 3, 5, 6, 7, 8})
        QCOMPARE(p.table.Alive[other], std::uint8_t(1));
}

void TestElimination::checkGameOver_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QString>("alive");
    QTest::addColumn<QString>("verdict"); // empty: the game goes on

    // Krevel at seats 1 and 4, the commissar at 6, unless the row says otherwise.
    const QString roles = QStringLiteral("hkhhkhchh");
    QTest::newRow("both krevel dead, six others alive") << roles << "101101110"
                                                        << "Citizens win";
    QTest::newRow("both krevel dead, everyone else alive") << roles << "101101111"
                                                           << "Citizens win";
    QTest::newRow("one krevel and one other alive") << roles << "010000100"
                                                    << "Krevel wins";
    QTest::newRow("a lone krevel") << roles << "000010000"
                                   << "Krevel wins";
    QTest::newRow("the player is a krevel, with one other") << "khhhkhchh"
                                                            << "100000010"
                                                            << "Krevel wins";
    QTest::newRow("both krevel alone") << roles << "010010000"
                                       << "Krevel wins";
    QTest::newRow("two alive, neither a krevel: the citizens' test comes first") << roles << "000000101"
                                                                                 << "Citizens win";
    QTest::newRow("one seat alive, not a krevel") << roles << "000000100"
                                                  << "Citizens win";
    QTest::newRow("two krevel and one other: goes on") << roles << "010010100"
                                                       << "";
    QTest::newRow("one krevel and two others: goes on") << roles << "110000100"
                                                        << "";
    QTest::newRow("everyone alive: goes on") << roles << "111111111"
                                             << "";
    QTest::newRow("the player as the only living krevel, with two others: goes on") << "khhhkhchh"
                                                                                    << "100000110"
                                                                                    << "";
}

void TestElimination::checkGameOver()
{
    QFETCH(QString, roles);
    QFETCH(QString, alive);
    QFETCH(QString, verdict);

    Position p;
    p.set(roles.toStdString(), alive.toStdString());
    const auto aliveBefore = p.table.Alive;
    const auto rolesBefore = p.table.Roles;
    const QStringList before = testsupport::pictures(p.view);

    const bool over = p.table.CheckGameOver();

    QCOMPARE(p.table.Alive, aliveBefore);
    QCOMPARE(p.table.Roles, rolesBefore);
    // While the game goes on the call is a pure question: no line, no picture change.
    if (verdict.isEmpty()) {
        QVERIFY(!over);
        QVERIFY(p.view.log.empty());
        QCOMPARE(testsupport::pictures(p.view), before);
        return;
    }
    QVERIFY(over);
    // Built newest line first, so it reads backwards from the order of writing: the dashes are
    // written first, then seats 0 to 8, then the verdict.
    QStringList expected{verdict};
    // The test and the decrement are one step, so the unsigned index runs from 8 down to 0 and
    // stops without wrapping around.
    for (std::size_t i = 9; i-- > 0;)
        expected << QString::fromStdString(p.name(static_cast<std::int32_t>(i))) + " role is "
                + testsupport::RoleWords[p.table.Roles[i]];
    expected << "-------------";
    QCOMPARE(testsupport::toList(p.view.top(p.view.log.size())), expected);
    for (std::size_t i = 0; i < 9; ++i) {
        const QString shown = testsupport::pictures(p.view)[static_cast<int>(i)];
        // The log gives the role of every seat, dead ones included, but only living seats get
        // their role's picture; dead ones show the dead picture.
        QCOMPARE(shown,
                 game::toQString(p.table.Alive[i] ? testsupport::RolePictureFiles[p.table.Roles[i]]
                                                  : testsupport::DeadPicture));
    }
}

void TestElimination::revealAfterElimination_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QString>("alive");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QStringList>("log");      // newest first
    QTest::addColumn<QStringList>("pictures"); // seat 0 first

    // Seat 6, the other krevel, is dead already, so executing seat 2 leaves none. The line from
    // Eliminate is the oldest and comes last, below the dashes that open the reveal.
    const QStringList executedKrevel{
        "Citizens win",          "8 comp role is honest", "7 comp role is honest", "6 comp role is krevel",
        "5 comp role is honest", "4 comp role is honest", "3 comp role is honest", "2 comp role is krevel",
        "1 comp role is honest", "you role is commissar", "-------------",         "2 comp killed, it's krevel",
    };
    QTest::newRow("the last krevel executed")
        << QStringLiteral("chkhhhkhh") << QStringLiteral("111101011") << 2 << executedKrevel
        << QStringList{"Sherif.bmp", "Peace.bmp", "Smert.bmp", "Peace.bmp", "Smert.bmp",
                       "Peace.bmp",  "Smert.bmp", "Peace.bmp", "Peace.bmp"};

    // Seats 0, 3 and 7 live. Killing the commissar at 3 leaves 0 and 7, both krevel, which ends
    // the game by the count of two.
    const QStringList killedCommissar{
        "Krevel wins",
        "8 comp role is honest",
        "7 comp role is krevel",
        "6 comp role is honest",
        "5 comp role is honest",
        "4 comp role is honest",
        "3 comp role is commissar",
        "2 comp role is honest",
        "1 comp role is honest",
        "you role is krevel",
        "-------------",
        "3 comp killed, it's commissar",
    };
    QTest::newRow("the commissar killed, two left")
        << QStringLiteral("khhchhhkh") << QStringLiteral("100100010") << 3 << killedCommissar
        << QStringList{"Krevel.bmp", "Smert.bmp", "Smert.bmp",  "Smert.bmp", "Smert.bmp",
                       "Smert.bmp",  "Smert.bmp", "Krevel.bmp", "Smert.bmp"};

    // The player's own seat gets no special treatment in the reveal: it keeps Smert.bmp because it
    // is dead, and the log calls it "you".
    const QStringList executedPlayer{
        "Citizens win",          "8 comp role is honest", "7 comp role is honest",
        "6 comp role is krevel", "5 comp role is honest", "4 comp role is honest",
        "3 comp role is honest", "2 comp role is honest", "1 comp role is commissar",
        "you role is krevel",    "-------------",         "you killed, it's krevel",
    };
    QTest::newRow("the player executed as the last krevel")
        << QStringLiteral("kchhhhkhh") << QStringLiteral("111111011") << 0 << executedPlayer
        << QStringList{"Smert.bmp", "Sherif.bmp", "Peace.bmp", "Peace.bmp", "Peace.bmp",
                       "Peace.bmp", "Smert.bmp",  "Peace.bmp", "Peace.bmp"};
}

void TestElimination::revealAfterElimination()
{
    QFETCH(QString, roles);
    QFETCH(QString, alive);
    QFETCH(int, seat);
    QFETCH(QStringList, log);
    QFETCH(QStringList, pictures);

    Position p;
    p.set(roles.toStdString(), alive.toStdString());
    // Eliminate has to run first; it neither tests for the end nor reveals anything, and the
    // expected logs hold its line once, before the reveal.
    p.table.Eliminate(seat);
    QVERIFY(p.table.CheckGameOver());
    QCOMPARE(testsupport::toList(p.view.top(p.view.log.size())), log);
    QCOMPARE(testsupport::pictures(p.view), pictures);
}

void TestElimination::failedRolePictureStopsTheReveal_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QString>("alive");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("failingSeat"); // the first living seat that shows the failing picture

    // Every row must be a finished game, or no reveal would start. In the first, the krevel at 1
    // and 7 are dead and the citizens have won; seats 0, 2 and 4 show Peace.bmp before the
    // commissar at 5 fails.
    QTest::newRow("Sherif.bmp, halfway") << "hkhhhchkh"
                                         << "101011101"
                                         << "sherif.bmp" << 5;
    QTest::newRow("Peace.bmp, on the first seat") << "hkhhhchkh"
                                                  << "101011101"
                                                  << "peace.bmp" << 0;
    QTest::newRow("Peace.bmp, after dead seats") << "kkhhhchhh"
                                                 << "001011101"
                                                 << "peace.bmp" << 2;
    // Only seats 2 and 8 live and 8 is a krevel, so the krevel have won. Seat 2 gets its picture
    // before the very last one fails.
    QTest::newRow("Krevel.bmp, on the last seat") << "hkhchhhhk"
                                                  << "001000001"
                                                  << "krevel.bmp" << 8;
}

// The seats before the failing one show their roles; after it nothing more is shown or written.
void TestElimination::failedRolePictureStopsTheReveal()
{
    QFETCH(QString, roles);
    QFETCH(QString, alive);
    QFETCH(QString, failing);
    QFETCH(int, failingSeat);

    Position p;
    p.set(roles.toStdString(), alive.toStdString());
    p.view.failing = {failing.toStdString()};
    // Taken before the call, since seats from the failing one on must keep exactly these pictures.
    const QStringList before = testsupport::pictures(p.view);
    const auto aliveBefore = p.table.Alive;

    QVERIFY_THROWS_EXCEPTION(testsupport::FailedLoad, p.table.CheckGameOver());

    // Not even the dashes are written, although up to eight seats have been passed: the log is
    // untouched until all pictures are shown.
    QVERIFY(p.view.log.empty());
    QCOMPARE(p.table.Alive, aliveBefore);
    QStringList expected = before;
    // Dead seats before the failing one are skipped, as the reveal leaves their picture alone.
    for (int i = 0; i < failingSeat; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (p.table.Alive[at])
            expected[i] = game::toQString(testsupport::RolePictureFiles[p.table.Roles[at]]);
    }
    QCOMPARE(testsupport::pictures(p.view), expected);
}

QTEST_APPLESS_MAIN(TestElimination)
#include "test_elimination.moc"
