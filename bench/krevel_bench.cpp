// The benchmark program: what whole games cost on the table and in the window, against the least a window can cost.
//
// Run by hand from a Release build (build-rel/bench/krevel_bench); it prints one figure a line, "name value".
// The goals, on one core:
//   core_games_per_s   >= 50000  games on game::Table with a view that discards everything
//   window_floor_ratio <= 1.25   a game through TFormGame / the same control work on a bare widget
//   log_growth_ratio   <= 1.2    cost of a game after 10000 games / cost of a game after 100 games
//   bytes_per_log_line <= 200    growth of resident memory per log line over those 10000 games
//   worst_press_ms     (no goal) the slowest press, painted, with 10000 games in the log
//   window_games_per_s (no goal) games through TFormGame, painted after each press
//   show_ratio         <= 1.15   first show of TFormGame with its first game / of the same controls on a bare window
// Options: --verbose writes what each figure means and what lies behind it to stderr;
// --only core|window|long|show measures one part alone (for a profiler).
#include "game.h"
#include "game_log.h"
#include "moves.h"
#include "picture_names.h"
#include "pictures.h"
#include "random.h"
#include "recording_view.h"
#include "seat_grid.h"
#include "step_collector.h"
#include "table.h"
#include "text_to_qt.h"
#include "texts.h"
#include "view.h"
#include "window_layout.h"
#include "window_play.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// What a figure means, for --verbose.
void explain(const char *name, const char *meaning)
{
    if (verbose)
        std::fprintf(stderr, "%s: %s\n", name, meaning);
}

// The value below which a share q of the values lie, between neighbours.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

// Two sides timed doing the same work in rounds: time(side, round) does one side's work of a round
// and returns how long it took, and between() runs after each round. The side that goes first
// changes every round, so that neither always finds the caches warm and the load of the machine
// weighs on both alike. Returns each round's two times, side 0's first.
template <typename Time, typename Between>
std::vector<std::array<double, 2>> alternate(int rounds, Time time, Between between)
{
    std::vector<std::array<double, 2>> took(static_cast<std::size_t>(rounds));
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn + r) % 2;
            took[static_cast<std::size_t>(r)][static_cast<std::size_t>(side)] = time(side, r);
        }
        between();
    }
    return took;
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

using game::toQString;

constexpr int MaxMoves = 10000; // far beyond any game; more means the game is stuck

// ---- The table alone ----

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

// ---- The two ways to play a press: through the window's buttons, or on the table directly ----

// One press of the player through the window, as a mouse click reaches its buttons.
bool windowMove(TFormGame &form, game::Random &choose)
{
    return testsupport::playClick(form, choose);
}

// The same press made on the table itself.
bool floorMove(game::Table &table, game::Random &choose)
{
    return testsupport::playMove(table, choose);
}

// ---- The floor: the same game on a bare widget with Qt's stock controls ----

// The fixed controls stand where the tests expect them (window_layout.h); the seats where the window puts them.
using testsupport::ClientSize;
using testsupport::LogPlace;
using testsupport::MainButtonPlace;
using testsupport::PromptPlace;
constexpr QSize PictureSize{32, 32};

// A seat's three controls.
struct SeatControls {
    QPushButton *button = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *vote = nullptr;
};

// Makes a seat's controls at their place in the grid and shows them, as a window on stock controls would.
SeatControls makeSeat(QWidget *parent, int seat)
{
    SeatControls controls;
    controls.button = new QPushButton(parent);
    controls.button->setGeometry(game::seatButtonGeometry(seat));
    controls.button->setIconSize(PictureSize);
    controls.button->setProperty("tag", seat);
    const auto box = [parent](const QRect &place) {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        edit->setGeometry(place);
        return edit;
    };
    controls.name = box(game::nameBoxGeometry(seat));
    controls.vote = box(game::voteBoxGeometry(seat));
    controls.button->show();
    controls.name->show();
    controls.vote->show();
    return controls;
}

// A picture made into an icon the way the window makes it.
QIcon pictureIcon(const QImage &picture)
{
    return QIcon(QPixmap::fromImage(picture));
}

// What the window does for the table, and nothing more, with stock controls on a bare widget at the
// window's places, and the window's own log widget: the cost below which no window can go. The table
// talks to the window's own collector, and each press's value is applied once at its end, as the
// window applies it. Its texts are set in the fonts of the window's controls, since they decide what
// drawing a text costs; the window must have dealt its first game, so that its seats' boxes are
// there to be asked.
class FloorView final {
public:
    explicit FloorView(const TFormGame &form)
    {
        window_.resize(ClientSize);
        if (form.NameBoxes.empty() || form.NameBoxes.front() == nullptr)
            fail("the window has no seats to take the floor's fonts from");
        window_.setFont(form.NameBoxes.front()->font()); // the seats' boxes take it from their parent
        log_ = new GameLog(&window_);
        log_->setFont(form.ListGame->font());
        log_->setGeometry(LogPlace);
        prompt_ = new QLineEdit(&window_);
        prompt_->setReadOnly(true);
        prompt_->setFont(form.EditHelp->font());
        prompt_->setGeometry(PromptPlace);
        main_ = new QPushButton(&window_);
        main_->setFont(form.BtnOK->font());
        main_->setGeometry(MainButtonPlace);
    }

    game::View &collector() { return collector_; }
    QWidget &window() { return window_; }
    const GameLog &log() const { return *log_; }
    QString prompt() const { return prompt_->text(); }
    std::size_t seats() const { return seats_.size(); }
    const SeatControls &seat(std::size_t at) const { return seats_[at]; }

    // Applies what the table changed since the last call.
    void showChanges()
    {
        const StepChanges changes = collector_.take();
        for (const std::string &line : changes.lines)
            log_->insertLine(line);
        for (std::size_t at = 0; at < changes.seats.size(); ++at) {
            const SeatChanges &seat = changes.seats[at];
            if (seat.gone && at < seats_.size()) {
                delete seats_[at].button;
                delete seats_[at].name;
                delete seats_[at].vote;
                seats_[at] = SeatControls{};
            }
            if (seat.made) {
                if (seats_.size() <= at)
                    seats_.resize(at + 1);
                seats_[at] = makeSeat(&window_, static_cast<int>(at));
            }
            if (at >= seats_.size() || seats_[at].button == nullptr)
                continue;
            if (seat.name)
                setTextIfNew(seats_[at].name, *seat.name);
            if (seat.vote)
                setTextIfNew(seats_[at].vote, *seat.vote);
            if (seat.picture)
                seats_[at].button->setIcon(pictureIcon(*seat.picture));
        }
        if (changes.prompt)
            setTextIfNew(prompt_, *changes.prompt);
        if (changes.caption && main_->text() != *changes.caption)
            main_->setText(*changes.caption);
        if (changes.enabled && main_->isEnabled() != *changes.enabled)
            main_->setEnabled(*changes.enabled);
        if (changes.mainShown)
            main_->show();
        if (!changes.lines.empty())
            log_->scrollToNewest();
    }

private:
    static void setTextIfNew(QLineEdit *box, const QString &text)
    {
        if (box->text() != text)
            box->setText(text);
    }

    StepCollector collector_;
    QWidget window_;
    GameLog *log_ = nullptr;
    QLineEdit *prompt_ = nullptr;
    QPushButton *main_ = nullptr;
    std::vector<SeatControls> seats_;
};

// ---- Playing games, each press painted ----

// Lets a window do what it put off: paints, layout, deletes, as the event loop would between clicks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void showAndSettle(QWidget &window)
{
    window.show();
    const auto start = Clock::now();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        settle();
        if (secondsSince(start) > 5)
            fail("a window was never exposed");
    }
    settle();
}

// A seeded source that can be set back to a seed, so that two tables can play the same game.
class ReplayRandom final : public game::Random {
public:
    void restart(std::uint64_t seed) { inner_ = game::SeededRandom(seed); }
    void reseed() override { inner_.reseed(); }
    std::int32_t draw(std::int32_t n) override { return inner_.draw(n); }

private:
    game::SeededRandom inner_{1};
};

// The player at one table: plays whole games from seeds, each press followed by a paint.
class Player {
public:
    virtual ~Player() = default;
    Player() = default;
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    virtual const game::Table &table() const = 0;
    virtual QWidget &window() = 0;

    // Gives this player's window the keyboard, as a player's window has it while played. Of two
    // windows alive at once only one is active, and an active window costs more to draw: each side
    // is timed as the one a player plays.
    void activate()
    {
        QWidget &shown = window();
        shown.activateWindow();
        const auto start = Clock::now();
        while (QGuiApplication::focusWindow() != shown.windowHandle()) {
            settle();
            if (secondsSince(start) > 5)
                fail("a window never became active");
        }
        settle();
    }

    // Plays one whole game from a seed for the table and one for the player's choices, starting it
    // with "New Game" unless it is the table's first. Returns the seconds it took. A game that only
    // builds up a history may leave its paints to its end.
    double playGame(std::uint64_t seed, bool paintEachPress = true)
    {
        random().restart(seed);
        choose_ = game::SeededRandom(seed ^ 0x5DEECE66DULL);
        const auto start = Clock::now();
        int presses = 0;
        do {
            const auto pressed = Clock::now();
            if (++presses > MaxMoves || !press(choose_))
                fail("a game got stuck");
            if (paintEachPress) {
                settle();
                worstPress = std::max(worstPress, secondsSince(pressed));
            }
        } while (table().Phase != game::PhaseOver);
        if (!paintEachPress)
            settle();
        return secondsSince(start);
    }

    double worstPress = 0; // seconds of the slowest press so far, its paint included

protected:
    virtual ReplayRandom &random() = 0;
    virtual bool press(game::Random &choose) = 0;

private:
    game::SeededRandom choose_{7};
};

// An error box would wait for a click that never comes: a modal window ends the run with its text.
void watchForErrorBoxes(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        const QWidget *box = QApplication::activeModalWidget();
        if (box == nullptr)
            return;
        const auto *message = qobject_cast<const QMessageBox *>(box);
        fail("a window reported: " + (message != nullptr ? message->text() : box->windowTitle()).toStdString());
    });
    timer.start(100);
}

class WindowPlayer final : public Player {
public:
    WindowPlayer()
    {
        auto random = std::make_unique<ReplayRandom>();
        random_ = random.get();
        form_ = std::make_unique<TFormGame>(std::move(random));
        showAndSettle(*form_);
    }
    TFormGame &form() { return *form_; }
    const game::Table &table() const override { return form_->table(); }
    QWidget &window() override { return *form_; }

protected:
    ReplayRandom &random() override { return *random_; }
    bool press(game::Random &choose) override { return windowMove(*form_, choose); }

private:
    ReplayRandom *random_ = nullptr;
    std::unique_ptr<TFormGame> form_;
};

class FloorPlayer final : public Player {
public:
    // Set up as the window sets up its table: made with the window, its first game dealt at the first show.
    explicit FloorPlayer(const TFormGame &form) : view_(form)
    {
        table_.FormCreate();
        view_.window().show();
        table_.SeatCount = 0;
        table_.init(9);
        view_.showChanges();
        showAndSettle(view_.window());
    }
    ~FloorPlayer() override { table_.FormDestroy(); }

    const FloorView &view() const { return view_; }
    const game::Table &table() const override { return table_; }
    QWidget &window() override { return view_.window(); }

protected:
    ReplayRandom &random() override { return random_; }
    bool press(game::Random &choose) override
    {
        const bool moved = floorMove(table_, choose);
        view_.showChanges();
        return moved;
    }

private:
    FloorView view_;
    ReplayRandom random_;
    game::Table table_{view_.collector(), random_};
};

// The window and the floor must have shown the same: the same log, prompt, names and votes.
void checkSameGames(const TFormGame &form, const FloorView &floor)
{
    const GameLog &log = *form.ListGame;
    bool same = log.count() == floor.log().count() && form.EditHelp->text() == floor.prompt()
        && form.NameBoxes.size() == floor.seats() && form.VoteBoxes.size() == floor.seats();
    for (int row = 0; same && row < std::min(log.count(), 50); ++row)
        same = log.line(row) == floor.log().line(row);
    for (std::size_t seat = 0; same && seat < floor.seats(); ++seat) {
        same = form.NameBoxes[seat]->text() == floor.seat(seat).name->text()
            && form.VoteBoxes[seat]->text() == floor.seat(seat).vote->text();
    }
    if (!same)
        fail("the window and the floor did not play the same games");
}

// ---- The window against the floor ----

struct WindowFigures {
    double floorRatio = 0;
    double gamesPerSecond = 0;
};

// The window and the floor play the same games in alternate batches (alternate()), so that the
// load of the machine and the length of the games weigh on both alike. The ratio is the median of
// the rounds' ratios.
WindowFigures windowAgainstFloor()
{
    constexpr int Warmup = 30;
    constexpr int Rounds = 41;
    constexpr int Batch = 10;
    WindowPlayer window;
    FloorPlayer floor(window.form());
    Player *const players[2] = {&window, &floor};
    const auto playBatch = [](Player &player, std::uint64_t first, int games) {
        player.activate();
        double took = 0;
        for (int g = 0; g < games; ++g)
            took += player.playGame(first + static_cast<std::uint64_t>(g));
        return took;
    };
    for (Player *player : players)
        playBatch(*player, 1, Warmup);
    checkSameGames(window.form(), floor.view());

    const auto rounds = alternate(
        Rounds,
        [&](int side, int r) { return playBatch(*players[side], 1000 + static_cast<std::uint64_t>(r) * Batch, Batch); },
        [&] { checkSameGames(window.form(), floor.view()); });
    std::vector<double> ratios;
    std::vector<double> windowTimes;
    std::vector<double> floorTimes;
    for (const auto &took : rounds) {
        ratios.push_back(took[0] / took[1]);
        windowTimes.push_back(took[0] / Batch);
        floorTimes.push_back(took[1] / Batch);
    }
    WindowFigures result;
    result.floorRatio = median(ratios);
    result.gamesPerSecond = 1 / median(windowTimes);
    if (verbose)
        std::fprintf(stderr,
                     "window against floor: %.0f us a game in the window, %.0f us on the floor (medians of %d "
                     "rounds of %d games); round ratios %.3f..%.3f (quartiles)\n",
                     1e6 * median(windowTimes), 1e6 * median(floorTimes), Rounds, Batch, quantile(ratios, 0.25),
                     quantile(ratios, 0.75));
    return result;
}

// ---- The long history ----

struct LongRun {
    double growthRatio = 0;
    double bytesPerLine = 0;
    double worstPress = 0;
};

// A window with a history of 10000 games against one with a history of 100: memory is read over
// the long history, then the two windows play the same games in alternation, so that the load of
// the machine and the length of the games weigh on both alike. The figure is the median of the
// pairs' ratios.
LongRun longRun()
{
    constexpr int Early = 100;
    constexpr int Late = 10000;
    constexpr int Pairs = 200;

    // The histories are built up painted once a game, which is quicker and leaves the same log.
    WindowPlayer late;
    for (int g = 0; g < Early; ++g)
        late.playGame(static_cast<std::uint64_t>(g), false);
    const double rssEarly = residentBytes();
    const int linesEarly = late.form().ListGame->count();
    for (int g = Early; g < Late; ++g)
        late.playGame(static_cast<std::uint64_t>(g), false);
    const double rssLate = residentBytes();
    const int linesLate = late.form().ListGame->count();

    WindowPlayer early;
    for (int g = 0; g < Early; ++g)
        early.playGame(static_cast<std::uint64_t>(g), false);

    Player *const players[2] = {&early, &late};
    for (Player *player : players)
        player->worstPress = 0;
    const auto pairs = alternate(
        Pairs,
        [&](int side, int p) {
            players[side]->activate();
            return players[side]->playGame(1000000 + static_cast<std::uint64_t>(p));
        },
        [] {});
    std::vector<double> ratios;
    double earlyTotal = 0;
    double lateTotal = 0;
    for (const auto &took : pairs) {
        ratios.push_back(took[1] / took[0]);
        earlyTotal += took[0];
        lateTotal += took[1];
    }
    LongRun result;
    result.growthRatio = median(ratios);
    result.bytesPerLine = (rssLate - rssEarly) / (linesLate - linesEarly);
    result.worstPress = late.worstPress;
    if (verbose)
        std::fprintf(stderr,
                     "long run: %.1f us a game after %d games, %.1f us after %d (means); pair ratios %.3f..%.3f "
                     "(quartiles); rss %.0f -> %.0f kB over %d log lines; worst press %.2f ms after %d games, "
                     "%.2f ms after %d\n",
                     1e6 * earlyTotal / Pairs, Early, 1e6 * lateTotal / Pairs, Late, quantile(ratios, 0.25),
                     quantile(ratios, 0.75), rssEarly / 1024, rssLate / 1024, linesLate - linesEarly,
                     1e3 * early.worstPress, Early, 1e3 * late.worstPress, Late);
    return result;
}

// ---- The first show ----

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

constexpr std::uint64_t ShowSeed = 20240601;

std::unique_ptr<QWidget> makeGameWindow(QAbstractButton *&button)
{
    auto form = std::make_unique<TFormGame>(std::make_unique<game::SeededRandom>(ShowSeed));
    button = form->BtnOK;
    return form;
}

// What the game window's first show puts on the screen: the texts and the picture of its first game,
// from a table dealt as the window deals it.
struct FirstGame {
    std::vector<std::string> log; // oldest first, as they were inserted
    std::string prompt;
    std::string caption;
    std::vector<std::string> names;
    std::string seat0Picture;
    std::string seat0Description; // what a screen reader hears of that picture
};

FirstGame firstGame()
{
    testsupport::RecordingView view;
    game::SeededRandom random(ShowSeed);
    game::Table table(view, random);
    table.FormCreate();
    table.SeatCount = 0;
    table.init(9);
    FirstGame shown{view.log,
                    view.prompt,
                    view.caption,
                    {},
                    view.seats.at(0).picture,
                    std::string(game::RoleNames[table.Roles[0]])};
    for (const testsupport::SeatShown &seat : view.seats)
        shown.names.push_back(seat.name);
    return shown;
}

QFont pixelFont(const char *family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// The game window's first show done with the same controls and nothing behind them: the same window
// font and colours, a scroll area round the client, the window's log widget holding the first game's
// lines, the prompt, the main button and the seats' controls with their texts and accessible names,
// seat 0 showing its picture. What the game window takes beyond this is its own overhead.
std::unique_ptr<QWidget> makeBareWindow(QAbstractButton *&button)
{
    static const FirstGame shown = firstGame();
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(toQString(game::text::Caption));
    window->resize(ClientSize);
    window->setFont(pixelFont("MS Sans Serif", 11));
    QPalette face = window->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    window->setPalette(face);
    QPalette namePalette = window->palette();
    namePalette.setBrush(QPalette::Base, namePalette.brush(QPalette::Window));

    auto *scroller = new QScrollArea(window.get());
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus);
    auto *client = new QWidget;
    client->setMinimumSize(testsupport::GridSize);
    scroller->setWidget(client);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);

    auto *log = new GameLog(client);
    log->setFont(pixelFont("Arial", 13));
    log->setGeometry(LogPlace);
    log->setAccessibleName(toQString(game::text::AccessibleLog));
    for (const std::string &line : shown.log)
        log->insertLine(line);
    button = new QPushButton(toQString(shown.caption), client);
    button->setGeometry(MainButtonPlace);
    auto *edit = new QLineEdit(client);
    edit->setReadOnly(true);
    edit->setFont(pixelFont("Arial", 19));
    edit->setGeometry(PromptPlace);
    edit->setAccessibleName(toQString(game::text::AccessiblePrompt));
    edit->setText(toQString(shown.prompt));
    for (int seat = 0; seat < 9; ++seat) {
        const SeatControls controls = makeSeat(client, seat);
        const QString name = toQString(shown.names.at(static_cast<std::size_t>(seat)));
        controls.name->setPalette(namePalette);
        controls.name->setText(name);
        controls.button->setAccessibleName(name);
        controls.name->setAccessibleName(toQString(game::text::AccessibleNameOf) + name);
        controls.vote->setAccessibleName(toQString(game::text::AccessibleVoteOf) + name);
        if (seat == 0) {
            controls.button->setIcon(pictureIcon(game::loadPicture(toQString(shown.seat0Picture))));
            controls.button->setAccessibleDescription(toQString(shown.seat0Description));
        }
    }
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
        std::fprintf(stderr, "first show: game window %.0f us, bare window %.0f us (medians of %d)\n",
                     1e6 * median(game), 1e6 * median(bare), Rounds);
    return median(game) / median(bare);
}

// ---- The program ----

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

void measure(const std::string &only)
{
    const auto wanted = [&only](const char *part) { return only.empty() || only == part; };
    if (wanted("core")) {
        explain("core_games_per_s",
                "whole games a second on game::Table alone, with a view that discards "
                "everything, the production random source and a scripted player; goal >= 50000");
        figure("core_games_per_s", coreGamesPerSecond(), 0);
    }
    if (wanted("window")) {
        explain("window_floor_ratio",
                "time of a whole game through TFormGame (its buttons clicked, offscreen, painted after each press) "
                "over the same game on a bare widget: the same stock controls made and deleted each game, the "
                "same texts, pictures and log lines, each press's changes shown once at its end, painted as "
                "often; each timed as the active window; about 1.0 where the window does no more than Qt's "
                "controls must; goal <= 1.25");
        explain("window_games_per_s", "whole games a second through TFormGame in that run; no goal");
        const WindowFigures window = windowAgainstFloor();
        figure("window_floor_ratio", window.floorRatio, 3);
        figure("window_games_per_s", window.gamesPerSecond, 0);
    }
    if (wanted("long")) {
        explain("log_growth_ratio",
                "time of a game in a window with 10000 games in its log over the same game "
                "in one with 100, each timed as the active window; about 1.0 where a line costs the same "
                "however long the log; goal <= 1.2");
        explain("bytes_per_log_line", "growth of resident memory per log line over those 10000 games; goal <= 200");
        explain("worst_press_ms",
                "the slowest single press (main button or seat, its paint included) of 200 "
                "games played with 10000 games in the log; no goal");
        const LongRun run = longRun();
        figure("log_growth_ratio", run.growthRatio, 3);
        figure("bytes_per_log_line", run.bytesPerLine, 1);
        figure("worst_press_ms", 1e3 * run.worstPress, 3);
    }
    if (wanted("show")) {
        explain("show_ratio",
                "time from creating TFormGame to the end of its first paint, its first game dealt, over the "
                "same for a bare widget with the same controls, texts, picture and scroll area; goal <= 1.15");
        figure("show_ratio", showRatio(), 3);
    }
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
    if (!only.empty() && only != "core" && only != "window" && only != "long" && only != "show")
        fail("unknown part " + only + " (core, window, long or show)");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && QDir(QStringLiteral("/usr/share/fonts/truetype")).exists())
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype");
    qInstallMessageHandler(quietMessages);
    QApplication application(argc, argv);
    // The window looks for its pictures in the working directory: give it a private copy of them.
    const QTemporaryDir folder;
    if (!folder.isValid() || !testsupport::copyPictures(QStringLiteral(KREVEL_PICTURES_DIR), folder.path()).isEmpty()
        || !QDir::setCurrent(folder.path()))
        fail("cannot copy the pictures of " KREVEL_PICTURES_DIR " to a temporary folder");
    QTimer watchdog;
    watchForErrorBoxes(watchdog);
    try {
        measure(only);
    } catch (const game::PictureError &error) {
        fail(error.message().toStdString()); // the floor's loads are not inside a window's handler
    }
    return 0;
}
