// The window's first place and size: centred as laid out where the screen has room, inside the screen
// and at most its size where it has not, with the scroll bars reaching the rest.
#include "picture_folder.h"
#include "recording_view.h"
#include "seeds.h"
#include "shown_window.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <memory>

class TestSmallScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOnTheScreen();
    void scrollBarsReachTheGrid();
    void anchoredControlsStandClear_data();
    void anchoredControlsStandClear();
    void coveredVoteIsReadable();

private:
    std::unique_ptr<testsupport::PictureFolder> folder_;
};

void TestSmallScreen::initTestCase()
{
    folder_ = std::make_unique<testsupport::PictureFolder>();
    QVERIFY(folder_->isValid());
    testsupport::quietIgnoredClicks();
}

void TestSmallScreen::opensOnTheScreen()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    QVERIFY(window.show());
    const TFormGame &form = window.form;
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    const QSize margins = frame.size() - form.size();
    const QString where = QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(area.width())
                              .arg(area.height());
    QVERIFY2(area.contains(frame), qPrintable(where));
    QCOMPARE(form.size(), TFormGame::ClientSize.boundedTo(area.size() - margins));
    if (area.width() >= TFormGame::ClientSize.width() + margins.width()
        && area.height() >= TFormGame::ClientSize.height() + margins.height())
        QVERIFY2((frame.center() - area.center()).manhattanLength() <= 1, qPrintable(where));
}

// However small the window, the scroll bars reach the whole grid, and the main button and the
// prompt stand inside what they reach.
void TestSmallScreen::scrollBarsReachTheGrid()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    QVERIFY(window.show());
    TFormGame &form = window.form;
    const QScrollArea *scroller = form.scrollArea();
    QRect grid;
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
        grid |= form.SeatButtons[i]->geometry() | form.NameBoxes[i]->geometry() | form.VoteBoxes[i]->geometry();
    const QSize reach(scroller->viewport()->width() + scroller->horizontalScrollBar()->maximum(),
                      scroller->viewport()->height() + scroller->verticalScrollBar()->maximum());
    QVERIFY(reach.width() > grid.right());
    QVERIFY(reach.height() > grid.bottom());
    const QRect extent(QPoint(0, 0), reach);
    QVERIFY(extent.contains(form.BtnOK->geometry()));
    QVERIFY(extent.contains(form.EditHelp->geometry()));
}

namespace {

// The smallest window without scroll bars, and the window as the screen lets it open.
const char *const SmallestUnscrolled = "smallest without scroll bars";

void sizeWindow(TFormGame &form, const QString &size)
{
    if (size == QLatin1String(SmallestUnscrolled)) {
        QRect grid;
        for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
            grid |= form.SeatButtons[i]->geometry() | form.NameBoxes[i]->geometry() | form.VoteBoxes[i]->geometry();
        form.resize(grid.right() + 1, grid.bottom() + 1);
    }
}

// Points just inside each corner of what the window shows of a control, scrolled into view, in the
// window's coordinates.
QList<QPoint> cornersOf(TFormGame &form, QWidget *control, const QWidget *window)
{
    form.scrollArea()->ensureWidgetVisible(control, 0, 0);
    const QWidget *viewport = form.scrollArea()->viewport();
    const QRect shown = QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()) & viewport->rect();
    const QRect inner = QRect(control->mapFrom(viewport, shown.topLeft()), shown.size()).adjusted(2, 2, -3, -3);
    QList<QPoint> corners;
    for (const QPoint corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        corners << control->mapTo(window, corner);
    return corners;
}

} // namespace

void TestSmallScreen::anchoredControlsStandClear_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("corner");
    for (const char *size : {"as it opens", SmallestUnscrolled}) {
        for (int corner = 0; corner < 4; ++corner)
            QTest::addRow("%s, corner %d", size, corner) << QString::fromLatin1(size) << corner;
    }
}

// However short the window, the prompt is what the window has at every corner of it, and a click
// at any corner of the main button reaches the button through the window's own hit test: the
// seats' controls below them neither draw over them nor take their clicks.
void TestSmallScreen::anchoredControlsStandClear()
{
    QFETCH(QString, size);
    QFETCH(int, corner);
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    QVERIFY(window.show());
    TFormGame &form = window.form;
    sizeWindow(form, size);
    QTest::qWait(0);
    const QList<QPoint> prompt = cornersOf(form, form.EditHelp, &form);
    for (const QPoint &at : prompt)
        QCOMPARE(form.childAt(at), static_cast<QWidget *>(form.EditHelp));
    const QPoint click = cornersOf(form, form.BtnOK, &form).at(corner);
    QCOMPARE(form.childAt(click), static_cast<QWidget *>(form.BtnOK));
    QCOMPARE(form.table().Phase, game::PhaseIntroduction);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, click);
    QVERIFY2(form.table().Phase != game::PhaseIntroduction, "the click at the main button's corner did not press it");
}

// A krevel's partner in the lowest row shows "krevel" on the first night in a vote box that the
// prompt may cover: its picture's tool tip tells the seat's name and vote then, and only then.
void TestSmallScreen::coveredVoteIsReadable()
{
    std::uint64_t seed = 1;
    std::int32_t partner = -1;
    for (; partner < 0; ++seed) {
        testsupport::NullView view;
        game::SeededRandom random(seed);
        game::Table table(view, random);
        table.init(9);
        if (table.Roles[0] == game::Krevel && table.Roles[6] + table.Roles[7] + table.Roles[8] == game::Krevel)
            partner = table.Roles[6] == game::Krevel ? 6 : table.Roles[7] == game::Krevel ? 7 : 8;
    }
    testsupport::ShownWindow window(seed - 1);
    QVERIFY(window.show());
    TFormGame &form = window.form;
    sizeWindow(form, QString::fromLatin1(SmallestUnscrolled));
    form.BtnOKClick();
    const auto at = static_cast<std::size_t>(partner);
    QCOMPARE(form.VoteBoxes[at]->text(), QStringLiteral("krevel"));
    QPushButton *button = form.SeatButtons[at];
    const bool covered = form.EditHelp->geometry().intersects(form.VoteBoxes[at]->geometry())
        || form.BtnOK->geometry().intersects(form.VoteBoxes[at]->geometry());
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &rest);
    if (covered) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("%1 comp, vote krevel").arg(partner));
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // At the layout's size nothing covers the boxes, and nothing comes up.
    form.resize(TFormGame::ClientSize);
    QTest::qWait(0);
    if (form.scrollArea()->viewport()->size() == TFormGame::ClientSize) {
        QApplication::sendEvent(button, &rest);
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    }
}

QTEST_MAIN(TestSmallScreen)
#include "test_small_screen.moc"
