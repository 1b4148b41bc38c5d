// The game file "Vgame" + N + ".gam": 35 lines (11 while the game waits for
// its second player), loaded into and saved from a GameRecord.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"
#include "common/date.h"
#include "common/text_file.h"
#include "door/play/game_record.h"
#include "door/store/transaction.h"

// Player names are kept to their first 30 characters.
inline constexpr std::size_t kNameLength = 30;

// A whole text of a data file read as a decimal number (spike parts, index
// lines, date parts, score lines): leading blanks, an optional sign, decimal
// digits; anything else, the control file's "$" hexadecimal form included,
// reads as 0. Cut to its low 16 or 32 bits.
[[nodiscard]] std::int16_t DecimalNumber16(std::string_view text);
[[nodiscard]] std::int32_t DecimalNumber32(std::string_view text);

// "Vgame7.gam" for game 7.
[[nodiscard]] std::string GameFileName(int game_number);
// Every file of game N: the game file, its kept roll and its history. A
// new game of that number, its kill and the maintenance pass erase them all.
[[nodiscard]] std::vector<std::string> GameFileNames(int game_number);
// The same for a game number as it stands in the index.
[[nodiscard]] std::vector<std::string> GameFileNames(std::string_view number_text);
// "Vgame" + text + ".gam" for a game number as it stands in the index.
// Only a text of decimal digits can name a game (see IsGameNumberText).
[[nodiscard]] std::string GameFileName(std::string_view number_text);
// True when the text can be part of a game file name: decimal digits only,
// so that no other file and no path outside the data directory is named.
[[nodiscard]] bool IsGameNumberText(std::string_view number_text);

// Games are numbered 1 to 99 (MaxGameNumber).
inline constexpr int kHighestGameNumber = 99;

// What the readers take of a game file: its 35 lines, each up to 255
// characters; the scans need only its first five.
inline constexpr LineLimits kGameFileLimits{35, 255};
inline constexpr LineLimits kGameHeadLimits{5, 255};

// A game number as the caller typed it: decimal digits written as the game
// files write them (no leading zero, no blank, no sign), 1 to 99. "0",
// "100", "05", " 5", "+5", "x" and "" give nullopt, whatever files exist.
[[nodiscard]] std::optional<int> TypedGameNumber(std::string_view answer);

// The record that the file's lines hold (missing lines read as empty text).
// A number line that does not start with a number throws RunTimeError 106.
[[nodiscard]] GameRecord ParseGameLines(const std::vector<std::string>& lines, const std::string& file_name);
// The 35 lines of the record, line 2 being today.
[[nodiscard]] std::vector<std::string> GameLines(const GameRecord& game, const Date& today);

[[nodiscard]] GameRecord LoadGame(const DataDir& files, int game_number);
// Replaces the game file whole with the record, dated today.
void SaveGame(const DataDir& files, int game_number, const GameRecord& game, const Date& today);
// The same as a part of a change of several files.
void SaveGame(Transaction& change, int game_number, const GameRecord& game, const Date& today);

// The first five lines of a game file, as the scans read them: the names cut
// to 30 characters.
struct GameHead {
  std::string Finished;
  std::string LastPlayed;
  std::string TurnPlayer;
  std::string PlayerX;
  std::string PlayerO;
};
[[nodiscard]] GameHead ParseGameHead(const std::vector<std::string>& lines);
// The head of the game file of that number text, or nullopt when the text
// names no game or the file does not exist.
[[nodiscard]] std::optional<GameHead> ReadGameHeadIfExists(const DataDir& files, std::string_view number_text);

// The 11 lines of a game that waits for its second player: the starter is X.
[[nodiscard]] std::vector<std::string> NewGameLines(const std::string& starter, const Date& today);
// In one transaction: writes the file of the new game, appends its number to
// the game index and sorts it, and erases the kept roll and the history
// that a game of that number may have left. The caller holds the lock for a
// change and has chosen a free number.
void CreateGame(const DataDir& files, int game_number, const std::string& starter, const Date& today);

// The board at the start of a game: X on 1, 12, 17, 19; O on 24, 13, 8, 6.
[[nodiscard]] Board StartBoard();
// The 35 lines of a game just joined: O (the joiner) has the first turn.
[[nodiscard]] std::vector<std::string> JoinedGameLines(const std::string& player_x, const std::string& joiner, const Date& today);
// Rewrites the waiting game's file with both players and the start position,
// keeping its starter. The caller holds the data-directory lock and has
// checked that the game waits and that the joiner did not start it.
void SetUpBoard(const DataDir& files, int game_number, const std::string& joiner, const Date& today);
