// The game table's rules and its phase machine.
#include "table.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace game {

using namespace text;

Table::Table(View &view, Random &random) : view_(view), random_(random) {}

template <typename... Parts> std::string_view Table::join(const Parts &...parts)
{
    // Joined in a buffer of the table's own, so that a log line costs no allocation: the
    // benchmark of whole games (a hundred lines each) notices.
    std::size_t length = 0;
    const auto append = [this, &length](std::string_view part) {
        if (line_.size() < length + part.size())
            line_.resize(2 * (length + part.size()));
        part.copy(line_.data() + length, part.size());
        length += part.size();
    };
    (append(std::string_view(parts)), ...);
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
    const std::size_t count = n;
    Roles.clear();
    Alive.clear();
    Votes.clear();
    Names.clear();
    Roles.resize(count);
    Alive.resize(count);
    Votes.resize(count);
    Names.resize(count);
    SeatCount = n;
    for (std::int32_t i = 0; i < SeatCount; ++i) {
        Votes[idx(i)] = 0;
        Alive[idx(i)] = 1;
        Roles[idx(i)] = Honest;
        view_.createSeat(i);
        Names[idx(i)] = std::to_string(i);
        Names[idx(i)].append(SeatComp);
        view_.setSeatName(i, Names[idx(i)]);
    }
    KnownKrevel.clear();
    Phase = PhaseIntroduction;
    choiceOpen_ = false;
    sentenced_ = -1;
    random_.reseed();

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
    logJoined(LogGameWith, std::to_string(SeatCount), LogGamers);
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
    // Votes are random, so branches on them are mispredicted half the time; the loops below are
    // written to compile without any. Slot 0 takes the votes that count for nothing (-1).
    std::array<std::uint8_t, 257> counters; // a seat count fits in a byte
    std::fill_n(counters.begin(), SeatCount + 1, std::uint8_t{0});
    for (std::int32_t j = 0; j < SeatCount; ++j) {
        const std::int32_t v = Votes[idx(j)];
        ++counters[idx(v >= 0 && v < SeatCount ? v + 1 : 0)];
    }
    // The leader is the first seat to reach the highest count; a later seat that only equals it
    // shares the lead, and the vote does not pass.
    std::int32_t leader = 0;
    std::uint8_t max = counters[1];
    bool shared = false;
    for (std::int32_t k = 1; k < SeatCount; ++k) {
        const std::uint8_t count = counters[idx(k + 1)];
        const bool ahead = count > max;
        shared = !ahead && (shared || count == max);
        leader = ahead ? k : leader;
        max = ahead ? count : max;
    }
    return {!shared, leader};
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

bool Table::isValidVictim(std::int32_t by, std::int32_t b) const
{
    return b != by && Alive[idx(b)] && Roles[idx(b)] != Krevel;
}

void Table::logVote(std::int32_t i)
{
    logJoined(Names[idx(i)], LogVotesFor, Names[idx(Votes[idx(i)])]);
}

void Table::ComputerDayVote(std::int32_t i)
{
    std::int32_t b = -1;
    const auto role = Roles[idx(i)];
    const auto livingOther = [this, i](std::int32_t s) { return s != i && Alive[idx(s)]; };
    if (role == Krevel) {
        b = drawSeat([this, i](std::int32_t s) { return isValidVictim(i, s); });
    } else {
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
                b = KnownKrevel[idx(random_.draw(count))];
            while (!livingOther(b));
        } else {
            b = drawSeat(livingOther);
        }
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
    const std::int32_t b = drawSeat([this, i](std::int32_t s) { return s != i && Alive[idx(s)]; });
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
    const std::int32_t s = 1 + random_.draw(SeatCount - 1);
    clearVoteBoxes(s);
    for (std::int32_t i = s; i < SeatCount; ++i) {
        if (Alive[idx(i)])
            ComputerDayVote(i);
    }
    setMainEnabled(false);
    VoteSplit = s;
    choiceOpen_ = true;
    return false;
}

bool Table::dayVote()
{
    if (sentenced_ < 0) {
        for (std::int32_t i = 1; i < VoteSplit; ++i) {
            if (Alive[idx(i)])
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
        for (std::int32_t i = 1; i < SeatCount; ++i) {
            if (Alive[idx(i)] && Roles[idx(i)] == Commissar)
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
