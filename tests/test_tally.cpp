// Counting a vote: which seat leads, and whether it leads alone.
#include "position.h"

#include <QTest>

#include <algorithm>
#include <array>

// Checks the result of TallyVotes in two ways: against a table of hand-written votes with known
// answers, and against a separate count over 20000 seeded random votes. Both fill Votes directly,
// where the index is the voter, the value is the seat voted for and -1 is no vote. A vote passes
// only when one seat alone holds the highest count; a leader is reported even when it fails, the
// lowest of the tied seats.
class TestTally : public QObject {
    Q_OBJECT

private slots:
    void tally_data();
    void tally();
    void agreesWithCountingByHand();
};

void TestTally::tally_data()
{
    QTest::addColumn<QList<int>>("votes"); // Votes[0..8]
    QTest::addColumn<QString>("alive");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("leader");

    const QString all = QStringLiteral("111111111");
    QTest::newRow("3-3-1: seats 2 and 5 share the most")
        << QList<int>{2, 2, 7, 2, 5, -1, 5, -1, 5} << all << false << 2;
    QTest::newRow("2-1-1: seat 4 leads alone") << QList<int>{4, -1, -1, 4, 1, -1, 6, -1, -1} << all << true << 4;
    // With nothing counted, all nine seats hold the top count of 0, so the vote fails but still
    // names a leader.
    QTest::newRow("no votes: all tie at zero, seat 0 leads")
        << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1} << all << false << 0;
    QTest::newRow("every seat one vote: all tie") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 0} << all << false << 0;
    // Seat 6 gets both its votes before seat 3 gets any, so a leader picked while reading the
    // votes in order would wrongly be 6.
    QTest::newRow("equal counts: the lower seat leads, though voted for later")
        << QList<int>{6, 6, -1, 3, 3, -1, -1, -1, -1} << all << false << 3;
    QTest::newRow("a tie with the player's seat: seat 0 leads")
        << QList<int>{8, 0, 0, -1, -1, -1, 8, -1, -1} << all << false << 0;
    QTest::newRow("three-way tie at three") << QList<int>{5, 5, 5, 1, 1, 1, 8, 8, 8} << all << false << 1;
    QTest::newRow("a single vote passes") << QList<int>{-1, -1, -1, 7, -1, -1, -1, -1, -1} << all << true << 7;
    QTest::newRow("a single vote for the player passes")
        << QList<int>{-1, 0, -1, -1, -1, -1, -1, -1, -1} << all << true << 0;
    QTest::newRow("a single vote for the last seat passes")
        << QList<int>{-1, -1, 8, -1, -1, -1, -1, -1, -1} << all << true << 8;
    // Seat 1 has two votes and seat 4 has three, so a scan up the seats must drop its first
    // candidate on meeting the larger count.
    QTest::newRow("a higher count overtakes a lower seat")
        << QList<int>{1, 4, 4, 4, 1, -1, -1, -1, -1} << all << true << 4;
    QTest::newRow("all but one for seat 5") << QList<int>{5, 5, 5, 5, 5, 6, 5, 5, 5} << all << true << 5;
    // Were -1 counted as seat 0 or seat 8 (or any seat), six extra votes would win it.
    QTest::newRow("votes of eliminated seats (-1) count for nothing")
        << QList<int>{-1, -1, 3, 3, 8, -1, -1, -1, -1} << QStringLiteral("001110000") << true << 3;
    // The voters are seats 2 and 5, the two k's in the roles string that tally() sets.
    QTest::newRow("night pick: two krevel, two targets")
        << QList<int>{-1, -1, 6, -1, -1, 1, -1, -1, -1} << all << false << 1;
    QTest::newRow("night pick: two krevel agree") << QList<int>{-1, -1, 6, -1, -1, 6, -1, -1, -1} << all << true << 6;
}

void TestTally::tally()
{
    QFETCH(QList<int>, votes);
    QFETCH(QString, alive);
    QFETCH(bool, passed);
    QFETCH(int, leader);

    testsupport::Position p;
    p.set("hhkhhkchh", alive.toStdString());
    p.table.Votes = testsupport::toVector(votes);
    const game::TallyResult result = p.table.TallyVotes();
    QCOMPARE(result.passed, passed);
    QCOMPARE(result.leader, leader);
    // Counting must leave the votes as they were and write nothing to the log.
    QCOMPARE(testsupport::toList(p.table.Votes), votes);
    QVERIFY(p.view.log.empty());
}

// Random votes, counted the plain way: the seats holding the highest count; the vote passes when
// exactly one seat holds it, and the lowest of them leads.
void TestTally::agreesWithCountingByHand()
{
    testsupport::Position p;
    for (std::uint64_t seed = 0; seed < 20000; ++seed) {
        game::SplitMix gen(seed);
        p.set("hhkhhkchh");
        // A small pool of candidates makes passes and ties both common.
        const std::int32_t pool = 1 + gen.below(9);
        std::array<int, 9> counts{};
        for (auto &vote : p.table.Votes) {
            // About a quarter of the voters abstain; the rest pick a seat below pool, which keeps
            // the index inside counts.
            vote = gen.below(4) == 0 ? -1 : gen.below(pool);
            if (vote >= 0)
                ++counts[static_cast<std::size_t>(vote)];
        }
        // If everyone abstains, most is 0, holders is 9 and first is 0, matching the table's row
        // without votes.
        const int most = *std::max_element(counts.begin(), counts.end());
        const auto holders = std::count(counts.begin(), counts.end(), most);
        const auto first = std::find(counts.begin(), counts.end(), most) - counts.begin();

        const game::TallyResult result = p.table.TallyVotes();
        // The generator is built from the seed alone, so the seed in the message is enough to
        // replay a failure.
        if (result.passed != (holders == 1) || result.leader != first)
            QFAIL(qPrintable(QStringLiteral("seed %1: votes {%2}: got passed %3 leader %4, expected %5 and %6")
                                 .arg(seed)
                                 .arg(testsupport::joined(p.table.Votes))
                                 .arg(result.passed)
                                 .arg(result.leader)
                                 .arg(holders == 1)
                                 .arg(first)));
    }
}

QTEST_APPLESS_MAIN(TestTally)
#include "test_tally.moc"
