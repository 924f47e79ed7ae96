// Fitting a window to its screen: at most the available area's size, inside it with its title bar,
// centred or where it was put, at each showing.
#include "screen_fit.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window that asks for a size in the area's width and height each times a factor.
std::unique_ptr<QWidget> windowOf(double widthFactor, double heightFactor)
{
    auto window = std::make_unique<QWidget>();
    const QRect area = availableArea();
    window->resize(static_cast<int>(area.width() * widthFactor), static_cast<int>(area.height() * heightFactor));
    return window;
}

} // namespace

using Placement = ScreenFit::Placement;

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void fitsAtTheShowing_data();
    void fitsAtTheShowing();
    void titleBarStaysOnScreen();
    void fitsAgainAtEachShowing();
    void fitsOnRequest();
};

void TestScreenFit::fitsAtTheShowing_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<double>("widthFactor");
    QTest::addColumn<double>("heightFactor");
    QTest::addColumn<QPoint>("placedAt"); // in thousandths of the area, for AsPlaced
    QTest::newRow("centred, small") << Placement::Centred << 0.5 << 0.5 << QPoint();
    QTest::newRow("centred, taller than the screen") << Placement::Centred << 0.5 << 1.6 << QPoint();
    QTest::newRow("centred, larger every way") << Placement::Centred << 1.5 << 2.0 << QPoint();
    QTest::newRow("as placed, inside") << Placement::AsPlaced << 0.3 << 0.3 << QPoint(100, 200);
    QTest::newRow("as placed, over the right and bottom edges")
        << Placement::AsPlaced << 0.5 << 0.5 << QPoint(800, 900);
    QTest::newRow("as placed, above and left of the screen") << Placement::AsPlaced << 0.5 << 0.5 << QPoint(-300, -400);
    QTest::newRow("as placed, larger than the screen") << Placement::AsPlaced << 1.2 << 3.0 << QPoint(500, 500);
}

// The frame ends inside the available area and is at most its size; a window that fits keeps its
// size, and its place where it was put, or is centred.
void TestScreenFit::fitsAtTheShowing()
{
    QFETCH(Placement, placement);
    QFETCH(double, widthFactor);
    QFETCH(double, heightFactor);
    QFETCH(QPoint, placedAt);
    const QRect area = availableArea();
    const auto window = windowOf(widthFactor, heightFactor);
    const QSize asked = window->size();
    const QPoint at(area.left() + area.width() * placedAt.x() / 1000, area.top() + area.height() * placedAt.y() / 1000);
    if (placement == Placement::AsPlaced)
        window->move(at);
    new ScreenFit(window.get(), placement);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect frame = window->frameGeometry();
    const QMargins margins = ScreenFit::frameMargins(window.get());
    const QString where = describe(frame) + QStringLiteral(" on ") + describe(area);
    QVERIFY2(area.contains(frame), qPrintable(where));
    QCOMPARE(window->size(), asked.boundedTo(area.size().shrunkBy(margins)));
    if (placement == Placement::Centred) {
        QVERIFY2((frame.center() - area.center()).manhattanLength() <= 1, qPrintable(where));
    } else if (area.contains(QRect(at, frame.size()))) {
        QCOMPARE(frame.topLeft(), at);
    } else {
        // Moved no further than to the nearest place inside.
        const int x = std::clamp(at.x(), area.left(), area.right() + 1 - frame.width());
        const int y = std::clamp(at.y(), area.top(), area.bottom() + 1 - frame.height());
        QCOMPARE(frame.topLeft(), QPoint(x, y));
    }
}

// A window that cannot be made as small as the screen keeps its size, with its top left corner,
// and so its title bar, on the screen.
void TestScreenFit::titleBarStaysOnScreen()
{
    const QRect area = availableArea();
    QWidget window;
    window.setMinimumSize(area.size() + QSize(200, 150));
    window.move(area.center());
    new ScreenFit(&window, Placement::AsPlaced);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    QCOMPARE(window.size(), window.minimumSize());
    QCOMPARE(frame.topLeft(), area.topLeft());
}

// Hidden, grown and moved off the screen, a window shown again is fitted again.
void TestScreenFit::fitsAgainAtEachShowing()
{
    const QRect area = availableArea();
    const auto window = windowOf(0.4, 0.4);
    new ScreenFit(window.get(), Placement::AsPlaced);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->hide();
    window->resize(area.size() * 2);
    window->move(area.bottomRight());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(describe(window->frameGeometry()) + QStringLiteral(" on ") + describe(area)));
    QCOMPARE(window->frameGeometry().size(), area.size());
}

// A window that sets its own size as it shows asks for the fit after it.
void TestScreenFit::fitsOnRequest()
{
    const QRect area = availableArea();
    const auto window = windowOf(0.4, 0.4);
    auto *fit = new ScreenFit(window.get(), Placement::Centred);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(area.width() * 3, area.height() / 2);
    QVERIFY(!area.contains(window->frameGeometry()));
    fit->fit();
    const QRect frame = window->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(describe(frame) + QStringLiteral(" on ") + describe(area)));
    QCOMPARE(frame.width(), area.width());
    QCOMPARE(window->height(), area.height() / 2);
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
