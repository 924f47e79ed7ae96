// The game window and a new game: layout, seat grid, tab order, opening lines, resizing, and picture failures.
#include "form_game.h"
#include "grid.h"
#include "recording_view.h"
#include "seeds.h"
#include "texts.h"
#include "window_moves.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace {

const QStringList PictureFiles{"Peace.bmp", "Krevel.bmp", "Sherif.bmp", "Smert.bmp"};
const std::array<QString, 3> RolePictures{"Peace.bmp", "Krevel.bmp", "Sherif.bmp"};

QString sourcePicture(const QString &file)
{
    return QStringLiteral(KREVEL_PICTURES_DIR "/") + file;
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A working directory holding copies of the pictures, current while the object lives.
class PictureFolder {
public:
    PictureFolder() : previous_(QDir::currentPath())
    {
        ok_ = dir_.isValid();
        for (const QString &file : PictureFiles)
            ok_ = ok_ && QFile::copy(sourcePicture(file), dir_.filePath(file));
        ok_ = ok_ && QDir::setCurrent(dir_.path());
    }
    ~PictureFolder() { QDir::setCurrent(previous_); }
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    bool ok() const { return ok_; }
    bool remove(const QString &file) { return QFile::remove(dir_.filePath(file)); }
    bool write(const QString &file, const QByteArray &bytes)
    {
        QFile out(dir_.filePath(file));
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    }
    bool restore(const QString &file)
    {
        QFile::remove(dir_.filePath(file));
        return QFile::copy(sourcePicture(file), dir_.filePath(file));
    }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool ok_ = false;
};

// Stands in for the modal error box; a box nobody expected fails the running test.
struct ErrorBoxes {
    struct Shown {
        QWidget *parent;
        bool parentVisible;
        QString title;
        QString message;
    };
    QList<Shown> shown;
    bool expected = false;

    TFormGame::ErrorBox box()
    {
        return [this](QWidget *parent, const QString &title, const QString &message) {
            shown.push_back({parent, parent != nullptr && parent->isVisible(), title, message});
            if (!expected)
                QTest::qFail(qPrintable(QStringLiteral("unexpected error box: %1: %2").arg(title, message)), __FILE__,
                             __LINE__);
        };
    }
};

// One window over a folder of pictures, with the error box recorded and a replayable deal.
struct Window {
    explicit Window(std::uint64_t seed) : form(std::make_unique<game::SeededRandom>(seed))
    {
        form.setErrorBox(errors.box());
    }
    PictureFolder folder;
    ErrorBoxes errors;
    TFormGame form;
};

// What a seat button shows, in a form that compares with a picture file.
QImage shownPicture(const QPushButton *button)
{
    const QIcon icon = button->icon();
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return {};
    return icon.pixmap(icon.availableSizes().constFirst()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage filePicture(const QString &file)
{
    return QImage(sourcePicture(file)).convertToFormat(QImage::Format_RGB32);
}

QStringList topLines(const GameLog *log, int n)
{
    QStringList lines;
    for (int row = 0; row < n; ++row)
        lines << log->line(row);
    return lines;
}

QStringList openingLines(std::uint8_t role)
{
    return {"You role are " + toQString(game::RoleNames[role]), "Game with 9 gamers", "New game", "============="};
}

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
    QList<QWidget *> chain;
    QWidget *w = form.ListGame;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) != 0)
            chain << w;
        w = w->nextInFocusChain();
    } while (w != form.ListGame && chain.size() < 1000);
    return chain;
}

QList<QWidget *> expectedTabChain(const TFormGame &form)
{
    QList<QWidget *> chain{form.ListGame, form.BtnOK, form.EditHelp};
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
        chain << form.SeatButtons[i] << form.NameBoxes[i] << form.VoteBoxes[i];
    return chain;
}

QList<QRect> gridGeometry(const TFormGame &form)
{
    QList<QRect> grid;
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
        grid << form.SeatButtons[i]->geometry() << form.NameBoxes[i]->geometry() << form.VoteBoxes[i]->geometry();
    return grid;
}

enum class Fault : std::uint8_t { Missing, RandomBytes, Truncated, Empty };

// Spoils a picture of the folder the way the fault says.
bool spoil(PictureFolder &folder, const QString &file, Fault fault)
{
    QFile original(sourcePicture(file));
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = original.readAll();
    switch (fault) {
    case Fault::Missing:
        return folder.remove(file);
    case Fault::RandomBytes: {
        QByteArray noise(bytes.size(), '\0');
        QRandomGenerator generator(4711);
        for (auto &byte : noise)
            byte = static_cast<char>(generator.bounded(256));
        noise[0] = 'X'; // never a BMP signature
        return folder.write(file, noise);
    }
    case Fault::Truncated:
        return folder.write(file, bytes.left(bytes.size() / 2));
    case Fault::Empty:
        return folder.write(file, {});
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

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
    void pictureFailsAtFirstGame_data();
    void pictureFailsAtFirstGame();
    void pictureFailsAtNextGame_data();
    void pictureFailsAtNextGame();
};

void TestWindow::initTestCase()
{
    // The picture checks below tell the roles apart only if their pictures differ.
    for (std::size_t a = 0; a < RolePictures.size(); ++a) {
        QVERIFY2(!filePicture(RolePictures[a]).isNull(), qPrintable(RolePictures[a]));
        for (std::size_t b = a + 1; b < RolePictures.size(); ++b)
            QVERIFY(filePicture(RolePictures[a]) != filePicture(RolePictures[b]));
    }
}

void TestWindow::fixedControls()
{
    Window w(1);
    QVERIFY(w.folder.ok());
    TFormGame &form = w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();

    QCOMPARE(form.size(), testsupport::ClientSize);
    QVERIFY(form.windowTitle().startsWith(QStringLiteral("Krevel ver1.00EN")));
    const QRect desktop = form.screen()->availableGeometry();
    QVERIFY2((form.frameGeometry().center() - desktop.center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("window at %1,%2 on a desktop of %3 x %4")
                            .arg(form.x())
                            .arg(form.y())
                            .arg(desktop.width())
                            .arg(desktop.height())));
    QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    for (QWidget *control : {static_cast<QWidget *>(form.ListGame), static_cast<QWidget *>(form.BtnOK),
                             static_cast<QWidget *>(form.EditHelp)})
        QCOMPARE(control->parentWidget(), form.clientArea());
    QCOMPARE(form.ListGame->geometry(), testsupport::LogPlace);
    QCOMPARE(form.BtnOK->geometry(), testsupport::MainButtonPlace);
    QCOMPARE(form.EditHelp->geometry(), testsupport::PromptPlace);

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

void TestWindow::seatControls_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<QPoint>("button");
    QTest::addColumn<QPoint>("nameBox");
    QTest::addColumn<QPoint>("voteBox");
    QTest::addColumn<QString>("name");

    QTest::newRow("seat 0") << 0 << QPoint(217, 20) << QPoint(197, 65) << QPoint(197, 90) << "you";
    QTest::newRow("seat 1") << 1 << QPoint(317, 20) << QPoint(297, 65) << QPoint(297, 90) << "1 comp";
    QTest::newRow("seat 2") << 2 << QPoint(417, 20) << QPoint(397, 65) << QPoint(397, 90) << "2 comp";
    QTest::newRow("seat 3") << 3 << QPoint(217, 120) << QPoint(197, 165) << QPoint(197, 190) << "3 comp";
    QTest::newRow("seat 4") << 4 << QPoint(317, 120) << QPoint(297, 165) << QPoint(297, 190) << "4 comp";
    QTest::newRow("seat 5") << 5 << QPoint(417, 120) << QPoint(397, 165) << QPoint(397, 190) << "5 comp";
    QTest::newRow("seat 6") << 6 << QPoint(217, 220) << QPoint(197, 265) << QPoint(197, 290) << "6 comp";
    QTest::newRow("seat 7") << 7 << QPoint(317, 220) << QPoint(297, 265) << QPoint(297, 290) << "7 comp";
    QTest::newRow("seat 8") << 8 << QPoint(417, 220) << QPoint(397, 265) << QPoint(397, 290) << "8 comp";
}

void TestWindow::seatControls()
{
    QFETCH(int, seat);
    QFETCH(QPoint, button);
    QFETCH(QPoint, nameBox);
    QFETCH(QPoint, voteBox);
    QFETCH(QString, name);

    Window w(1);
    QVERIFY(w.folder.ok());
    TFormGame &form = w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto at = static_cast<std::size_t>(seat);
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    // The places the other tests take from grid.h agree with the ones written out here.
    QCOMPARE(testsupport::seatButtonPlace(seat), QRect(button, QSize(40, 40)));
    QCOMPARE(testsupport::nameBoxPlace(seat), QRect(nameBox, QSize(80, 21)));
    QCOMPARE(testsupport::voteBoxPlace(seat), QRect(voteBox, QSize(80, 21)));

    const QPushButton *seatButton = form.SeatButtons[at];
    QVERIFY(seatButton != nullptr);
    QCOMPARE(seatButton->parentWidget(), form.clientArea());
    QCOMPARE(seatButton->geometry(), QRect(button, QSize(40, 40)));
    QCOMPARE(seatButton->text(), QString());
    QCOMPARE(seatButton->property("tag"), QVariant(seat));
    QVERIFY(seatButton->isEnabled());
    QVERIFY(seatButton->isVisible());
    QCOMPARE(seatButton->iconSize(), QSize(32, 32));
    if (seat == 0)
        QCOMPARE(shownPicture(seatButton), filePicture(RolePictures[form.table().Roles[0]]));
    else
        QVERIFY2(seatButton->icon().isNull(), "a computer seat shows no picture at a new game");

    const QLineEdit *names = form.NameBoxes[at];
    QVERIFY(names != nullptr);
    QCOMPARE(names->parentWidget(), form.clientArea());
    QCOMPARE(names->geometry(), QRect(nameBox, QSize(80, 21)));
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
    QCOMPARE(votes->geometry(), QRect(voteBox, QSize(80, 21)));
    QVERIFY(votes->isReadOnly());
    QCOMPARE(votes->text(), QString());
    QCOMPARE(votes->property("tag"), QVariant(seat));
    QCOMPARE(votes->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    QCOMPARE(votes->font().pixelSize(), 11);
    QVERIFY(votes->isVisible());
}

void TestWindow::tabOrder()
{
    Window w(1);
    QVERIFY(w.folder.ok());
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QCOMPARE(tabChain(w.form), expectedTabChain(w.form));
    // The seats of a new game take the places of the old ones in the chain.
    w.form.init(9);
    QCOMPARE(tabChain(w.form), expectedTabChain(w.form));
}

void TestWindow::opening_data()
{
    QTest::addColumn<std::uint8_t>("role");
    QTest::addColumn<QString>("roleLine");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("picture");

    QTest::newRow("honest") << std::uint8_t{game::Honest} << "You role are honest"
                            << "You are honest . Press start"
                            << "Peace.bmp";
    QTest::newRow("krevel") << std::uint8_t{game::Krevel} << "You role are krevel"
                            << "You are krevel . Press start"
                            << "Krevel.bmp";
    QTest::newRow("commissar") << std::uint8_t{game::Commissar} << "You role are commissar"
                               << "You are commissar . Press start"
                               << "Sherif.bmp";
}

void TestWindow::opening()
{
    QFETCH(std::uint8_t, role);
    QFETCH(QString, roleLine);
    QFETCH(QString, prompt);
    QFETCH(QString, picture);

    Window w(testsupport::seedDealing(role));
    QVERIFY(w.folder.ok());
    TFormGame &form = w.form;
    QCOMPARE(form.BtnOK->text(), QStringLiteral("BtnOK"));
    QCOMPARE(form.ListGame->count(), 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();

    QCOMPARE(form.table().Roles[0], role);
    QCOMPARE(roleCounts(form.table()), (std::array<int, 3>{6, 2, 1}));
    QCOMPARE(form.ListGame->count(), 4);
    QCOMPARE(topLines(form.ListGame, 4), (QStringList{roleLine, "Game with 9 gamers", "New game", "============="}));
    QCOMPARE(form.EditHelp->text(), prompt);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
    QVERIFY(form.BtnOK->isEnabled());
    QVERIFY(form.BtnOK->isVisible());
    QCOMPARE(form.table().Phase, std::uint8_t{game::PhaseIntroduction});
    QCOMPARE(shownPicture(form.SeatButtons[0]), filePicture(picture));
    for (std::size_t i = 1; i < form.SeatButtons.size(); ++i)
        QVERIFY2(form.SeatButtons[i]->icon().isNull(), qPrintable(QStringLiteral("seat %1 shows a picture").arg(i)));
    QVERIFY(w.errors.shown.isEmpty());
}

void TestWindow::secondGameReplacesTheSeats()
{
    Window w(3);
    QVERIFY(w.folder.ok());
    TFormGame &form = w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList first = openingLines(form.table().Roles[0]);
    QCOMPARE(topLines(form.ListGame, 4), first);

    QList<QPointer<QWidget>> old;
    for (std::size_t i = 0; i < 9; ++i)
        old << form.SeatButtons[i] << form.NameBoxes[i] << form.VoteBoxes[i];
    const QList<QRect> grid = gridGeometry(form);

    form.init(9);

    for (qsizetype k = 0; k < old.size(); ++k)
        QVERIFY2(old[k].isNull(),
                 qPrintable(QStringLiteral("control %1 of seat %2 of the first game lives on").arg(k % 3).arg(k / 3)));
    QCOMPARE(form.SeatButtons.size(), std::size_t{9});
    QCOMPARE(form.NameBoxes.size(), std::size_t{9});
    QCOMPARE(form.VoteBoxes.size(), std::size_t{9});
    QCOMPARE(form.clientArea()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly).size(),
             10); // nine seats and the main button
    QCOMPARE(form.clientArea()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly).size(), 19);
    QCOMPARE(gridGeometry(form), grid);
    QCOMPARE(form.NameBoxes[0]->text(), QStringLiteral("you"));
    QCOMPARE(form.NameBoxes[5]->text(), QStringLiteral("5 comp"));
    for (std::size_t i = 0; i < 9; ++i) {
        QVERIFY(form.SeatButtons[i]->isVisible());
        QCOMPARE(form.VoteBoxes[i]->text(), QString());
    }

    QCOMPARE(roleCounts(form.table()), (std::array<int, 3>{6, 2, 1}));
    QCOMPARE(form.table().Phase, std::uint8_t{game::PhaseIntroduction});
    QCOMPARE(form.ListGame->count(), 8);
    QCOMPARE(topLines(form.ListGame, 8), openingLines(form.table().Roles[0]) + first);
    QCOMPARE(shownPicture(form.SeatButtons[0]), filePicture(RolePictures[form.table().Roles[0]]));
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
}

void TestWindow::resizing_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QRect>("mainButton");
    QTest::addColumn<QRect>("prompt");

    QTest::newRow("larger") << QSize(700, 600) << false << false << QRect(563, 563, 129, 33)
                            << QRect(192, 524, 501, 30);
    // The anchored controls then overlap the grid but do not count toward the scrolled extent.
    QTest::newRow("just the grid's height")
        << QSize(600, 311) << false << false << QRect(463, 274, 129, 33) << QRect(192, 235, 401, 30);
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

    Window w(1);
    QVERIFY(w.folder.ok());
    TFormGame &form = w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At the layout's size nothing needs scrolling: the client area fills the window.
    QScrollArea *scroller = form.scrollArea();
    QCOMPARE(scroller->widget(), form.clientArea());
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
        QTRY_COMPARE(form.ListGame->geometry(), QRect(0, 0, testsupport::LogWidth, scroller->viewport()->height() - 1));
        // Every part of the grid can be scrolled into view.
        QVERIFY(form.clientArea()->width() >= testsupport::gridSize().width());
        QVERIFY(form.clientArea()->height() >= testsupport::gridSize().height());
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
    form.BtnOKClick();
    QCOMPARE(gridGeometry(form), grid);
}

void TestWindow::pictureFailsAtFirstGame_data()
{
    QTest::addColumn<std::uint8_t>("role");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("repaired");

    QTest::newRow("Peace.bmp missing") << std::uint8_t{game::Honest} << Fault::Missing << true;
    QTest::newRow("Krevel.bmp missing") << std::uint8_t{game::Krevel} << Fault::Missing << false;
    QTest::newRow("Sherif.bmp missing") << std::uint8_t{game::Commissar} << Fault::Missing << false;
    QTest::newRow("Peace.bmp random bytes") << std::uint8_t{game::Honest} << Fault::RandomBytes << false;
    QTest::newRow("Krevel.bmp truncated") << std::uint8_t{game::Krevel} << Fault::Truncated << true;
    QTest::newRow("Sherif.bmp empty") << std::uint8_t{game::Commissar} << Fault::Empty << true;
}

void TestWindow::pictureFailsAtFirstGame()
{
    QFETCH(std::uint8_t, role);
    QFETCH(Fault, fault);
    QFETCH(bool, repaired);
    const QString &picture = RolePictures[role];

    Window w(testsupport::seedDealing(role));
    QVERIFY(w.folder.ok());
    QVERIFY(spoil(w.folder, picture, fault));
    TFormGame &form = w.form;
    w.errors.expected = true;
    form.show();
    // The box comes up after the window, not from inside its first showing.
    QVERIFY(w.errors.shown.isEmpty());
    QTRY_COMPARE(w.errors.shown.size(), 1);
    QApplication::processEvents();
    QCOMPARE(w.errors.shown.size(), 1);
    const ErrorBoxes::Shown box = w.errors.shown.constFirst();
    QCOMPARE(box.parent, &form);
    QVERIFY(box.parentVisible);
    QCOMPARE(box.title, QStringLiteral("Krevel"));
    const QString named = QStringLiteral("Cannot load picture \"%1\": ").arg(picture);
    if (fault == Fault::Missing)
        QCOMPARE(box.message, named + "no such file in the working directory");
    else
        QVERIFY2(box.message.startsWith(named) && box.message.size() > named.size(), qPrintable(box.message));

    // The deal and the log stand; the steps after the picture do not run.
    const game::Table &table = form.table();
    QCOMPARE(table.Roles[0], role);
    QCOMPARE(roleCounts(table), (std::array<int, 3>{6, 2, 1}));
    QCOMPARE(form.ListGame->count(), 4);
    QCOMPARE(topLines(form.ListGame, 4), openingLines(role));
    QCOMPARE(table.Phase, std::uint8_t{game::PhaseIntroduction});
    QCOMPARE(form.BtnOK->text(), QStringLiteral("BtnOK"));
    QCOMPARE(form.EditHelp->text(), QString());
    QVERIFY(form.BtnOK->isEnabled());
    QVERIFY(form.SeatButtons[0]->icon().isNull());
    QCOMPARE(form.NameBoxes[0]->text(), QStringLiteral("you"));
    QVERIFY(form.isVisible());
    const QRect desktop = form.screen()->availableGeometry();
    QVERIFY((form.frameGeometry().center() - desktop.center()).manhattanLength() <= 1);

    // The main button still starts the game. A krevel player's first night asks for the krevel
    // picture again, which fails once more unless the file was repaired.
    if (repaired)
        QVERIFY(w.folder.restore(picture));
    const bool failsAgain = role == game::Krevel && !repaired;
    w.errors.expected = failsAgain;
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    const QStringList newLines = topLines(form.ListGame, form.ListGame->count() - 4);
    QCOMPARE(newLines.count(QStringLiteral("Night for krevel introduce")), 1);
    QCOMPARE(newLines.constLast(), QStringLiteral("Night for krevel introduce"));
    if (failsAgain) {
        QCOMPARE(w.errors.shown.size(), 2);
        QCOMPARE(w.errors.shown.constLast().message,
                 QStringLiteral("Cannot load picture \"krevel.bmp\": no such file in the working directory"));
    } else {
        QCOMPARE(w.errors.shown.size(), 1);
        QVERIFY(table.Phase != game::PhaseIntroduction);
        if (role == game::Krevel)
            QCOMPARE(form.EditHelp->text(), QStringLiteral("It is 1st night, krevel introduce"));
        else
            QCOMPARE(form.EditHelp->text(), QStringLiteral("Morning. Please vote"));
    }
}

void TestWindow::pictureFailsAtNextGame_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<std::uint64_t>("seed");

    QTest::newRow("missing") << Fault::Missing << std::uint64_t{11};
    QTest::newRow("random bytes") << Fault::RandomBytes << std::uint64_t{12};
    QTest::newRow("truncated") << Fault::Truncated << std::uint64_t{13};
}

void TestWindow::pictureFailsAtNextGame()
{
    QFETCH(Fault, fault);
    QFETCH(std::uint64_t, seed);

    Window w(seed);
    QVERIFY(w.folder.ok());
    TFormGame &form = w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    game::SeededRandom player(seed * 7);
    for (int moves = 0; form.table().Phase != game::PhaseOver; ++moves)
        QVERIFY2(moves < 10000 && testsupport::playMove(form, player, testsupport::How::Mouse),
                 qPrintable(QStringLiteral("seed %1: the game got stuck").arg(seed)));
    QCOMPARE(form.BtnOK->text(), QStringLiteral("New Game"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("Game over"));
    const int linesBefore = form.ListGame->count();
    const QString lastLine = form.ListGame->line(0);

    // The next game's role is not known before the press, so every role picture is spoilt.
    for (const QString &picture : RolePictures)
        QVERIFY(spoil(w.folder, picture, fault));
    QList<QPointer<QWidget>> old;
    for (std::size_t i = 0; i < 9; ++i)
        old << form.SeatButtons[i] << form.NameBoxes[i] << form.VoteBoxes[i];
    w.errors.expected = true;
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    QTRY_COMPARE(w.errors.shown.size(), 1);
    QApplication::processEvents();
    QCOMPARE(w.errors.shown.size(), 1);

    const game::Table &table = form.table();
    const QString &picture = RolePictures[table.Roles[0]];
    QCOMPARE(w.errors.shown.constFirst().title, QStringLiteral("Krevel"));
    QVERIFY2(
        w.errors.shown.constFirst().message.startsWith(QStringLiteral("Cannot load picture \"%1\": ").arg(picture)),
        qPrintable(w.errors.shown.constFirst().message));
    for (const QPointer<QWidget> &control : old)
        QVERIFY(control.isNull());
    QCOMPARE(roleCounts(table), (std::array<int, 3>{6, 2, 1}));
    QCOMPARE(table.Phase, std::uint8_t{game::PhaseIntroduction});
    QCOMPARE(form.ListGame->count(), linesBefore + 4);
    QCOMPARE(topLines(form.ListGame, 4), openingLines(table.Roles[0]));
    QCOMPARE(form.ListGame->line(4), lastLine);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("New Game"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("Game over"));
    QVERIFY(form.BtnOK->isEnabled());
    QVERIFY(form.SeatButtons[0]->icon().isNull());

    for (const QString &file : RolePictures)
        QVERIFY(w.folder.restore(file));
    w.errors.expected = false;
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    QVERIFY(table.Phase != game::PhaseIntroduction);
    const QStringList newLines = topLines(form.ListGame, form.ListGame->count() - linesBefore - 4);
    QCOMPARE(newLines.count(QStringLiteral("Night for krevel introduce")), 1);
    QCOMPARE(newLines.constLast(), QStringLiteral("Night for krevel introduce"));
    QCOMPARE(w.errors.shown.size(), 1);
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
