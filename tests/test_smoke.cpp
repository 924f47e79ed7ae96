// Whole games through the table's handlers end, in every role, with a verdict.
#include "moves.h"
#include "recording_view.h"

#include <QTest>

// Plays 2000 games in a row on one table, so every game after the first starts from whatever state
// the one before it left. The fixed seeds make a failing game number repeatable.
class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void gamesEnd()
    {
        testsupport::RecordingView view;
        game::SeededRandom random(5);
        game::SeededRandom player(6);
        game::Table table(view, random);
        table.init(9);
        for (int g = 0; g < 2000; ++g) {
            const int moves = testsupport::playToEnd(table, player);
            // A negative count from playToEnd means the game got stuck.
            QVERIFY2(moves >= 0, qPrintable(QStringLiteral("game %1 stuck").arg(g)));
            const std::string &verdict = view.log.back();
            QVERIFY(verdict == "Citizens win" || verdict == "Krevel wins");
            QCOMPARE(view.caption, std::string("New Game"));
            QCOMPARE(view.prompt, std::string("Game over"));
            // The next pass of the loop plays on from this introduction phase.
            table.BtnOKClick();
            QCOMPARE(table.Phase, game::PhaseIntroduction);
        }
    }
};

QTEST_APPLESS_MAIN(TestSmoke)
#include "test_smoke.moc"
