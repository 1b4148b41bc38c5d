/*
 * Exports in two steps: ReadJoinedGames copies the joined games and their histories into memory
 * under one reading lock, then ExportGames replays and writes them after that lock is released.
 * Replaying and writing therefore never lengthen the time the lock is held.
 */
#include "door/store/game_export.h"

#include <optional>

#include "common/run_time_error.h"
#include "door/store/game_file.h"
#include "door/store/match_file.h"
#include "door/store/status_scan.h"
#include "door/store/store_lock.h"

namespace {

// A joined game as the lock let it be read: its record and its history
// (nullopt when something in the history's place cannot be read).
struct ReadGame {
  std::string number;
  GameRecord game;
  std::optional<std::string> history;
};

std::vector<ReadGame> ReadJoinedGames(const DataDir& files) {
  const DataDirLock lock = LockForReading(files);
  std::vector<ReadGame> games;
  for (const ListedGame& listed : ScanGames(files).games) {
    if (listed.head.PlayerO.empty()) continue;
    const std::vector<std::string> names = GameFileNames(listed.number);
    ReadGame read{listed.number, ParseGameLines(files.ReadLines(names[0], kGameFileLimits), names[0]), ""};
    try {
      // A missing history becomes empty text, while one that cannot be read becomes nullopt, so
      // that ExportGames can report the second as left out.
      read.history = files.ReadIfExists(names[2]).value_or("");
    } catch (const RunTimeError&) {
      read.history.reset();
    }
    games.push_back(std::move(read));
  }
  return games;
}

}  // namespace

ExportReport ExportGames(const DataDir& files, const DataDir& into) {
  ExportReport report;
  for (const ReadGame& read : ReadJoinedGames(files)) {
    const ReplayedHistory replayed = ReplayHistory(read.game, read.history.value_or(""));
    if (!read.history || !replayed.leads_to_game) {
      report.left_out.push_back("vellgame: game " + read.number + " left out: " + GameFileNames(read.number)[2] +
                                " does not lead to " + GameFileName(read.number));
      continue;
    }
    // Tested after the mismatch check, so a game is passed over without a line only when its
    // turnless history still agrees with its game file.
    if (replayed.turns == 0) continue;
    try {
      into.Replace(MatchFileName(read.number), replayed.match_file);
    } catch (const RunTimeError& error) {
      // The first failed write ends the export; match files already written stay.
      throw ExportDirectoryError(into.Root().string() + "/" + MatchFileName(read.number) +
                                 " cannot be written: " + error.Reason());
    }
    ++report.written;
  }
  return report;
}
