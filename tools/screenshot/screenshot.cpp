// Plays one game from a fixed seed in the real window and saves two pictures of it for the README:
// the table a few days in, and the finished game with every role shown.
//
//   screenshot PICTURES_DIR OUTPUT_DIR   writes OUTPUT_DIR/screenshot-game.png and screenshot-over.png
#include "game.h"
#include "moves.h"
#include "recording_view.h"
#include "window_play.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The seed of the pictures in docs/. It replays the same game for as long as the rules draw the same
// way; when they change, the program looks for the next seed that gives both pictures, and says so.
constexpr std::uint64_t Seed = 1299;

// The player's side, as a person who plays the commissar well would: check a seat not checked yet,
// vote for a krevel found, else for anyone.
class Player {
public:
    explicit Player(std::uint64_t seed) : choose_(seed) {}

    // The move to make, or none when the game offers no move.
    std::optional<testsupport::Move> next(const game::Table &table)
    {
        using testsupport::Wait;
        const Wait wait = testsupport::waitOf(table);
        if (wait == Wait::Press)
            return testsupport::Move{};
        if (wait == Wait::None)
            return std::nullopt;
        std::vector<std::int32_t> seats = testsupport::validChoices(table);
        checked_.resize(static_cast<std::size_t>(table.SeatCount));
        if (wait == Wait::Check) {
            std::vector<std::int32_t> fresh;
            std::copy_if(seats.begin(), seats.end(), std::back_inserter(fresh),
                         [this](std::int32_t t) { return !checked_[static_cast<std::size_t>(t)]; });
            if (!fresh.empty())
                seats = fresh;
        } else if (table.Phase == game::PhaseDayVote) {
            for (const std::int32_t k : table.KnownKrevel) {
                if (std::find(seats.begin(), seats.end(), k) != seats.end())
                    return testsupport::Move{false, k};
            }
        }
        if (seats.empty())
            return std::nullopt;
        const std::int32_t t = seats[static_cast<std::size_t>(choose_.draw(static_cast<std::int32_t>(seats.size())))];
        if (wait == Wait::Check)
            checked_[static_cast<std::size_t>(t)] = true;
        return testsupport::Move{false, t};
    }

private:
    game::SeededRandom choose_;
    std::vector<bool> checked_;
};

// Rows of the log the window shows at its first size.
constexpr std::size_t VisibleLogRows = 25;

int living(const game::Table &table)
{
    return static_cast<int>(std::count(table.Alive.begin(), table.Alive.end(), std::uint8_t{1}));
}

// What makes the table worth showing a few days in: the player, as commissar, votes for a krevel it
// found, with the check's line still in sight, while several seats lie dead, most vote boxes are
// filled and the log runs past the window. `log` is oldest first.
bool worthShowing(const game::Table &table, std::int32_t clicked, const std::vector<std::string> &log)
{
    if (table.Phase != game::PhaseDayVote || table.Roles[0] != game::Commissar || !table.Alive[0])
        return false;
    if (std::find(table.KnownKrevel.begin(), table.KnownKrevel.end(), clicked) == table.KnownKrevel.end())
        return false;
    const std::string check = table.seatName(clicked) + std::string(game::text::LogIs) + "krevel";
    const auto inSight = log.end() - static_cast<std::ptrdiff_t>(std::min(log.size(), VisibleLogRows));
    if (std::find(inSight, log.end(), check) == log.end())
        return false;
    const auto mornings = std::count(log.begin(), log.end(), std::string(game::text::LogMorning));
    const int dead = table.SeatCount - living(table);
    int voted = 1; // the player's own vote
    for (std::int32_t i = std::max(1, table.VoteSplit); i < table.SeatCount; ++i)
        voted += table.Alive[static_cast<std::size_t>(i)] ? 1 : 0;
    return mornings >= 3 && dead >= 3 && dead <= 4 && voted >= 5 && log.size() >= 36;
}

// Plays one game through `perform` (which makes a move) until it is worth showing, calls `shoot`,
// and plays on to the end. Returns false when the game never got there.
template <typename Perform, typename Lines, typename Shoot>
bool playGame(const game::Table &table, std::uint64_t playerSeed, Perform perform, Lines lines, Shoot shoot)
{
    Player player(playerSeed);
    bool shot = false;
    for (int moves = 0; moves < 10000; ++moves) {
        if (table.Phase == game::PhaseOver)
            return shot;
        const std::optional<testsupport::Move> move = player.next(table);
        if (!move)
            return false;
        const bool dayVote = table.Phase == game::PhaseDayVote && !move->press;
        perform(*move);
        if (!shot && dayVote) {
            if (worthShowing(table, move->seat, lines())) {
                shoot();
                shot = true;
            }
        }
    }
    return false;
}

// Plays the game of a seed without a window; true when it gives both pictures and the citizens win
// with enough seats alive that the reveal shows their pictures.
bool givesBothPictures(std::uint64_t seed)
{
    testsupport::RecordingView view;
    game::SeededRandom random(seed);
    game::Table table(view, random);
    table.init(9);
    const bool shot = playGame(
        table, seed, [&table](const testsupport::Move &move) { testsupport::perform(table, move); },
        [&view] { return view.log; }, [] {});
    return shot && table.Phase == game::PhaseOver && view.log.back() == game::text::CitizensWin && living(table) >= 4;
}

// The first seed from `first` on that gives both pictures, or `first` itself when none does.
std::uint64_t findSeed(std::uint64_t first)
{
    for (std::uint64_t seed = first; seed < first + 1000000; ++seed) {
        if (givesBothPictures(seed))
            return seed;
    }
    return first;
}

bool save(QWidget &window, const QString &path)
{
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    if (picture.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURES_DIR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = findSeed(Seed);
    if (seed != Seed)
        std::fprintf(stderr, "seed %llu no longer gives the pictures; seed %llu does: put it in Seed\n",
                     static_cast<unsigned long long>(Seed), static_cast<unsigned long long>(seed));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Krevel"));
    const QDir output(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])));
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "no folder %s\n", argv[1]);
        return 2;
    }

    TFormGame window(std::make_unique<game::SeededRandom>(seed));
    bool failed = false;
    window.setErrorBox([&failed](QWidget *, const QString &, const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        failed = true;
    });
    window.show(); // the first show starts the game
    QApplication::processEvents();

    const game::Table &table = window.table();
    const bool shot = playGame(
        table, seed,
        [&window](const testsupport::Move &move) {
            testsupport::click(window, move);
            QApplication::processEvents();
        },
        [&window] {
            // Oldest first, as the headless search sees them.
            std::vector<std::string> lines;
            for (int row = window.ListGame->count() - 1; row >= 0; --row)
                lines.push_back(window.ListGame->line(row).toStdString());
            return lines;
        },
        [&] { failed = !save(window, output.filePath(QStringLiteral("screenshot-game.png"))) || failed; });
    if (!shot || table.Phase != game::PhaseOver) {
        std::fprintf(stderr, "the window did not replay the game of seed %llu\n",
                     static_cast<unsigned long long>(seed));
        return 1;
    }
    failed = !save(window, output.filePath(QStringLiteral("screenshot-over.png"))) || failed;
    return failed ? 1 : 0;
}
