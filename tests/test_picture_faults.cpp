// Every seat picture spoiled in every way at every place it is loaded, and how the game then goes on.
#include "bmp_bytes.h"
#include "invariants.h"
#include "moves.h"
#include "picture_folder.h"
#include "pictures.h"
#include "recording_view.h"
#include "seat_pictures.h"
#include "seeds.h"
#include "shown_window.h"
#include "window_moves.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using game::toQString;
using testsupport::Fault;
using testsupport::How;
using testsupport::Move;

// Each value needs its own case in placeName(), loadsThere() and the switch in spoiledPicture()
// that checks what a failure leaves behind, plus at least one row in samples(), or the place is
// never tried.
enum class Place : std::uint8_t {
    FirstGame,    // the player's role picture, as the window is first shown
    NextGame,     // the same, when "New Game" starts the second game
    Introduction, // "krevel.bmp" on the krevel seats, the player being a krevel
    Elimination,  // "Smert.bmp" on the condemned seat
    Reveal,       // the role pictures of the living seats at the end of a game
    Check,        // "Krevel.bmp" when the player, as commissar, finds a krevel
};

const char *placeName(Place place)
{
    switch (place) {
    case Place::FirstGame:
        return "first game";
    case Place::NextGame:
        return "next game";
    case Place::Introduction:
        return "introduction";
    case Place::Elimination:
        return "elimination";
    case Place::Reveal:
        return "reveal";
    case Place::Check:
        return "check";
    }
    return "?";
}

// The name the game asks for: the introduction asks for the krevel picture in lower case.
QString askedName(Place place, const QString &picture)
{
    // The file on disk keeps its spelling, while the error message quotes the name as asked: for
    // the introduction, "Krevel.bmp" is spoiled and the box must name "krevel.bmp".
    return place == Place::Introduction ? picture.toLower() : picture;
}

// A view that only notes which pictures are asked for, to find where a game loads what.
class AskedView final : public testsupport::NullView {
public:
    // Names in the order asked. findPlan() empties the list before each move, so it holds the
    // requests of one move, or those of init() when no move has been made.
    std::vector<std::string> asked;
    void setSeatPicture(std::int32_t, std::string_view file) override { asked.emplace_back(file); }
    bool has(const QString &name) const
    {
        // The comparison is case-sensitive on purpose: "krevel.bmp" marks the introduction, while
        // "Krevel.bmp" comes from a deal, a reveal or a check.
        return std::find(asked.begin(), asked.end(), name.toStdString()) != asked.end();
    }
};

// A game, given by its seed, and the number of moves after which its next move loads the picture at
// the place (0 for the first game: the load happens as the window is shown).
struct Plan {
    std::uint64_t seed = 0;
    // Stays -1 when no seed was found, which spoiledPicture() tests before using the plan, since 0
    // is a valid count.
    int moves = -1;
};

// Bounds both the search within one seed and the play to the end after mending, so a game that
// never finishes fails the test instead of looping forever.
constexpr int MaxMoves = 600;

// Judges one move already performed, from the phases on either side of it and the pictures asked
// for during it. The name alone is not enough, because "Krevel.bmp" is loaded at several places.
bool loadsThere(Place place, const QString &picture, const Move &move, game::Phase phaseBefore, game::Phase phaseAfter,
                const AskedView &view)
{
    switch (place) {
    case Place::FirstGame:
        // The first game's picture is asked for by init(), before any move, so findPlan() handles
        // that place itself.
        return false;
    case Place::NextGame:
        // A press made while the game is over is the one that deals the next game.
        return move.press && phaseBefore == game::PhaseOver && view.has(picture);
    case Place::Introduction:
        return move.press && view.has(picture.toLower());
    case Place::Elimination:
        // No phase is demanded, since a seat can be condemned by the day vote or by the night
        // pick.
        return view.has(picture);
    case Place::Reveal:
        // The press must itself carry the game into PhaseOver; a press that starts from PhaseOver
        // is a new deal and belongs to NextGame.
        return move.press && phaseBefore != game::PhaseOver && phaseAfter == game::PhaseOver && view.has(picture);
    case Place::Check:
        // A check is made by choosing a seat, not by pressing the main button, which keeps it
        // apart from a reveal of the same picture.
        return !move.press && phaseBefore == game::PhaseCommissarCheck && view.has(picture);
    }
    return false;
}

// Replays games on a bare table until one loads the picture at the place.
Plan findPlan(Place place, const QString &picture)
{
    // Seeds are tried in ascending order and nothing else varies, so a given place and picture
    // yield the same plan on every run.
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
        AskedView view;
        game::SeededRandom random(seed);
        // spoiledPicture() seeds its own chooser the same way. The two must agree, or the moves
        // made in the window would part from those found here and the picture would load at
        // another move.
        game::SeededRandom chooser(testsupport::chooserSeed(seed));
        game::Table table(view, random);
        table.init(9);
        if (place == Place::FirstGame) {
            // The deal in init() already asks for the player's picture, so a seed that dealt
            // another role is dropped without playing it.
            if (view.has(picture))
                return {seed, 0};
            continue;
        }
        for (int m = 0; m < MaxMoves; ++m) {
            const auto move = testsupport::nextMove(table, chooser);
            if (!move)
                break;
            // Read before the move, because perform() can change the phase and loadsThere() needs
            // both values.
            const game::Phase before = table.Phase;
            // Without this, a name asked for by the deal or an earlier move would be credited to
            // the current one.
            view.asked.clear();
            testsupport::perform(table, *move);
            // m is the number of moves completed before this one. If the fifth move loads the
            // picture, m is 4: the test plays four moves on good files and makes the fifth on the
            // spoiled one.
            if (loadsThere(place, picture, *move, before, table.Phase, view))
                return {seed, m};
            // The other places are looked for in a seed's first game only, so the search leaves
            // once a move has started from PhaseOver. NextGame plays on, since its load may come
            // with a later deal.
            if (place != Place::NextGame && before == game::PhaseOver)
                break;
        }
    }
    return {};
}

struct Sample {
    Place place;
    QString picture;
};

// Every place and the pictures loaded there.
const std::vector<Sample> &samples()
{
    // Pictures carry the spelling of the file to spoil, also for the introduction, where
    // askedName() supplies the lower-case form. These twelve samples and the nine faults make 108
    // rows.
    static const std::vector<Sample> all{
        {Place::FirstGame, QStringLiteral("Peace.bmp")},     {Place::FirstGame, QStringLiteral("Krevel.bmp")},
        {Place::FirstGame, QStringLiteral("Sherif.bmp")},    {Place::NextGame, QStringLiteral("Peace.bmp")},
        {Place::NextGame, QStringLiteral("Krevel.bmp")},     {Place::NextGame, QStringLiteral("Sherif.bmp")},
        {Place::Introduction, QStringLiteral("Krevel.bmp")}, {Place::Elimination, QStringLiteral("Smert.bmp")},
        {Place::Reveal, QStringLiteral("Peace.bmp")},        {Place::Reveal, QStringLiteral("Krevel.bmp")},
        {Place::Reveal, QStringLiteral("Sherif.bmp")},       {Place::Check, QStringLiteral("Krevel.bmp")},
    };
    return all;
}

const std::vector<Fault> &faults()
{
    static const std::vector<Fault> all{Fault::Missing,      Fault::Empty,   Fault::Truncated,     Fault::Png,
                                        Fault::Directory,    Fault::Huge,    Fault::NegativeWidth, Fault::Fifo,
                                        Fault::RandomBytes,  Fault::Socket,  Fault::LinkToFifo,    Fault::LinkToDevice,
                                        Fault::DanglingLink, Fault::LinkLoop};
    return all;
}

// A single colour lets any one pixel tell which file was loaded.
QImage solid(QColor colour)
{
    QImage image(64, 64, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(colour);
    return image;
}

QRgb iconColour(const QPushButton *button)
{
    const QImage shown = testsupport::iconImage(button->icon(), QSize(32, 32));
    return shown.isNull() ? 0 : shown.pixel(16, 16) | 0xFF000000U;
}

} // namespace

// Needed for addColumn and QFETCH, which carry the values in the test table by metatype. The macro
// must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Fault)

class TestPictureFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void spoiledPicture_data();
    void spoiledPicture();
    void seatsShowTheExactCase();

private:
    std::unique_ptr<TFormGame> makeForm(std::uint64_t seed, const testsupport::ErrorBoxes &errors);
    // A member rather than a local, so that cleanup() destroys the window even when a failed check
    // returns early from the test function.
    std::unique_ptr<TFormGame> form_;
};

void TestPictureFaults::initTestCase()
{
    testsupport::quietIgnoredClicks();
}

void TestPictureFaults::cleanup()
{
    // Runs after every data row, so no window of one row is still there when the next begins.
    form_.reset();
}

std::unique_ptr<TFormGame> TestPictureFaults::makeForm(std::uint64_t seed, const testsupport::ErrorBoxes &errors)
{
    auto form = std::make_unique<TFormGame>(std::make_unique<game::SeededRandom>(seed));
    // Set before the caller shows the window, because the first showing can already lead to an
    // error that has to be recorded.
    form->setErrorBox(errors.box());
    return form;
}

void TestPictureFaults::spoiledPicture_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("staysBad");
    for (const Sample &sample : samples()) {
        for (const Fault fault : faults()) {
            QTest::addRow("%s %s at %s", qPrintable(sample.picture), testsupport::faultName(fault),
                          placeName(sample.place))
                << sample.place << sample.picture << fault << false;
        }
    }
    // The file stays bad for many moves: errors may repeat, but the game never hangs or dead-ends.
    QTest::addRow("Smert.bmp stays missing from an elimination")
        << Place::Elimination << QStringLiteral("Smert.bmp") << Fault::Missing << true;
    QTest::addRow("Krevel.bmp stays a png from a check")
        << Place::Check << QStringLiteral("Krevel.bmp") << Fault::Png << true;
    QTest::addRow("Krevel.bmp stays truncated from the introduction")
        << Place::Introduction << QStringLiteral("Krevel.bmp") << Fault::Truncated << true;
    QTest::addRow("Peace.bmp stays a directory from the first game")
        << Place::FirstGame << QStringLiteral("Peace.bmp") << Fault::Directory << true;
    QTest::addRow("Peace.bmp stays random bytes from the first game")
        << Place::FirstGame << QStringLiteral("Peace.bmp") << Fault::RandomBytes << true;
    QTest::addRow("Krevel.bmp stays missing from the first game")
        << Place::FirstGame << QStringLiteral("Krevel.bmp") << Fault::Missing << true;
    QTest::addRow("Sherif.bmp stays missing from the first game")
        << Place::FirstGame << QStringLiteral("Sherif.bmp") << Fault::Missing << true;
    QTest::addRow("Sherif.bmp stays empty from a reveal")
        << Place::Reveal << QStringLiteral("Sherif.bmp") << Fault::Empty << true;
    QTest::addRow("Krevel.bmp stays a dangling link from the first game")
        << Place::FirstGame << QStringLiteral("Krevel.bmp") << Fault::DanglingLink << true;
    QTest::addRow("Smert.bmp stays a socket from an elimination")
        << Place::Elimination << QStringLiteral("Smert.bmp") << Fault::Socket << true;
}

void TestPictureFaults::spoiledPicture()
{
    QFETCH(Place, place);
    QFETCH(QString, picture);
    QFETCH(Fault, fault);
    QFETCH(bool, staysBad);

    const Plan plan = findPlan(place, picture);
    QVERIFY2(plan.moves >= 0, "no seed loads the picture there");
    const QString where = QStringLiteral("seed %1, move %2").arg(plan.seed).arg(plan.moves);

    testsupport::PictureFolder folder;
    QVERIFY(folder.isValid());
    testsupport::ErrorBoxes errors;
    errors.expect(true);
    form_ = makeForm(plan.seed, errors);
    TFormGame &form = *form_;
    const game::Table &table = form.table();
    game::SeededRandom chooser(testsupport::chooserSeed(plan.seed));

    // Up to the move that loads the picture, on good files.
    if (place != Place::FirstGame) {
        form.show();
        QCoreApplication::processEvents();
        for (int m = 0; m < plan.moves; ++m)
            QVERIFY2(testsupport::playMove(form, chooser, How::Mouse), qPrintable(where));
        QCOMPARE(errors.count(), std::size_t{0});
    }

    // The event itself, on the spoiled file: the window's first show, or the move.
    const int linesBefore = form.ListGame->count();
    const QString lastLine = linesBefore > 0 ? form.ListGame->line(0) : QString();
    const auto aliveBefore = table.Alive;
    const QString promptBefore = form.EditHelp->text();
    QList<QPointer<QWidget>> seatsBefore;
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
        seatsBefore << form.SeatButtons[i] << form.NameBoxes[i] << form.VoteBoxes[i];
    folder.spoil(picture, fault);
    std::optional<Move> failing;
    if (place == Place::FirstGame) {
        form.show();
        // The box comes up after the window, not from inside its first showing.
        QCOMPARE(errors.count(), std::size_t{0});
    } else {
        failing = testsupport::nextMove(table, chooser);
        if (!failing)
            QFAIL(qPrintable(where));
        QVERIFY2(testsupport::perform(form, *failing, How::Mouse), qPrintable(where));
    }
    QCoreApplication::processEvents();
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), std::size_t{1}, 2000);
    QCoreApplication::processEvents();
    QCOMPARE(errors.count(), std::size_t{1});
    QCOMPARE(errors.at(0).parent, &form);
    QVERIFY(errors.at(0).parentVisible);
    QCOMPARE(errors.at(0).title, QStringLiteral("Krevel"));
    // The file at fault is named by its whole path, and called what it is.
    const QString named = QStringLiteral("Cannot load picture \"%1\": ").arg(askedName(place, picture));
    const QString says = folder.says(picture, fault);
    QCOMPARE(errors.at(0).message, named + says);
    const bool directory = fault == Fault::Directory || fault == Fault::LinkToDirectory;
    QCOMPARE(errors.at(0).message.contains(QLatin1String("a directory")), directory);
    QVERIFY2(testsupport::tableFault(table, true).isEmpty(), qPrintable(testsupport::tableFault(table, true)));
    QVERIFY2(testsupport::windowFault(form, true).isEmpty(), qPrintable(testsupport::windowFault(form, true)));
    QVERIFY2(testsupport::stuckFault(table).isEmpty(), qPrintable(testsupport::stuckFault(table)));
    QVERIFY(form.BtnOK->isEnabled());

    // What the failure leaves behind, by place.
    const QStringList lines = testsupport::currentGameLines(*form.ListGame);
    const QString role = toQString(game::RoleNames[table.Roles[0]]);
    std::int32_t condemned = -1;
    for (std::int32_t i = 0; i < table.SeatCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at < aliveBefore.size() && aliveBefore[at] && !table.Alive[at]) // no seats before the first show
            condemned = i;
    }
    const auto killLine = [&](std::int32_t seat) {
        return toQString(table.seatName(seat)) + QStringLiteral(" killed, it's ")
            + toQString(game::RoleNames[table.Roles[static_cast<std::size_t>(seat)]]);
    };
    switch (place) {
    case Place::FirstGame:
    case Place::NextGame: {
        // Dealt and logged, but the main button and the prompt keep what they had.
        const QStringList opening{QStringLiteral("You role are ") + role, QStringLiteral("Game with 9 gamers"),
                                  QStringLiteral("New game"), QStringLiteral("=============")};
        QCOMPARE(lines, opening);
        QCOMPARE(form.ListGame->count(), linesBefore + 4);
        QCOMPARE(toQString(game::text::RolePictures[table.Roles[0]]), picture);
        QCOMPARE(table.Phase, game::PhaseIntroduction);
        const bool first = place == Place::FirstGame;
        if (!first)
            QCOMPARE(form.ListGame->line(4), lastLine);
        for (const QPointer<QWidget> &control : seatsBefore)
            QVERIFY(control.isNull());
        QCOMPARE(form.BtnOK->text(), first ? QStringLiteral("BtnOK") : QStringLiteral("New Game"));
        QCOMPARE(form.EditHelp->text(), first ? QString() : QStringLiteral("Game over"));
        QVERIFY(form.SeatButtons[0]->icon().isNull());
        QVERIFY(form.isVisible());
        const QRect desktop = form.screen()->availableGeometry();
        QVERIFY((form.frameGeometry().center() - desktop.center()).manhattanLength() <= 1);
        break;
    }
    case Place::Introduction:
        QCOMPARE(lines.first(), QStringLiteral("Night for krevel introduce"));
        QCOMPARE(table.Phase, game::PhaseIntroduction);
        QCOMPARE(form.EditHelp->text(), QStringLiteral("It is 1st night, krevel introduce"));
        QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
        QCOMPARE(form.VoteBoxes[0]->text(), QStringLiteral("krevel"));
        break;
    case Place::Elimination:
        // The seat is out of play, but its elimination has not been logged.
        QVERIFY2(condemned >= 0, "no seat was taken out of play");
        QVERIFY(!lines.contains(killLine(condemned)));
        QVERIFY(table.Phase == game::PhaseDayVote || table.Phase == game::PhaseNightPick);
        QVERIFY(!table.choiceOpen());
        break;
    case Place::Reveal:
        // The elimination is done; no separator, role line or verdict yet.
        QVERIFY2(condemned >= 0, "no seat was taken out of play");
        QCOMPARE(lines.first(), killLine(condemned));
        QCOMPARE(testsupport::countVerdicts(lines), 0);
        QVERIFY(!lines.contains(QStringLiteral("-------------")));
        QVERIFY(table.Phase == game::PhaseDayVote || table.Phase == game::PhaseNightPick);
        QVERIFY(form.BtnOK->text() != QStringLiteral("New Game"));
        break;
    case Place::Check:
        // The check is spent and logged, the seat is known, and the night can go on.
        if (!failing)
            QFAIL("no seat was checked");
        QCOMPARE(lines.first(), toQString(table.seatName(failing->seat)) + QStringLiteral(" is krevel"));
        QCOMPARE(form.ListGame->count(), linesBefore + 1);
        QVERIFY(!table.KnownKrevel.empty());
        QCOMPARE(table.KnownKrevel.back(), failing->seat);
        QVERIFY(!table.CheckPending);
        QCOMPARE(table.Phase, game::PhaseCommissarCheck);
        QCOMPARE(form.EditHelp->text(), promptBefore);
        break;
    }

    if (place == Place::FirstGame || place == Place::NextGame) {
        // The main button still starts the game. A krevel player's first night asks for the krevel
        // picture again, which fails once more while the file stays bad.
        if (!staysBad)
            folder.mend(picture);
        const int dealt = form.ListGame->count();
        QVERIFY2(testsupport::perform(form, Move{}, How::Mouse), qPrintable(where));
        QCoreApplication::processEvents();
        QStringList newLines;
        for (int row = 0; row < form.ListGame->count() - dealt; ++row)
            newLines << form.ListGame->line(row);
        QCOMPARE(newLines.count(QStringLiteral("Night for krevel introduce")), 1);
        QCOMPARE(newLines.constLast(), QStringLiteral("Night for krevel introduce"));
        if (staysBad && table.Roles[0] == game::Krevel) {
            QCOMPARE(errors.count(), std::size_t{2});
            QCOMPARE(errors.last().message, QStringLiteral("Cannot load picture \"krevel.bmp\": ") + says);
        } else {
            QCOMPARE(errors.count(), std::size_t{1});
            QVERIFY(table.Phase != game::PhaseIntroduction);
            QCOMPARE(form.EditHelp->text(),
                     table.Roles[0] == game::Krevel ? QStringLiteral("It is 1st night, krevel introduce")
                                                    : QStringLiteral("Morning. Please vote"));
        }
    }

    if (staysBad) {
        // No hang and no dead end, whatever the errors; every one names the file and says what it is.
        for (int m = 0; m < 80; ++m) {
            QVERIFY2(testsupport::playMove(form, chooser, How::Mouse),
                     qPrintable(where + QStringLiteral(": ") + testsupport::stuckFault(table)));
            QCoreApplication::processEvents();
            const QString broken = testsupport::tableFault(table, true) + testsupport::windowFault(form, true)
                + testsupport::stuckFault(table);
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("%1, bad move %2: %3").arg(where).arg(m).arg(broken)));
        }
        for (std::size_t k = 0; k < errors.count(); ++k) {
            QCOMPARE(errors.at(k).title, QStringLiteral("Krevel"));
            QVERIFY2(errors.at(k).message.startsWith(QStringLiteral("Cannot load picture \"%1\": ").arg(picture),
                                                     Qt::CaseInsensitive)
                         && errors.at(k).message.endsWith(QStringLiteral("\": ") + says),
                     qPrintable(errors.at(k).message));
        }
    }

    // Good again: the game goes on to its end, without another error.
    folder.mend(picture);
    const std::size_t errorsBefore = errors.count();
    const bool endedWhileBad = table.Phase == game::PhaseOver;
    int moves = 0;
    while (table.Phase != game::PhaseOver || (endedWhileBad && moves == 0)) {
        QVERIFY2(moves < MaxMoves, qPrintable(where + QStringLiteral(": no end")));
        QVERIFY2(testsupport::playMove(form, chooser, How::Mouse),
                 qPrintable(where + QStringLiteral(": ") + testsupport::stuckFault(table)));
        ++moves;
        const QString broken = testsupport::tableFault(table, true) + testsupport::windowFault(form, false)
            + testsupport::stuckFault(table);
        QVERIFY2(broken.isEmpty(),
                 qPrintable(QStringLiteral("%1, move %2 after mending: %3").arg(where).arg(moves).arg(broken)));
    }
    QCOMPARE(errors.count(), errorsBefore);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("New Game"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("Game over"));
    const QStringList ended = testsupport::currentGameLines(*form.ListGame);
    QCOMPARE(testsupport::countVerdicts(ended), 1);
    QCOMPARE(ended.count(QStringLiteral("-------------")), 1);
    if (!staysBad && condemned >= 0)
        QCOMPARE(ended.count(killLine(condemned)), 1);
    QVERIFY(testsupport::tableFault(table, false).isEmpty());
}

// On the table: the player's seat shows the exact-case file, and the introduction's lower-case
// name finds its own exact match before the picture the deal showed.
void TestPictureFaults::seatsShowTheExactCase()
{
    testsupport::PictureFolder folder;
    QVERIFY(folder.isValid());
    folder.write(QStringLiteral("peace.bmp"), testsupport::bmpBytes(solid(Qt::red)));
    folder.write(QStringLiteral("PEACE.BMP"), testsupport::bmpBytes(solid(Qt::green)));
    folder.write(QStringLiteral("Peace.bmp"), testsupport::bmpBytes(solid(Qt::blue)));
    folder.write(QStringLiteral("Krevel.bmp"), testsupport::bmpBytes(solid(Qt::yellow)));
    folder.write(QStringLiteral("krevel.bmp"), testsupport::bmpBytes(solid(Qt::cyan)));

    testsupport::ErrorBoxes errors;
    form_ = makeForm(testsupport::seedDealing(game::Honest), errors);
    form_->show();
    QCoreApplication::processEvents();
    QCOMPARE(iconColour(form_->SeatButtons[0]), QColor(Qt::blue).rgb());

    // The new window is built first, and the assignment then destroys the previous one.
    form_ = makeForm(testsupport::seedDealing(game::Krevel), errors);
    form_->show();
    QCoreApplication::processEvents();
    // The deal asks for "Krevel.bmp", hence yellow; the click below starts the introduction, which
    // asks for "krevel.bmp" and must turn the same seat cyan.
    QCOMPARE(iconColour(form_->SeatButtons[0]), QColor(Qt::yellow).rgb());
    QTest::mouseClick(form_->BtnOK, Qt::LeftButton);
    QCOMPARE(form_->BtnOK->text(), QStringLiteral("OK"));
    for (std::int32_t i = 0; i < 9; ++i) {
        // Seat 0 is among those checked, as this seed makes the player a krevel.
        if (form_->table().Roles[static_cast<std::size_t>(i)] == game::Krevel)
            QCOMPARE(iconColour(form_->SeatButtons[static_cast<std::size_t>(i)]), QColor(Qt::cyan).rgb());
    }
    QCOMPARE(errors.count(), std::size_t{0});
}

// Creates the QApplication that widgets and pixmaps need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPictureFaults)
#include "test_picture_faults.moc"
