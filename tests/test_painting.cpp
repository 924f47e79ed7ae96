// What reaches the screen: the window's backing store matches a fresh rendering of the window
// after play, and the controls drawn from kept pictures look as the style draws them.
#include "buttons.h"
#include "face_canvas.h"
#include "form_game.h"
#include "random.h"
#include "seeds.h"
#include "text_box.h"
#include "window_moves.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Lets the window do what it put off (paints, posted events, deletes) until nothing is left.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The first pixel where two pictures differ, or an empty string when they are the same.
QString firstDifference(const QImage &shown, const QImage &drawn)
{
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = drawn.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 on screen, %4 drawn afresh")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// A child as its window shows it: drawn over the window's own background.
QImage asShown(QWidget &child)
{
    return child.window()->grab(QRect(child.mapTo(child.window(), QPoint(0, 0)), child.size())).toImage();
}

// Plays until the game is over, letting the window paint after each move when asked to.
void playToEnd(TFormGame &form, game::Random &choose, bool paintEachMove = false)
{
    for (int moves = 0; form.table().Phase != game::PhaseOver; ++moves) {
        QVERIFY2(moves < 10000 && testsupport::clickMove(form, choose), "the game got stuck");
        if (paintEachMove)
            settle();
    }
}

using Step = std::function<void(TFormGame &, game::Random &)>;
using CanvasStep = std::function<void(QWidget &window, FaceCanvas &canvas, TextBox &box)>;

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(CanvasStep)

class TestPainting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void screenMatchesFreshDrawing_data();
    void screenMatchesFreshDrawing();
    void newControlsLookAsThemselves();
    void canvasGivesControlsBack_data();
    void canvasGivesControlsBack();
    void buttonsLookAsTheStyleDrawsThem();
    void boxesFollowEveryChange();
};

void TestPainting::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(KREVEL_PICTURES_DIR)));
}

void TestPainting::screenMatchesFreshDrawing_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<Step>("step");

    const Step nothing = [](TFormGame &, game::Random &) {};
    const Step oneGame = [](TFormGame &form, game::Random &choose) { playToEnd(form, choose); };
    const Step newGame = [](TFormGame &form, game::Random &choose) {
        playToEnd(form, choose);
        settle();
        form.BtnOK->click(); // "New Game": a whole new grid
    };
    const Step movesPainted = [](TFormGame &form, game::Random &choose) {
        // Painted between every move, as a player sees it, over three games.
        for (int game = 0; game < 3; ++game) {
            if (form.table().Phase == game::PhaseOver)
                form.BtnOK->click();
            playToEnd(form, choose, true);
        }
    };
    const Step scrolled = [](TFormGame &form, game::Random &choose) {
        playToEnd(form, choose);
        form.resize(300, 200); // smaller than the table: scroll bars
        settle();
        form.BtnOK->click();
        settle();
        form.resize(TFormGame::ClientSize);
    };

    const Step newGameSmall = [](TFormGame &form, game::Random &choose) {
        // The main button and the prompt then stand over the last row of seats.
        playToEnd(form, choose);
        form.resize(300, 200);
        settle();
        form.BtnOK->click();
        auto *scroller = form.findChild<QScrollArea *>();
        QVERIFY(scroller != nullptr);
        scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
        scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    };
    const Step pressedAfterNewGame = [](TFormGame &form, game::Random &choose) {
        // The new controls were drawn for the window at first; from then on each shows its own changes.
        playToEnd(form, choose);
        form.BtnOK->click();
        settle();
        QTest::mouseMove(form.SeatButtons[4]);
        settle();
        QTest::mousePress(form.SeatButtons[4], Qt::LeftButton);
        settle();
        QVERIFY(form.SeatButtons[4]->isDown());
    };
    const Step newGameWhileHidden = [](TFormGame &form, game::Random &choose) {
        playToEnd(form, choose);
        form.hide();
        settle();
        form.BtnOK->click();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    };

    QTest::newRow("first show") << quint64{11} << nothing;
    QTest::newRow("after a game") << quint64{12} << oneGame;
    QTest::newRow("after a new game") << quint64{13} << newGame;
    QTest::newRow("painted after each move") << quint64{14} << movesPainted;
    QTest::newRow("after scrolling") << quint64{15} << scrolled;
    QTest::newRow("a new game in a small window") << quint64{16} << newGameSmall;
    QTest::newRow("a seat pressed after a new game") << quint64{17} << pressedAfterNewGame;
    QTest::newRow("a new game while hidden") << quint64{18} << newGameWhileHidden;
}

// Whatever was marked for repainting, or not, the screen must show what a full repaint draws.
void TestPainting::screenMatchesFreshDrawing()
{
    QFETCH(quint64, seed);
    QFETCH(Step, step);

    TFormGame form(std::make_unique<game::SeededRandom>(seed));
    form.setErrorBox([](QWidget *, const QString &, const QString &message) { QFAIL(qPrintable(message)); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    settle();
    game::SeededRandom choose(testsupport::chooserSeed(seed));
    step(form, choose);
    if (QTest::currentTestFailed())
        return;
    settle();

    const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
    QVERIFY2(!shown.isNull(), "the platform cannot grab the window");
    const QString difference = firstDifference(shown, form.grab().toImage());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The window draws a new grid's controls itself, at their first paint: each must look just as it
// draws itself, and paint itself again once shown.
void TestPainting::newControlsLookAsThemselves()
{
    TFormGame form(std::make_unique<game::SeededRandom>(21));
    form.setErrorBox([](QWidget *, const QString &, const QString &message) { QFAIL(qPrintable(message)); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    settle();
    game::SeededRandom choose(testsupport::chooserSeed(21));
    playToEnd(form, choose);
    form.BtnOK->click();
    QCOMPARE(form.canvas()->adoptedCount(), 27);
    settle();
    QCOMPARE(form.canvas()->adoptedCount(), 0);

    const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
    QVERIFY2(!shown.isNull(), "the platform cannot grab the window");
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i) {
        for (QWidget *control : {static_cast<QWidget *>(form.SeatButtons[i]), static_cast<QWidget *>(form.NameBoxes[i]),
                                 static_cast<QWidget *>(form.VoteBoxes[i])}) {
            QVERIFY(control->updatesEnabled());
            const QRect place(control->mapTo(&form, QPoint(0, 0)), control->size());
            const QString difference = firstDifference(shown.copy(place), control->grab().toImage());
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("seat %1, %2: %3")
                                    .arg(i)
                                    .arg(QLatin1String(control->metaObject()->className()), difference)));
        }
    }
}

void TestPainting::canvasGivesControlsBack_data()
{
    QTest::addColumn<CanvasStep>("step");
    QTest::newRow("shown by a paint") << CanvasStep([](QWidget &, FaceCanvas &, TextBox &) {});
    QTest::newRow("changed before its first paint")
        << CanvasStep([](QWidget &, FaceCanvas &, TextBox &box) { box.setText(QStringLiteral("7 comp")); });
    QTest::newRow("hidden through a paint, then shown") << CanvasStep([](QWidget &, FaceCanvas &, TextBox &box) {
        box.hide();
        settle();
        box.show();
    });
    QTest::newRow("moved to another parent") << CanvasStep([](QWidget &window, FaceCanvas &, TextBox &box) {
        box.setParent(&window);
        box.move(10, 150);
        box.show();
    });
    QTest::newRow("under another control") << CanvasStep([](QWidget &, FaceCanvas &canvas, TextBox &) {
        auto *cover = new QPushButton(QStringLiteral("Over"), &canvas);
        cover->setGeometry(30, 15, 60, 20);
        cover->show();
    });
}

// Whatever befalls an adopted control, it ends up painting itself, and the screen shows it.
void TestPainting::canvasGivesControlsBack()
{
    QFETCH(CanvasStep, step);
    QWidget window;
    window.resize(200, 200);
    auto *canvas = new FaceCanvas(&window);
    canvas->setGeometry(0, 0, 200, 120);
    canvas->setAutoFillBackground(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle();

    auto *box = new TextBox(canvas, QPalette::Base);
    box->setGeometry(20, 20, 80, 21);
    box->setText(QStringLiteral("you"));
    canvas->adopt(box, *box);
    box->show();
    step(window, *canvas, *box);
    settle();
    QCOMPARE(canvas->adoptedCount(), 0);
    QVERIFY(box->updatesEnabled());
    box->setText(QStringLiteral("5 comp")); // shown by the box's own paint
    settle();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QString difference = firstDifference(shown, window.grab().toImage());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A kept face must be the face the style would draw now: every change of caption, picture or
// state is followed, in the order a game makes them.
void TestPainting::buttonsLookAsTheStyleDrawsThem()
{
    // Each at the top left of a window of its own: the style's gradients fall on the pixels a
    // little differently at other places in a window.
    QWidget window;
    QWidget otherWindow;
    CachedButton cached(QStringLiteral("Start"), &window);
    QPushButton plain(QStringLiteral("Start"), &otherWindow);
    for (QPushButton *button : {static_cast<QPushButton *>(&cached), &plain}) {
        button->window()->resize(200, 60);
        button->resize(129, 33);
        button->setIconSize(QSize(32, 32));
        button->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(button->window()));
    }

    const QIcon peace(QPixmap::fromImage(QImage(QStringLiteral("Peace.bmp"))));
    const QIcon dead(QPixmap::fromImage(QImage(QStringLiteral("Smert.bmp"))));
    QVERIFY(!peace.isNull() && !dead.isNull());
    const std::vector<std::pair<const char *, std::function<void(QPushButton &)>>> steps{
        {"as made", [](QPushButton &) {}},
        {"new caption", [](QPushButton &b) { b.setText(QStringLiteral("OK")); }},
        {"disabled", [](QPushButton &b) { b.setEnabled(false); }},
        {"enabled again", [](QPushButton &b) { b.setEnabled(true); }},
        {"held down", [](QPushButton &b) { b.setDown(true); }},
        {"let go", [](QPushButton &b) { b.setDown(false); }},
        {"a picture", [&peace](QPushButton &b) { b.setIcon(peace); }},
        {"another picture", [&dead](QPushButton &b) { b.setIcon(dead); }},
        {"no caption", [](QPushButton &b) { b.setText(QString()); }},
        {"resized", [](QPushButton &b) { b.resize(40, 40); }},
        {"other colours",
         [](QPushButton &b) {
             QPalette colours = b.palette();
             colours.setColor(QPalette::Button, Qt::darkCyan);
             colours.setColor(QPalette::ButtonText, Qt::yellow);
             b.setPalette(colours);
         }},
        {"right to left", [](QPushButton &b) { b.setLayoutDirection(Qt::RightToLeft); }},
    };
    for (const auto &[name, change] : steps) {
        change(cached);
        change(plain);
        const QString difference = firstDifference(asShown(cached), asShown(plain));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), difference)));
    }
}

// A box drawn from the kept pictures after a change shows the change, and looks as a new box
// in that state does.
void TestPainting::boxesFollowEveryChange()
{
    QWidget window;
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TextBox box(&window, QPalette::Base);
    box.setGeometry(0, 0, 80, 21);
    box.show();

    const std::vector<std::pair<const char *, std::function<void(TextBox &)>>> steps{
        {"a name", [](TextBox &b) { b.setText(QStringLiteral("3 comp")); }},
        {"another name", [](TextBox &b) { b.setText(QStringLiteral("you")); }},
        {"emptied", [](TextBox &b) { b.setText(QString()); }},
        {"a long text cut at the edge", [](TextBox &b) { b.setText(QStringLiteral("8 comp votes for 7 comp")); }},
        {"other colours",
         [](TextBox &b) {
             QPalette colours = b.palette();
             colours.setColor(QPalette::Base, Qt::yellow);
             colours.setColor(QPalette::Text, Qt::darkBlue);
             colours.setColor(QPalette::Mid, Qt::red);
             b.setPalette(colours);
         }},
        {"another font",
         [](TextBox &b) {
             QFont font = b.font();
             font.setPixelSize(15);
             b.setFont(font);
         }},
        {"wider", [](TextBox &b) { b.resize(160, 30); }},
        {"the window's colour", [](TextBox &b) { b.setBackgroundRole(QPalette::Window); }},
    };
    QImage before = box.grab().toImage();
    for (const auto &[name, change] : steps) {
        change(box);
        // A kept picture found under a key that missed the change would show the box unchanged.
        const QImage after = box.grab().toImage();
        QVERIFY2(after != before, name);
        before = after;
        TextBox fresh(&window, box.backgroundRole());
        fresh.setPalette(box.palette());
        fresh.setFont(box.font());
        fresh.setGeometry(box.x(), box.y() + 40, box.width(), box.height());
        fresh.setText(box.text());
        fresh.show();
        const QString difference = firstDifference(after, fresh.grab().toImage());
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), difference)));
    }
}

QTEST_MAIN(TestPainting)
#include "test_painting.moc"
