#include "door/store/game_changes.h"

#include <algorithm>
#include <cassert>

#include "common/run_time_error.h"
#include "common/text.h"
#include "door/play/kept_roll.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/score_file.h"
#include "door/store/store_lock.h"
#include "door/store/transaction.h"
#include "door/store/turn_side_files.h"

namespace {

// Adds to the change the score file with the name credited with the points
// and sorted: the one way a win reaches the score file, whoever won.
void CreditWinTo(Transaction& change, const DataDir& files, const std::string& name, std::int32_t points) {
  const CreditedWin credited = CreditWin(files.ReadLines(kScoreFile, kScoreFileLimits), name, points);
  change.WriteLines(kScoreFile, SortScoreLines(credited.lines, kScoreFile));
}

// True when the game file still holds the game as the turn loaded it.
bool StillAsLoaded(const DataDir& files, int game_number, const GameRecord& as_loaded) {
  return LoadGameIfThere(files, game_number) == as_loaded;
}

PlayerStatus StatusAfter(const DataDir& files, const std::vector<JournalEntry>& written,
                         const std::string& player_name) {
  PlayerStatus status;
  status.games = ScanGames(files, written);
  status.score = ScoreOf(LinesAsWritten(files, written, kScoreFile, kScoreFileLimits), player_name);
  return status;
}

// The status after a turn's commit; a status that cannot be read (a listed
// game file missing, a damaged index) is left to the menu's own read, which
// reports it there, after the turn's screens.
std::optional<PlayerStatus> StatusIfReadable(const DataDir& files, const std::vector<JournalEntry>& written,
                                             const std::string& player_name) {
  try {
    return StatusAfter(files, written, player_name);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<GameRecord> LoadGameIfThere(const DataDir& files, int game_number) {
  const std::string name = GameFileName(game_number);
  std::optional<std::vector<std::string>> lines;
  try {
    lines = files.ReadLinesIfExists(name, kGameFileLimits);
  } catch (const RunTimeError&) {
    // Something in its place that is no file to read (a folder, a FIFO, a
    // link to nothing) is no game; a link to a file is refused as damage.
    if (!files.Exists(name)) return std::nullopt;
    throw;
  }
  if (!lines) return std::nullopt;
  return ParseGameLines(*lines, name);
}

bool GameFileIsThere(const DataDir& files, int game_number) { return files.Exists(GameFileName(game_number)); }

GameScan ReadGames(const DataDir& files) {
  const DataDirLock lock = LockForReading(files);
  return ScanGames(files);
}

std::vector<int> GamesOnTurn(const DataDir& files, const std::string& player_name) {
  const GameScan scan = ReadGames(files);
  std::vector<int> numbers;
  for (const auto& [number, head] : scan.games) {
    if (head.TurnPlayer == player_name) numbers.push_back(DecimalNumber16(number));
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

PlayerStatus ReadPlayerStatus(const DataDir& files, const std::string& player_name) {
  const DataDirLock lock = LockForReading(files);
  return StatusAfter(files, {}, player_name);
}

std::vector<std::string> ReadScoreFileLines(const DataDir& files) {
  const DataDirLock lock = LockForReading(files);
  return files.ReadLines(kScoreFile, kScoreFileLimits);
}

std::vector<ScoreEntry> ReadScores(const DataDir& files) {
  return ReadScoreEntries(ReadScoreFileLines(files), kScoreFile);
}

bool SetupMakesDataFile(std::string_view file_name) {
  const std::string file = UpperAscii(file_name);
  return file == UpperAscii(kScoreFile) || file == UpperAscii(kGameIndexName);
}

TurnCommit CommitTurn(const DataDir& files, int game_number, const GameRecord& as_loaded, const TurnOutcome& outcome,
                      const Date& today, const std::string& player_name) {
  assert(game_number >= 1 && game_number <= kHighestGameNumber);
  assert(outcome.win.has_value() == outcome.game.Finished);
  const DataDirLock lock = LockForChange(files);
  if (!StillAsLoaded(files, game_number, as_loaded)) {
    return TurnCommit{TurnSaved::ChangedElsewhere, {}, StatusIfReadable(files, {}, player_name)};
  }
  // A win writes the score file, the index and the game file: one change.
  Transaction change;
  if (outcome.win) {
    CreditWinTo(change, files, outcome.win->winner, outcome.win->points);
    CountFinishedGame(files, change);
  }
  SaveGame(change, game_number, outcome.game, today);
  AddTurnToHistory(change, files, game_number, outcome.record);
  change.EraseIfThere(files, RollFileName(game_number));
  change.Commit(files);
  GameRecord saved = outcome.game;
  saved.LastPlayed = FormatDate(today);
  return TurnCommit{TurnSaved::Done, std::move(saved), StatusIfReadable(files, change.Entries(), player_name)};
}

std::optional<int> StartGame(const DataDir& files, const std::string& starter, const Date& today,
                             int highest_number) {
  assert(highest_number >= 1 && highest_number <= kHighestGameNumber);
  const DataDirLock lock = LockForChange(files);
  const int number = LowestFreeGameNumber(files.ReadLines(kGameIndexName, kGameIndexLimits));
  if (number > highest_number) return std::nullopt;
  CreateGame(files, number, starter, today);
  return number;
}

bool CanJoin(const GameHead& head, const std::string& player_name) {
  return head.PlayerX != player_name && head.PlayerO.empty();
}

bool JoinWaitingGame(const DataDir& files, int game_number, const std::string& starter, const std::string& joiner,
                     const Date& today) {
  const DataDirLock lock = LockForChange(files);
  const auto head = ReadGameHeadIfExists(files, std::to_string(game_number));
  if (!head || !CanJoin(*head, joiner) || head->PlayerX != starter) return false;
  SetUpBoard(files, game_number, joiner, today);
  return true;
}

bool CanKill(const GameHead& head, const std::string& player_name) {
  return head.PlayerX == player_name && head.PlayerO.empty();
}

bool KillWaitingGame(const DataDir& files, std::string_view answer, int game_number, const std::string& player_name) {
  // Game numbers start at 1: a game 0 is never killed.
  if (game_number == 0) return false;
  const DataDirLock lock = LockForChange(files);
  const auto index = files.ReadLines(kGameIndexName, kGameIndexLimits);
  static_cast<void>(GamesFinishedOf(index));  // a line 1 that is no number is run-time error 106
  for (const auto& number : ListGames(index).numbers) {
    if (number != answer) continue;
    const auto head = ReadGameHeadIfExists(files, number);
    if (!head || !CanKill(*head, player_name)) return false;
    RemoveGameFiles(files, game_number);
    return true;
  }
  return false;
}
