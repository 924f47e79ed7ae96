// The game log as a list box: its current line under the keys and the mouse, and what a reader hears of it.
#include "accessibility.h"
#include "game_log.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int Lines = 100;

// A shown log holding Lines lines, "line 0" the oldest, so the top row reads "line 99".
std::unique_ptr<GameLog> filledLog(int lines = Lines)
{
    auto log = std::make_unique<GameLog>();
    log->resize(177, 200);
    for (int k = 0; k < lines; ++k)
        log->insertLine("line " + std::to_string(k));
    log->show();
    log->activateWindow();
    log->setFocus();
    return log;
}

int shownRows(const GameLog &log)
{
    return log.viewport()->height() / log.rowHeight();
}

bool inView(const GameLog &log, int row)
{
    return row >= log.topRow() && row < log.topRow() + shownRows(log);
}

} // namespace

using Keys = QList<int>;

class TestGameLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keysMoveTheCurrentLine_data();
    void keysMoveTheCurrentLine();
    void emptyLogHasNoCurrentLine();
    void newLinesKeepTheCurrentText();
    void clickMakesALineCurrent();
    void readerSeesTheCurrentItem();
    void focusShowsBeforeAnyLineIsCurrent_data();
    void focusShowsBeforeAnyLineIsCurrent();
    void paintsWithTheStyle_data();
    void paintsWithTheStyle();
    void cutLineShowsWhole_data();
    void cutLineShowsWhole();
    void keyShowsTheCurrentLineWhole_data();
    void keyShowsTheCurrentLineWhole();
};

void TestGameLog::initTestCase()
{
    // The log is made alone here, without the window that installs its interface.
    game::installAccessibleFactories();
}

void TestGameLog::keysMoveTheCurrentLine_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("expected"); // a row, or "page" for one page below the top line
    QTest::newRow("Down with no current line") << Keys{Qt::Key_Down} << "0";
    QTest::newRow("Up with no current line") << Keys{Qt::Key_Up} << "0";
    QTest::newRow("Down twice") << Keys{Qt::Key_Down, Qt::Key_Down} << "1";
    QTest::newRow("Up at the top stays") << Keys{Qt::Key_Down, Qt::Key_Up} << "0";
    QTest::newRow("End") << Keys{Qt::Key_End} << "99";
    QTest::newRow("Down at the end stays") << Keys{Qt::Key_End, Qt::Key_Down} << "99";
    QTest::newRow("Home after End") << Keys{Qt::Key_End, Qt::Key_Home} << "0";
    QTest::newRow("Page Down") << Keys{Qt::Key_Down, Qt::Key_PageDown} << "page";
    QTest::newRow("Page Up back") << Keys{Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp} << "0";
    QTest::newRow("Page Up stops at the top") << Keys{Qt::Key_Down, Qt::Key_PageUp} << "0";
    QTest::newRow("Page Down stops at the end") << Keys{Qt::Key_End, Qt::Key_Up, Qt::Key_PageDown} << "99";
}

void TestGameLog::keysMoveTheCurrentLine()
{
    QFETCH(Keys, keys);
    QFETCH(QString, expected);
    const auto log = filledLog();
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    QVERIFY(shownRows(*log) > 2);
    QCOMPARE(log->currentRow(), -1);
    for (const int key : keys)
        QTest::keyClick(log.get(), static_cast<Qt::Key>(key));
    const int row = expected == QStringLiteral("page") ? shownRows(*log) - 1 : expected.toInt();
    QCOMPARE(log->currentRow(), row);
    QVERIFY2(inView(*log, row), qPrintable(QStringLiteral("row %1 with %2 at the top").arg(row).arg(log->topRow())));
}

void TestGameLog::emptyLogHasNoCurrentLine()
{
    const auto log = filledLog(0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown})
        QTest::keyClick(log.get(), key);
    QCOMPARE(log->currentRow(), -1);
    log->insertLine("first");
    QCOMPARE(log->currentRow(), -1);
    QTest::keyClick(log.get(), Qt::Key_Down);
    QCOMPARE(log->currentRow(), 0);
}

// New lines arrive on top; the current line stays on its text, and the view stays where it was
// until the newest is brought into view, with the current line unchanged.
void TestGameLog::newLinesKeepTheCurrentText()
{
    const auto log = filledLog();
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(log.get(), Qt::Key_Down);
    const int row = log->currentRow();
    const QString text = log->line(row);
    const int top = log->topRow();
    QVERIFY(top > 0);
    for (int k = 0; k < 5; ++k)
        log->insertLine("newer " + std::to_string(k));
    QCOMPARE(log->currentRow(), row + 5);
    QCOMPARE(log->line(log->currentRow()), text);
    QCOMPARE(log->topRow(), top);
    QCOMPARE(log->line(0), QStringLiteral("newer 4"));
    log->scrollToNewest();
    QCOMPARE(log->topRow(), 0);
    QCOMPARE(log->line(log->currentRow()), text);
    QTest::keyClick(log.get(), Qt::Key_Down);
    QCOMPARE(log->line(log->currentRow()), QStringLiteral("line %1").arg(Lines - 1 - row - 1));
}

void TestGameLog::clickMakesALineCurrent()
{
    const auto log = filledLog();
    const QPoint third(10, 2 * log->rowHeight() + log->rowHeight() / 2);
    // The press makes it current; the release, which the log leaves to its parent, is not sent.
    QTest::mousePress(log->viewport(), Qt::LeftButton, Qt::NoModifier, third);
    QCOMPARE(log->currentRow(), 2);
    QCOMPARE(log->line(2), QStringLiteral("line 97"));
}

// The current line's item is focused and selected. (Offscreen, Qt sends no accessibility events;
// that a screen reader hears the move is checked on a real accessibility bus.)
void TestGameLog::readerSeesTheCurrentItem()
{
    const auto log = filledLog();
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(log.get());
    QVERIFY(list != nullptr);
    QCOMPARE(list->childCount(), Lines);
    QVERIFY(!list->child(0)->state().selected);

    QTest::keyClick(log.get(), Qt::Key_Down);
    QTest::keyClick(log.get(), Qt::Key_Down);
    QAccessibleInterface *current = list->child(1);
    QCOMPARE(current->role(), QAccessible::ListItem);
    QCOMPARE(current->text(QAccessible::Name), QStringLiteral("line 98"));
    QVERIFY(current->state().focused);
    QVERIFY(current->state().selected);
    QVERIFY(!list->child(0)->state().selected);
    QVERIFY(!list->child(0)->state().focused);

    // Without the focus the line stays selected, but is no longer the focused item.
    log->clearFocus();
    QVERIFY(!current->state().focused);
    QVERIFY(current->state().selected);
    // A new line on top moves the item with its line.
    log->insertLine("newest");
    QCOMPARE(list->child(2)->text(QAccessible::Name), QStringLiteral("line 98"));
    QVERIFY(list->child(2)->state().selected);
    QVERIFY(!list->child(1)->state().selected);

    // Lines out of view are off the screen, and still there to be read.
    QVERIFY(!list->child(0)->state().offscreen);
    log->setCurrentRow(log->count() - 1);
    QVERIFY(list->child(0)->state().offscreen);
    QVERIFY(!list->child(0)->state().invisible);
    QVERIFY(!list->child(log->count() - 1)->state().offscreen);
}

void TestGameLog::focusShowsBeforeAnyLineIsCurrent_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << 0;
    QTest::newRow("a few lines") << 3;
}

// The focused log shows its focus before a line is current, and makes no line current for it: a
// screen reader would speak that line.
void TestGameLog::focusShowsBeforeAnyLineIsCurrent()
{
    QFETCH(int, lines);
    const auto log = filledLog(lines);
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    QVERIFY(log->hasFocus());
    QCOMPARE(log->currentRow(), -1);
    const QColor base = log->palette().color(QPalette::Base);
    // Below the lines, where nothing but the focus frame is drawn.
    const auto framed = [&] {
        const QImage shot = log->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = log->rowHeight() * (lines + 1); y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) != base)
                    return true;
            }
        }
        return false;
    };
    QVERIFY2(framed(), "the focused log shows no focus");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(log.get());
    for (int row = 0; row < list->childCount(); ++row) {
        QVERIFY(!list->child(row)->state().selected);
        QVERIFY(!list->child(row)->state().focused);
    }
    log->clearFocus();
    QVERIFY2(!framed(), "the log shows a focus it does not have");
}

void TestGameLog::paintsWithTheStyle_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

// Lines stand at the reading edge of the direction, and the current line shows the palette's
// selection colour behind it.
void TestGameLog::paintsWithTheStyle()
{
    QFETCH(bool, rightToLeft);
    const auto log = filledLog(3);
    log->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    log->setCurrentRow(1);
    const QImage shot = log->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int height = log->rowHeight();
    const QColor base = log->palette().color(QPalette::Base);
    // Where the first row's text is drawn.
    int left = shot.width();
    int right = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) != base) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY2(right >= 0, "the first row shows no text");
    const int middle = shot.width() / 2;
    if (rightToLeft)
        QVERIFY2(left > middle, qPrintable(QStringLiteral("text from %1 to %2").arg(left).arg(right)));
    else
        QVERIFY2(right < middle, qPrintable(QStringLiteral("text from %1 to %2").arg(left).arg(right)));
    // Behind the current line, away from its text and its focus frame.
    const int x = rightToLeft ? 8 : shot.width() - 8;
    QCOMPARE(shot.pixelColor(x, height + height / 2), log->palette().color(QPalette::Highlight));
}

namespace {

// A log whose top row is a line far wider than the list and whose second row fits.
std::unique_ptr<GameLog> logWithACutLine()
{
    auto log = filledLog(3);
    log->insertLine("you votes for 2 comp");
    log->insertLine("a line that no list this narrow can show whole: 8 comp killed, it's commissar");
    return log;
}

QPoint rowCentre(const GameLog &log, int row)
{
    return {log.viewport()->width() / 2, (row - log.topRow()) * log.rowHeight() + log.rowHeight() / 2};
}

} // namespace

void TestGameLog::cutLineShowsWhole_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a cut line") << 0 << true;
    QTest::newRow("a line that fits") << 1 << false;
}

// Resting the mouse on a cut line shows its whole text; on a line that fits, no tip at all.
void TestGameLog::cutLineShowsWhole()
{
    QFETCH(int, row);
    QFETCH(bool, cut);
    const auto log = logWithACutLine();
    QVERIFY(QTest::qWaitForWindowExposed(log.get()));
    QCOMPARE(log->isCut(row), cut);
    const QPoint at = rowCentre(*log, row);
    QHelpEvent rest(QEvent::ToolTip, at, log->viewport()->mapToGlobal(at));
    QApplication::sendEvent(log->viewport(), &rest);
    QCOMPARE(QToolTip::isVisible(), cut);
    if (cut)
        QCOMPARE(QToolTip::text(), log->line(row));
    // Unchanged: the cut line stays whole in the list.
    QCOMPARE(log->line(0),
             QStringLiteral("a line that no list this narrow can show whole: 8 comp killed, it's commissar"));
    QToolTip::hideText();
}

void TestGameLog::keyShowsTheCurrentLineWhole_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

// The keyboard's request for a context shows the current line's tip, even once scrolled out of
// view; moving the current line shows none, unasked.
void TestGameLog::keyShowsTheCurrentLineWhole()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto log = logWithACutLine();
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    QTest::keyClick(log.get(), Qt::Key_Home);
    QVERIFY(!QToolTip::isVisible());
    QTest::keyClick(log.get(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), log->line(0));
    QCOMPARE(log->currentRow(), 0);
    QToolTip::hideText(); // after Qt's own short delay
    QTRY_VERIFY(!QToolTip::isVisible());

    // A line that fits has nothing more to show.
    QTest::keyClick(log.get(), Qt::Key_Down);
    QTest::keyClick(log.get(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(log->currentRow(), 1);
}

QTEST_MAIN(TestGameLog)
#include "test_game_log.moc"
