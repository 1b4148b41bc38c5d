#include "door/store/turn_side_files.h"

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "door/store/game_file.h"
#include "door/store/store_lock.h"

namespace {

// A side file: its content, none, or something in its place that cannot be
// read (a folder of that name, no permission).
struct SideFile {
  std::optional<std::string> content;
  bool unreadable = false;
};

SideFile ReadSideFile(const DataDir& files, const std::string& name) {
  try {
    return {files.ReadIfExists(name), false};
  } catch (const RunTimeError&) {
    return {std::nullopt, true};
  }
}

// The game file's bytes when they still hold the game as loaded.
std::optional<std::string> GameFileAsLoaded(const DataDir& files, int game_number, const GameRecord& as_loaded) {
  const std::string name = GameFileName(game_number);
  std::optional<std::string> bytes = files.ReadIfExists(name);
  if (!bytes || ParseGameLines(SplitLines(*bytes, kGameFileLimits), name) != as_loaded) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<KeptRoll> FindKeptRoll(const DataDir& files, int game_number, const GameRecord& as_loaded) {
  const DataDirLock lock = LockForReading(files);
  const std::optional<std::string> side_file = ReadSideFile(files, RollFileName(game_number)).content;
  if (!side_file) return std::nullopt;
  const std::optional<std::string> game_file = GameFileAsLoaded(files, game_number, as_loaded);
  if (!game_file) return std::nullopt;
  return ReadKeptRoll(*side_file, *game_file);
}

void KeepRoll(const DataDir& files, int game_number, const GameRecord& as_loaded, const KeptRoll& roll) {
  const DataDirLock lock = LockForChange(files);
  const std::optional<std::string> game_file = GameFileAsLoaded(files, game_number, as_loaded);
  if (!game_file) return;
  try {
    // Kept against a hang-up or a stopped door, which leave what the system
    // holds of the file: no flush. A file cut short by a power loss does
    // not read as the game file's roll, and the turn is rolled again.
    files.Replace(RollFileName(game_number), FormatKeptRoll(roll, *game_file), Durability::Unflushed);
  } catch (const RunTimeError&) {
    // The turn goes on without a kept roll rather than not at all.
  }
}

std::optional<TurnRecord> ReadLastTurn(const DataDir& files, int game_number) {
  const std::optional<std::string> history = ReadSideFile(files, HistoryFileName(game_number)).content;
  if (!history) return std::nullopt;
  return LastTurn(*history);
}

void AddTurnToHistory(Transaction& change, const DataDir& files, int game_number, const TurnRecord& turn) {
  const std::string name = HistoryFileName(game_number);
  const SideFile history = ReadSideFile(files, name);
  // Replacing what cannot be read would fail after the commit, or lose it.
  if (history.unreadable) return;
  change.Write(name, AppendTurn(history.content.value_or(""), turn));
}
