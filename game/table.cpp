// The game table's rules and its phase machine.
#include "table.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>

namespace game {

using namespace text;

namespace {

// Room for any log line of a table of nine; join() grows the buffer should a line not fit.
constexpr std::size_t InitialLineSize = 128;

// Copies one part of a log line. Parts are names and words of a few bytes: two overlapping
// fixed-size moves copy them in a few instructions, where a call to memcpy costs more than the copy.
// A part of known length (a text constant) folds down to its one case.
char *copyPart(char *out, std::string_view part)
{
    const char *in = part.data();
    const std::size_t n = part.size();
    if (n > 16) {
        std::memcpy(out, in, n);
    } else if (n >= 8) {
        std::memcpy(out, in, 8);
        std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(out, in, 2);
        std::memcpy(out + n - 2, in + n - 2, 2);
    } else if (n == 1) {
        *out = *in;
    }
    return out + n;
}

// The decimal digits of a seat number or a seat count, written in place.
struct Decimal {
    explicit Decimal(std::int32_t value)
        : length(static_cast<std::size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr
                                          - digits.data()))
    {}
    std::string_view view() const { return {digits.data(), length}; }

    std::array<char, 12> digits; // any int32
    std::size_t length;
};

} // namespace

Table::Table(View &view, Random &random)
    : view_(view), random_(random), clock_(dynamic_cast<ClockRandom *>(&random)), line_(InitialLineSize, '\0')
{}

template <typename... Parts> std::string_view Table::join(const Parts &...parts)
{
    // Joined in a buffer of the table's own, so that a log line costs no allocation: the
    // benchmark of whole games (a hundred lines each) notices. The length is known before the
    // first copy, so the buffer is checked once a line.
    const std::size_t length = (std::string_view(parts).size() + ...);
    if (line_.size() < length)
        line_.resize(2 * length);
    char *out = line_.data();
    ((out = copyPart(out, parts)), ...);
    return {line_.data(), length};
}

template <typename... Parts> void Table::logJoined(const Parts &...parts)
{
    view_.insertLogLine(join(parts...));
}

template <typename Qualifies> std::int32_t Table::drawSeat(Qualifies qualifies)
{
    // In a game that is still going on a qualifying seat always exists, and a handful of draws
    // finds it. Only a position left behind by a failed picture load can lack one; after a run of
    // misses the seats are looked over, so that the draw cannot spin for ever.
    constexpr int MissesBeforeLooking = 64;
    for (int misses = 0;; ++misses) {
        if (misses == MissesBeforeLooking) {
            bool any = false;
            for (std::int32_t b = 0; b < SeatCount && !any; ++b)
                any = qualifies(b);
            if (!any)
                return -1;
        }
        const std::int32_t b = draw(SeatCount);
        if (qualifies(b))
            return b;
    }
}

template <typename Test, typename Act> void Table::forEachSeat(std::int32_t from, std::int32_t to, Test test, Act act)
{
    // Which seats pass is random: the seats are listed first, each one written and counted only
    // when it passes, so that the listing has no branch to mispredict. The actions here change no
    // seat's test.
    std::array<std::int32_t, 256> seats; // a seat count fits in a byte
    std::size_t count = 0;
    for (std::int32_t i = from; i < to; ++i) {
        seats[count] = i;
        count += test(i) ? 1 : 0;
    }
    for (std::size_t k = 0; k < count; ++k)
        act(seats[k]);
}

void Table::FormCreate()
{
    KnownKrevel.clear();
}

void Table::FormDestroy()
{
    KnownKrevel.clear();
    KnownKrevel.shrink_to_fit();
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
    releaseSeats();
    // Each vector is written once; a game of the benchmark is short enough for a second pass
    // over them (or building each name in a temporary) to show.
    const std::size_t count = n;
    Roles.assign(count, Honest);
    Alive.assign(count, 1);
    Votes.assign(count, 0);
    Names.resize(count);
    SeatCount = n;
    for (std::int32_t i = 0; i < SeatCount; ++i) {
        view_.createSeat(i);
        Names[idx(i)].assign(Decimal(i).view()).append(SeatComp);
        view_.setSeatName(i, Names[idx(i)]);
    }
    KnownKrevel.clear();
    Phase = PhaseIntroduction;
    choiceOpen_ = false;
    sentenced_ = -1;
    reseed();

    const auto deal = [this](Role role) {
        for (;;) {
            const std::int32_t r = draw(SeatCount);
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
    logJoined(LogGameWith, Decimal(SeatCount).view(), LogGamers);
    Names[0] = SeatYou;
    view_.setSeatName(0, Names[0]);
    const std::string_view role = RoleNames[Roles[0]];
    logJoined(LogYouRoleAre, role);
    view_.setSeatPicture(0, RolePictures[Roles[0]]);
    setMainEnabled(true);
    view_.showMainButton();
    view_.setMainCaption(ButtonStart);
    view_.setPrompt(join(PromptYouAre, role, PromptPressStart));
}

void Table::setMainEnabled(bool enabled)
{
    mainEnabled_ = enabled;
    view_.setMainEnabled(enabled);
}

void Table::clearVoteBoxes(std::int32_t end)
{
    for (std::int32_t i = 0; i < end; ++i)
        view_.setSeatVote(i, {});
}

TallyResult Table::TallyVotes() const
{
    // The game's table of nine counts in an array that a store or two clear.
    return SeatCount < 16 ? tally<16>() : tally<257>();
}

template <std::size_t Slots> TallyResult Table::tally() const
{
    // Votes are random, so branches on them are mispredicted half the time; the loops below are
    // written to compile without any (a mask, min and max). Slot 0 takes the votes that count for
    // nothing (-1, or anything else outside the seats).
    std::array<std::uint8_t, Slots> counters{}; // a seat count fits in a byte
    const auto seats = static_cast<std::uint32_t>(SeatCount);
    for (std::uint32_t j = 0; j < seats; ++j) {
        const auto v = static_cast<std::uint32_t>(Votes[j]); // -1 wraps to the top of the range
        const std::uint32_t inside = 0U - static_cast<std::uint32_t>(v < seats);
        ++counters[(v + 1) & inside];
    }
    // A seat's key holds its count in the high byte and 255 - seat in the low one, so that among
    // equal counts the earlier seat has the higher key: the highest key is the leader's, the first
    // seat to reach the highest count. A second seat with that count shares the lead, and the vote
    // does not pass. Keys are never 0, so 0 means "none".
    std::uint32_t first = 0;  // the highest key
    std::uint32_t second = 0; // the next highest
    for (std::uint32_t k = 0; k < seats; ++k) {
        const std::uint32_t key = static_cast<std::uint32_t>(counters[k + 1]) << 8 | (255 - k);
        second = std::max(second, std::min(first, key));
        first = std::max(first, key);
    }
    const bool shared = second != 0 && (second >> 8) == (first >> 8);
    const std::uint32_t leader = first == 0 ? 0 : 255 - (first & 255);
    return {!shared, static_cast<std::int32_t>(leader)};
}

void Table::Eliminate(std::int32_t t)
{
    Alive[idx(t)] = 0;
    view_.setSeatPicture(t, PictureEliminated);
    ForgetKnown(t);
    logJoined(Names[idx(t)], LogKilled, RoleNames[Roles[idx(t)]]);
}

void Table::ForgetKnown(std::int32_t t)
{
    std::size_t k = 0;
    while (k < KnownKrevel.size()) {
        if (KnownKrevel[k] == t)
            KnownKrevel.erase(KnownKrevel.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
}

bool Table::CheckGameOver()
{
    std::uint8_t krevel = 0;
    std::uint8_t living = 0;
    for (std::int32_t i = 0; i < SeatCount; ++i) {
        const std::uint8_t alive = Alive[idx(i)] != 0 ? 1 : 0;
        living = static_cast<std::uint8_t>(living + alive);
        krevel = static_cast<std::uint8_t>(krevel + (alive & (Roles[idx(i)] == Krevel ? 1 : 0)));
    }
    std::string_view verdict;
    if (krevel == 0)
        verdict = CitizensWin;
    else if (living < 3)
        verdict = KrevelWins;
    else
        return false;

    for (std::int32_t i = 0; i < SeatCount; ++i) {
        if (Alive[idx(i)])
            view_.setSeatPicture(i, RolePictures[Roles[idx(i)]]);
    }
    log(LogRevealSeparator);
    for (std::int32_t i = 0; i < SeatCount; ++i)
        logJoined(Names[idx(i)], LogRoleIs, RoleNames[Roles[idx(i)]]);
    log(verdict);
    return true;
}

void Table::logVote(std::int32_t i)
{
    logJoined(Names[idx(i)], LogVotesFor, Names[idx(Votes[idx(i)])]);
}

void Table::ComputerDayVote(std::int32_t i)
{
    std::int32_t b = -1;
    const auto role = Roles[idx(i)];
    const auto livingOther = [this, i](std::int32_t s) { return isLivingOther(i, s); };
    bool found = false;
    if (role == Commissar) {
        // Only living entries qualify; should none live (a failed picture load can leave a
        // dead one behind), the commissar votes as anyone else does.
        for (const std::int32_t k : KnownKrevel)
            found = found || livingOther(k);
    }
    if (found) {
        const auto count = static_cast<std::int32_t>(KnownKrevel.size());
        do
            b = KnownKrevel[idx(draw(count))];
        while (!livingOther(b));
    } else {
        // A krevel votes for a valid victim, anyone else for any living seat but its own: one
        // test for both keeps the voter's role out of the branches.
        const bool spareKrevel = role == Krevel;
        b = drawSeat([this, i, spareKrevel](std::int32_t s) {
            return isLivingOther(i, s) & !(spareKrevel & (Roles[idx(s)] == Krevel));
        });
    }
    Votes[idx(i)] = b;
    if (b < 0) {
        view_.setSeatVote(i, {});
        return;
    }
    view_.setSeatVote(i, Names[idx(b)]);
    logVote(i);
}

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

void Table::BtnOKClick()
{
    // Advancing is a loop, not a nested call: the stack stays flat however long the chain of steps.
    while (step()) {}
}

bool Table::step()
{
    choiceOpen_ = false;
    reseed();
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
        VoteSplit = SeatCount;
        return true;
    }
    const std::int32_t s = 1 + draw(SeatCount - 1);
    clearVoteBoxes(s);
    forEachSeat(s, SeatCount, living(), [this](std::int32_t i) { ComputerDayVote(i); });
    setMainEnabled(false);
    VoteSplit = s;
    choiceOpen_ = true;
    return false;
}

bool Table::dayVote()
{
    if (sentenced_ < 0) {
        forEachSeat(1, VoteSplit, living(), [this](std::int32_t i) { ComputerDayVote(i); });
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
    const bool byNight = Phase == PhaseNightPick;
    if (!sentenceDone_) {
        Eliminate(sentenced_);
        sentenceDone_ = true;
        if (byNight)
            clearVoteBoxes(SeatCount);
    }
    const bool over = CheckGameOver();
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
        setMainEnabled(false);
    } else {
        const auto commissar = [this](std::int32_t i) { return isLiving(i, Commissar); };
        forEachSeat(1, SeatCount, commissar, [this](std::int32_t i) { ComputerCheck(i); });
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
    for (auto &vote : Votes)
        vote = -1;
    Phase = PhaseNightPick;
    if (!isLivingKrevel(0)) {
        VoteSplit = SeatCount;
        return true;
    }
    view_.setPrompt(PromptChooseKill);
    const std::int32_t s = 1 + draw(SeatCount - 1);
    clearVoteBoxes(s);
    forEachSeat(s, SeatCount, livingKrevels(), [this](std::int32_t i) { ComputerNightPick(i); });
    setMainEnabled(false);
    VoteSplit = s;
    choiceOpen_ = true;
    return false;
}

bool Table::nightPick()
{
    if (sentenced_ < 0) {
        forEachSeat(1, VoteSplit, livingKrevels(), [this](std::int32_t i) { ComputerNightPick(i); });
        if (Roles[0] == Krevel) {
            const auto picked = [this](std::int32_t i) { return isLivingKrevel(i) & (Votes[idx(i)] >= 0); };
            forEachSeat(0, SeatCount, picked, [this](std::int32_t i) { logVote(i); });
        }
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
        if (!choiceOpen_)
            return;
        const bool day = Phase == PhaseDayVote;
        view_.setMainCaption(ButtonOk);
        const bool valid
            = day ? Alive[idx(t)] && t != 0 && !(Roles[0] == Krevel && Roles[idx(t)] == Krevel) : isValidVictim(0, t);
        if (!valid) {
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
        CheckPending = false;
        logJoined(Names[idx(t)], LogIs, RoleNames[Roles[idx(t)]]);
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
