// What a screen reader learns of the window through Qt's accessibility interfaces as a game goes on.
#include "accessibility.h"
#include "moves.h"
#include "picture_folder.h"
#include "qt_text.h"
#include "seat_pictures.h"
#include "seeds.h"
#include "shown_window.h"
#include "table_beside.h"
#include "whole_game.h"
#include "window_moves.h"

#include <QAccessible>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using testsupport::How;
using testsupport::seatName;

// Qt's accessibility cache owns the interface, so callers must not delete it. A null widget gives
// null.
QAccessibleInterface *reader(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A game in which seats die while the player can still act, and a commissar finds a krevel.
std::uint64_t seedWithDeaths(game::Role playerRole)
{
    // Only a commissar's game must also have a krevel found; for the other roles a death while the
    // game is open is enough. The callers take a result of 0 to mean that no seed fits.
    return testsupport::findSeed(playerRole, [playerRole](const testsupport::GameTrace &trace) {
        return trace.deadWhileOpen && (playerRole != game::Commissar || trace.krevelFound);
    });
}

} // namespace

// The tests read each control the way a screen reader does and compare it with one of two sources:
// the widgets themselves, or a second table played beside the window with the same seed and moves.
// checkControls does this after every move of the two whole-game tests, and the other two look at
// the log's items and the live region.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void followsAGame_data();
    void followsAGame();
    void descriptionStaysWithAFailedLoad_data();
    void descriptionStaysWithAFailedLoad();
    void logLinesAreItems();
    void liveRegionIsKnownByItsClass();

private:
    // Names, roles and values of every control; seat descriptions against the pictures shown. With a
    // table beside, the texts and the main button's state are the ones its table gave, and each seat
    // shows the picture its state asks for.
    void checkControls(TFormGame &form, const testsupport::TableBeside *beside);

    // The full set of pictures, loaded once before any test spoils a file, so that it can still
    // tell which picture a button shows while one is missing on disk.
    std::unique_ptr<testsupport::Pictures> pictures_;
};

void TestAccessibility::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(KREVEL_PICTURES_DIR)));
    pictures_ = std::make_unique<testsupport::Pictures>(QStringLiteral(KREVEL_PICTURES_DIR));
    QVERIFY(pictures_->complete());
    game::setUpAccessibility();
    // Reading the texts needs no screen reader: Qt builds the interfaces on request, also on the
    // offscreen platform, where QAccessible::isActive() stays false.
}

// A failed QCOMPARE or QVERIFY returns from this function only, so a caller with more to do must
// look at QTest::currentTestFailed() afterwards.
void TestAccessibility::checkControls(TFormGame &form, const testsupport::TableBeside *beside)
{
    const game::Table &table = form.table();
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    for (std::int32_t i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString name = seatName(i);
        QCOMPARE(form.NameBoxes[at]->text(), name);

        QAccessibleInterface *button = reader(form.SeatButtons[at]);
        QVERIFY(button != nullptr);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), name);
        // The description is held against the picture the button really shows, not against the
        // seat's state. That keeps the check valid when a picture failed to load and the button
        // lags behind the table.
        const QString shown = pictures_->shownBy(form.SeatButtons[at]);
        QVERIFY2(shown != QStringLiteral("?"), qPrintable(name + QStringLiteral(" shows a picture from no file")));
        if (beside != nullptr)
            QCOMPARE(shown, testsupport::expectedPicture(table, i));
        QCOMPARE(button->text(QAccessible::Description), testsupport::describedAs(shown));

        QAccessibleInterface *nameBox = reader(form.NameBoxes[at]);
        QVERIFY(nameBox != nullptr);
        QCOMPARE(nameBox->role(), QAccessible::EditableText);
        QCOMPARE(nameBox->text(QAccessible::Name), QStringLiteral("Name of ") + name);
        QCOMPARE(nameBox->text(QAccessible::Value), name);
        QVERIFY(nameBox->state().readOnly);

        QAccessibleInterface *voteBox = reader(form.VoteBoxes[at]);
        QVERIFY(voteBox != nullptr);
        QCOMPARE(voteBox->text(QAccessible::Name), QStringLiteral("Vote of ") + name);
        QVERIFY(voteBox->state().readOnly);
        if (beside != nullptr)
            QCOMPARE(voteBox->text(QAccessible::Value), game::toQString(beside->shown().seats.at(at).vote));
    }

    QAccessibleInterface *log = reader(form.ListGame);
    QVERIFY(log != nullptr);
    QCOMPARE(log->role(), QAccessible::List);
    QCOMPARE(log->text(QAccessible::Name), QStringLiteral("Game log"));
    // The log's value is its newest line, which stands at row 0; the count is checked first so
    // that this row exists.
    QVERIFY(form.ListGame->count() > 0);
    QCOMPARE(log->text(QAccessible::Value), form.ListGame->line(0));

    QAccessibleInterface *prompt = reader(form.EditHelp);
    QVERIFY(prompt != nullptr);
    QCOMPARE(prompt->role(), QAccessible::EditableText);
    QCOMPARE(prompt->text(QAccessible::Name), QStringLiteral("Prompt"));
    if (beside != nullptr)
        QCOMPARE(prompt->text(QAccessible::Value), game::toQString(beside->shown().prompt));

    QAccessibleInterface *main = reader(form.BtnOK);
    QVERIFY(main != nullptr);
    QCOMPARE(main->role(), QAccessible::Button);
    if (beside != nullptr) {
        QCOMPARE(main->text(QAccessible::Name), game::toQString(beside->shown().caption));
        QCOMPARE(main->state().disabled, !beside->shown().enabled);
    }
}

void TestAccessibility::followsAGame_data()
{
    QTest::addColumn<game::Role>("playerRole");
    QTest::newRow("honest") << game::Honest;
    QTest::newRow("krevel") << game::Krevel;
    // seedWithDeaths looks for a found krevel only for this role, so this row alone reaches the
    // checks of a successful check below.
    QTest::newRow("commissar finds a krevel") << game::Commissar;
}

void TestAccessibility::followsAGame()
{
    QFETCH(game::Role, playerRole);
    const std::uint64_t seed = seedWithDeaths(playerRole);
    QVERIFY2(seed != 0, "no seed gives the wanted game");
    testsupport::ReplayNote note{QStringLiteral("seed %1").arg(seed)};

    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    QVERIFY(window.show());
    const game::Table &table = form.table();
    // Seat 0 is the player's. This confirms that the window dealt the same game from the seed as
    // the search saw.
    QCOMPARE(table.Roles[0], playerRole);
    // It starts from the same seed and must be given every move the window gets, in the same
    // order, or its texts no longer describe the same game.
    testsupport::TableBeside beside(seed);

    const QString roleWord = game::toQString(game::text::RoleNames[playerRole]);
    checkControls(form, &beside);
    QCOMPARE(reader(form.BtnOK)->text(QAccessible::Name), QStringLiteral("Start"));
    QCOMPARE(reader(form.EditHelp)->text(QAccessible::Value), QStringLiteral("You are %1 . Press start").arg(roleWord));
    QCOMPARE(reader(form.ListGame)->text(QAccessible::Value), QStringLiteral("You role are ") + roleWord);
    QCOMPARE(reader(form.SeatButtons[0])->text(QAccessible::Description), roleWord);

    // The checks of these cases in the loop are conditional and would pass silently if a case
    // never came up; the flags prove afterwards that it did.
    bool sawOk = false;
    bool sawOut = false;
    bool sawFound = false;
    testsupport::playWholeGame(table, seed, note, [&](const testsupport::Move &move) {
        // Read before the move is made, since the move can change it, and the check further down
        // needs to know what the player's click meant.
        const bool checking = table.CheckPending;
        QVERIFY(testsupport::perform(form, move, How::Mouse));
        beside.perform(move);
        checkControls(form, &beside);
        // Leaves this step only; playWholeGame sees the same failure and stops the game.
        if (QTest::currentTestFailed())
            return;
        sawOk = sawOk || reader(form.BtnOK)->text(QAccessible::Name) == QStringLiteral("OK");
        // Seats found dead after the game is over do not count here: sawOut must show that an
        // elimination was announced while play went on.
        if (table.Phase != game::PhaseOver && std::count(table.Alive.begin(), table.Alive.end(), std::uint8_t{0}) > 0) {
            for (std::int32_t i = 0; i < 9; ++i) {
                if (!table.Alive[static_cast<std::size_t>(i)]) {
                    QCOMPARE(reader(form.SeatButtons[static_cast<std::size_t>(i)])->text(QAccessible::Description),
                             QStringLiteral("eliminated"));
                    sawOut = true;
                }
            }
        }
        // A move that presses the main button names no seat, so it is ruled out before move.seat
        // is used. If seat 4 is a krevel and the player checks it, the newest log line must be
        // seat 4's name followed by "is krevel", and its button must say "krevel".
        if (checking && !move.press && table.Roles[static_cast<std::size_t>(move.seat)] == game::Krevel) {
            const QString target = seatName(move.seat);
            QCOMPARE(reader(form.ListGame)->text(QAccessible::Value), target + QStringLiteral(" is krevel"));
            QCOMPARE(reader(form.SeatButtons[static_cast<std::size_t>(move.seat)])->text(QAccessible::Description),
                     QStringLiteral("krevel"));
            sawFound = true;
        }
    });
    // A failure inside the step or playWholeGame returns only from there, so the test has to leave
    // by itself before it judges the flags.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window.errors.count(), std::size_t{0});
    QVERIFY(sawOk);
    QVERIFY(sawOut);
    // This works both ways: the commissar's game must show a find, and the honest and krevel games
    // must not.
    QCOMPARE(sawFound, playerRole == game::Commissar);

    // The reveal: every living seat says its role, every other one that it is out.
    for (std::int32_t i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString expected
            = table.Alive[at] ? game::toQString(game::text::RoleNames[table.Roles[at]]) : QStringLiteral("eliminated");
        QCOMPARE(reader(form.SeatButtons[at])->text(QAccessible::Description), expected);
    }
    QCOMPARE(reader(form.BtnOK)->text(QAccessible::Name), QStringLiteral("New Game"));
    QCOMPARE(reader(form.EditHelp)->text(QAccessible::Value), QStringLiteral("Game over"));
    // The seed is picked for its deaths and not for its winner, so either verdict is accepted.
    const QString verdict = reader(form.ListGame)->text(QAccessible::Value);
    QVERIFY2(verdict == QStringLiteral("Citizens win") || verdict == QStringLiteral("Krevel wins"),
             qPrintable(verdict));

    // The next game's new seats say nothing of the last one.
    note.what = QStringLiteral("seed %1, new game").arg(seed);
    QVERIFY(testsupport::perform(form, testsupport::Move{}, How::Mouse));
    beside.perform(testsupport::Move{});
    checkControls(form, &beside);
    // table refers to the window's own table, so it now holds the new deal, and the player's role
    // may differ from playerRole.
    const QString nextRole = game::toQString(game::text::RoleNames[table.Roles[0]]);
    QCOMPARE(reader(form.BtnOK)->text(QAccessible::Name), QStringLiteral("Start"));
    QCOMPARE(reader(form.ListGame)->text(QAccessible::Value), QStringLiteral("You role are ") + nextRole);
    QCOMPARE(reader(form.SeatButtons[0])->text(QAccessible::Description), nextRole);
    // Seats 1 to 8 must be blank again, though the reveal had just given each of them a
    // description. Seat 0 alone starts with one, the player's role.
    for (std::size_t i = 1; i < 9; ++i)
        QCOMPARE(reader(form.SeatButtons[i])->text(QAccessible::Description), QString());
}

void TestAccessibility::descriptionStaysWithAFailedLoad_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<game::Role>("playerRole");
    QTest::newRow("no Smert.bmp at an elimination") << QStringLiteral("Smert.bmp") << game::Honest;
    // Needs the commissar, because only that role's seed is sure to have a krevel found while the
    // game goes on.
    QTest::newRow("no Krevel.bmp for a found krevel") << QStringLiteral("Krevel.bmp") << game::Commissar;
}

// A picture that fails to load leaves the button as it was; the description must not run ahead of it.
void TestAccessibility::descriptionStaysWithAFailedLoad()
{
    QFETCH(QString, missing);
    QFETCH(game::Role, playerRole);
    const std::uint64_t seed = seedWithDeaths(playerRole);
    QVERIFY2(seed != 0, "no seed gives the wanted game");
    testsupport::ReplayNote note{QStringLiteral("seed %1").arg(seed)};

    testsupport::PictureFolder folder;
    QVERIFY(folder.isValid());
    // The file is gone before the window exists, so the game has no chance to load it earlier.
    folder.spoil(missing, testsupport::Fault::Missing);

    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    const testsupport::ErrorBoxes &errors = window.errors;
    window.errors.expect(true);
    QVERIFY(window.show());
    const game::Table &table = form.table();

    bool restored = false;
    testsupport::playWholeGame(table, seed, note, [&](const testsupport::Move &move) {
        QVERIFY(testsupport::perform(form, move, How::Mouse));
        // No table beside is given: the seats may now show an older picture than their state asks
        // for, and only the match between picture and description is tested.
        checkControls(form, nullptr);
        if (QTest::currentTestFailed())
            return;
        // Runs once, after the first move that raised an error.
        if (errors.count() > 0 && !restored) {
            QVERIFY2(errors.at(0).message.contains(missing), qPrintable(errors.at(0).message));
            // Some seat is now out or found without its picture, and says no more than it shows.
            bool behind = false;
            for (std::int32_t i = 0; i < 9; ++i)
                behind = behind
                    || pictures_->shownBy(form.SeatButtons[static_cast<std::size_t>(i)])
                        != testsupport::expectedPicture(table, i);
            QVERIFY(behind);
            // With the file back, later loads succeed, which is why exactly one error is expected
            // when the game ends.
            folder.mend(missing);
            QVERIFY(QFileInfo(folder.filePath(missing)).isFile());
            restored = true;
        }
    });
    if (QTest::currentTestFailed())
        return;
    // Without this, a game that never needed the missing picture would pass.
    QVERIFY(restored);
    QCOMPARE(errors.count(), std::size_t{1});
}

// A screen reader walks back through the log as the list's items, newest first; an item keeps
// reading its own line while newer lines arrive above it.
void TestAccessibility::logLinesAreItems()
{
    testsupport::ShownWindow window(7);
    TFormGame &form = window.form;
    QVERIFY(window.show());
    QAccessibleInterface *log = reader(form.ListGame);
    QVERIFY(log != nullptr);
    QCOMPARE(log->childCount(), 4);
    // The lines stand newest first, so the separator, written first, is at row 3. Row 0 names the
    // player's role, which depends on the deal, and is therefore read from the list itself.
    const QStringList opening{form.ListGame->line(0), QStringLiteral("Game with 9 gamers"), QStringLiteral("New game"),
                              QStringLiteral("=============")};
    for (int row = 0; row < 4; ++row) {
        QAccessibleInterface *item = log->child(row);
        QVERIFY(item != nullptr);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), opening[row]);
        // Parent and index must lead back to where the item came from, since a reader moves
        // through the log in both directions.
        QCOMPARE(item->parent(), log);
        QCOMPARE(log->indexOfChild(item), row);
        QCOMPARE(log->child(row), item); // asked again, the same item
    }
    // Row 4 is one past the end and row -1 one before the start; both must give null and not a
    // stray item.
    QVERIFY(log->child(4) == nullptr);
    QVERIFY(log->child(-1) == nullptr);

    // Kept across the insertions on purpose: the same interface must follow its line down. If six
    // lines are added to the four, it moves from row 3 to row 9 and still reads the separator.
    QAccessibleInterface *oldest = log->child(3);
    form.BtnOKClick(); // the first night and the morning add lines above
    QVERIFY(log->childCount() > 4);
    QCOMPARE(log->childCount(), form.ListGame->count());
    QCOMPARE(oldest->text(QAccessible::Name), QStringLiteral("============="));
    QCOMPARE(log->indexOfChild(oldest), form.ListGame->count() - 1);
    QCOMPARE(log->child(0)->text(QAccessible::Name), form.ListGame->line(0));
}

// The live region's notification is a reader's notification inside a status bar; a plain widget
// of the window is not taken for it.
void TestAccessibility::liveRegionIsKnownByItsClass()
{
    testsupport::ShownWindow window(7);
    QVERIFY(window.show());
    const auto *bar = window.form.findChild<QWidget *>(QStringLiteral("LiveRegion"));
    QVERIFY(bar != nullptr);
    const QList<QWidget *> inside = bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(inside.size(), qsizetype{1});
    // QCOMPARE compares two C strings by their text, not by their addresses.
    QCOMPARE(inside.first()->metaObject()->className(), "LiveNotice");
    QCOMPARE(reader(inside.first())->role(), QAccessible::Notification);
    QCOMPARE(reader(inside.first())->parent()->role(), QAccessible::StatusBar);
    // Declared after window, so it is destroyed first and takes itself off its parent's list; the
    // parent never tries to delete this stack object.
    QWidget plain(window.form.clientArea());
    QCOMPARE(reader(&plain)->role(), QAccessible::Client);
}

// Supplies a main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
