#include "door/turn/computer_turn.h"

#include "common/run_time_error.h"
#include "door/kit/colours.h"
#include "door/scores/record_win.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/score_file.h"
#include "door/store/status_scan.h"
#include "door/turn/board_screen.h"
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

// The computer's win in the score file: credited like a caller's, sorted,
// one whole-file replace. The caller holds the lock.
void CreditComputer(const DataDir& files, const GameRecord& game, const std::string& name) {
  const std::int32_t points = WinPoints(game, name, game.CubeValue * BasePoints);
  const CreditedWin credited = CreditWin(files.ReadLines(kScoreFile), name, points);
  files.ReplaceLines(kScoreFile, SortScoreLines(credited.lines, kScoreFile));
}

void AppendHistory(const DataDir& files, int game_number, const TurnRecord& record) {
  const std::string name = HistoryFileName(game_number);
  const std::string history = files.ReadIfExists(name).value_or("");
  files.Replace(name, AppendTurn(history, record));
}

}  // namespace

bool IsComputersTurn(const ComputerPlayer& computer, const GameRecord& game) {
  return computer.On() && game.Finished != "True" && computer.Is(game.TurnPlayer) && !game.PlayerO.empty();
}

std::optional<ComputerTurnPlan> PlayComputerTurn(Session& session, int game_number) {
  const DataDir& files = session.files;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const std::optional<GameRecord> loaded = LoadIfExists(files, game_number);
    if (!loaded || !IsComputersTurn(session.computer, *loaded)) return std::nullopt;
    // The move is chosen outside the lock: an outside engine may take seconds.
    const DiceRoll roll = RollDice(session.dice);
    ComputerTurnPlan plan =
        PlanComputerTurn(*loaded, session.computer, roll.Die1, roll.Die2, FormatDate(session.Today));
    const DataDirLock lock = files.Lock();
    if (LoadIfExists(files, game_number) != loaded) continue;
    if (plan.won) {
      CreditComputer(files, plan.game, session.computer.name);
      CountFinishedGame(files);
    }
    AppendHistory(files, game_number, plan.record);
    SaveGame(files, game_number, plan.game, session.Today);
    plan.game.LastPlayed = FormatDate(session.Today);
    return plan;
  }
  return std::nullopt;
}

void PlayWaitingComputerTurns(Session& session) {
  if (!session.computer.On()) return;
  GameScan scan;
  {
    const DataDirLock lock = session.files.Lock();
    scan = ScanGames(session.files);
  }
  for (const ListedGame& listed : scan.games) {
    const GameHead& head = listed.head;
    const bool callers_game = head.PlayerX == session.PlayerName || head.PlayerO == session.PlayerName;
    const std::optional<int> number = TypedGameNumber(listed.number);
    if (!callers_game || !number || !session.computer.Is(head.TurnPlayer) || head.Finished == "True") continue;
    PlayComputerTurn(session, *number);
  }
}

void ShowComputerTurn(Session& session, const ComputerTurnPlan& plan) {
  Door& door = session.door;
  const std::string& name = session.computer.name;
  DiceFaces faces;
  faces.Die1Face = DieFace(plan.record.low_die);
  faces.Die2Face = DieFace(plan.record.high_die);
  DrawBoard(door, plan.game, faces);
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine();
  door.DoorWriteLine(LastTurnText(plan.record, name));
  if (plan.answered == ChallengeAnswer::Yes) door.DoorWriteLine(name + " accepted your challenge to double.");
  if (plan.answered == ChallengeAnswer::No) door.DoorWriteLine(name + " refused your challenge to double.");
  if (plan.won) door.DoorWriteLine(name + " has won this game.");
  door.DoorWriteLine("Hit any key...");
  door.DoorReadKey();
}
