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

// The picture error: the name asked for, then what failed and why, naming the file's whole path
// (%1 in what follows). decodeBmp, given bytes alone, calls it "the file".
inline constexpr std::string_view PictureError = "Cannot load picture \"%1\": %2";
inline constexpr std::string_view PictureTheFile = "the file";
inline constexpr std::string_view PictureEmpty = "%1 is empty";
inline constexpr std::string_view PictureNotBmp = "%1 is not a BMP image";
inline constexpr std::string_view PictureUnknownHeader = "%1 is not a BMP image (unknown header)";
inline constexpr std::string_view PictureBitsPerPixel = "%1 is not a BMP image (%2 bits per pixel)";
inline constexpr std::string_view PictureTruncated = "%1 is truncated";
inline constexpr std::string_view PictureAbsurdSize = "%1 claims absurd dimensions (%2 x %3)";
inline constexpr std::string_view PictureCompression = "%1 uses an unsupported BMP compression";
inline constexpr std::string_view PictureDamaged = "%1 holds damaged image data";
inline constexpr std::string_view PictureTooLarge = "%1 is too large for a picture";
inline constexpr std::string_view PictureUnreadable = "%1 cannot be read";
inline constexpr std::string_view PictureUnreadableBecause = "%1 cannot be read (%2)";
// Something that stands under a picture's name but is no file; %2 says what it is.
inline constexpr std::string_view PictureNotAFile = "%1 is %2, not a file";
inline constexpr std::string_view PictureDirectory = "a directory";
inline constexpr std::string_view PicturePipe = "a named pipe";
inline constexpr std::string_view PictureSocket = "a socket";
inline constexpr std::string_view PictureDevice = "a device";
inline constexpr std::string_view PictureStrange = "of an unknown kind";
inline constexpr std::string_view PictureLinkTo = "a link to %1";
inline constexpr std::string_view PictureLinkNowhere = "%1 is a link that leads nowhere (%2)";
// Where nothing of that name was found: %1 is one of the folders below.
inline constexpr std::string_view PictureNoSuchFile = "no such file in %1";
inline constexpr std::string_view PictureOrIn = "%1 or in %2";
// After a folder said to be gone or unlisted.
inline constexpr std::string_view PictureOrInAfterNote = "%1, or in %2";
inline constexpr std::string_view PictureAnd = "%1, and %2";
inline constexpr std::string_view PictureNoneThere = "there is no such file in %1";
inline constexpr std::string_view PictureWorkingFolder = "the working directory (%1)";
inline constexpr std::string_view PictureNamelessFolder = "the working directory";
inline constexpr std::string_view PictureFolderGone = "%1, which no longer exists";
inline constexpr std::string_view PictureFolderNameless = "%1, whose name cannot be found (%2)";
inline constexpr std::string_view PictureFolderUnlisted
    = "%1, which cannot be listed (%2) to look for the name in another case";
inline constexpr std::string_view PictureFolderShut = "%1, which cannot be entered or listed (%2)";
inline constexpr std::string_view PictureInFolder = "%1 in %2";

} // namespace game::text
