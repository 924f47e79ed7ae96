// The random sources: distinct sequences after every reseed, draws in range, uniform, unbiased at large bounds.
#include "five_sigma.h"
#include "random.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void splitMixGivesTheKnownSequence();
    void boundedDrawsReplay_data();
    void boundedDrawsReplay();
    void reseedsOneStepApartDiffer();
    void sourcesMadeAtDifferentTimesDiffer();
    void drawsStayInRange_data();
    void drawsStayInRange();
    void drawsAreUniform_data();
    void drawsAreUniform();
    void largeBoundHasNoModuloBias_data();
    void largeBoundHasNoModuloBias();
};

namespace {

// Draws wide enough that two sequences agree by chance practically never.
constexpr std::int32_t Wide = 1 << 30;

std::vector<std::int32_t> drawsOf(game::Random &random, int count)
{
    std::vector<std::int32_t> draws(static_cast<std::size_t>(count));
    for (auto &d : draws)
        d = random.draw(Wide);
    return draws;
}

QString shown(const std::vector<std::int32_t> &draws)
{
    QStringList parts;
    for (const std::int32_t d : draws)
        parts << QString::number(d);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The first outputs of splitmix64 from state 0, as published with the generator.
void TestRandom::splitMixGivesTheKnownSequence()
{
    game::SplitMix generator(0);
    QCOMPARE(generator.next(), 0xE220A8397B1DCDAFULL);
    QCOMPARE(generator.next(), 0x6E789E6AA1B965F4ULL);
    QCOMPARE(generator.next(), 0x06C45D188009454FULL);
}

void TestRandom::boundedDrawsReplay_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("draws");
    QTest::newRow("seed 1, nine seats") << quint64{1} << 9 << QList<int>{5, 6, 8, 3, 3, 6, 7, 4};
    QTest::newRow("seed 1, 3 << 29: two draws rejected")
        << quint64{1} << (3 << 29)
        << QList<int>{912511288, 1201165596, 1563909401, 1228727423, 1413068968, 842458661, 459843923, 1278821045};
    QTest::newRow("seed 20240601, 3 << 29: four draws rejected")
        << quint64{20240601} << (3 << 29)
        << QList<int>{41076236, 13380111, 192655373, 425426413, 465942403, 405922182, 1228571104, 251995457};
}

// Every seeded game replays from these draws: the bounded draw, its rejections included, must not
// change.
void TestRandom::boundedDrawsReplay()
{
    QFETCH(quint64, seed);
    QFETCH(int, n);
    QFETCH(QList<int>, draws);
    game::SplitMix generator(seed);
    QList<int> got;
    for (qsizetype k = 0; k < draws.size(); ++k)
        got << generator.below(n);
    QCOMPARE(got, draws);
}

// Back to back, most pairs of reseeds fall within one tick of a coarse clock; the count of reseeds
// must still set them apart, and not as one sequence shifted by a draw.
void TestRandom::reseedsOneStepApartDiffer()
{
    game::ClockRandom random;
    constexpr int Draws = 16;
    for (int round = 0; round < 2000; ++round) {
        random.reseed();
        const std::vector<std::int32_t> first = drawsOf(random, Draws + 1);
        random.reseed();
        const std::vector<std::int32_t> second = drawsOf(random, Draws);
        const std::vector<std::int32_t> firstHead(first.begin(), first.end() - 1);
        const std::vector<std::int32_t> firstShifted(first.begin() + 1, first.end());
        if (second == firstHead || second == firstShifted)
            QFAIL(qPrintable(QStringLiteral("round %1: %2 after %3").arg(round).arg(shown(second), shown(first))));
    }
}

// Two sources reseed as often as each other; only the clock sets them apart.
void TestRandom::sourcesMadeAtDifferentTimesDiffer()
{
    game::ClockRandom first;
    const auto made = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() == made) {}
    game::ClockRandom second;
    const std::vector<std::int32_t> a = drawsOf(first, 16);
    const std::vector<std::int32_t> b = drawsOf(second, 16);
    QVERIFY2(a != b, qPrintable(shown(a)));
}

void TestRandom::drawsStayInRange_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("1: always 0") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("8: the seats but one") << 8;
    QTest::newRow("9: the seats") << 9;
    QTest::newRow("255: the most seats") << 255;
    QTest::newRow("3 << 29: a quarter of the draws rejected") << (3 << 29);
    QTest::newRow("the largest int32") << std::numeric_limits<std::int32_t>::max();
}

void TestRandom::drawsStayInRange()
{
    QFETCH(int, n);
    game::ClockRandom random;
    std::int32_t lowest = n;
    std::int32_t highest = -1;
    for (int k = 0; k < 20000; ++k) {
        if (k % 100 == 0)
            random.reseed(); // as the table does, between steps
        const std::int32_t d = random.draw(n);
        if (d < 0 || d >= n)
            QFAIL(qPrintable(QStringLiteral("draw %1 gave %2").arg(k).arg(d)));
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    // Both ends of the range are reached, or come within a thousandth of it.
    QVERIFY2(lowest <= n / 1000, qPrintable(QString::number(lowest)));
    QVERIFY2(highest >= n - 1 - n / 1000, qPrintable(QString::number(highest)));
}

// The sources a draw comes from: the production one, the seeded one the tests replay, the generator.
enum class Source : std::uint8_t { Clock, Seeded, Generator };

void TestRandom::drawsAreUniform_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("buckets");
    QTest::addColumn<int>("reseedEvery"); // 0: never

    for (const auto &[source, name] :
         {std::pair{Source::Seeded, "SeededRandom"}, std::pair{Source::Generator, "SplitMix"}}) {
        for (const int n : {1, 3, 8, 9})
            QTest::addRow("%s, n = %d", name, n) << source << n << n << 0;
    }
    // The table reseeds at every step, so the first draws after a reseed matter most.
    QTest::newRow("SeededRandom, n = 9, reseeded before every draw") << Source::Seeded << 9 << 9 << 1;
    QTest::newRow("SeededRandom, n = 8, reseeded every third draw") << Source::Seeded << 8 << 8 << 3;
    QTest::newRow("SeededRandom, n = 3, reseeded before every draw") << Source::Seeded << 3 << 3 << 1;
    // The production source, reseeded from the clock as the table reseeds it between steps.
    QTest::newRow("ClockRandom, n = 9") << Source::Clock << 9 << 9 << 100;
    QTest::newRow("ClockRandom, n = 3") << Source::Clock << 3 << 3 << 100;
    QTest::newRow("ClockRandom, n = 9, reseeded before every draw") << Source::Clock << 9 << 9 << 1;
    // A plain modulo of 32 bits would put three quarters of these draws in the first two buckets.
    QTest::newRow("ClockRandom, 3 << 29 in thirds") << Source::Clock << (3 << 29) << 3 << 100;
}

// Each bucket of [0, n) as often as the others, within five standard deviations. A seeded source's
// failure names its seed; a clock source cannot be replayed, so its failure shows every bucket's count.
void TestRandom::drawsAreUniform()
{
    QFETCH(Source, source);
    QFETCH(int, n);
    QFETCH(int, buckets);
    QFETCH(int, reseedEvery);

    constexpr int Draws = 90000;
    constexpr std::uint64_t Seed = 20240611;
    game::ClockRandom clock;
    game::SeededRandom seeded(Seed);
    game::SplitMix generator(Seed);
    game::Random *random = source == Source::Clock ? static_cast<game::Random *>(&clock) : &seeded;
    std::vector<double> counts(static_cast<std::size_t>(buckets));
    for (int k = 0; k < Draws; ++k) {
        if (reseedEvery > 0 && k % reseedEvery == 0)
            random->reseed();
        const std::int32_t d = source == Source::Generator ? generator.below(n) : random->draw(n);
        if (d < 0 || d >= n)
            QFAIL(qPrintable(QStringLiteral("draw %1 gave %2, outside [0, %3)").arg(k).arg(d).arg(n)));
        ++counts[static_cast<std::size_t>(static_cast<std::int64_t>(d) * buckets / n)];
    }
    if (buckets == 1)
        return;
    QStringList all;
    for (const double count : counts)
        all << QString::number(count);
    const QString from = source == Source::Clock ? QStringLiteral("the clock") : QStringLiteral("seed %1").arg(Seed);
    for (int b = 0; b < buckets; ++b) {
        const QString problem
            = testsupport::outsideFiveSigma(counts[static_cast<std::size_t>(b)], Draws, 1.0 / buckets);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("%1, from %2: bucket %3 of %4: %5; the buckets: %6")
                                .arg(QString::fromLatin1(QTest::currentDataTag()), from)
                                .arg(b)
                                .arg(buckets)
                                .arg(problem, all.join(QLatin1Char(' ')))));
    }
}

void TestRandom::largeBoundHasNoModuloBias_data()
{
    QTest::addColumn<int>("n");
    // 2^32 mod n is large for these, so a plain modulo favours the low values and a multiply without
    // rejection favours some residues; 2^31 - 1 is the largest bound a draw takes.
    QTest::newRow("3 * 2^29") << (3 << 29);
    QTest::newRow("5 * 2^28") << (5 << 28);
    QTest::newRow("2^31 - 1") << 2147483647;
}

void TestRandom::largeBoundHasNoModuloBias()
{
    QFETCH(int, n);

    constexpr int Draws = 300000;
    constexpr std::uint64_t Seed = 99;
    game::SeededRandom random(Seed);
    std::array<double, 8> eighths{};
    std::array<double, 3> residues{};
    const std::int32_t halfway = n / 2;
    double lowHalf = 0;
    for (int k = 0; k < Draws; ++k) {
        const std::int32_t v = random.draw(n);
        QVERIFY2(v >= 0 && v < n, qPrintable(QStringLiteral("seed %1, draw %2: %3").arg(Seed).arg(k).arg(v)));
        lowHalf += v < halfway;
        ++eighths[static_cast<std::size_t>(static_cast<std::int64_t>(v) * 8 / n)];
        ++residues[static_cast<std::size_t>(v % 3)];
    }
    const double half = static_cast<double>(halfway) / n;
    QString problem = testsupport::outsideFiveSigma(lowHalf, Draws, half);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, the low half: %2").arg(Seed).arg(problem)));
    for (std::size_t e = 0; e < 8; ++e) {
        problem = testsupport::outsideFiveSigma(eighths[e], Draws, 1.0 / 8);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, eighth %2: %3").arg(Seed).arg(e).arg(problem)));
    }
    for (std::size_t r = 0; r < 3; ++r) {
        problem = testsupport::outsideFiveSigma(residues[r], Draws, 1.0 / 3);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, residue %2 mod 3: %3").arg(Seed).arg(r).arg(problem)));
    }
}

QTEST_APPLESS_MAIN(TestRandom)
#include "test_random.moc"
