// The game log as a list box: its current line under the keys and the mouse, and what a reader hears of it.
#include "accessibility.h"
#include "game_log.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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

// The band of the viewport painted behind the current line, as a player sees it: the rows of pixels
// mostly not the list's background. Empty when no line shows as current.
QRect paintedCurrent(const GameLog &log)
{
    const QImage shot = log.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = log.palette().color(QPalette::Base);
    QRect band;
    for (int y = 0; y < shot.height(); ++y) {
        int marked = 0;
        for (int x = 0; x < shot.width(); ++x)
            marked += shot.pixelColor(x, y) != base ? 1 : 0;
        if (2 * marked > shot.width())
            band |= QRect(0, y, shot.width(), 1);
    }
    return band;
}

// Where a reader is told a row stands, in the viewport's coordinates.
QRect itemRect(const GameLog &log, int row)
{
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(const_cast<GameLog *>(&log))->child(row);
    if (item == nullptr)
        return {};
    const QRect global = item->rect();
    return {log.viewport()->mapFromGlobal(global.topLeft()), global.size()};
}

// How many whole rows the player sees: the viewport's height in rows as tall as the first is told.
int shownRows(const GameLog &log)
{
    const int height = itemRect(log, 0).height();
    return height > 0 ? log.viewport()->height() / height : 0;
}

// Empty when the row is the current line, painted whole inside the view where a reader is told it
// stands; otherwise what is wrong.
QString seenAsCurrent(const GameLog &log, int row)
{
    const QRect band = paintedCurrent(log);
    const QRect item = itemRect(log, row);
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (band.isEmpty())
        return QStringLiteral("no line shows as current");
    // The frame may take a pixel or two from the band's edges.
    if (!item.adjusted(0, -2, 0, 2).contains(band) || band.height() < item.height() - 4
        || !log.viewport()->rect().contains(item))
        return QStringLiteral("painted at %1, row %2 told at %3").arg(text(band)).arg(row).arg(text(item));
    return {};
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
    void tipGoesWithItsLine_data();
    void tipGoesWithItsLine();
    void linesKeepTheirOwnDirection_data();
    void linesKeepTheirOwnDirection();
};

void TestGameLog::initTestCase()
{
    // The log is made alone here, without the window that installs its interface.
    game::setUpAccessibility();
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
    // Past the last whole row in view, one row at a time.
    QTest::newRow("Down past the view") << Keys(13, Qt::Key_Down) << "12";
}

void TestGameLog::keysMoveTheCurrentLine()
{
    QFETCH(Keys, keys);
    QFETCH(QString, expected);
    const auto log = filledLog();
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    QCOMPARE(log->currentRow(), -1);
    for (const int key : keys)
        QTest::keyClick(log.get(), static_cast<Qt::Key>(key));
    const int rows = shownRows(*log);
    QVERIFY2(rows > 2, "the log shows too few rows for the keys' test");
    const int row = expected == QStringLiteral("page") ? rows - 1 : expected.toInt();
    QCOMPARE(log->currentRow(), row);
    const QString seen = seenAsCurrent(*log, row);
    QVERIFY2(seen.isEmpty(), qPrintable(seen));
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

// The keyboard's request for a context shows the current line's tip, cut or not, even once
// scrolled out of view; moving the current line shows none, unasked.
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

    // A line that fits shows whole too: the player asked for it.
    QTest::keyClick(log.get(), Qt::Key_Down);
    QCOMPARE(log->currentRow(), 1);
    QVERIFY(!log->isCut(1));
    QVERIFY(!QToolTip::isVisible());
    QTest::keyClick(log.get(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("you votes for 2 comp"));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

namespace {

enum class Change : std::uint8_t { Scroll, Insert, KeyMovesTheCurrent, NewestBroughtIntoView };

} // namespace

void TestGameLog::tipGoesWithItsLine_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<Change>("change");
    QTest::newRow("mouse, scrolled") << false << Change::Scroll;
    QTest::newRow("mouse, a line inserted") << false << Change::Insert;
    QTest::newRow("mouse, the newest brought into view") << false << Change::NewestBroughtIntoView;
    QTest::newRow("key, a line inserted") << true << Change::Insert;
    QTest::newRow("key, the current line moved") << true << Change::KeyMovesTheCurrent;
}

// A tip that names a line goes as soon as another line stands under it, well before Qt's own time
// for it; none comes back by itself, and the next rest of the mouse shows the line now there.
void TestGameLog::tipGoesWithItsLine()
{
    QFETCH(bool, byKey);
    QFETCH(Change, change);
    auto log = filledLog(Lines);
    for (int k = 0; k < 3; ++k)
        log->insertLine("a line that no list this narrow can show whole: " + std::to_string(k) + " comp killed");
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    if (change == Change::NewestBroughtIntoView)
        log->verticalScrollBar()->setValue(1);
    const int top = log->topRow();
    const QPoint at = rowCentre(*log, top);
    QVERIFY(log->isCut(top));
    if (byKey) {
        log->setCurrentRow(top);
        QTest::keyClick(log.get(), Qt::Key_Menu);
    } else {
        QHelpEvent rest(QEvent::ToolTip, at, log->viewport()->mapToGlobal(at));
        QApplication::sendEvent(log->viewport(), &rest);
    }
    QVERIFY(QToolTip::isVisible());
    const QString named = log->line(top);
    QCOMPARE(QToolTip::text(), named);

    switch (change) {
    case Change::Scroll:
        log->verticalScrollBar()->setValue(top + 1);
        break;
    case Change::Insert:
        log->insertLine("a line that no list this narrow can show whole: the newest of all");
        break;
    case Change::KeyMovesTheCurrent:
        QTest::keyClick(log.get(), Qt::Key_Down);
        break;
    case Change::NewestBroughtIntoView:
        log->scrollToNewest();
        break;
    }
    if (change == Change::KeyMovesTheCurrent)
        QVERIFY(log->line(log->currentRow()) != named);
    else
        QVERIFY(log->line(log->rowAt(at.y())) != named);
    // Qt keeps a tip of this length up for about ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
    QTest::qWait(500);
    QVERIFY2(!QToolTip::isVisible(), "a tip came back by itself");

    const int under = log->rowAt(at.y());
    QHelpEvent again(QEvent::ToolTip, at, log->viewport()->mapToGlobal(at));
    QApplication::sendEvent(log->viewport(), &again);
    QCOMPARE(QToolTip::isVisible(), log->isCut(under));
    if (log->isCut(under))
        QCOMPARE(QToolTip::text(), log->line(under));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

namespace {

// The ink of a painted row, column by column, from its first inked column to its last: the text's
// shape whatever its place in the row; and where that first column is.
struct Ink {
    QList<int> profile;
    int left = -1;
    int right() const { return left + static_cast<int>(profile.size()) - 1; }
};

Ink inkOf(const QImage &shot, const QColor &base, int height)
{
    QList<int> ink(shot.width(), 0);
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < height; ++y) {
            const QColor c = shot.pixelColor(x, y);
            ink[x] += std::abs(c.red() - base.red()) + std::abs(c.green() - base.green())
                + std::abs(c.blue() - base.blue());
        }
    }
    const auto inked = [](int v) { return v > 0; };
    const auto first = std::find_if(ink.begin(), ink.end(), inked);
    const auto last = std::find_if(ink.rbegin(), ink.rend(), inked).base();
    if (first >= last)
        return {};
    return {QList<int>(first, last), static_cast<int>(first - ink.begin())};
}

// How alike two profiles are, from 0 to 1: blurred over three columns and moved by up to a column
// either way, so that where a glyph falls between pixels does not count.
double likeness(const QList<int> &a, const QList<int> &b)
{
    const auto at = [](const QList<int> &ink, qsizetype i) {
        double sum = 0;
        for (qsizetype k = i - 1; k <= i + 1; ++k)
            sum += k >= 0 && k < ink.size() ? ink[k] : 0;
        return sum;
    };
    double best = 0;
    for (qsizetype shift = -1; shift <= 1; ++shift) {
        double ab = 0;
        double aa = 0;
        double bb = 0;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const double x = at(a, i);
            const double y = at(b, i + shift);
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        if (aa > 0 && bb > 0)
            best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

} // namespace

void TestGameLog::linesKeepTheirOwnDirection_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("a vote") << QStringLiteral("8 comp votes for 1 comp");
    QTest::newRow("an elimination") << QStringLiteral("7 comp killed, it's honest");
    QTest::newRow("a right-to-left name") << QStringLiteral("8 \u05e9\u05dc\u05d5\u05dd votes for 1 comp");
}

// In a right-to-left window a line reads in its own order, drawn as in a left-to-right one, at the
// list's right edge; a reader gets the same text.
void TestGameLog::linesKeepTheirOwnDirection()
{
    QFETCH(QString, line);
    const auto painted = [&line](Qt::LayoutDirection direction) {
        // As -reverse sets it: what a painter takes for its own direction too.
        QApplication::setLayoutDirection(direction);
        const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
        GameLog log;
        log.resize(400, 100);
        log.insertLine(line.toStdString());
        log.show();
        const QImage shot = log.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(&log)->child(0);
        const QString told = item != nullptr ? item->text(QAccessible::Name) : QString();
        return std::make_pair(inkOf(shot, log.palette().color(QPalette::Base), log.rowHeight()), told);
    };
    const auto [ltr, ltrTold] = painted(Qt::LeftToRight);
    const auto [rtl, rtlTold] = painted(Qt::RightToLeft);
    QVERIFY2(!ltr.profile.isEmpty() && !rtl.profile.isEmpty(), "the line shows no text");
    const auto where
        = [](const Ink &ink) { return QStringLiteral("drawn from %1 to %2").arg(ink.left).arg(ink.right()); };
    QVERIFY2(ltr.right() < 200, qPrintable(where(ltr)));
    QVERIFY2(rtl.left > 200, qPrintable(where(rtl)));
    // The same glyphs in the same order, give or take where a glyph falls on a pixel.
    QVERIFY2(std::abs(ltr.profile.size() - rtl.profile.size()) <= 1,
             qPrintable(where(ltr) + QStringLiteral(", ") + where(rtl)));
    const double alike = likeness(ltr.profile, rtl.profile);
    QVERIFY2(alike > 0.95, qPrintable(QStringLiteral("drawn alike to %1").arg(alike)));
    QCOMPARE(ltrTold, line);
    QCOMPARE(rtlTold, line);
}

QTEST_MAIN(TestGameLog)
#include "test_game_log.moc"
