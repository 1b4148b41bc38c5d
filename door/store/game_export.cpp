#include "door/store/game_export.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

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
      read.history = files.ReadIfExists(names[2]).value_or("");
    } catch (const RunTimeError&) {
      read.history.reset();
    }
    games.push_back(std::move(read));
  }
  return games;
}

void CheckWritable(const DataDir& into) {
  const std::string path = into.Root().string();
  std::error_code error;
  if (!std::filesystem::is_directory(into.Root(), error)) {
    const bool there = std::filesystem::exists(into.Root(), error);
    throw ExportDirectoryError("vellgame: cannot write into " + path +
                               (there ? ": not a directory" : ": no such directory"));
  }
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    throw ExportDirectoryError("vellgame: cannot write into " + path + ": " + std::strerror(errno));
  }
}

}  // namespace

ExportReport ExportGames(const DataDir& files, const DataDir& into) {
  CheckWritable(into);
  ExportReport report;
  for (const ReadGame& read : ReadJoinedGames(files)) {
    const ReplayedHistory replayed = ReplayHistory(read.game, read.history.value_or(""));
    if (!read.history || !replayed.leads_to_game) {
      report.left_out.push_back("vellgame: game " + read.number + " left out: " + GameFileNames(read.number)[2] +
                                " does not lead to " + GameFileName(read.number));
      continue;
    }
    if (replayed.turns == 0) continue;
    try {
      into.Replace(MatchFileName(read.number), replayed.match_file);
    } catch (const RunTimeError& error) {
      throw ExportDirectoryError("vellgame: cannot write " + MatchFileName(read.number) + " into " +
                                 into.Root().string() + ": " + error.Reason());
    }
    ++report.written;
  }
  return report;
}
