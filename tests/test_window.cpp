// The game window and a new game: layout, seat grid, tab order, opening lines and resizing.
#include "game.h"
#include "picture_folder.h"
#include "qt_text.h"
#include "seat_pictures.h"
#include "seeds.h"
#include "shown_window.h"
#include "texts.h"
#include "window_layout.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace {

// The picture file of each role, by role code.
QString rolePicture(std::size_t role)
{
    return game::toQString(game::text::RolePictures.at(role));
}

// KREVEL_PICTURES_DIR has to be a string literal, since the compiler joins it to the slash that
// follows.
QString sourcePicture(const QString &file)
{
    return QStringLiteral(KREVEL_PICTURES_DIR "/") + file;
}

// What a seat button shows, at the size of the picture files.
QImage shownPicture(const QPushButton *button)
{
    // The button itself draws its icon at 32 x 32, as seatControls() checks. Asking for 64 x 64
    // keeps a scaled-down picture out of the comparison with the file.
    return testsupport::iconImage(button->icon(), QSize(64, 64));
}

// Both sides of a picture comparison need the same pixel format, hence the conversion to RGB32. A
// file that cannot be read gives a null image here, which initTestCase() rules out before any test
// relies on it.
QImage filePicture(const QString &file)
{
    return QImage(sourcePicture(file)).convertToFormat(QImage::Format_RGB32);
}

// Row 0 is the newest line, so the list runs from the newest line back to older ones.
QStringList topLines(const GameLog *log, int n)
{
    QStringList lines;
    for (int row = 0; row < n; ++row)
        lines << log->line(row);
    return lines;
}

// The four lines a new game leaves on top of the log, newest first to match topLines(): the row of
// equals signs was written first and the role line last.
QStringList openingLines(game::Role role)
{
    return {"You role are " + game::toQString(game::RoleNames[role]), "Game with 9 gamers", "New game",
            "============="};
}

// Counts the seats by role code. The checked at() throws on a code outside 0 to 2, so a stray role
// cannot go uncounted.
std::array<int, 3> roleCounts(const game::Table &table)
{
    std::array<int, 3> count{};
    for (const auto role : table.Roles)
        ++count.at(role);
    return count;
}

// Every control the player can reach with Tab, in the window's focus chain from the game log on.
QList<QWidget *> tabChain(const TFormGame &form)
{
    // The focus chain is a ring, so the walk ends when it comes back to the log. The limit of 1000
    // stops it if the ring no longer passes through the log.
    QList<QWidget *> chain;
    QWidget *w = form.ListGame;
    do {
        // Tests the Tab bit alone, which Qt's strong and wheel policies also contain. Hidden or
        // disabled widgets are not filtered out.
        if ((w->focusPolicy() & Qt::TabFocus) != 0)
            chain << w;
        w = w->nextInFocusChain();
    } while (w != form.ListGame && chain.size() < 1000);
    return chain;
}

// Three rectangles a seat, in the order button, name box, vote box. Comparing two such lists
// therefore also notices seats that have changed places with each other.
QList<QRect> gridGeometry(const TFormGame &form)
{
    QList<QRect> grid;
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
        grid << form.SeatButtons[i]->geometry() << form.NameBoxes[i]->geometry() << form.VoteBoxes[i]->geometry();
    return grid;
}

} // namespace

// Qt Test runs initTestCase() first and feeds each _data() function's rows to its namesake. Every
// test builds its own window, so only the picture folder is shared and no test depends on
// another's game.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedControls();
    void seatControls_data();
    void seatControls();
    void tabOrder();
    void opening_data();
    void opening();
    void secondGameReplacesTheSeats();
    void resizing_data();
    void resizing();
    void newestLineComesIntoView();

private:
    // Made in initTestCase() and kept until the test object goes, so that it outlasts the windows
    // of all the tests.
    std::unique_ptr<testsupport::PictureFolder> folder_;
};

void TestWindow::initTestCase()
{
    folder_ = std::make_unique<testsupport::PictureFolder>();
    QVERIFY(folder_->isValid());
    // The picture checks below tell the roles apart only if their pictures differ.
    for (std::size_t a = 0; a < game::text::RolePictures.size(); ++a) {
        // Checked before the comparison, because a missing file should be reported by its name and
        // not as two pictures that look alike.
        QVERIFY2(!filePicture(rolePicture(a)).isNull(), qPrintable(rolePicture(a)));
        // Starting at a + 1 takes each pair once and never compares a picture with itself: three
        // pictures give 0-1, 0-2 and 1-2.
        for (std::size_t b = a + 1; b < game::text::RolePictures.size(); ++b)
            QVERIFY(filePicture(rolePicture(a)) != filePicture(rolePicture(b)));
    }
}

// Checks what does not depend on the role dealt: the window's size, place and colour, and the log,
// main button and prompt.
void TestWindow::fixedControls()
{
    testsupport::ShownWindow w(1);
    QVERIFY(w.show());
    TFormGame &form = w.form;
    QApplication::processEvents();

    QCOMPARE(form.size(), testsupport::ClientSize);
    QVERIFY(form.windowTitle().startsWith(QStringLiteral("Krevel ver1.00EN")));
    const QRect desktop = form.screen()->availableGeometry();
    // The tolerance is one pixel over both axes together, for centres rounded to whole pixels: an
    // offset of 1,0 passes, 1,1 does not.
    QVERIFY2((form.frameGeometry().center() - desktop.center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("window at %1,%2 on a desktop of %3 x %4")
                            .arg(form.x())
                            .arg(form.y())
                            .arg(desktop.width())
                            .arg(desktop.height())));
    QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    // A widget's geometry is relative to its parent, so the places compared below mean something
    // only once the parent is known to be the client area.
    for (QWidget *control : {static_cast<QWidget *>(form.ListGame), static_cast<QWidget *>(form.BtnOK),
                             static_cast<QWidget *>(form.EditHelp)})
        QCOMPARE(control->parentWidget(), form.clientArea());
    QCOMPARE(form.ListGame->geometry(), testsupport::LogPlace);
    QCOMPARE(form.BtnOK->geometry(), testsupport::MainButtonPlace);
    QCOMPARE(form.EditHelp->geometry(), testsupport::PromptPlace);

    // pixelSize() returns -1 for a font set in points, so these checks also require that the sizes
    // were given in pixels.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.BtnOK->font().pixelSize(), 11);
    QCOMPARE(form.ListGame->font().pixelSize(), 13);
    QCOMPARE(form.EditHelp->font().pixelSize(), 19);
    // The fonts found for the requests keep the heights.
    QCOMPARE(QFontInfo(form.ListGame->font()).pixelSize(), 13);
    QCOMPARE(QFontInfo(form.EditHelp->font()).pixelSize(), 19);
    QVERIFY(form.EditHelp->isReadOnly());

    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    QCOMPARE(form.NameBoxes.size(), std::size_t{9});
    QCOMPARE(form.VoteBoxes.size(), std::size_t{9});
}

// One row a seat, so a failure names the seat. Seat 0 is the player, \"you\"; seat 4, for example,
// expects \"4 comp\".
void TestWindow::seatControls_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("name");
    for (int seat = 0; seat < 9; ++seat)
        QTest::addRow("seat %d", seat) << seat
                                       << (seat == 0 ? QStringLiteral("you") : QStringLiteral("%1 comp").arg(seat));
}

void TestWindow::seatControls()
{
    QFETCH(int, seat);
    QFETCH(QString, name);
    const testsupport::SeatPlace &place = testsupport::SeatPlaces.at(static_cast<std::size_t>(seat));

    testsupport::ShownWindow w(1);
    QVERIFY(w.show());
    TFormGame &form = w.form;
    const auto at = static_cast<std::size_t>(seat);
    // Comes before the indexing below: a failed QCOMPARE returns from the test, so a short vector
    // is never read past its end.
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});

    const QPushButton *seatButton = form.SeatButtons[at];
    QVERIFY(seatButton != nullptr);
    QCOMPARE(seatButton->parentWidget(), form.clientArea());
    QCOMPARE(seatButton->geometry(), place.button);
    QCOMPARE(seatButton->text(), QString());
    // A property that was never set reads as an invalid QVariant, which differs from QVariant(0),
    // so the check holds for seat 0 too.
    QCOMPARE(seatButton->property("tag"), QVariant(seat));
    QVERIFY(seatButton->isEnabled());
    QVERIFY(seatButton->isVisible());
    QCOMPARE(seatButton->iconSize(), QSize(32, 32));
    // Only the player's own role may be seen at the start. A picture on another seat would give
    // that seat's role away.
    if (seat == 0)
        QCOMPARE(shownPicture(seatButton), filePicture(rolePicture(form.table().Roles[0])));
    else
        QVERIFY2(seatButton->icon().isNull(), "a computer seat shows no picture at a new game");

    const QLineEdit *names = form.NameBoxes[at];
    QVERIFY(names != nullptr);
    QCOMPARE(names->parentWidget(), form.clientArea());
    QCOMPARE(names->geometry(), place.nameBox);
    QVERIFY(names->isReadOnly());
    QCOMPARE(names->text(), name);
    QCOMPARE(names->property("tag"), QVariant(seat));
    // The name box is drawn in the window's own colour, the vote box in the default one.
    QCOMPARE(names->palette().color(QPalette::Base), form.palette().color(QPalette::Window));
    QCOMPARE(names->font().pixelSize(), 11);
    QVERIFY(names->isVisible());

    const QLineEdit *votes = form.VoteBoxes[at];
    QVERIFY(votes != nullptr);
    QCOMPARE(votes->parentWidget(), form.clientArea());
    QCOMPARE(votes->geometry(), place.voteBox);
    QVERIFY(votes->isReadOnly());
    QCOMPARE(votes->text(), QString());
    QCOMPARE(votes->property("tag"), QVariant(seat));
    QCOMPARE(votes->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    QCOMPARE(votes->font().pixelSize(), 11);
    QVERIFY(votes->isVisible());
}

void TestWindow::tabOrder()
{
    testsupport::ShownWindow w(1);
    QVERIFY(w.show());
    QCOMPARE(tabChain(w.form), testsupport::tabOrder(w.form));
    // The seats of a new game take the places of the old ones in the chain.
    w.form.init(9);
    // Both lists are built again, because init() destroys the old seat controls and a list kept
    // from before would hold dead pointers.
    QCOMPARE(tabChain(w.form), testsupport::tabOrder(w.form));
}

// One row for each role the player can be dealt. The texts are written out here, not taken from
// the game's tables as openingLines() does, so a changed table shows up as a failure.
void TestWindow::opening_data()
{
    QTest::addColumn<game::Role>("role");
    QTest::addColumn<QString>("roleLine");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("picture");

    QTest::newRow("honest") << game::Honest << "You role are honest"
                            << "You are honest . Press start"
                            << "Peace.bmp";
    QTest::newRow("krevel") << game::Krevel << "You role are krevel"
                            << "You are krevel . Press start"
                            << "Krevel.bmp";
    QTest::newRow("commissar") << game::Commissar << "You role are commissar"
                               << "You are commissar . Press start"
                               << "Sherif.bmp";
}

void TestWindow::opening()
{
    QFETCH(game::Role, role);
    QFETCH(QString, roleLine);
    QFETCH(QString, prompt);
    QFETCH(QString, picture);

    testsupport::ShownWindow w(testsupport::seedDealing(role));
    TFormGame &form = w.form;
    // Before it is shown, the window has only a placeholder caption and an empty log: the first
    // game begins with the showing, not with the construction.
    QCOMPARE(form.BtnOK->text(), QStringLiteral("BtnOK"));
    QCOMPARE(form.ListGame->count(), 0);
    QVERIFY(w.show());
    QApplication::processEvents();

    QCOMPARE(form.table().Roles[0], role);
    // Six, two and one make the nine seats, whichever of the roles the player holds.
    QCOMPARE(roleCounts(form.table()), (std::array<int, 3>{6, 2, 1}));
    QCOMPARE(form.ListGame->count(), 4);
    QCOMPARE(topLines(form.ListGame, 4), (QStringList{roleLine, "Game with 9 gamers", "New game", "============="}));
    QCOMPARE(form.EditHelp->text(), prompt);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
    QVERIFY(form.BtnOK->isEnabled());
    QVERIFY(form.BtnOK->isVisible());
    QCOMPARE(form.table().Phase, game::PhaseIntroduction);
    QCOMPARE(shownPicture(form.SeatButtons[0]), filePicture(picture));
    for (std::size_t i = 1; i < form.SeatButtons.size(); ++i)
        QVERIFY2(form.SeatButtons[i]->icon().isNull(), qPrintable(QStringLiteral("seat %1 shows a picture").arg(i)));
    QCOMPARE(w.errors.count(), std::size_t{0});
}

void TestWindow::secondGameReplacesTheSeats()
{
    testsupport::ShownWindow w(3);
    QVERIFY(w.show());
    TFormGame &form = w.form;
    const QStringList first = openingLines(form.table().Roles[0]);
    QCOMPARE(topLines(form.ListGame, 4), first);

    // A QPointer turns null when its widget is destroyed, which a plain pointer could not tell.
    QList<QPointer<QWidget>> old;
    for (std::size_t i = 0; i < 9; ++i)
        old << form.SeatButtons[i] << form.NameBoxes[i] << form.VoteBoxes[i];
    const QList<QRect> grid = gridGeometry(form);

    form.init(9);

    // No events are processed after init(), so the old controls must be gone by the time it
    // returns, not merely marked for later deletion. The message works back from the index: k = 14
    // is control 2, the vote box, of seat 4.
    for (qsizetype k = 0; k < old.size(); ++k)
        QVERIFY2(old[k].isNull(),
                 qPrintable(QStringLiteral("control %1 of seat %2 of the first game lives on").arg(k % 3).arg(k / 3)));
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    QCOMPARE(form.NameBoxes.size(), std::size_t{9});
    QCOMPARE(form.VoteBoxes.size(), std::size_t{9});
    QCOMPARE(form.clientArea()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly).size(),
             10); // nine seats and the main button
    // Nine name boxes, nine vote boxes and the prompt.
    QCOMPARE(form.clientArea()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly).size(), 19);
    QCOMPARE(gridGeometry(form), grid);
    QCOMPARE(form.NameBoxes[0]->text(), QStringLiteral("you"));
    QCOMPARE(form.NameBoxes[5]->text(), QStringLiteral("5 comp"));
    for (std::size_t i = 0; i < 9; ++i) {
        QVERIFY(form.SeatButtons[i]->isVisible());
        QCOMPARE(form.VoteBoxes[i]->text(), QString());
    }

    QCOMPARE(roleCounts(form.table()), (std::array<int, 3>{6, 2, 1}));
    QCOMPARE(form.table().Phase, game::PhaseIntroduction);
    // The log is kept from game to game: four lines of the first and four of the second, the new
    // ones on top.
    QCOMPARE(form.ListGame->count(), 8);
    QCOMPARE(topLines(form.ListGame, 8), openingLines(form.table().Roles[0]) + first);
    QCOMPARE(shownPicture(form.SeatButtons[0]), filePicture(rolePicture(form.table().Roles[0])));
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
}

void TestWindow::resizing_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QRect>("mainButton");
    QTest::addColumn<QRect>("prompt");

    // The main button keeps its size and its gaps of 8 to the right edge (700 - 563 - 129) and 4
    // to the bottom (600 - 563 - 33). The prompt keeps its left edge at 192 and stretches, leaving
    // 7 on the right and 46 below. The next row gives the same gaps.
    QTest::newRow("larger") << QSize(700, 600) << false << false << QRect(563, 563, 129, 33)
                            << QRect(192, 524, 501, 30);
    // The anchored controls then overlap the grid but do not count toward the scrolled extent.
    QTest::newRow("just the grid's height")
        << QSize(600, 311) << false << false << QRect(463, 274, 129, 33) << QRect(192, 235, 401, 30);
    // The rectangles stay empty where a scroll bar is expected, since resizing() compares them
    // only when none is.
    QTest::newRow("narrower than the grid") << QSize(400, 600) << true << false << QRect() << QRect();
    QTest::newRow("smaller than the grid") << QSize(300, 200) << true << true << QRect() << QRect();
}

void TestWindow::resizing()
{
    QFETCH(QSize, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(QRect, mainButton);
    QFETCH(QRect, prompt);

    testsupport::ShownWindow w(1);
    QVERIFY(w.show());
    TFormGame &form = w.form;
    // At the layout's size nothing needs scrolling: the client area fills the window.
    QScrollArea *scroller = form.scrollArea();
    QCOMPARE(scroller->widget(), form.clientArea());
    // Layout follows a resize through the event loop, so the QTRY checks keep processing events
    // until the value arrives or the time runs out.
    QTRY_COMPARE(form.clientArea()->size(), testsupport::ClientSize);
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    QTRY_COMPARE(form.ListGame->geometry(), testsupport::LogPlace);
    const QList<QRect> grid = gridGeometry(form);
    QWidget *focused = form.SeatButtons[4];
    focused->setFocus();

    form.resize(client);
    QTRY_COMPARE(scroller->size(), client);
    if (horizontal || vertical) {
        // The window is now smaller than the table: its scroll bars show.
        QTRY_COMPARE(scroller->horizontalScrollBar()->isVisible(), horizontal);
        QTRY_COMPARE(scroller->verticalScrollBar()->isVisible(), vertical);
        // The log follows the viewport, not the window: a horizontal scroll bar takes its height
        // off the log as well.
        QTRY_COMPARE(form.ListGame->geometry(), QRect(0, 0, testsupport::LogWidth, scroller->viewport()->height() - 1));
        // Every part of the grid can be scrolled into view.
        QVERIFY(form.clientArea()->width() >= testsupport::GridSize.width());
        QVERIFY(form.clientArea()->height() >= testsupport::GridSize.height());
        // The range of a scroll bar is the part of the client area that does not fit, and 0 in a
        // direction where all of it fits.
        QCOMPARE(scroller->horizontalScrollBar()->maximum(),
                 std::max(0, form.clientArea()->width() - scroller->viewport()->width()));
        QCOMPARE(scroller->verticalScrollBar()->maximum(),
                 std::max(0, form.clientArea()->height() - scroller->viewport()->height()));
        // A keyboard player keeps the control Tab had taken them to.
        QCOMPARE(QApplication::focusWidget(), focused);
    } else {
        QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        QVERIFY(!scroller->verticalScrollBar()->isVisible());
        QTRY_COMPARE(form.clientArea()->size(), client);
        QCOMPARE(form.ListGame->height(), client.height() - 1);
        QCOMPARE(form.BtnOK->geometry(), mainButton);
        QCOMPARE(form.EditHelp->geometry(), prompt);
    }
    // These places are relative to the client area, so neither scrolling nor resizing may change
    // them.
    QCOMPARE(gridGeometry(form), grid);

    // Back at the layout's size, everything is where it started, and no scroll bar shows.
    form.resize(testsupport::ClientSize);
    QTRY_COMPARE(form.ListGame->geometry(), testsupport::LogPlace);
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!scroller->verticalScrollBar()->isVisible());
    QCOMPARE(form.BtnOK->geometry(), testsupport::MainButtonPlace);
    QCOMPARE(form.EditHelp->geometry(), testsupport::PromptPlace);
    QCOMPARE(gridGeometry(form), grid);
    QCOMPARE(QApplication::focusWidget(), focused);

    // A new game in a window that has been scrolled builds its grid in the same place.
    form.table().Phase = game::PhaseOver;
    // The new game destroys the old seat controls, so the pointer in focused must not be used
    // after this press.
    form.BtnOKClick();
    QCOMPARE(gridGeometry(form), grid);
}

// Scrolled down the log, the player presses: the press's lines come into view, once its news is out,
// and the current line and the focus stay where they were.
void TestWindow::newestLineComesIntoView()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    TFormGame &form = window.form;
    form.resize(TFormGame::ClientSize.width(), 100);
    QVERIFY(window.show());
    form.activateWindow();
    // Focus and key presses depend on the window being active, so the test goes no further until
    // it is.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Waits until the opening has been told, so that it cannot be mistaken for the news of a later
    // press.
    QTRY_COMPARE(form.liveRegion().times(), 1);
    form.BtnOK->click();
    QCOMPARE(form.table().Phase, game::PhaseDayVote);
    GameLog *log = form.ListGame;
    log->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(log, Qt::Key_End);
    // Shows that the log really is scrolled away from the top; without this, finding row 0 on top
    // at the end would prove nothing.
    QVERIFY(log->topRow() > 0);
    // Remembered by its text, because lines added at the top shift the row numbers.
    const QString current = log->line(log->currentRow());

    QList<int> toldAtScroll;
    // Notes at each scroll how many times news had been told by then, which records the order of
    // the two.
    connect(log->verticalScrollBar(), &QScrollBar::valueChanged, &form,
            [&form, &toldAtScroll] { toldAtScroll << form.liveRegion().times(); });
    const int told = form.liveRegion().times();
    // The first living seat after the player's own. The search skips seat 0, but the distance is
    // taken from begin(), so it is the seat number: with seat 1 out and seat 2 alive it gives 2.
    const auto target = static_cast<std::size_t>(std::find(form.table().Alive.begin() + 1, form.table().Alive.end(), 1)
                                                 - form.table().Alive.begin());
    // By its digit, which leaves the focus where it is, as a click on the seat would not.
    QTest::keyClick(form.windowHandle(), static_cast<Qt::Key>(Qt::Key_0 + static_cast<int>(target)));
    QCOMPARE(log->line(0), game::toQString("you votes for ") + form.NameBoxes[target]->text());
    QCOMPARE(log->topRow(), 0);
    // One entry means the log scrolled once, and its value means the news was already out: if told
    // was 2, the list must be just 3.
    QCOMPARE(toldAtScroll, QList<int>{told + 1});
    QCOMPARE(log->line(log->currentRow()), current);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(log));
}

// QTEST_MAIN supplies the QApplication that widgets need. The moc file is included because a
// Q_OBJECT class defined in a source file needs its generated code in the same file.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
