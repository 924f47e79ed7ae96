// The window's first place and size: centred as laid out where the screen has room, inside the screen
// and at most its size where it has not, with the scroll bars reaching the rest.
#include "picture_folder.h"
#include "seeds.h"
#include "shown_window.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

class TestSmallScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOnTheScreen();
    void scrollBarsReachTheGrid();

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

QTEST_MAIN(TestSmallScreen)
#include "test_small_screen.moc"
