// The benchmark program: how fast whole games run on the table and in the window, and what the log costs.
//
// Run by hand from a Release build (build-x/bench/krevel_bench); it prints one figure a line, "name value".
// The goals, on one core:
//   core_games_per_s   >= 200000  games on game::Table with a view that discards everything
//   window_games_per_s >= 2000    games through TFormGame on the offscreen platform, painted after each
//   log_growth_ratio   <= 1.2     cost of a game after 10000 games / cost of a game after 100 games
//   bytes_per_log_line <= 200     growth of resident memory per log line over those 10000 games
//   show_ratio         <= 1.5     first show of TFormGame with its first game / of a bare window
// Options: --verbose writes what lies behind each figure to stderr; --only core|window|long|show
// measures one part alone (for a profiler).
#include "form_game.h"
#include "moves.h"
#include "random.h"
#include "recording_view.h"
#include "table.h"
#include "window_moves.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool verbose = false;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "krevel_bench: %s\n", why.c_str());
    std::exit(1);
}

void figure(const char *name, double value, int decimals)
{
    std::printf("%s %.*f\n", name, decimals, value);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Resident memory of this process, from the kernel's own account.
double residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(4096, '\n');
    }
    fail("no VmRSS in /proc/self/status");
}

// Runs batch() through a warm-up, then through `slices` slices of about `sliceSeconds` each, and
// returns the median of the slices' rates in batches per second: a burst of work by other
// processes spoils a slice or two, not the figure.
double rate(const std::function<void()> &batch, int slices = 11, double sliceSeconds = 0.15, double warmup = 0.3)
{
    const auto run = [&batch](double seconds) {
        long batches = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            batch();
            ++batches;
            elapsed = secondsSince(start);
        } while (elapsed < seconds);
        return static_cast<double>(batches) / elapsed;
    };
    run(warmup);
    std::vector<double> rates;
    rates.reserve(static_cast<std::size_t>(slices));
    for (int s = 0; s < slices; ++s)
        rates.push_back(run(sliceSeconds));
    return median(rates);
}

constexpr int MaxMoves = 10000; // far beyond any game; more means the game is stuck

// ---- The table alone ----

double coreGamesPerSecond()
{
    testsupport::NullView view;
    game::ClockRandom random; // the production source, reseeded at every step as in the program
    game::SeededRandom player(20240601);
    game::Table table(view, random);
    table.init(9);
    constexpr int Batch = 1000;
    const auto games = [&] {
        for (int g = 0; g < Batch; ++g) {
            if (testsupport::playToEnd(table, player, MaxMoves) < 0)
                fail("a game on the table got stuck");
            table.BtnOKClick(); // "New Game"
        }
    };
    return Batch * rate(games);
}

// ---- The window ----

// Lets the window do what it put off: paints, layout, deletes, as the event loop would between clicks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A seeded source that can be set back to a seed, so that two windows can play the same game.
class ReplayRandom final : public game::Random {
public:
    void restart(std::uint64_t seed) { inner_ = game::SeededRandom(seed); }
    void reseed() override { inner_.reseed(); }
    std::int32_t draw(std::int32_t n) override { return inner_.draw(n); }

private:
    game::SeededRandom inner_{1};
};

std::unique_ptr<TFormGame> makeForm(std::unique_ptr<game::Random> random = std::make_unique<game::ClockRandom>())
{
    auto form = std::make_unique<TFormGame>(std::move(random));
    form->setErrorBox([](QWidget *, const QString &, const QString &message) {
        fail("the window reported: " + message.toStdString());
    });
    return form;
}

void showAndSettle(QWidget &window)
{
    window.show();
    const auto start = Clock::now();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        settle();
        if (secondsSince(start) > 5)
            fail("the window was never exposed");
    }
    settle();
}

// Plays the player's side through the window's own buttons, as a mouse click reaches them.
class WindowPlayer {
public:
    explicit WindowPlayer(TFormGame &form) : form_(form) {}

    // Plays one whole game, starting it with "New Game" unless it is the window's first, and then
    // lets the window settle.
    void playGame()
    {
        const game::Table &table = form_.table();
        if (table.Phase == game::PhaseOver)
            form_.BtnOK->click();
        for (int moves = 0; table.Phase != game::PhaseOver; ++moves) {
            if (moves > MaxMoves || !move())
                fail("a game in the window got stuck");
        }
        const auto start = Clock::now();
        settle();
        settling += secondsSince(start);
    }

    void restart(std::uint64_t seed) { choose_ = game::SeededRandom(seed); }

    double settling = 0; // seconds spent letting the window settle after games

private:
    bool move() { return testsupport::playMove(form_, choose_, testsupport::How::Click); }

    TFormGame &form_;
    game::SeededRandom choose_{7};
};

double windowGamesPerSecond()
{
    auto form = makeForm();
    PaintCounter logPaints;
    form->ListGame->viewport()->installEventFilter(&logPaints);
    showAndSettle(*form);
    WindowPlayer player(*form);
    constexpr int Batch = 10;
    long games = 0;
    const auto batch = [&] {
        for (int g = 0; g < Batch; ++g, ++games)
            player.playGame();
    };
    const double perSecond = Batch * rate(batch);
    if (verbose)
        std::fprintf(
            stderr, "window: %.0f us a game (%.0f us of all games' time settling); %d paints of the log in %ld games\n",
            1e6 / perSecond, 1e6 * player.settling / static_cast<double>(games), logPaints.paints, games);
    return perSecond;
}

struct LongRun {
    double growthRatio = 0;
    double bytesPerLine = 0;
};

// A window with a history of 10000 games against one with a history of 100: memory is read over
// the long history, then the two windows play the same games (same seeds for the table and the
// player) in alternation, so that the load of the machine and the length of the games weigh on
// both alike. The figure is the median of the pairs' ratios.
LongRun longRun()
{
    constexpr int Early = 100;
    constexpr int Late = 10000;
    constexpr int Pairs = 200;
    struct Side {
        ReplayRandom *random = nullptr;
        std::unique_ptr<TFormGame> form;
        std::unique_ptr<WindowPlayer> player;
    };
    const auto makeSide = [] {
        Side side;
        auto random = std::make_unique<ReplayRandom>();
        side.random = random.get();
        side.form = makeForm(std::move(random));
        showAndSettle(*side.form);
        side.player = std::make_unique<WindowPlayer>(*side.form);
        return side;
    };
    const auto playSeeded = [](Side &side, std::uint64_t seed) {
        side.random->restart(seed);
        side.player->restart(seed ^ 0x5DEECE66DULL);
        side.player->playGame();
    };

    Side late = makeSide();
    for (int g = 0; g < Early; ++g)
        playSeeded(late, static_cast<std::uint64_t>(g));
    const double rssEarly = residentBytes();
    const int linesEarly = late.form->ListGame->count();
    for (int g = Early; g < Late; ++g)
        playSeeded(late, static_cast<std::uint64_t>(g));
    const double rssLate = residentBytes();
    const int linesLate = late.form->ListGame->count();

    Side early = makeSide();
    for (int g = 0; g < Early; ++g)
        playSeeded(early, static_cast<std::uint64_t>(g));

    std::vector<double> ratios;
    double earlyTotal = 0;
    double lateTotal = 0;
    for (int p = 0; p < Pairs; ++p) {
        const std::uint64_t seed = 1000000 + static_cast<std::uint64_t>(p);
        double took[2] = {0, 0};
        // Each side goes first in every other pair, so that neither always finds the caches warm.
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn + p) % 2;
            const auto start = Clock::now();
            playSeeded(which == 0 ? early : late, seed);
            took[which] = secondsSince(start);
        }
        ratios.push_back(took[1] / took[0]);
        earlyTotal += took[0];
        lateTotal += took[1];
    }
    LongRun result;
    result.growthRatio = median(ratios);
    result.bytesPerLine = (rssLate - rssEarly) / (linesLate - linesEarly);
    if (verbose)
        std::fprintf(stderr,
                     "long run: %.1f us a game after %d games, %.1f us after %d (means); "
                     "rss %.0f -> %.0f kB over %d log lines\n",
                     1e6 * earlyTotal / Pairs, Early, 1e6 * lateTotal / Pairs, Late, rssEarly / 1024, rssLate / 1024,
                     linesLate - linesEarly);
    return result;
}

// ---- The first show ----

// The time from creating a window to the end of the event-loop pass that first painted it. Its
// push button is watched: the whole window is painted in one synchronous pass that ends with the
// flush to the screen, so once the button has been painted that pass is over when processEvents
// returns. A plain processEvents loop is used because Qt Test's waits sleep in steps of 10 ms.
double timeFirstShow(const std::function<std::unique_ptr<QWidget>(QAbstractButton *&)> &make)
{
    const auto start = Clock::now();
    QAbstractButton *button = nullptr;
    std::unique_ptr<QWidget> window = make(button);
    PaintCounter paints;
    button->installEventFilter(&paints);
    window->show();
    while (paints.paints == 0) {
        QCoreApplication::processEvents();
        if (secondsSince(start) > 5)
            fail("a window was never painted");
    }
    const double took = secondsSince(start);
    window.reset();
    settle();
    return took;
}

std::unique_ptr<QWidget> makeGameWindow(QAbstractButton *&button)
{
    auto form = makeForm();
    button = form->BtnOK;
    return form;
}

// The same size and the same three kinds of control, with nothing behind them.
std::unique_ptr<QWidget> makeBareWindow(QAbstractButton *&button)
{
    auto window = std::make_unique<QWidget>();
    window->resize(TFormGame::ClientSize);
    auto *list = new QListWidget(window.get());
    list->setGeometry(0, 0, TFormGame::LogWidth, TFormGame::ClientSize.height() - 1);
    auto *edit = new QLineEdit(window.get());
    edit->setGeometry(192, 352, 289, 30);
    button = new QPushButton(QStringLiteral("Start"), window.get());
    button->setGeometry(351, 391, 129, 33);
    return window;
}

// Both windows are made and shown in turns, after a warm-up that loads fonts, style and plugins.
double showRatio()
{
    constexpr int Warmup = 5;
    constexpr int Rounds = 31;
    std::vector<double> game;
    std::vector<double> bare;
    for (int r = 0; r < Warmup + Rounds; ++r) {
        const double g = timeFirstShow(makeGameWindow);
        const double b = timeFirstShow(makeBareWindow);
        if (r >= Warmup) {
            game.push_back(g);
            bare.push_back(b);
        }
    }
    if (verbose)
        std::fprintf(stderr, "first show: game window %.0f us, bare window %.0f us (medians)\n", 1e6 * median(game),
                     1e6 * median(bare));
    return median(game) / median(bare);
}

// The window looks for its pictures in the working directory: give it a private copy of them.
void enterPictureFolder(const QTemporaryDir &folder)
{
    if (!folder.isValid())
        fail("cannot make a temporary folder");
    const QDir source(QStringLiteral(KREVEL_PICTURES_DIR));
    const QStringList pictures = source.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    if (pictures.isEmpty())
        fail("no pictures in " KREVEL_PICTURES_DIR);
    for (const QString &picture : pictures) {
        if (!QFile::copy(source.filePath(picture), QDir(folder.path()).filePath(picture)))
            fail("cannot copy " + picture.toStdString());
    }
    if (!QDir::setCurrent(folder.path()))
        fail("cannot enter " + folder.path().toStdString());
}

// An installation's pictures were written long before the game starts, and a loader may trust a
// file's times only once they are a few seconds old (a file written just now could be written
// again within the same tick of the file system's clock). So no window is measured before the
// copies are that old.
void waitForSettledPictures(Clock::time_point copied)
{
    constexpr double Age = 4.0;
    while (secondsSince(copied) < Age)
        QThread::msleep(20);
}

// The offscreen platform says at every first show that it cannot pass size hints on; that says
// nothing about the benchmark.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    std::string only;
    for (int a = 1; a < argc; ++a) {
        const std::string argument = argv[a];
        if (argument == "--verbose")
            verbose = true;
        else if (argument == "--only" && a + 1 < argc)
            only = argv[++a];
        else
            fail("unknown argument " + argument + " (usage: krevel_bench [--verbose] [--only core|window|long|show])");
    }
    const auto wanted = [&only](const char *part) { return only.empty() || only == part; };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && QDir(QStringLiteral("/usr/share/fonts/truetype")).exists())
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype");
    qInstallMessageHandler(quietMessages);
    QApplication application(argc, argv);
    QTemporaryDir folder;
    enterPictureFolder(folder);
    const auto copied = Clock::now();

    if (wanted("core"))
        figure("core_games_per_s", coreGamesPerSecond(), 0);
    if (wanted("window") || wanted("long") || wanted("show"))
        waitForSettledPictures(copied);
    if (wanted("window"))
        figure("window_games_per_s", windowGamesPerSecond(), 0);
    if (wanted("long")) {
        const LongRun run = longRun();
        figure("log_growth_ratio", run.growthRatio, 3);
        figure("bytes_per_log_line", run.bytesPerLine, 1);
    }
    if (wanted("show"))
        figure("show_ratio", showRatio(), 3);
    return 0;
}
