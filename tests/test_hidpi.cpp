// The window on a high-DPI screen: it scales as a whole and the seat pictures stay sharp.
#include "qt_text.h"
#include "seat_pictures.h"
#include "seeds.h"
#include "shown_window.h"
#include "window_layout.h"
#include "window_moves.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Mean absolute difference per colour channel of two images of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The smallest rectangle inside area holding every pixel in which the two images differ.
QRect differingBox(const QImage &a, const QImage &b, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage grabWindow(TFormGame &form)
{
    const QPixmap shot = form.grab();
    QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(shot.devicePixelRatio());
    return image;
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutKeepsItsLogicalSize();
    void picturesCentredAndSharp_data();
    void picturesCentredAndSharp();

private:
    std::unique_ptr<testsupport::Pictures> pictures_;
    double scale_ = 1;
};

void TestHiDpi::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(KREVEL_PICTURES_DIR)));
    pictures_ = std::make_unique<testsupport::Pictures>(QStringLiteral(KREVEL_PICTURES_DIR));
    QVERIFY(pictures_->complete());
    // CTest runs this at QT_SCALE_FACTOR 1 and 2: Qt reads the factor as the application starts.
    bool valid = true;
    scale_
        = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&valid) : 1.0;
    QVERIFY(valid && scale_ > 0);
    qInfo("scale %g", scale_);
}

// In logical pixels nothing moves: the window keeps its client size and every control its place.
void TestHiDpi::layoutKeepsItsLogicalSize()
{
    testsupport::ShownWindow window(3);
    TFormGame &form = window.form;
    QVERIFY(window.show());
    QCOMPARE(form.devicePixelRatioF(), scale_);

    QCOMPARE(form.size(), testsupport::ClientSize);
    QCOMPARE(form.ListGame->geometry(), testsupport::LogPlace);
    QCOMPARE(form.BtnOK->geometry(), testsupport::MainButtonPlace);
    QCOMPARE(form.EditHelp->geometry(), testsupport::PromptPlace);
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    for (int i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QCOMPARE(form.SeatButtons[at]->geometry(), testsupport::SeatPlaces[at].button);
        QCOMPARE(form.NameBoxes[at]->geometry(), testsupport::SeatPlaces[at].nameBox);
        QCOMPARE(form.VoteBoxes[at]->geometry(), testsupport::SeatPlaces[at].voteBox);
        QCOMPARE(form.SeatButtons[at]->iconSize(), QSize(32, 32));
    }

    // The picture of the window is the same layout drawn with scale times the pixels.
    const QImage shot = grabWindow(form);
    QCOMPARE(shot.devicePixelRatio(), scale_);
    QCOMPARE(shot.size(), testsupport::ClientSize * scale_);
}

void TestHiDpi::picturesCentredAndSharp_data()
{
    QTest::addColumn<game::Role>("playerRole");
    QTest::addColumn<QString>("until");
    QTest::newRow("own role at the start") << game::Honest << QStringLiteral("start");
    QTest::newRow("krevel partners") << game::Krevel << QStringLiteral("introduction");
    QTest::newRow("a found krevel") << game::Commissar << QStringLiteral("found");
    QTest::newRow("the reveal") << game::Commissar << QStringLiteral("over");
}

// Each picture stands 32 x 32 logical pixels in the middle of its button, drawn from the file's
// own 64 x 64 pixels: one to one at scale 2, halved at scale 1.
void TestHiDpi::picturesCentredAndSharp()
{
    QFETCH(game::Role, playerRole);
    QFETCH(QString, until);
    const std::uint64_t seed = testsupport::findSeed(playerRole, [playerRole](const testsupport::GameTrace &trace) {
        return trace.deadWhileOpen && (playerRole != game::Commissar || trace.krevelFound);
    });
    QVERIFY(seed != 0);
    testsupport::ReplayNote note{QStringLiteral("seed %1, scale %2").arg(seed).arg(scale_)};

    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    QVERIFY(window.show());
    game::Table &table = form.table();
    game::SeededRandom choose(testsupport::chooserSeed(seed));
    const auto reached = [&] {
        if (until == QStringLiteral("introduction"))
            return table.Phase != game::PhaseIntroduction;
        if (until == QStringLiteral("found"))
            return !table.KnownKrevel.empty();
        if (until == QStringLiteral("over"))
            return table.Phase == game::PhaseOver;
        return true;
    };
    for (int moves = 0; !reached(); ++moves) {
        QVERIFY(moves < 500 && table.Phase != game::PhaseOver);
        QVERIFY(testsupport::playMove(form, choose, testsupport::How::Handler, testsupport::Preference::FindKrevel));
    }

    // The same window once more without the pictures shows where they were drawn.
    const QImage shot = grabWindow(form);
    std::vector<QIcon> icons;
    for (QPushButton *button : form.SeatButtons) {
        icons.push_back(button->icon());
        button->setIcon(QIcon());
    }
    const QImage bare = grabWindow(form);
    for (std::size_t i = 0; i < icons.size(); ++i)
        form.SeatButtons[i]->setIcon(icons[i]);
    QCOMPARE(shot.size(), bare.size());

    const int side = qRound(32 * scale_);
    int pictured = 0;
    for (std::int32_t i = 0; i < 9; ++i) {
        QPushButton *button = form.SeatButtons[static_cast<std::size_t>(i)];
        const QString file = testsupport::expectedPicture(table, i);
        const QRect logical(button->mapTo(&form, QPoint(0, 0)), button->size());
        const QRect area(qRound(logical.x() * scale_), qRound(logical.y() * scale_), qRound(logical.width() * scale_),
                         qRound(logical.height() * scale_));
        const QRect box = differingBox(shot, bare, area);
        const QString where = QStringLiteral("seat %1 (%2): picture at %3,%4 %5x%6 in button %7,%8 %9x%10")
                                  .arg(i)
                                  .arg(file)
                                  .arg(box.x())
                                  .arg(box.y())
                                  .arg(box.width())
                                  .arg(box.height())
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height());
        if (file.isEmpty()) {
            QVERIFY2(box.isNull(), qPrintable(where));
            continue;
        }
        ++pictured;
        QVERIFY2(box.size() == QSize(side, side), qPrintable(where));
        // Twice the centres, so that half pixels stay whole: off by at most one device pixel.
        QVERIFY2(std::abs(2 * box.x() + box.width() - 2 * area.x() - area.width()) <= 2, qPrintable(where));
        QVERIFY2(std::abs(2 * box.y() + box.height() - 2 * area.y() - area.height()) <= 2, qPrintable(where));

        const QImage drawn = shot.copy(box);
        const QImage original = pictures_->image(file);
        const QImage halved = original.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scale_ == 2) {
            // A picture drawn at 32 x 32 and blown up would be this far from the file.
            const QImage blurred = halved.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double sharp = meanDifference(drawn, original);
            const double blur = meanDifference(blurred, original);
            QVERIFY2(
                sharp < 1.0 && sharp < blur / 4,
                qPrintable(QStringLiteral("%1: %2 from the file, a blown-up half %3").arg(where).arg(sharp).arg(blur)));
        } else if (scale_ == 1) {
            const double difference = meanDifference(drawn, halved);
            QVERIFY2(difference < 2.0,
                     qPrintable(QStringLiteral("%1: %2 from the halved file").arg(where).arg(difference)));
        }
        QCOMPARE(pictures_->shownBy(button), file);
    }
    QVERIFY(pictured > 0);
    if (until == QStringLiteral("over"))
        QCOMPARE(pictured, 9);
}

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
