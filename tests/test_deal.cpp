// The deal: one commissar and two krevel among nine seats, and every role on every seat alike.
#include "five_sigma.h"
#include "recording_view.h"
#include "table.h"

#include <QTest>

#include <array>

// Deals many games with Table::init and looks only at the resulting roles. One test counts the
// roles of each single game over 20000 seeds, one adds up the roles of each seat over 90000 games,
// and one runs two tables side by side. The view plays no part in the results, so tables can share
// it, but each table needs its own random source where deals are compared.
class TestDeal : public QObject {
    Q_OBJECT

private slots:
    void everyGameHasOneCommissarAndTwoKrevel();
    void everySeatGetsEveryRoleAlike();
    void sameSeedSameDeal();
};

void TestDeal::everyGameHasOneCommissarAndTwoKrevel()
{
    testsupport::NullView view;
    for (std::uint64_t seed = 0; seed < 20000; ++seed) {
        game::SeededRandom random(seed);
        game::Table table(view, random);
        table.init(9);
        // Indexed by role value: honest 0, krevel 1, commissar 2. A value beyond these makes at()
        // throw.
        std::array<int, 3> count{};
        for (const auto role : table.Roles)
            ++count.at(role);
        if (count != std::array<int, 3>{6, 2, 1})
            QFAIL(qPrintable(QStringLiteral("seed %1: %2 honest, %3 krevel, %4 commissar")
                                 .arg(seed)
                                 .arg(count[0])
                                 .arg(count[1])
                                 .arg(count[2])));
    }
}

// Over N games a seat is commissar with probability 1/9 and krevel with 2/9, each within five
// standard deviations.
void TestDeal::everySeatGetsEveryRoleAlike()
{
    constexpr int Games = 90000;
    testsupport::NullView view;
    // One source and one table serve all games, so init must also deal fairly over the roles of
    // the game before.
    game::SeededRandom random(20261222);
    game::Table table(view, random);
    std::array<std::array<int, 3>, 9> seen{};
    for (int g = 0; g < Games; ++g) {
        table.init(9);
        for (std::size_t i = 0; i < 9; ++i)
            ++seen[i][table.Roles[i]];
    }
    const std::array<double, 3> share{6.0 / 9, 2.0 / 9, 1.0 / 9};
    for (std::size_t seat = 0; seat < 9; ++seat) {
        for (std::size_t role = 0; role < 3; ++role) {
            // A seat expects to be commissar 10000 times; five standard deviations are about 471.
            const QString problem = testsupport::outsideFiveSigma(seen[seat][role], Games, share[role]);
            if (!problem.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seat %1 role %2: %3").arg(seat).arg(role).arg(problem)));
        }
    }
}

void TestDeal::sameSeedSameDeal()
{
    testsupport::NullView view;
    game::SeededRandom first(77);
    game::SeededRandom second(77);
    game::Table a(view, first);
    game::Table b(view, second);
    // Fifty deals in a row also show that both sources stay in step afterwards.
    for (int g = 0; g < 50; ++g) {
        a.init(9);
        b.init(9);
        QCOMPARE(a.Roles, b.Roles);
    }
}

QTEST_APPLESS_MAIN(TestDeal)
#include "test_deal.moc"
