// The game index "Vellgame.gam": the count of finished games, the numbers of
// all games, "end".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_dir.h"
#include "common/text_file.h"
#include "door/store/transaction.h"

inline constexpr const char* kGameIndexName = "Vellgame.gam";
inline constexpr const char* kIndexEnd = "end";

using IndexLines = std::vector<std::string>;

// What the readers take of the index: line 1, the list of at most 100
// numbers (the sort's table) and "end", each line up to 255 characters.
inline constexpr LineLimits kGameIndexLimits{1 + 100 + 1, 255};

// The list lines between line 1 and the first "end" (or the end of the
// file), as they stand.
struct ListedGames {
  std::vector<std::string> numbers;
  bool has_end = false;
};
[[nodiscard]] ListedGames ListGames(const IndexLines& index);

// Line 1 read as a number (32 bits); a line that does not start with a
// number throws RunTimeError 106.
[[nodiscard]] std::int32_t GamesFinishedOf(const IndexLines& index);

// The lowest number from 1 upwards that no list line holds.
[[nodiscard]] int LowestFreeGameNumber(const IndexLines& index);

// The index with the number appended to the list (line 1 and the list
// copied unchanged up to "end"; anything after it dropped).
[[nodiscard]] IndexLines IndexWithGame(const IndexLines& index, int game_number);
// The index with every list line whose value is the number left out.
[[nodiscard]] IndexLines IndexWithoutGame(const IndexLines& index, int game_number);
// The index sorted ascending: line 1 as a number, then the list up to the
// first line that reads as 0 (it and all after it are dropped), bubble
// sorted so that equal numbers keep their order, then "end".
[[nodiscard]] IndexLines SortedIndex(const IndexLines& index);
// The index with 1 added to line 1 as a signed 16-bit number (32767 + 1
// gives -32768; text that is no number counts as 0); every other line kept.
[[nodiscard]] IndexLines IndexWithFinishedGame(const IndexLines& index);

// In one transaction: rewrites the index without the game's number, sorted,
// and erases every file of the game (GameFileNames). A missing game file is
// run-time error 2, before anything is written. The caller holds the lock
// for a change.
void RemoveGameFiles(const DataDir& files, int game_number);

// Adds to the change the index with 1 added to the count of finished games
// (wrapping as a signed 16-bit number). The caller holds the lock for a
// change.
void CountFinishedGame(const DataDir& files, Transaction& change);
