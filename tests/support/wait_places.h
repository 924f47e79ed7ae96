// The places where a game waits for the player, as data: what the main button and prompt show there.
#pragma once

#include "table.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct WaitPlace {
    const char *name;
    game::Phase phase;
    // Whether a player in this state is waited for here (the game passes the phase otherwise).
    bool (*waitsFor)(const game::Table &);
    bool enabledOnArrival;
    std::vector<std::string_view> captions; // on arrival
    std::vector<std::string_view> prompts;  // on arrival; "#" stands for the player's role name
    // What seat clicks within the wait may leave on the main button and the prompt line; empty
    // when clicks change nothing there.
    std::vector<std::string_view> captionsAfterClicks;
    std::vector<std::string_view> promptsAfterClicks;
};

inline bool playerAlive(const game::Table &t)
{
    return t.Alive[0] != 0;
}
inline bool playerLivingKrevel(const game::Table &t)
{
    return t.Alive[0] != 0 && t.Roles[0] == game::Krevel;
}
inline bool playerLivingCommissar(const game::Table &t)
{
    return t.Alive[0] != 0 && t.Roles[0] == game::Commissar;
}

inline const std::vector<WaitPlace> &waitPlaces()
{
    static const std::vector<WaitPlace> rows{
        {"the press of Start",
         game::PhaseIntroduction,
         [](const game::Table &) { return true; },
         true,
         {"Start"},
         {"You are # . Press start"},
         {},
         {}},
        {"the press of OK after the introduction",
         game::PhaseMorning,
         playerLivingKrevel,
         true,
         {"OK"},
         {"It is 1st night, krevel introduce"},
         {},
         {}},
        {"the day vote",
         game::PhaseDayVote,
         playerAlive,
         false,
         {"Start", "OK"},
         {"Morning. Please vote", "Vote isn't passed,again"},
         {"OK"},
         {"Press ok", "Incorrect choice"}},
        {"the night pick",
         game::PhaseNightPick,
         playerLivingKrevel,
         false,
         {"OK"},
         {"Please choose to kill"},
         {"OK"},
         {"Press ok", "Incorrect choice"}},
        {"the commissar's check",
         game::PhaseCommissarCheck,
         playerLivingCommissar,
         false,
         {"OK"},
         {"Press ok"},
         {"OK"},
         {"Press ok", "Incorrect choice"}},
        {"the press of New Game",
         game::PhaseOver,
         [](const game::Table &) { return true; },
         true,
         {"New Game"},
         {"Game over"},
         {},
         {}},
    };
    return rows;
}

inline std::string expandRole(std::string_view pattern, const game::Table &table)
{
    std::string text;
    for (const char c : pattern) {
        if (c == '#')
            text.append(game::RoleNames[table.Roles[0]]);
        else
            text.push_back(c);
    }
    return text;
}

inline bool listed(const std::vector<std::string_view> &list, std::string_view text, const game::Table &table)
{
    for (const std::string_view entry : list) {
        if (expandRole(entry, table) == text)
            return true;
    }
    return false;
}

// The wait the game has just arrived at, judged by its phase and what it shows; nullptr when what
// it shows fits no wait.
inline const WaitPlace *arrivalAt(const game::Table &table, std::string_view caption, std::string_view prompt,
                                  bool enabled)
{
    for (const WaitPlace &wait : waitPlaces()) {
        if (wait.phase == table.Phase && wait.waitsFor(table) && wait.enabledOnArrival == enabled
            && listed(wait.captions, caption, table) && listed(wait.prompts, prompt, table))
            return &wait;
    }
    return nullptr;
}

// The wait the game is in, on arrival or after any seat clicks since.
inline const WaitPlace *withinWait(const game::Table &table, std::string_view caption, std::string_view prompt)
{
    for (const WaitPlace &wait : waitPlaces()) {
        if (wait.phase != table.Phase || !wait.waitsFor(table))
            continue;
        const bool arrived = listed(wait.captions, caption, table) && listed(wait.prompts, prompt, table);
        const bool clicked = listed(wait.captionsAfterClicks, caption, table)
            && (listed(wait.promptsAfterClicks, prompt, table) || listed(wait.prompts, prompt, table));
        if (arrived || clicked)
            return &wait;
    }
    return nullptr;
}

} // namespace testsupport
