// The game table: seats, roles, the deal, votes, eliminations, the end of a game, the computer
// players, the phase machine and the player's seat choices. Plain C++, no toolkit.
#pragma once

#include "random.h"
#include "texts.h"
#include "view.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum Role : std::uint8_t { Honest = 0, Krevel = 1, Commissar = 2 };

using text::RoleNames;

// The steps of a game, the values of Table::Phase; 254 and 255 sit at the top of the byte's range
// on purpose.
enum Phase : std::uint8_t {
    PhaseIntroduction = 0,
    PhaseMorning = 1,
    PhaseDayVote = 2,
    PhaseNight = 3,
    PhaseNightPick = 4,
    PhaseCommissar = 5,
    PhaseCommissarCheck = 6,
    PhaseDecided = 254,
    PhaseOver = 255,
};

struct TallyResult {
    bool passed = false;
    std::int32_t leader = 0;
};

class Table {
public:
    Table(View &view, Random &random);

    // Starts a new game of n seats (n >= 3; always 9, or the current SeatCount).
    void init(std::uint8_t n);
    // The main button's action: runs the step Phase names, and the steps it advances to.
    void BtnOKClick();
    // A click on seat t's button.
    void buttononclick(std::int32_t t);
    // The window's creation and destruction.
    void FormCreate();
    void FormDestroy();

    TallyResult TallyVotes() const;
    void Eliminate(std::int32_t t);
    void ForgetKnown(std::int32_t t);
    bool CheckGameOver();

    void ComputerDayVote(std::int32_t i);
    void ComputerNightPick(std::int32_t i);
    void ComputerCheck(std::int32_t i);

    // What the table last told the view about the main button.
    bool mainEnabled() const { return mainEnabled_; }
    // True while the game waits for the player's day vote or night pick.
    bool choiceOpen() const { return choiceOpen_; }
    // The text of seat i's name box.
    const std::string &seatName(std::int32_t i) const { return Names[static_cast<std::size_t>(i)]; }

    // The state of one game. Public so that tests can read it and set up positions; in the
    // program only the table's own operations change it.
    std::int32_t SeatCount = 0;
    std::vector<Role> Roles;
    std::vector<std::uint8_t> Alive;
    std::vector<std::int32_t> Votes;
    std::vector<std::string> Names;
    std::vector<std::int32_t> KnownKrevel;
    bool CheckPending = false;
    game::Phase Phase = PhaseIntroduction;
    std::int32_t VoteSplit = 0;

private:
    // One step of the phase machine; true when the next step follows at once.
    bool step();
    bool introduction();
    bool morning();
    bool openDayVote();
    bool dayVote();
    bool night();
    bool openNightPick();
    bool nightPick();
    bool commissar();
    bool commissarCheck();
    bool decided();
    // Eliminates the seat a vote condemned and looks for the end of the game; a picture that fails
    // to load leaves the sentence pending, and the retried step carries it out without a new vote.
    bool carryOutSentence();

    void releaseSeats();
    void clearVoteBoxes(std::int32_t end);
    void setMainEnabled(bool enabled);
    bool isLiving(std::int32_t i, Role role) const { return Alive[idx(i)] != 0 && Roles[idx(i)] == role; }
    bool isLivingKrevel(std::int32_t i) const { return isLiving(i, Krevel); }
    bool isLivingOther(std::int32_t i, std::int32_t s) const { return s != i && Alive[idx(s)] != 0; }
    bool isValidVictim(std::int32_t by, std::int32_t b) const
    {
        return b != by && Alive[idx(b)] != 0 && Roles[idx(b)] != Krevel;
    }
    void logVote(std::int32_t i);
    void log(std::string_view line) { view_.insertLogLine(line); }
    // Draws seats uniformly until one qualifies; -1 when none can.
    template <typename Qualifies> std::int32_t drawSeat(Qualifies qualifies);

    static std::size_t idx(std::int32_t i) { return static_cast<std::size_t>(i); }

    View &view_;
    Random &random_;
    bool mainEnabled_ = true;
    bool choiceOpen_ = false;
    std::int32_t sentenced_ = -1; // seat condemned by a vote whose elimination has not finished
    bool sentenceDone_ = false;   // that seat's Eliminate has finished
};

} // namespace game
