// Every text the player sees, written once. Phrases that differ only in case are distinct.
#pragma once

#include "assets.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game::text {

// Holds the game's wording as compile-time string views: captions, log lines, prompts, button
// labels and the phrases for a screen reader. Many entries are fragments whose leading or trailing
// space belongs to the sentence, so they are joined as they stand. The role tables near the end
// are parallel arrays read with one index. Views of literals stay valid for the whole run and can
// be kept without a copy.
inline constexpr std::string_view Caption
    = "Krevel ver1.00EN - a game by the Krevel team, after the traditional party game of hidden roles";
inline constexpr std::string_view ApplicationTitle = "Krevel";
inline constexpr std::string_view MainButtonAtCreation = "BtnOK";

inline constexpr std::string_view LogSeparator = "=============";
inline constexpr std::string_view LogNewGame = "New game";
// Stands before a number, with the next constant after it: around 9 the two give "Game with 9
// gamers". Dropping either space would run the words together.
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
// Starts with a space because the seat's number goes in front. "5 comp", " votes for " and "7
// comp" then join into a log line with no spaces added.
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
// Parallel to RoleNames: index 1 gives "krevel" and the second seat picture. Reordering one table
// means reordering the other, and the list of seat pictures they draw on.
inline constexpr std::array<std::string_view, 3> RolePictures{assets::SeatPictures[0], assets::SeatPictures[1],
                                                              assets::SeatPictures[2]};
// Comes after the three role pictures in the same list, so no role code leads to it.
inline constexpr std::string_view PictureEliminated = assets::SeatPictures[3];
// The introduction asks for the krevel picture in lower case; lookup ignores case.
inline constexpr std::string_view PictureIntroduction = "krevel.bmp";

// The picture error: the name asked for, then what stands in the way, naming the whole path of the
// file at fault, or the folders looked in. The BMP check, given bytes alone, calls the file "the file".
inline constexpr std::string_view PictureError = "Cannot load picture \"%1\": %2";
inline constexpr std::string_view PictureTheFile = "the file";

// What can be wrong with what stands under a picture's name, each said after its path; %1 and %2
// are the numbers, what the thing is, or the system's reason, as each text says.
enum class PictureFault : std::uint8_t {
    Empty,
    NotBmp,
    UnknownHeader,
    BitsPerPixel,
    Truncated,
    AbsurdSize,
    Compression,
    Damaged,
    TooLarge,
    Unreadable,
    UnreadableBecause,
    Unreached,
    NotAFile,
    LinkNowhere,
};
struct PictureFaultText {
    PictureFault fault;
    std::string_view text;
};
inline constexpr std::array PictureFaults{
    PictureFaultText{PictureFault::Empty, "is empty"},
    PictureFaultText{PictureFault::NotBmp, "is not a BMP image"},
    PictureFaultText{PictureFault::UnknownHeader, "is not a BMP image (unknown header)"},
    PictureFaultText{PictureFault::BitsPerPixel, "is not a BMP image (%1 bits per pixel)"},
    PictureFaultText{PictureFault::Truncated, "is truncated"},
    PictureFaultText{PictureFault::AbsurdSize, "claims absurd dimensions (%1 x %2)"},
    PictureFaultText{PictureFault::Compression, "uses an unsupported BMP compression"},
    PictureFaultText{PictureFault::Damaged, "holds damaged image data"},
    PictureFaultText{PictureFault::TooLarge, "is too large for a picture"},
    PictureFaultText{PictureFault::Unreadable, "cannot be read"},
    PictureFaultText{PictureFault::UnreadableBecause, "cannot be read (%1)"},
    // The name cannot be looked at, since the folder may not be entered (mode r-- or ---).
    PictureFaultText{PictureFault::Unreached, "cannot be reached, since its folder cannot be entered (%1)"},
    PictureFaultText{PictureFault::NotAFile, "is %1, not a file"},
    PictureFaultText{PictureFault::LinkNowhere, "is a link that leads nowhere (%1)"},
};

// What stands under a picture's name but is no file, for PictureFault::NotAFile.
inline constexpr std::string_view PictureDirectory = "a directory";
inline constexpr std::string_view PicturePipe = "a named pipe";
inline constexpr std::string_view PictureSocket = "a socket";
inline constexpr std::string_view PictureDevice = "a device";
inline constexpr std::string_view PictureStrange = "of an unknown kind";
inline constexpr std::string_view PictureLinkTo = "a link to %1";

// Where nothing of that name was found: the folders looked in, each with what is wrong with it, if
// anything, joined by "or in" (after a comma when the folder before has a note); or, beside a
// folder that holds a fault of its own, "and there is no such file in".
inline constexpr std::string_view PictureNoSuchFile = "no such file in %1";
inline constexpr std::string_view PictureOrIn = "or in %1";
inline constexpr std::string_view PictureNoneThere = "there is no such file in %1";
inline constexpr std::string_view PictureAnd = ", and ";
inline constexpr std::string_view PictureWorkingFolder = "the working directory (%1)";
inline constexpr std::string_view PictureNamelessFolder = "the working directory";
// A path below a working directory whose own path cannot be found: %2 is that folder, as said.
inline constexpr std::string_view PictureInFolder = "%1 in %2";

// What can be wrong with a folder looked in, each said after it; %1 is the system's reason.
enum class PictureFolderNote : std::uint8_t {
    Gone,
    Replaced,
    Nameless,
    Unlisted,
};
struct PictureFolderNoteText {
    PictureFolderNote note;
    std::string_view text;
};
inline constexpr std::array PictureFolderNotes{
    PictureFolderNoteText{PictureFolderNote::Gone, "which no longer exists"},
    // The working directory was removed, and a folder made since at the path it had.
    PictureFolderNoteText{PictureFolderNote::Replaced, "which was removed (another folder now stands at its path)"},
    PictureFolderNoteText{PictureFolderNote::Nameless, "whose name cannot be found (%1)"},
    PictureFolderNoteText{PictureFolderNote::Unlisted,
                          "which cannot be listed (%1) to look for the name in another case"},
};

} // namespace game::text
