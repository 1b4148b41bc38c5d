/*
 * Plays one turn from the loaded game to its saved result. TakeTurn copies the game before
 * anything alters it, gets the doubling answers and dice from TheTurnsRoll, loops until a typed
 * line is legal and hands the outcome to EndTurn. That first copy ties the steps together: kept
 * rolls are filed under the unaltered game, and EndTurn compares the file with it. EndTurn's lock
 * is not held while the caller thinks, so this comparison is what detects a change made meanwhile.
 */
#include "door/turn/turn.h"

#include <string_view>

#include "common/pc_colours.h"
#include "common/text.h"
#include "door/play/move_check.h"
#include "door/play/move_parse.h"
#include "door/scores/record_win.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/store_lock.h"
#include "door/store/transaction.h"
#include "door/store/turn_side_files.h"
#include "door/turn/board_screen.h"
#include "door/turn/doubling.h"
#include "door/turn/move_screens.h"
#include "door/turn/roll_dice.h"

namespace {

constexpr std::string_view kChangedElsewhere = "This game was changed on another node; your turn was not saved.";

// Any other key, Enter included, counts as no, which is the default the (y/N) prompts show.
bool IsYes(unsigned char key) { return key == 'y' || key == 'Y'; }

ChallengeAnswer Answer(unsigned char key) { return IsYes(key) ? ChallengeAnswer::Yes : ChallengeAnswer::No; }

// The opponent's challenge from the last turn: accepting doubles the cube.
ChallengeAnswer AnswerChallenge(Door& door, GameRecord& game, const std::string& opponent) {
  if (!ChallengeIsPending(game)) return ChallengeAnswer::NotAsked;
  DrawBoard(door, game, BlankDiceFaces());
  door.DoorWriteLine();
  door.DoorWrite(WithoutControlCharacters(opponent) + " has challenged the double.  Do you accept? (y/N)");
  const ChallengeAnswer answer = Answer(door.DoorReadKey());
  ApplyChallengeAnswer(game, answer);
  return answer;
}

// The moves of a legal line on the board before it, for the history.
std::vector<PlayedMove> MovesAsPlayed(std::string_view MoveLine, const TurnState& turn, const Board& board) {
  // The verdict is only there because the parser needs one; TakeTurn calls this after TryMoveLine
  // has accepted the same line.
  MoveVerdict verdict;
  return PlayedMoves(ParseMoveLine(MoveLine, turn.MovesAllowed, verdict), turn, board);
}

// The dice and answers of the turn: those kept from a visit that was broken
// off after the roll, or asked and thrown now and kept before they are shown.
KeptRoll TheTurnsRoll(Session& session, GameRecord& game, int game_number, const std::string& opponent) {
  // The questions below change the game, but the next visit loads it unchanged from the file, so
  // the roll must be looked up and kept under this copy.
  const GameRecord as_loaded = game;
  const std::optional<KeptRoll> kept = FindKeptRoll(session.files, game_number, as_loaded);
  if (kept && AnswersFit(as_loaded, kept->answers)) {
    ApplyAnswers(game, kept->answers);
    return *kept;
  }
  KeptRoll roll;
  // The pending challenge goes first: its answer can change the game that decides whether the
  // caller's own challenge is asked.
  roll.answers.to_challenge = AnswerChallenge(session.door, game, opponent);
  roll.answers.own_challenge = OfferDouble(session.door, game, opponent);
  const DiceRoll thrown = RollDice(session.dice);
  roll.Die1 = thrown.Die1;
  roll.Die2 = thrown.Die2;
  // TakeTurn draws the faces only after this returns, so hanging up on a bad roll does not earn a
  // new one.
  KeepRoll(session.files, game_number, as_loaded, roll);
  return roll;
}

// True when the game file still holds the game as this turn loaded it.
bool StillAsLoaded(const DataDir& files, int game_number, const GameRecord& as_loaded) {
  // A removed game counts as changed, and is never loaded.
  if (!files.Exists(GameFileName(game_number))) return false;
  return LoadGame(files, game_number) == as_loaded;
}

bool HasWon(const Board& board) { return board.HomeX == kPiecesPerSide || board.HomeO == kPiecesPerSide; }

}  // namespace

ChallengeAnswer OfferDouble(Door& door, GameRecord& game, const std::string& opponent) {
  door.DoorWriteLine();
  if (!OwnChallengeIsAsked(game)) {
    door.DoorWrite("  Hit any key to continue");
    door.DoorReadKey();
    return ChallengeAnswer::NotAsked;
  }
  door.DoorSetForeground(kWhite);
  door.DoorWrite("Would you like to challenge " + WithoutControlCharacters(opponent) + " to double? (y/N)");
  const ChallengeAnswer answer = Answer(door.DoorReadKey());
  ApplyOwnChallenge(game, answer);
  return answer;
}

bool EndTurn(Session& session, GameRecord& game, int game_number, const GameRecord& as_loaded, const TurnRecord& turn) {
  bool saved = false;
  {
    // Comparison and commit share one lock, so no other node holding it can write between them;
    // the block ends before the key wait below.
    const DataDirLock lock = LockForChange(session.files);
    if (StillAsLoaded(session.files, game_number, as_loaded)) {
      // A win writes the score file, the index and the game file: one change.
      Transaction change;
      if (HasWon(game.board)) {
        RecordWin(session, game, change);
        game.Finished = "True";
        CountFinishedGame(session.files, change);
        game.TurnPlayer.clear();
      } else {
        game.TurnPlayer = game.TurnPlayer == game.PlayerX ? game.PlayerO : game.PlayerX;
      }
      SaveGame(change, game_number, game, session.Today);
      AddTurnToHistory(change, session.files, game_number, turn);
      // Erased in the same change that saves the game, so a saved turn does not leave its roll
      // behind for a later one.
      change.EraseIfThere(session.files, RollFileName(game_number));
      change.Commit(session.files);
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

  const KeptRoll kept = TheTurnsRoll(session, game, game_number, opponent);
  MoveVerdict verdict;
  const DiceRoll roll = RollOf(kept.Die1, kept.Die2);
  const TurnState turn = MakeTurnState(roll.Die1, roll.Die2, caller_is_x ? kSideX : kSideO);
  // The larger die goes first here: a 2 and a 5 are recorded as 5, 2. The cube value already
  // includes the answers, and the moves stay empty if none can be played.
  TurnRecord record{
      FormatDate(session.Today), caller_is_x ? 'X' : 'O', roll.Die2, roll.Die1, {}, kept.answers, game.CubeValue};

  if (!HasAnyMove(turn, game.board)) {
    verdict.Fail("Sorry but you have no move!");
    DrawBoard(door, game, roll.faces);
    ShowMoveError(door, verdict);
    EndTurn(session, game, game_number, as_loaded, record);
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
      // Must come before the board is replaced, because the history describes the moves from the
      // position they started in.
      record.moves = MovesAsPlayed(MoveLine, turn, game.board);
      game.board = result.board;
      break;
    }
    verdict.Fail(result.MoveError);
    ShowMoveError(door, verdict);
  }

  DrawBoard(door, game, roll.faces);
  // On failure EndTurn has already shown its message and waited for a key, so the closing prompt
  // is skipped.
  if (!EndTurn(session, game, game_number, as_loaded, record)) return;
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine();
  door.DoorWriteLine("Hit any key...");
  door.DoorReadKey();
}
