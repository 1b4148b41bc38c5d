#include "door/store/turn_side_files.h"

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "door/store/game_file.h"
#include "door/store/store_lock.h"

namespace {

// A side file's content; one that cannot be read (a folder of that name, no
// permission) is as good as none.
std::optional<std::string> ReadSideFile(const DataDir& files, const std::string& name) {
  try {
    return files.ReadIfExists(name);
  } catch (const RunTimeError&) {
    return std::nullopt;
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
  const std::optional<std::string> side_file = ReadSideFile(files, RollFileName(game_number));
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
    files.Replace(RollFileName(game_number), FormatKeptRoll(roll, *game_file));
  } catch (const RunTimeError&) {
    // The turn goes on without a kept roll rather than not at all.
  }
}

std::optional<TurnRecord> ReadLastTurn(const DataDir& files, int game_number) {
  const std::optional<std::string> history = ReadSideFile(files, HistoryFileName(game_number));
  if (!history) return std::nullopt;
  return LastTurn(*history);
}

std::string HistoryWithTurn(const DataDir& files, int game_number, const TurnRecord& turn) {
  return AppendTurn(ReadSideFile(files, HistoryFileName(game_number)).value_or(""), turn);
}
