#include "door/turn/turn.h"

#include <string_view>

#include "door/kit/colours.h"
#include "door/play/move_check.h"
#include "door/scores/record_win.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/turn/board_screen.h"
#include "door/turn/move_screens.h"
#include "door/turn/roll_dice.h"

namespace {

// Challenges are offered and answered only up to this cube; it ends at 64.
constexpr int kLastCubeToDouble = 32;

constexpr std::string_view kChangedElsewhere = "This game was changed on another node; your turn was not saved.";

bool IsYes(unsigned char key) { return key == 'y' || key == 'Y'; }

// The opponent's challenge from the last turn: accepting doubles the cube.
void AnswerChallenge(Door& door, GameRecord& game, const std::string& opponent) {
  if (game.DoubleOffered != "True" || game.CubeValue > kLastCubeToDouble) return;
  DrawBoard(door, game, BlankDiceFaces());
  door.DoorWriteLine();
  door.DoorWrite(opponent + " has challenged the double.  Do you accept? (y/N)");
  if (IsYes(door.DoorReadKey())) {
    game.CubeValue = static_cast<std::uint8_t>(game.CubeValue * 2);
    game.DoubleOffered = "False";
  }
}

// True when the game file still holds the game as this turn loaded it.
bool StillAsLoaded(const DataDir& files, int game_number, const GameRecord& as_loaded) {
  if (!files.Exists(GameFileName(game_number))) return false;
  return LoadGame(files, game_number) == as_loaded;
}

bool HasWon(const Board& board) { return board.HomeX == kPiecesPerSide || board.HomeO == kPiecesPerSide; }

}  // namespace

void OfferDouble(Door& door, GameRecord& game, const std::string& opponent) {
  door.DoorWriteLine();
  if (game.CubeValue > kLastCubeToDouble) {
    door.DoorWrite("  Hit any key to continue");
    door.DoorReadKey();
    return;
  }
  door.DoorSetForeground(kWhite);
  door.DoorWrite("Would you like to challenge " + opponent + " to double? (y/N)");
  game.DoubleOffered = IsYes(door.DoorReadKey()) ? "True" : "False";
}

bool EndTurn(Session& session, GameRecord& game, int game_number, const GameRecord& as_loaded) {
  bool saved = false;
  {
    const DataDirLock lock = session.files.Lock();
    if (StillAsLoaded(session.files, game_number, as_loaded)) {
      if (HasWon(game.board)) {
        RecordWin(session, game);
        game.Finished = "True";
        CountFinishedGame(session.files);
        game.TurnPlayer.clear();
      } else {
        game.TurnPlayer = game.TurnPlayer == game.PlayerX ? game.PlayerO : game.PlayerX;
      }
      SaveGame(session.files, game_number, game, session.Today);
      game.LastPlayed = FormatDate(session.Today);
      saved = true;
    }
  }
  if (!saved) {
    Door& door = session.door;
    door.DoorSetForeground(kWhite);
    door.DoorWriteLine();
    door.DoorWriteLine(kChangedElsewhere);
    door.DoorReadKey();
  }
  return saved;
}

void TakeTurn(Session& session, GameRecord& game, int game_number) {
  Door& door = session.door;
  const GameRecord as_loaded = game;
  const bool caller_is_x = session.PlayerName == game.PlayerX;
  const std::string opponent = caller_is_x ? game.PlayerO : game.PlayerX;

  AnswerChallenge(door, game, opponent);
  OfferDouble(door, game, opponent);

  MoveVerdict verdict;
  const DiceRoll roll = RollDice(session.dice);
  const TurnState turn = MakeTurnState(roll.Die1, roll.Die2, caller_is_x ? kSideX : kSideO);

  if (!HasAnyMove(turn, game.board)) {
    verdict.Fail("Sorry but you have no move!");
    DrawBoard(door, game, roll.faces);
    ShowMoveError(door, verdict);
    EndTurn(session, game, game_number, as_loaded);
    return;
  }

  // The same roll for every try; the board changes only with a legal line.
  for (;;) {
    DrawBoard(door, game, roll.faces);
    door.DoorWriteLine();
    door.DoorWriteLine();
    door.DoorSetForeground(kMagenta);
    door.DoorWrite("Please enter your move (or '?' for help): ");
    door.DoorSetForeground(kWhite);
    const std::string MoveLine = door.DoorReadLine();
    if (MoveLine == "?") {
      ShowMoveHelp(door, game, session.PlayerName);
      continue;
    }
    const MoveResult result = TryMoveLine(game.board, turn, MoveLine);
    if (result.MoveOk) {
      game.board = result.board;
      break;
    }
    verdict.Fail(result.MoveError);
    ShowMoveError(door, verdict);
  }

  DrawBoard(door, game, roll.faces);
  if (!EndTurn(session, game, game_number, as_loaded)) return;
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine();
  door.DoorWriteLine("Hit any key...");
  door.DoorReadKey();
}
