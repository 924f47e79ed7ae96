// The game table's rules and its phase machine.
#include "table.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>

namespace game {

using namespace text;

namespace {

// One log line or prompt from its parts.
std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string line;
    for (const std::string_view part : parts)
        line += part;
    return line;
}

} // namespace

// Only the references are kept, so the view and the random source must outlive the table. No seats
// exist until init runs, and the steps behind BtnOKClick index seat 0 without a check, so init
// must come first.
Table::Table(View &view, Random &random) : view_(view), random_(random) {}

template <typename Qualifies> std::int32_t Table::drawSeat(Qualifies qualifies)
{
    // In a game that is still going on a qualifying seat always exists, and a handful of draws
    // finds it. Only a position left behind by a failed picture load can lack one; after a run of
    // misses the seats are looked over, so that the draw cannot spin for ever.
    constexpr int MissesBeforeLooking = 64;
    for (int misses = 0;; ++misses) {
        // One look is enough, because nothing the test reads changes while the loop runs. With one
        // qualifying seat in nine, 64 misses in a row happen about once in 1,900 draws, so the
        // scan seldom runs.
        if (misses == MissesBeforeLooking) {
            bool any = false;
            for (std::int32_t b = 0; b < SeatCount && !any; ++b)
                any = qualifies(b);
            if (!any)
                return -1;
        }
        const std::int32_t b = random_.draw(SeatCount);
        if (qualifies(b))
            return b;
    }
}

void Table::FormCreate()
{
    KnownKrevel.clear();
}

void Table::FormDestroy()
{
    KnownKrevel.clear();
    KnownKrevel.shrink_to_fit();
    // This must come before SeatCount is zeroed, since releaseSeats counts up to it. With the
    // count at 0 afterwards, a second call destroys no seat twice.
    releaseSeats();
    Roles.clear();
    Alive.clear();
    Votes.clear();
    Names.clear();
    SeatCount = 0;
}

void Table::releaseSeats()
{
    for (std::int32_t i = 0; i < SeatCount; ++i)
        view_.destroySeat(i);
}

void Table::init(std::uint8_t n)
{
    // With fewer than three seats the deal below could never place its three roles.
    assert(n >= 3);
    // The old SeatCount is still needed here, to destroy the seats of the previous game before the
    // new count replaces it.
    releaseSeats();
    SeatCount = n;
    Roles.assign(n, Honest);
    Alive.assign(n, 1);
    Votes.assign(n, 0);
    Names.assign(n, std::string());
    for (std::int32_t i = 0; i < SeatCount; ++i) {
        view_.createSeat(i);
        Names[idx(i)] = std::to_string(i).append(SeatComp);
        view_.setSeatName(i, Names[idx(i)]);
    }
    KnownKrevel.clear();
    Phase = PhaseIntroduction;
    choiceOpen_ = false;
    sentenced_ = -1;
    random_.reseed();

    // Honest doubles as the mark of a seat not yet dealt to, so a draw that hits a taken seat is
    // repeated. Nine seats end with one Commissar, two Krevel and six Honest; three seats leave no
    // Honest at all.
    const auto deal = [this](Role role) {
        for (;;) {
            const std::int32_t r = random_.draw(SeatCount);
            if (Roles[idx(r)] == Honest) {
                Roles[idx(r)] = role;
                return;
            }
        }
    };
    deal(Commissar);
    deal(Krevel);
    deal(Krevel);

    log(LogSeparator);
    log(LogNewGame);
    log(joined({LogGameWith, std::to_string(SeatCount), LogGamers}));
    // Seat 0 is the player's. The loop above gave it a computer's name, which is replaced here,
    // and it is the one seat whose role is revealed at the start.
    Names[0] = SeatYou;
    view_.setSeatName(0, Names[0]);
    const std::string_view role = RoleNames[Roles[0]];
    log(joined({LogYouRoleAre, role}));
    view_.setSeatPicture(0, RolePictures[Roles[0]]);
    setMainEnabled(true);
    view_.showMainButton();
    view_.setMainCaption(ButtonStart);
    view_.setPrompt(joined({PromptYouAre, role, PromptPressStart}));
}

void Table::setMainEnabled(bool enabled)
{
    // The table keeps its own copy because commissarCheck reads it to tell whether the player's
    // check is still awaited.
    mainEnabled_ = enabled;
    view_.setMainEnabled(enabled);
}

// Empties the boxes of seats 0 to end - 1 on the screen only; Votes keeps its values.
void Table::clearVoteBoxes(std::int32_t end)
{
    for (std::int32_t i = 0; i < end; ++i)
        view_.setSeatVote(i, {});
}

// Alive is not consulted, so a dead seat's entry must already be -1. Counts of 1, 1, 3 first tie
// at seat 1, then seat 2 takes the lead and the vote passes; counts of 0, 2, 2 end tied and fail.
// When nobody votes, all counts are 0, which is a tie too.
TallyResult Table::TallyVotes() const
{
    // Votes of -1, or for anything outside the seats, count for nothing.
    std::vector<int> counts(idx(SeatCount), 0);
    for (std::int32_t j = 0; j < SeatCount; ++j) {
        const std::int32_t v = Votes[idx(j)];
        if (v >= 0 && v < SeatCount)
            ++counts[idx(v)];
    }
    // The leader is the first seat to reach the highest count; a second seat with that count shares
    // the lead, and the vote does not pass.
    TallyResult result{true, 0};
    for (std::int32_t s = 1; s < SeatCount; ++s) {
        if (counts[idx(s)] > counts[idx(result.leader)]) {
            result = {true, s};
        } else if (counts[idx(s)] == counts[idx(result.leader)]) {
            result.passed = false;
        }
    }
    return result;
}

void Table::Eliminate(std::int32_t t)
{
    Alive[idx(t)] = 0;
    // Loading the picture can throw. The log line comes after it, so a retry of the whole method
    // writes that line just once, and clearing Alive again changes nothing.
    view_.setSeatPicture(t, PictureEliminated);
    ForgetKnown(t);
    log(joined({Names[idx(t)], LogKilled, RoleNames[Roles[idx(t)]]}));
}

void Table::ForgetKnown(std::int32_t t)
{
    // Removes every entry for the seat: ComputerCheck may draw the same Krevel on several nights
    // and add it each time.
    std::erase(KnownKrevel, t);
}

bool Table::CheckGameOver()
{
    int krevel = 0;
    int living = 0;
    for (std::int32_t i = 0; i < SeatCount; ++i) {
        if (Alive[idx(i)] != 0)
            ++living;
        if (isLivingKrevel(i))
            ++krevel;
    }
    std::string_view verdict;
    // The order matters: with no Krevel left the citizens win, even if fewer than three seats
    // live. One Krevel among three living seats plays on; one among two wins.
    if (krevel == 0)
        verdict = CitizensWin;
    else if (living < 3)
        verdict = KrevelWins;
    else
        return false;

    // Pictures go first because they can fail: the verdict and the roles are then logged once, by
    // the call that succeeds. Dead seats keep the picture Eliminate gave them.
    for (std::int32_t i = 0; i < SeatCount; ++i) {
        if (Alive[idx(i)])
            view_.setSeatPicture(i, RolePictures[Roles[idx(i)]]);
    }
    log(LogRevealSeparator);
    for (std::int32_t i = 0; i < SeatCount; ++i)
        log(joined({Names[idx(i)], LogRoleIs, RoleNames[Roles[idx(i)]]}));
    log(verdict);
    return true;
}

void Table::logVote(std::int32_t i)
{
    // The vote is used as an index, so callers must make sure that it names a seat and is not -1.
    log(joined({Names[idx(i)], LogVotesFor, Names[idx(Votes[idx(i)])]}));
}

void Table::ComputerDayVote(std::int32_t i)
{
    const auto role = Roles[idx(i)];
    const auto livingOther = [this, i](std::int32_t s) { return isLivingOther(i, s); };
    // Only living entries qualify; should none live (a failed picture load can leave a dead one
    // behind), the commissar votes as anyone else does.
    std::int32_t b = -1;
    if (role == Commissar && std::any_of(KnownKrevel.begin(), KnownKrevel.end(), livingOther)) {
        const auto count = static_cast<std::int32_t>(KnownKrevel.size());
        // The any_of test above guarantees that this loop can end. A seat listed twice is twice as
        // likely to be drawn.
        do
            b = KnownKrevel[idx(random_.draw(count))];
        while (!livingOther(b));
    } else if (role == Krevel) {
        b = drawSeat([this, i](std::int32_t s) { return isValidVictim(i, s); });
    } else {
        b = drawSeat(livingOther);
    }
    Votes[idx(i)] = b;
    if (b < 0) {
        view_.setSeatVote(i, {});
        return;
    }
    view_.setSeatVote(i, Names[idx(b)]);
    logVote(i);
}

// Nothing is logged here; nightPick writes the picks to the log later, and only when the player's
// role is Krevel.
void Table::ComputerNightPick(std::int32_t i)
{
    const std::int32_t b = drawSeat([this, i](std::int32_t s) { return isValidVictim(i, s); });
    Votes[idx(i)] = b;
    view_.setSeatVote(i, b < 0 ? std::string_view{} : std::string_view{Names[idx(b)]});
}

void Table::ComputerCheck(std::int32_t i)
{
    const std::int32_t b = drawSeat([this, i](std::int32_t s) { return isLivingOther(i, s); });
    if (b >= 0 && Roles[idx(b)] == Krevel)
        KnownKrevel.push_back(b);
}

// A step returns false where the player must act or read. Once seat 0 is dead no vote waits for
// it, so a single press can play the rest of the game up to PhaseDecided.
void Table::BtnOKClick()
{
    // Advancing is a loop, not a nested call: the stack stays flat however long the chain of steps.
    while (step()) {}
}

bool Table::step()
{
    // Seat clicks are refused until a step opens a choice again. If this step throws, the choice
    // stays closed, so the vote behind a pending sentence cannot be altered before the retry.
    choiceOpen_ = false;
    random_.reseed();
    switch (Phase) {
    case PhaseIntroduction:
        return introduction();
    case PhaseMorning:
        return morning();
    case PhaseDayVote:
        return dayVote();
    case PhaseNight:
        return night();
    case PhaseNightPick:
        return nightPick();
    case PhaseCommissar:
        return commissar();
    case PhaseCommissarCheck:
        return commissarCheck();
    case PhaseDecided:
        return decided();
    case PhaseOver:
        init(static_cast<std::uint8_t>(SeatCount));
        return false;
    default:
        return false;
    }
}

bool Table::introduction()
{
    log(LogNightIntroduce);
    // A Krevel player is shown every Krevel seat and the chain stops to let them look; for anyone
    // else the game goes straight on to the morning.
    if (isLivingKrevel(0)) {
        view_.setPrompt(PromptIntroduce);
        for (std::int32_t i = 0; i < SeatCount; ++i) {
            if (!isLivingKrevel(i))
                continue;
            view_.setSeatVote(i, RoleNames[Krevel]);
            view_.setSeatPicture(i, PictureIntroduction);
            view_.setMainCaption(ButtonOk);
            Phase = PhaseMorning;
        }
        return false;
    }
    Phase = PhaseMorning;
    return true;
}

bool Table::morning()
{
    // Clears the night's picks, including those of seats that have died since, which would
    // otherwise be counted in the day's tally.
    for (auto &vote : Votes)
        vote = -1;
    log(LogMorning);
    view_.setPrompt(PromptMorning);
    return openDayVote();
}

bool Table::openDayVote()
{
    Phase = PhaseDayVote;
    if (!Alive[0]) {
        // A dead player has no choice to wait for, so the split is put past the last seat and
        // dayVote collects all the computer votes.
        VoteSplit = SeatCount;
        return true;
    }
    // Splits the computer votes around the player's. With nine seats s runs from 1 to 8; if s is
    // 4, seats 4 to 8 vote now, where the player can see them, and seats 1 to 3 vote in dayVote
    // after the press.
    const std::int32_t s = 1 + random_.draw(SeatCount - 1);
    clearVoteBoxes(s);
    for (std::int32_t i = s; i < SeatCount; ++i) {
        if (Alive[idx(i)] != 0)
            ComputerDayVote(i);
    }
    setMainEnabled(false);
    VoteSplit = s;
    choiceOpen_ = true;
    return false;
}

bool Table::dayVote()
{
    // A sentence still pending from a failed attempt skips the voting, so the retry condemns the
    // same seat.
    if (sentenced_ < 0) {
        for (std::int32_t i = 1; i < VoteSplit; ++i) {
            if (Alive[idx(i)] != 0)
                ComputerDayVote(i);
        }
        const TallyResult tally = TallyVotes();
        if (!tally.passed) {
            log(LogVoteNotPassed);
            view_.setPrompt(PromptVoteAgain);
            return openDayVote();
        }
        sentenced_ = tally.leader;
        sentenceDone_ = false;
    }
    return carryOutSentence();
}

bool Table::carryOutSentence()
{
    // Read before Phase is changed below, because the last test still needs to know which vote
    // this was.
    const bool byNight = Phase == PhaseNightPick;
    if (!sentenceDone_) {
        Eliminate(sentenced_);
        sentenceDone_ = true;
        if (byNight)
            clearVoteBoxes(SeatCount);
    }
    const bool over = CheckGameOver();
    // Dropped only once CheckGameOver has returned. If that throws, sentenced_ and sentenceDone_
    // both stand, and the next press repeats the check without eliminating the seat again.
    sentenced_ = -1;
    if (over)
        Phase = PhaseDecided;
    else
        Phase = byNight ? PhaseMorning : PhaseCommissar;
    if (!byNight)
        clearVoteBoxes(SeatCount);
    return true;
}

bool Table::commissar()
{
    log(LogNightCommissar);
    if (Alive[0] && Roles[0] == Commissar) {
        CheckPending = true;
        // The disabled button makes commissarCheck stop the chain; a valid seat click enables it,
        // and the next press passes through to the night.
        setMainEnabled(false);
    } else {
        for (std::int32_t i = 1; i < SeatCount; ++i) {
            if (isLiving(i, Commissar))
                ComputerCheck(i);
        }
    }
    Phase = PhaseCommissarCheck;
    return true;
}

bool Table::commissarCheck()
{
    if (!mainEnabled_)
        return false;
    view_.setPrompt(PromptPressOkCheck);
    view_.setMainCaption(ButtonOk);
    Phase = PhaseNight;
    return true;
}

bool Table::night()
{
    log(LogNightKrevel);
    return openNightPick();
}

bool Table::openNightPick()
{
    // Cleared at each opening, repeats included, since only living Krevel pick and every other
    // entry must stay -1 for the tally.
    for (auto &vote : Votes)
        vote = -1;
    Phase = PhaseNightPick;
    if (!isLivingKrevel(0)) {
        VoteSplit = SeatCount;
        return true;
    }
    view_.setPrompt(PromptChooseKill);
    const std::int32_t s = 1 + random_.draw(SeatCount - 1);
    clearVoteBoxes(s);
    for (std::int32_t i = s; i < SeatCount; ++i) {
        if (isLivingKrevel(i))
            ComputerNightPick(i);
    }
    setMainEnabled(false);
    VoteSplit = s;
    choiceOpen_ = true;
    return false;
}

bool Table::nightPick()
{
    if (sentenced_ < 0) {
        for (std::int32_t i = 1; i < VoteSplit; ++i) {
            if (isLivingKrevel(i))
                ComputerNightPick(i);
        }
        if (Roles[0] == Krevel) {
            for (std::int32_t i = 0; i < SeatCount; ++i) {
                if (isLivingKrevel(i) && Votes[idx(i)] >= 0)
                    logVote(i);
            }
        }
        // Two living Krevel must agree: picks of 3 and 5 give one vote each, a tie, and the night
        // vote is opened again. A lone Krevel's pick always passes.
        const TallyResult tally = TallyVotes();
        if (!tally.passed) {
            log(LogVoteNotPassed);
            view_.setPrompt(PromptVoteAgain);
            return openNightPick();
        }
        sentenced_ = tally.leader;
        sentenceDone_ = false;
    }
    return carryOutSentence();
}

bool Table::decided()
{
    view_.setMainCaption(ButtonNewGame);
    view_.setPrompt(PromptGameOver);
    Phase = PhaseOver;
    return false;
}

void Table::buttononclick(std::int32_t t)
{
    if (t < 0 || t >= SeatCount)
        return;
    switch (Phase) {
    case PhaseDayVote:
    case PhaseNightPick: {
        // Closed while a failed step awaits its retry, though Phase still names the vote.
        if (!choiceOpen_)
            return;
        const bool day = Phase == PhaseDayVote;
        view_.setMainCaption(ButtonOk);
        const bool valid
            = day ? Alive[idx(t)] && t != 0 && (Roles[0] != Krevel || Roles[idx(t)] != Krevel) : isValidVictim(0, t);
        if (!valid) {
            // An earlier valid choice stays in Votes[0], but with the button off it cannot be
            // submitted until another valid click replaces it.
            setMainEnabled(false);
            view_.setPrompt(PromptIncorrect);
            return;
        }
        Votes[0] = t;
        view_.setSeatVote(0, Names[idx(t)]);
        if (day)
            logVote(0);
        setMainEnabled(true);
        view_.setPrompt(PromptPressOkChoice);
        return;
    }
    case PhaseCommissarCheck:
        if (!CheckPending)
            return;
        if (!Alive[idx(t)] || t == 0) {
            view_.setPrompt(PromptIncorrect);
            return;
        }
        // Spent before the picture is loaded, so a failed load does not give the player a second
        // check. An invalid seat, refused above, leaves the check open.
        CheckPending = false;
        log(joined({Names[idx(t)], LogIs, RoleNames[Roles[idx(t)]]}));
        if (Roles[idx(t)] == Krevel) {
            KnownKrevel.push_back(t);
            try {
                view_.setSeatPicture(t, RolePictures[Krevel]);
            } catch (...) {
                // The check is spent; without the button the night could never go on.
                setMainEnabled(true);
                throw;
            }
        }
        setMainEnabled(true);
        return;
    default:
        return;
    }
}

} // namespace game
