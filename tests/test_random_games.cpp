// Thousands of random games driven through the two handlers only, with the rules checked after every event:
// each game on a table of its own, and game after game on one table.
#include "moves.h"
#include "recording_view.h"
#include "table.h"
#include "wait_places.h"

#include <QTest>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

#ifdef KREVEL_SANITIZED_BUILD
// Both data rows and the coverage thresholds derive from this count, so a smaller run lowers what
// it must reach in proportion: 5000 games ask for more than 250 of each role, 20000 for more than
// 1000.
constexpr int Games = 5000;
#else
constexpr int Games = 20000;
#endif
// Turns a game that goes round in circles into a reported failure instead of a hanging test.
constexpr int MaxEventsPerGame = 3000;

// Returns the first seat with exactly this name, or -1 for none. Callers pass the -1 on to the
// checks, which must test for it before they use it as an index.
std::int32_t seatNamed(const game::Table &table, std::string_view name)
{
    for (std::int32_t i = 0; i < table.SeatCount; ++i) {
        if (table.Names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

// A recording view that checks each vote and log line as the table shows it, against the table's
// state at that very moment, and keeps the first broken rule.
class CheckingView final : public testsupport::RecordingView {
public:
    const game::Table *table = nullptr;
    // Empty while no rule is broken. The handlers return nothing, so the driver reads this after
    // each event; the overrides stop checking once it is set, which keeps the first cause from
    // being overwritten by its consequences.
    std::string fault;

    void insertLogLine(std::string_view line) override
    {
        // Recorded before any check, so the log stays complete even after a fault; the driver
        // counts and compares its lines.
        RecordingView::insertLogLine(line);
        if (!fault.empty())
            return;
        // The names are cut out around the fixed words: " votes for " is 11 characters and "
        // killed, it's " is 14, hence the offsets. In "you votes for X" the part before the match
        // is "you" and the part from 11 past it is "X".
        const std::string text(line);
        if (const auto at = text.find(" votes for "); at != std::string::npos)
            checkChoice(seatNamed(*table, text.substr(0, at)), seatNamed(*table, text.substr(at + 11)), text);
        else if (const auto killed = text.find(" killed, it's "); killed != std::string::npos)
            checkKilled(seatNamed(*table, text.substr(0, killed)), text.substr(killed + 14), text);
    }

    void setSeatVote(std::int32_t seat, std::string_view text) override
    {
        // The base call comes first for the same reason as in the log. Empty text is a box being
        // cleared and names nobody, so it is not checked.
        RecordingView::setSeatVote(seat, text);
        if (!fault.empty() || text.empty())
            return;
        // The box shows a role word or the name of a seat, and the phase tells them apart; this
        // relies on the introduction's phases comparing at or below PhaseMorning. Later the same
        // word is looked up as a name, and fails if no seat bears it.
        if (text == game::RoleNames[game::Krevel] && table->Phase <= game::PhaseMorning) {
            // The introduction: only to a krevel player, only on krevel seats.
            if (table->Roles[0] != game::Krevel || table->Roles[static_cast<std::size_t>(seat)] != game::Krevel)
                fault = "the role word shown on seat " + std::to_string(seat);
            return;
        }
        checkChoice(seat, seatNamed(*table, text),
                    "vote box of seat " + std::to_string(seat) + ": " + std::string(text));
    }

private:
    // Rules for one vote or pick, judged while the table is still in the state that produced it.
    // The test for -1 must stay first, since the later branches index Alive and Roles with both
    // seats.
    void checkChoice(std::int32_t by, std::int32_t target, const std::string &what)
    {
        const auto &t = *table;
        if (by < 0 || target < 0)
            fault = "a name no seat has: " + what;
        else if (by == target)
            fault = "a seat chose itself: " + what;
        else if (!t.Alive[static_cast<std::size_t>(by)] || !t.Alive[static_cast<std::size_t>(target)])
            fault = "a dead seat chose or was chosen: " + what;
        else if (t.Roles[static_cast<std::size_t>(by)] == game::Krevel
                 && t.Roles[static_cast<std::size_t>(target)] == game::Krevel)
            fault = "a krevel named a krevel: " + what;
    }

    // Expects the table to have marked the seat dead before it logs the line. The test for a
    // negative seat short-circuits the two lookups after it.
    void checkKilled(std::int32_t seat, const std::string &role, const std::string &what)
    {
        if (seat < 0 || table->Alive[static_cast<std::size_t>(seat)]
            || role != game::RoleNames[table->Roles[static_cast<std::size_t>(seat)]])
            fault = "a wrong elimination line: " + what;
    }
};

// How often some paths came up over the run, so that the run shows it reached them.
struct Seen {
    std::array<int, 3> roles{};
    int citizensWin = 0;
    int krevelWins = 0;
    int failedVotes = 0;
    int playerEliminated = 0;
    int checks = 0;
};

// Plays the person at the table: picks random presses and clicks, passes them to the two handlers
// and compares the result with what the rules predict. Each step returns an empty string on
// success or the first fault as text, and callers hand a fault straight up. The view holds a
// pointer to this object's own table, so a Game must stay at one address.
class Game {
public:
    // The player's choices come from a generator of their own, so how many rolls the driver makes
    // does not shift the table's draws. Both follow from the one seed, which is what lets a game
    // be replayed.
    explicit Game(std::uint64_t seed) : random_(seed), player_(seed ^ 0x5EEDULL), table_(view_, random_)
    {
        view_.table = &table_;
    }

    // Plays a game to its end and one press of "New Game"; the first broken rule, or empty. The first
    // call deals the first game; each later one plays the game that "New Game" dealt.
    std::string play(Seen &seen)
    {
        // The first game comes from init; later calls find the table already dealt by the "New
        // Game" press that ended the previous call.
        if (!dealt_) {
            dealt_ = true;
            table_.init(9);
            if (auto fault = afterPress(); !fault.empty())
                return fault;
        }
        // Reset for each game, since on a shared table the previous game has already used it up.
        firstDayVote_ = true;
        ++seen.roles[table_.Roles[0]];
        // The end is looked for before each event, so a game has at most 2999 events in which to
        // reach PhaseOver.
        for (int events = 0; events < MaxEventsPerGame; ++events) {
            if (table_.Phase == game::PhaseOver) {
                if (auto fault = endOfGame(seen); !fault.empty())
                    return fault;
                return newGame();
            }
            if (auto fault = move(seen); !fault.empty())
                return "event " + std::to_string(events) + ": " + fault;
        }
        return "the game did not end within " + std::to_string(MaxEventsPerGame) + " events";
    }

private:
    std::int32_t roll(std::int32_t n) { return player_.below(n); }

    std::string move(Seen &seen)
    {
        const bool choice = table_.choiceOpen() || table_.CheckPending;
        const auto valid = testsupport::validChoices(table_);
        // With the button disabled, only a valid click can move the game on, so having neither is
        // a dead end. Without this test the loop would run to the event limit and report a less
        // telling fault.
        if (!table_.mainEnabled() && (!choice || valid.empty()))
            return "stuck: the main button is disabled and no click can move the game on";
        // A real button is pressed only while enabled; clicks come any time, also invalid ones.
        const bool press = table_.mainEnabled() && roll(choice ? 2 : 4) != 0;
        if (press) {
            table_.BtnOKClick();
            return afterPress();
        }
        // Half the clicks aim at a valid seat so that the game advances; the rest fall on any
        // seat, the player's own and dead ones included, to exercise the refusals. With no valid
        // seat the second kind is used without rolling for it.
        const std::int32_t seat = !valid.empty() && roll(2) == 0
            ? valid[static_cast<std::size_t>(roll(static_cast<std::int32_t>(valid.size())))]
            : roll(table_.SeatCount);
        // Counted before the click, because a valid check closes CheckPending.
        if (table_.CheckPending && table_.Alive[static_cast<std::size_t>(seat)] && seat != 0)
            ++seen.checks;
        return afterClick(seat);
    }

    // Snapshots the table and the view, works out from the old state what the click may change,
    // then clicks and compares. Any difference, in either direction, is a fault.
    std::string afterClick(std::int32_t seat)
    {
        const auto logBefore = view_.log.size();
        // Copies, not references: they must keep the values from before the click.
        const auto votesBefore = table_.Votes;
        const auto knownBefore = table_.KnownKrevel;
        const std::string promptBefore = view_.prompt;
        const std::string captionBefore = view_.caption;
        const bool enabledBefore = view_.enabled;
        const game::Phase phase = table_.Phase;
        const bool choice = table_.choiceOpen();
        const bool check = table_.CheckPending;
        // Decided before the click, since a valid check clears the very flag this depends on.
        const bool valid = (choice || check) && testsupport::isValidChoice(table_, seat);
        const std::string &name = table_.Names[static_cast<std::size_t>(seat)];

        table_.buttononclick(seat);
        if (!view_.fault.empty())
            return view_.fault;
        if (table_.Phase != phase)
            return "a seat click changed the phase";
        // The expectation starts as "nothing changes", and the branches below amend it. A click
        // with neither a choice nor a check open therefore must leave the log, votes, found
        // krevel, prompt, caption and button as they were.
        std::vector<std::string> expectedLines;
        auto expectedVotes = votesBefore;
        auto expectedKnown = knownBefore;
        std::string prompt = promptBefore;
        std::string caption = captionBefore;
        bool enabled = enabledBefore;
        // Even a refused click turns the caption to "OK". It also disables the button, though an
        // earlier valid vote stays in Votes, so the player has to click a valid seat before
        // pressing.
        if (choice) {
            caption = "OK";
            prompt = valid ? "Press ok" : "Incorrect choice";
            enabled = valid;
            if (valid) {
                expectedVotes[0] = seat;
                // The night pick is stored like a vote but leaves no log line.
                if (phase == game::PhaseDayVote)
                    expectedLines.push_back("you votes for " + name);
                if (view_.seats[0].vote != name)
                    return "the player's vote box does not show the choice";
            }
        } else if (check) {
            // A valid check enables the button and leaves prompt and caption alone. The seat's
            // role is logged whatever it is, but only a krevel joins KnownKrevel.
            if (valid) {
                enabled = true;
                const auto role = table_.Roles[static_cast<std::size_t>(seat)];
                expectedLines.push_back(name + " is " + std::string(game::RoleNames[role]));
                if (role == game::Krevel)
                    expectedKnown.push_back(seat);
                if (table_.CheckPending)
                    return "a valid check left the check open";
            } else {
                // A refused check changes the prompt alone; the button keeps its state and the
                // check stays open for another try.
                prompt = "Incorrect choice";
                if (!table_.CheckPending)
                    return "an invalid check used the night's check";
            }
        }
        // The lines this click added: the log is only appended to, so they start at the old size.
        const std::vector<std::string> lines(view_.log.begin() + static_cast<std::ptrdiff_t>(logBefore),
                                             view_.log.end());
        if (lines != expectedLines)
            return "a seat click logged the wrong lines (seat " + std::to_string(seat) + ")";
        if (table_.Votes != expectedVotes || table_.KnownKrevel != expectedKnown)
            return "a seat click changed the wrong votes or found krevel (seat " + std::to_string(seat) + ")";
        if (view_.prompt != prompt || view_.caption != caption || view_.enabled != enabled
            || table_.mainEnabled() != enabled)
            return "a seat click of seat " + std::to_string(seat) + " left \"" + view_.caption + "\" / \""
                + view_.prompt + "\" / " + (view_.enabled ? "enabled" : "disabled");
        return restsInAWait();
    }

    // Checked at every rest: the game is in one of the waits, showing what that wait allows.
    std::string restsInAWait() const
    {
        if (!testsupport::withinWait(table_, view_.caption, view_.prompt))
            return "resting at phase " + std::to_string(table_.Phase) + " in no wait: \"" + view_.caption + "\" / \""
                + view_.prompt + "\"";
        // Compared as two booleans, so it fails both when a choice is open in another phase and
        // when it is closed in one of these two.
        if (table_.choiceOpen() != (table_.Phase == game::PhaseDayVote || table_.Phase == game::PhaseNightPick))
            return "a choice is open outside the day vote and the night pick, or closed within them";
        if (table_.CheckPending && table_.Phase != game::PhaseCommissarCheck)
            return "CheckPending outside the commissar's check";
        // Holds after deaths too: a found krevel who is eliminated must have left the list by the
        // next rest.
        for (const auto known : table_.KnownKrevel) {
            const auto at = static_cast<std::size_t>(known);
            if (!table_.Alive[at] || table_.Roles[at] != game::Krevel)
                return "KnownKrevel holds seat " + std::to_string(known) + ", no living krevel";
        }
        return {};
    }

    // The newest of "Morning" and "Vote isn't passed" in this game's log.
    bool lastVoteFailed() const
    {
        // The index is tested and then lowered, so an unsigned k visits size - 1 down to 0 and
        // stops; an empty log gives false.
        for (std::size_t k = view_.log.size(); k-- > 0;) {
            const std::string &line = view_.log[k];
            if (line == "Morning")
                return false;
            if (line == "Vote isn't passed")
                return true;
        }
        return false;
    }

    // Runs after the first deal and after every press. It first matches the resting place as a
    // whole, then checks what the phase reached must show, and ends with the checks shared with
    // clicks.
    std::string afterPress()
    {
        if (!view_.fault.empty())
            return view_.fault;
        const testsupport::WaitPlace *wait = testsupport::arrivalAt(table_, view_.caption, view_.prompt, view_.enabled);
        if (wait == nullptr)
            return "a press came to rest at phase " + std::to_string(table_.Phase) + " in no wait: \"" + view_.caption
                + "\" / \"" + view_.prompt + "\" / " + (view_.enabled ? "enabled" : "disabled");
        if (table_.mainEnabled() != view_.enabled)
            return "the table and the view disagree about the main button";
        const auto count = static_cast<std::size_t>(table_.SeatCount);
        switch (table_.Phase) {
        case game::PhaseMorning:
            for (std::size_t i = 0; i < count; ++i) {
                const bool krevel = table_.Roles[i] == game::Krevel;
                if ((view_.seats[i].vote == "krevel") != krevel || (view_.seats[i].picture == "krevel.bmp") != krevel)
                    return "the introduction does not show the krevel seats, and only them";
            }
            break;
        case game::PhaseDayVote: {
            // A player who is not a krevel sees "Start" at the first day vote of a game; a krevel
            // player, and every later vote, gets "OK". The flag is cleared only after it has been
            // read.
            const bool start = firstDayVote_ && table_.Roles[0] != game::Krevel;
            firstDayVote_ = false;
            if (view_.caption != (start ? "Start" : "OK"))
                return "the day vote opened with caption \"" + view_.caption + "\"";
            // Checked both ways: the "again" prompt must follow a failed vote and must not appear
            // after any other.
            if ((view_.prompt == "Vote isn't passed,again") != lastVoteFailed())
                return "the day vote opened with prompt \"" + view_.prompt + "\"";
            if (auto fault = votedBeforeThePlayer(false); !fault.empty())
                return fault;
            break;
        }
        case game::PhaseNightPick:
            if (auto fault = votedBeforeThePlayer(true); !fault.empty())
                return fault;
            break;
        case game::PhaseCommissarCheck:
            if (!table_.CheckPending || view_.log.back() != "It is night, comissar")
                return "the check opened without its night line or its check";
            break;
        default:
            break;
        }
        return restsInAWait();
    }

    // In an open vote the computer seats from VoteSplit on have voted (or picked) and show it;
    // the vote boxes below it are empty.
    std::string votedBeforeThePlayer(bool night) const
    {
        const std::int32_t split = table_.VoteSplit;
        // The split is at least 1, so seat 0, the player, is always below it and votes after the
        // seats above. With nine seats and a split of 4, seats 4 to 8 have voted and boxes 0 to 3
        // are empty.
        if (split < 1 || split >= table_.SeatCount)
            return "VoteSplit " + std::to_string(split) + " out of range";
        for (std::int32_t i = 0; i < table_.SeatCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // By day every living seat votes; at night only living krevel pick.
            const bool takesPart = table_.Alive[at] && (!night || table_.Roles[at] == game::Krevel);
            const std::int32_t vote = table_.Votes[at];
            if (i < split) {
                if (!view_.seats[at].vote.empty())
                    return "a vote box below VoteSplit is not cleared";
                // Asked of the night only: by day a seat below the split may still hold an older
                // vote in Votes, and only its box has to be empty.
                if (night && vote != -1)
                    return "a pick below VoteSplit was not reset";
            } else if (takesPart) {
                if (vote < 0 || view_.seats[at].vote != table_.Names[static_cast<std::size_t>(vote)])
                    return "seat " + std::to_string(i) + " at or above VoteSplit has not voted before the player";
            } else if (night && vote != -1) {
                return "a seat that takes no part in the night pick holds a pick";
            }
        }
        return {};
    }

    std::string endOfGame(Seen &seen)
    {
        const auto &log = view_.log;
        // On a shared table the log holds several games, so walk back to just after the newest
        // game separator; without one, the whole log is taken.
        std::size_t begin = log.size();
        while (begin > 0 && log[begin - 1] != "=============")
            --begin;
        int verdicts = 0;
        int separators = 0;
        for (std::size_t k = begin; k < log.size(); ++k) {
            verdicts += log[k] == "Citizens win" || log[k] == "Krevel wins";
            separators += log[k] == "-------------";
            if (log[k] == "Vote isn't passed")
                ++seen.failedVotes;
            if (log[k].rfind("you killed", 0) == 0)
                ++seen.playerEliminated;
        }
        if (verdicts != 1 || separators != 1)
            return std::to_string(verdicts) + " verdicts and " + std::to_string(separators) + " reveals in one game";
        const auto count = static_cast<std::size_t>(table_.SeatCount);
        // Keeps the unsigned subtraction below from wrapping round, and the reveal from reaching
        // back into an earlier game.
        if (log.size() < begin + count + 2)
            return "the game's log is too short for its end";
        // The log must end with the separator, one role line a seat and the verdict. With nine
        // seats and 50 lines, the separator is at 39, the roles at 40 to 48 and the verdict at 49.
        const std::size_t reveal = log.size() - count - 2;
        if (log[reveal] != "-------------")
            return "the reveal does not open with its separator";
        for (std::size_t i = 0; i < count; ++i) {
            if (log[reveal + 1 + i] != table_.Names[i] + " role is " + std::string(game::RoleNames[table_.Roles[i]]))
                return "reveal line " + std::to_string(i) + " reads \"" + log[reveal + 1 + i] + "\"";
        }
        int living = 0;
        int krevel = 0;
        for (std::size_t i = 0; i < count; ++i) {
            living += table_.Alive[i];
            krevel += table_.Alive[i] && table_.Roles[i] == game::Krevel;
            const std::string_view picture
                = table_.Alive[i] ? game::text::RolePictures[table_.Roles[i]] : game::text::PictureEliminated;
            if (view_.seats[i].picture != picture)
                return "seat " + std::to_string(i) + " shows " + view_.seats[i].picture + " at the end";
            if (!view_.seats[i].vote.empty())
                return "seat " + std::to_string(i) + "'s vote box is not cleared at the end";
        }
        const std::string &verdict = log.back();
        // No living krevel is tested first, so two surviving citizens still win. With a krevel
        // alive the game may end only below three living seats; at three or more the deserved
        // verdict is empty and the one logged is reported.
        const std::string deserved = krevel == 0 ? "Citizens win" : living < 3 ? "Krevel wins" : "";
        if (verdict != deserved)
            return "verdict \"" + verdict + "\" with " + std::to_string(living) + " alive and " + std::to_string(krevel)
                + " krevel";
        ++(krevel == 0 ? seen.citizensWin : seen.krevelWins);
        if (table_.CheckPending)
            return "CheckPending at the end of a game";
        return {};
    }

    std::string newGame()
    {
        const auto before = view_.log.size();
        table_.BtnOKClick();
        if (auto fault = afterPress(); !fault.empty())
            return "New Game: " + fault;
        // Exactly four lines may be added, the game separator first, which endOfGame later uses to
        // find where this game begins.
        if (table_.Phase != game::PhaseIntroduction || table_.SeatCount != 9 || view_.log.size() != before + 4
            || view_.log[before] != "=============" || table_.CheckPending || !table_.KnownKrevel.empty())
            return "New Game did not start a new game of nine seats";
        // Counts the seats by role value: six of 0, two of 1 and one of 2, nine in all. The
        // checked access throws on a role value above 2 instead of writing past the array.
        std::array<int, 3> roles{};
        for (const auto role : table_.Roles)
            ++roles.at(role);
        if (roles != std::array<int, 3>{6, 2, 1})
            return "the new game's deal is wrong";
        return {};
    }

    // Members are built in this order, and the table is given the view and the random source, so
    // both must be declared before it.
    CheckingView view_;
    game::SeededRandom random_;
    game::SplitMix player_;
    game::Table table_;
    bool dealt_ = false;
    bool firstDayVote_ = true;
};

} // namespace

// Runs whole games in two arrangements and stops at the first fault, naming the seed that brings
// it back.
class TestRandomGames : public QObject {
    Q_OBJECT

private slots:
    void everyEventKeepsTheRules_data();
    void everyEventKeepsTheRules();
};

void TestRandomGames::everyEventKeepsTheRules_data()
{
    QTest::addColumn<bool>("oneTable");
    QTest::addColumn<int>("games");
    // Each game from its own seed, on a table of its own.
    QTest::newRow("a table a game") << false << Games;
    // Game after game on one table through "New Game", as a player plays: nothing of a game may
    // carry over into the next.
    QTest::newRow("one table, game after game") << true << Games / 10;
}

// Each game must return no fault; afterwards the counts gathered in Seen must show that the run
// reached the paths it is there for.
void TestRandomGames::everyEventKeepsTheRules()
{
    QFETCH(bool, oneTable);
    QFETCH(int, games);
    // A failing game replays alone with KREVEL_SEED=<seed>; on one table, with the games before it.
    const char *only = std::getenv("KREVEL_SEED");
    // Text that is not a number is read as 0, which then serves as the seed.
    const std::uint64_t first = only != nullptr ? std::strtoull(only, nullptr, 10) : 1;
    // A game on its own table depends on its seed alone, so one is enough. On a shared table the
    // failing game depends on those before it, so the full count is kept.
    if (only != nullptr && !oneTable)
        games = 1;
    Seen seen;
    std::unique_ptr<Game> game;
    for (int g = 0; g < games; ++g) {
        // On separate tables the seeds count up: from a first seed of 1, the 42nd game has seed
        // 42, and KREVEL_SEED=42 plays it as the first. On a shared table the seed stays that of
        // the whole series.
        const std::uint64_t seed = oneTable ? first : first + static_cast<std::uint64_t>(g);
        if (!oneTable || !game)
            game = std::make_unique<Game>(seed);
        const std::string fault = game->play(seen);
        if (!fault.empty())
            QFAIL(qPrintable(QStringLiteral("%1, seed %2 (replay with KREVEL_SEED=%2), game %3: %4")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(seed)
                                 .arg(g + 1)
                                 .arg(QString::fromStdString(fault))));
    }
    // One replayed game cannot meet thresholds meant for a whole run.
    if (games == 1)
        return;
    // The run reached what it is meant to test.
    for (const int count : seen.roles)
        QVERIFY(count > games / 20);
    QVERIFY(seen.citizensWin > 0);
    QVERIFY(seen.krevelWins > 0);
    // Failed votes and eliminations are counted by log line, so one game can add several. For
    // 20000 games this asks for more than 2000, for the 2000 on one table more than 200.
    QVERIFY(seen.failedVotes > games / 10);
    QVERIFY(seen.playerEliminated > games / 10);
    QVERIFY(seen.checks > games / 20);
}

// No application object is needed: the table draws on a recording view, not on widgets.
QTEST_APPLESS_MAIN(TestRandomGames)
#include "test_random_games.moc"
