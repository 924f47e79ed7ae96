// Whole games played through the real window with mouse clicks, read back from its widgets.
#include "game.h"
#include "moves.h"
#include "picture_folder.h"
#include "pictures.h"
#include "qt_text.h"
#include "recording_view.h"
#include "seat_pictures.h"
#include "seeds.h"
#include "shown_window.h"
#include "wait_places.h"
#include "window_moves.h"

#include <QIcon>
#include <QPixmap>
#include <QTest>

#include <memory>

namespace {

using game::toQString;

// Draws at a fixed 32 by 32, so that a button's icon and an expected picture compare pixel by
// pixel at one size.
QImage iconImage(const QIcon &icon)
{
    return testsupport::iconImage(icon, QSize(32, 32));
}

// What a button shows once it has been given the named picture.
QImage pictureImage(const QString &name)
{
    return iconImage(QIcon(QPixmap::fromImage(game::loadPicture(name))));
}

} // namespace

// Plays one full game per row of wholeGame_data and then starts a second one in the same window.
// The picture folder made in initTestCase serves every row. The window is local to wholeGame, so
// it is gone before cleanupTestCase drops the folder.
class TestWindowGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeGame_data();
    void wholeGame();

private:
    // Made in initTestCase and not with the object, so that an invalid folder fails there and Qt
    // Test runs no row without pictures.
    std::unique_ptr<testsupport::PictureFolder> folder_;
};

void TestWindowGame::initTestCase()
{
    folder_ = std::make_unique<testsupport::PictureFolder>();
    QVERIFY(folder_->isValid());
}

void TestWindowGame::cleanupTestCase()
{
    folder_.reset();
}

void TestWindowGame::wholeGame_data()
{
    // The column name must match the variable name in QFETCH, which looks the value up by it.
    QTest::addColumn<game::Role>("role");
    QTest::newRow("honest") << game::Honest;
    QTest::newRow("commissar") << game::Commissar;
    QTest::newRow("krevel") << game::Krevel;
}

void TestWindowGame::wholeGame()
{
    QFETCH(game::Role, role);
    // One seed decides both the deal and the clicks below, so a failure that prints it can be
    // played again.
    const std::uint64_t seed = testsupport::seedDealing(role);
    const QString where = QStringLiteral("seed %1").arg(seed);
    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    const testsupport::ErrorBoxes &errors = window.errors;
    QVERIFY(window.show());
    QCoreApplication::processEvents(); // an error of the first game is shown just after the show
    QCOMPARE(errors.messages(), QStringList());

    // A reference, not a copy: each read below sees the state after the latest click, up to the
    // roles of the second game.
    const game::Table &table = form.table();
    const QString roleName = toQString(game::RoleNames[std::size_t(role)]);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("You are %1 . Press start").arg(roleName));
    QCOMPARE(form.ListGame->line(0), QStringLiteral("You role are %1").arg(roleName));
    QVERIFY(!form.SeatButtons[0]->icon().isNull());

    const QImage smert = pictureImage(QStringLiteral("Smert.bmp"));
    const QImage krevel = pictureImage(QStringLiteral("Krevel.bmp"));
    // The test's own generator, apart from the window's, so that choosing clicks takes no numbers
    // from the game's sequence.
    game::SeededRandom choose(seed);
    int moves = 0;
    // The limit turns a game that never ends into a failure after the loop instead of a hang.
    for (; moves < 1000 && table.Phase != game::PhaseOver; ++moves) {
        const std::optional<testsupport::Move> move = testsupport::nextMove(table, choose);
        QVERIFY2(move.has_value(), qPrintable(where + QStringLiteral(": stuck at phase %1").arg(table.Phase)));
        const int logBefore = form.ListGame->count();
        // A seat click only makes a choice. The phase moves on with a later press of OK, so the
        // two kinds of move have different checks.
        if (!move->press) {
            const std::int32_t t = move->seat;
            const auto at = static_cast<std::size_t>(t);
            const QString name = form.NameBoxes[at]->text();
            // Kept from before the click, because the expected texts depend on the phase in which
            // the seat was chosen.
            const game::Phase phase = table.Phase;
            QVERIFY(testsupport::perform(form, *move, testsupport::How::Mouse));
            QCOMPARE(errors.messages(), QStringList());
            QVERIFY2(form.BtnOK->isEnabled(), qPrintable(where));
            QCOMPARE(form.BtnOK->text(), QStringLiteral("OK"));
            if (phase == game::PhaseCommissarCheck) {
                const QString found = toQString(game::RoleNames[table.Roles[at]]);
                QCOMPARE(form.ListGame->line(0), name + QStringLiteral(" is ") + found);
                if (table.Roles[at] == game::Krevel)
                    QCOMPARE(iconImage(form.SeatButtons[at]->icon()), krevel);
            } else {
                QCOMPARE(form.EditHelp->text(), QStringLiteral("Press ok"));
                // The player is seat 0, so the name of the chosen seat appears in vote box 0.
                QCOMPARE(form.VoteBoxes[0]->text(), name);
                // Only the day vote is logged at the click. Any other choice must leave the log as
                // long as it was.
                if (phase == game::PhaseDayVote)
                    QCOMPARE(form.ListGame->line(0), QStringLiteral("you votes for ") + name);
                else
                    QCOMPARE(form.ListGame->count(), logBefore);
            }
            continue;
        }
        QVERIFY2(testsupport::perform(form, *move, testsupport::How::Mouse),
                 qPrintable(where + QStringLiteral(": stuck at phase %1").arg(table.Phase)));
        QCOMPARE(errors.messages(), QStringList());
        // Every press must add at least one log line, whatever phase it leads to.
        QVERIFY2(form.ListGame->count() > logBefore, qPrintable(where));
        const testsupport::WaitPlace *wait = testsupport::arrivalAt(
            table, form.BtnOK->text().toStdString(), form.EditHelp->text().toStdString(), form.BtnOK->isEnabled());
        // Null means that the button's text, the help text and the enabled state together fit no
        // known place where the game waits.
        QVERIFY2(wait != nullptr,
                 qPrintable(where
                            + QStringLiteral(": phase %1 shows \"%2\" / \"%3\"")
                                  .arg(table.Phase)
                                  .arg(form.BtnOK->text(), form.EditHelp->text())));
        if (table.Phase == game::PhaseMorning) { // the introduction
            // Compares two truth values, so a krevel without its label fails as well as a label at
            // another seat.
            for (std::size_t i = 0; i < 9; ++i)
                QCOMPARE(form.VoteBoxes[i]->text() == QStringLiteral("krevel"), table.Roles[i] == game::Krevel);
        }
        if (table.Phase == game::PhaseCommissarCheck)
            QCOMPARE(form.ListGame->line(0), QStringLiteral("It is night, comissar"));
        // Repeated after each press, so a seat that died earlier must still show this picture
        // later on.
        for (std::size_t i = 0; i < 9; ++i) {
            if (!table.Alive[i])
                QCOMPARE(iconImage(form.SeatButtons[i]->icon()), smert);
        }
    }
    // The loop also ends at its move limit, so the phase tells a finished game from one cut short.
    QVERIFY2(table.Phase == game::PhaseOver, qPrintable(where + QStringLiteral(": no end after %1 moves").arg(moves)));

    // The end: the verdict over the nine role lines and the separator, every seat revealed.
    QCOMPARE(form.BtnOK->text(), QStringLiteral("New Game"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("Game over"));
    QVERIFY(form.BtnOK->isEnabled());
    // Kept for the check after New Game, when this line has moved down the log.
    const QString verdict = form.ListGame->line(0);
    QVERIFY2(verdict == QStringLiteral("Citizens win") || verdict == QStringLiteral("Krevel wins"),
             qPrintable(verdict));
    for (int seat = 0; seat < 9; ++seat) {
        const auto at = static_cast<std::size_t>(seat);
        QCOMPARE(form.ListGame->line(9 - seat),
                 form.NameBoxes[at]->text() + QStringLiteral(" role is ")
                     + toQString(game::RoleNames[table.Roles[at]]));
        // A dead seat keeps the eliminated picture even at the end; its role is told only by the
        // log.
        const QString picture = table.Alive[at] ? toQString(game::text::RolePictures[table.Roles[at]])
                                                : toQString(game::text::PictureEliminated);
        QCOMPARE(iconImage(form.SeatButtons[at]->icon()), pictureImage(picture));
        QCOMPARE(form.VoteBoxes[at]->text(), QString());
    }
    QCOMPARE(form.ListGame->line(10), QStringLiteral("-------------"));

    const int logBefore = form.ListGame->count();
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    QCOMPARE(errors.messages(), QStringList());
    QCOMPARE(form.ListGame->count(), logBefore + 4);
    // Read after the click, since the new deal may give the player another role than the row's.
    const QString newRole = toQString(game::RoleNames[table.Roles[0]]);
    QCOMPARE(form.ListGame->line(0), QStringLiteral("You role are %1").arg(newRole));
    QCOMPARE(form.ListGame->line(1), QStringLiteral("Game with 9 gamers"));
    QCOMPARE(form.ListGame->line(2), QStringLiteral("New game"));
    QCOMPARE(form.ListGame->line(3), QStringLiteral("============="));
    QCOMPARE(form.ListGame->line(4), verdict);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("You are %1 . Press start").arg(newRole));
    QVERIFY(form.BtnOK->isEnabled());
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    for (std::size_t i = 0; i < 9; ++i) {
        QVERIFY(form.SeatButtons[i] != nullptr);
        QCOMPARE(form.NameBoxes[i]->text(), i == 0 ? QStringLiteral("you") : QStringLiteral("%1 comp").arg(i));
        QCOMPARE(form.VoteBoxes[i]->text(), QString());
        // Only the player's own seat has a picture at the start. The other eight must have lost
        // the ones revealed at the end of the last game.
        QCOMPARE(form.SeatButtons[i]->icon().isNull(), i != 0);
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it.
QTEST_MAIN(TestWindowGame)
#include "test_window_game.moc"
