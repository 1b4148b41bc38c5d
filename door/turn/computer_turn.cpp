#include "door/turn/computer_turn.h"

#include "common/run_time_error.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/score_file.h"
#include "door/store/status_scan.h"
#include "door/store/store_lock.h"
#include "door/store/transaction.h"
#include "door/store/turn_side_files.h"
#include "door/turn/board_screen.h"
#include "door/turn/last_turn_screen.h"
#include "door/turn/roll_dice.h"

namespace {

// A game changed by another node between the load and the lock is loaded
// again; after this many tries the turn is left for the next process.
constexpr int kTries = 3;

std::optional<GameRecord> LoadIfExists(const DataDir& files, int game_number) {
  if (!files.Exists(GameFileName(game_number))) return std::nullopt;
  try {
    return LoadGame(files, game_number);
  } catch (const RunTimeError& error) {
    if (error.Number() == static_cast<int>(RunTimeCode::FileNotFound)) return std::nullopt;
    throw;
  }
}

// The computer's turn as one change of the data directory: the game file,
// the history line and, for a win, the score file (the computer credited
// like a caller, the file sorted) and the index's count of finished games.
// The caller holds the lock.
Transaction TurnChange(const Session& session, int game_number, const ComputerTurnPlan& plan) {
  const DataDir& files = session.files;
  Transaction change;
  const TurnOutcome& outcome = plan.outcome;
  change.WriteLines(GameFileName(game_number), GameLines(outcome.game, session.Today));
  AddTurnToHistory(change, files, game_number, outcome.record);
  if (outcome.win) {
    const Win& win = *outcome.win;
    // Under its name as the screens show it, without the games' mark.
    const CreditedWin credited =
        CreditWin(files.ReadLines(kScoreFile, kScoreFileLimits), session.computer.name, win.points);
    change.WriteLines(kScoreFile, SortScoreLines(credited.lines, kScoreFile));
    change.WriteLines(kGameIndexName, IndexWithFinishedGame(files.ReadLines(kGameIndexName, kGameIndexLimits)));
  }
  return change;
}

}  // namespace

bool IsComputersTurn(const ComputerPlayer& computer, const GameRecord& game) {
  return game.Finished != "True" && computer.PlaysAs(game.TurnPlayer) && !game.PlayerO.empty();
}

std::optional<ComputerTurnPlan> PlayComputerTurn(Session& session, int game_number) {
  const DataDir& files = session.files;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const std::optional<GameRecord> loaded = LoadIfExists(files, game_number);
    if (!loaded || !IsComputersTurn(session.computer, *loaded)) return std::nullopt;
    // The move is chosen outside the lock: an outside engine may take seconds.
    ComputerTurnPlan plan =
        PlanComputerTurn(*loaded, session.computer, RollDice(session.dice), FormatDate(session.Today));
    const DataDirLock lock = LockForChange(files);
    if (LoadIfExists(files, game_number) != loaded) continue;
    TurnChange(session, game_number, plan).Commit(files);
    plan.outcome.game.LastPlayed = FormatDate(session.Today);
    return plan;
  }
  return std::nullopt;
}

void PlayWaitingComputerTurns(Session& session) {
  if (!session.computer.On()) return;
  GameScan scan;
  {
    const DataDirLock lock = LockForReading(session.files);
    scan = ScanGames(session.files);
  }
  for (const ListedGame& listed : scan.games) {
    const GameHead& head = listed.head;
    const bool callers_game = head.PlayerX == session.PlayerName || head.PlayerO == session.PlayerName;
    const std::optional<int> number = TypedGameNumber(listed.number);
    if (!callers_game || !number || !session.computer.PlaysAs(head.TurnPlayer) || head.Finished == "True") continue;
    PlayComputerTurn(session, *number);
  }
}

void ShowComputerTurn(Session& session, const ComputerTurnPlan& plan) {
  Door& door = session.door;
  const std::string& name = session.computer.name;
  const TurnOutcome& outcome = plan.outcome;
  const TurnRecord& record = outcome.record;
  DrawBoard(door, outcome.game, FacesOf(Roll::Of(record.low_die, record.high_die)));
  WriteLastTurn(door, outcome.game, record);
  const ChallengeAnswer answered = record.answers.to_challenge;
  // 18 board lines and the last turn: with the answer and the win below them
  // there is no room for an empty line before the 23-line pause.
  if (answered == ChallengeAnswer::NotAsked && !outcome.win) door.DoorWriteLine();
  if (answered == ChallengeAnswer::Yes) door.DoorWriteLine(name + " accepted your challenge to double.");
  if (answered == ChallengeAnswer::No) door.DoorWriteLine(name + " refused your challenge to double.");
  if (outcome.win) door.DoorWriteLine(name + " has won this game.");
  door.DoorWriteLine("Hit any key...");
  door.DoorReadKey();
}
