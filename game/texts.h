// Every text the player sees, written once. Phrases that differ only in case are distinct.
#pragma once

#include "assets.h"

#include <array>
#include <string_view>

namespace game::text {

inline constexpr std::string_view Caption
    = "Krevel ver1.00EN - a game by the Krevel team, after the traditional party game of hidden roles";
inline constexpr std::string_view ApplicationTitle = "Krevel";
inline constexpr std::string_view MainButtonAtCreation = "BtnOK";

inline constexpr std::string_view LogSeparator = "=============";
inline constexpr std::string_view LogNewGame = "New game";
inline constexpr std::string_view LogGameWith = "Game with ";
inline constexpr std::string_view LogGamers = " gamers";
inline constexpr std::string_view LogYouRoleAre = "You role are ";
inline constexpr std::string_view LogNightIntroduce = "Night for krevel introduce";
inline constexpr std::string_view LogMorning = "Morning";
inline constexpr std::string_view LogVotesFor = " votes for ";
inline constexpr std::string_view LogVoteNotPassed = "Vote isn't passed";
inline constexpr std::string_view LogNightCommissar = "It is night, comissar";
inline constexpr std::string_view LogNightKrevel = "It is night, krevel works";
inline constexpr std::string_view LogKilled = " killed, it's ";
inline constexpr std::string_view LogRevealSeparator = "-------------";
inline constexpr std::string_view LogRoleIs = " role is ";
inline constexpr std::string_view LogIs = " is ";
inline constexpr std::string_view CitizensWin = "Citizens win";
inline constexpr std::string_view KrevelWins = "Krevel wins";

inline constexpr std::string_view SeatYou = "you";
inline constexpr std::string_view SeatComp = " comp";

inline constexpr std::string_view PromptYouAre = "You are ";
inline constexpr std::string_view PromptPressStart = " . Press start";
inline constexpr std::string_view PromptIntroduce = "It is 1st night, krevel introduce";
inline constexpr std::string_view PromptMorning = "Morning. Please vote";
inline constexpr std::string_view PromptVoteAgain = "Vote isn't passed,again";
inline constexpr std::string_view PromptChooseKill = "Please choose to kill";
inline constexpr std::string_view PromptPressOkChoice = "Press ok";
inline constexpr std::string_view PromptPressOkCheck = "Press OK";
inline constexpr std::string_view PromptIncorrect = "Incorrect choice";
inline constexpr std::string_view PromptGameOver = "Game over";

inline constexpr std::string_view ButtonStart = "Start";
inline constexpr std::string_view ButtonOk = "OK";
inline constexpr std::string_view ButtonNewGame = "New Game";

// The help window's title, and what a screen reader calls its text.
inline constexpr std::string_view HelpTitle = "How to play Krevel";
inline constexpr std::string_view HelpText = "The rules and the keys";

// What a screen reader says of the controls.
inline constexpr std::string_view AccessibleLog = "Game log";
inline constexpr std::string_view AccessiblePrompt = "Prompt";
inline constexpr std::string_view AccessibleEliminated = "eliminated";
inline constexpr std::string_view AccessibleVoteOf = "Vote of ";
inline constexpr std::string_view AccessibleNameOf = "Name of ";
// What T says before a seat's vote box.
inline constexpr std::string_view ReadVote = "vote ";

// Indexed by role code.
inline constexpr std::array<std::string_view, 3> RoleNames{"honest", "krevel", "commissar"};
inline constexpr std::array<std::string_view, 3> RolePictures{assets::SeatPictures[0], assets::SeatPictures[1],
                                                              assets::SeatPictures[2]};
inline constexpr std::string_view PictureEliminated = assets::SeatPictures[3];
// The introduction asks for the krevel picture in lower case; lookup ignores case.
inline constexpr std::string_view PictureIntroduction = "krevel.bmp";

} // namespace game::text
