#include "door/turn/computer_turn.h"

#include "door/store/game_file.h"
#include "door/turn/board_screen.h"
#include "door/turn/last_turn_screen.h"
#include "door/turn/roll_dice.h"

namespace {

// A game changed by another node between the load and the commit is loaded
// again; after this many tries the turn is left for the next process.
constexpr int kTries = 3;
static_assert(kTries >= 1, "the computer's turn is tried at least once");

}  // namespace

bool IsComputersTurn(const ComputerPlayer& computer, const GameRecord& game) {
  return !game.Finished && computer.PlaysAs(game.TurnPlayer) && !game.PlayerO.empty();
}

std::optional<ComputerTurnPlayed> PlayComputerTurn(Session& session, int game_number, const GameRecord* known) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const std::optional<GameRecord> loaded =
        attempt == 0 && known != nullptr ? std::optional<GameRecord>(*known) : LoadGameIfThere(session.files, game_number);
    if (!loaded || !IsComputersTurn(session.computer, *loaded)) return std::nullopt;
    // The move is chosen outside the lock: an outside engine may take seconds.
    ComputerTurnPlan plan =
        PlanComputerTurn(*loaded, session.computer, RollDice(session.dice), FormatDate(session.Today));
    TurnCommit commit =
        CommitTurn(session.files, game_number, *loaded, plan.outcome, session.Today, session.PlayerName);
    if (commit.saved == TurnSaved::ChangedElsewhere) continue;
    return ComputerTurnPlayed{std::move(plan), std::move(commit.game), std::move(commit.status)};
  }
  return std::nullopt;
}

bool PlayWaitingComputerTurns(Session& session, const GameScan& scan, std::optional<PlayerStatus>& status) {
  bool played_one = false;
  if (!session.computer.On()) return played_one;
  for (const ListedGame& listed : scan.games) {
    const GameHead& head = listed.head;
    const bool callers_game = head.PlayerX == session.PlayerName || head.PlayerO == session.PlayerName;
    const std::optional<int> number = TypedGameNumber(listed.number);
    if (!callers_game || !number || !session.computer.PlaysAs(head.TurnPlayer) || head.Finished == "True") continue;
    if (auto played = PlayComputerTurn(session, *number)) {
      status = std::move(played->status);
      played_one = true;
    }
  }
  return played_one;
}

void ShowComputerTurn(Session& session, const ComputerTurnPlayed& played) {
  Door& door = session.door;
  const std::string& name = session.computer.name;
  const TurnOutcome& outcome = played.plan.outcome;
  const TurnRecord& record = outcome.record;
  DrawBoard(door, played.game, FacesOf(record.dice));
  WriteLastTurn(door, played.game, record);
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
