// The caller's status summary: the player name, the score, the finished
// count and the lists of games the main menu shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_dir.h"
#include "door/store/game_file.h"
#include "door/store/journal.h"

// The status lists and the kill list are texts of at most 255 characters.
inline constexpr std::size_t kListLength = 255;

// What the main menu shows; built by SummaryFor.
struct StatusSummary {
  std::int32_t GamesFinishedTotal = 0;
  std::string FinishedList;      // "1 2 " : each number followed by a blank
  std::string ActiveList = " ";  // " 3 4": a blank, then each number after a blank
  std::string NeedPlayersList = " ";
  std::string MyGamesList = " ";
  std::string MyTurnList = " ";

  bool operator==(const StatusSummary&) const = default;
};

// The player name of the kit's first and last name: "FIRST LAST", or "FIRST"
// when the last name is empty, cut to 30 characters.
[[nodiscard]] std::string MakePlayerName(const std::string& first_name, const std::string& last_name);

// One listed game: its number as the index line holds it, and its head.
struct ListedGame {
  std::string number;
  GameHead head;
};

// The index with the head of every listed game.
struct GameScan {
  std::int32_t GamesFinishedTotal = 0;
  std::vector<ListedGame> games;
};

// Reads the index and the head of every game it lists up to "end". A missing
// index or listed game file is run-time error 2 (an index without "end"
// names the game file of an empty number, which does not exist); a line 1
// that is not a number is run-time error 106. Call it under the lock so that
// the files agree with each other.
[[nodiscard]] GameScan ScanGames(const DataDir& files);
// The same scan right after a change was committed: the files that the
// change wrote are taken from it instead of being read again.
[[nodiscard]] GameScan ScanGames(const DataDir& files, const std::vector<JournalEntry>& written);

// The lines of a file of the data directory as a scan reads them: from the
// change just committed when it wrote the file, else from the directory (a
// missing file is run-time error 2).
[[nodiscard]] std::vector<std::string> LinesAsWritten(const DataDir& files, const std::vector<JournalEntry>& written,
                                        std::string_view name, LineLimits limits);

// The summary of a scan for the player.
[[nodiscard]] StatusSummary SummaryFor(const GameScan& scan, const std::string& player_name);

// The player's score in the score file's lines (name line, score line, ...):
// the last pair with the name wins; 0 when there is none.
[[nodiscard]] std::int32_t ScoreOf(const std::vector<std::string>& score_lines, const std::string& player_name);
