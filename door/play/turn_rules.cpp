/*
 * Plays one turn on a copy of the loaded game and returns the copy with its history record and any
 * win. PlayTurn settles the doubling answers first, so both the record and the points see the cube
 * as it stands after them. Then it either resigns or applies the move line and lets EndOfTurn
 * choose between win and hand-over. Both endings take their points from WinPoints.
 */
#include "door/play/turn_rules.h"

#include <cassert>

#include "door/play/doubling.h"
#include "door/play/move_check.h"

namespace {

const std::string& NameOf(const GameRecord& game, Side side) { return side == kSideX ? game.PlayerX : game.PlayerO; }

// The hand-over to the other side, or the finished game and its win.
std::optional<Win> EndOfTurn(GameRecord& game, Side mover) {
  if (!HasWon(game.board, mover)) {
    game.TurnPlayer = NameOf(game, OtherSide(mover));
    return std::nullopt;
  }
  game.Finished = true;
  game.TurnPlayer.clear();
  return Win{mover, NameOf(game, mover), WinPoints(game.board, mover, game.CubeValue)};
}

// The game given up by the mover: over, nobody to move, board and cube as
// they stand; the opponent wins.
Win Resign(GameRecord& game, Side mover) {
  const Side winner = OtherSide(mover);
  game.Finished = true;
  game.TurnPlayer.clear();
  return Win{winner, NameOf(game, winner), WinPoints(game.board, winner, game.CubeValue)};
}

}  // namespace

// Uses the same calculation as Resign, so the figure matches the later win as long as board and
// cube are the same.
std::int32_t ResignationPoints(const GameRecord& game, Side mover) {
  return WinPoints(game.board, OtherSide(mover), game.CubeValue);
}

std::int32_t WinPoints(const Board& board, Side winner, int cube) {
  const bool loser_is_o = winner == kSideX;
  const int loser_home = loser_is_o ? board.HomeO : board.HomeX;
  const int loser_bar = loser_is_o ? board.BarO : board.BarX;
  const std::int32_t points = cube * BasePoints;
  // One piece borne off makes it a plain win, even with another on the bar. At cube 4 the results
  // are 4, 8 for a gammon and 12 for a backgammon.
  if (loser_home != 0) return points;
  return loser_bar > 0 ? points * 3 : points * 2;
}

TurnPlay PlayTurn(const GameRecord& as_loaded, Side mover, Roll roll, const TurnChoices& choices,
                  std::string_view date) {
  assert(mover == kSideX || mover == kSideO);
  assert(roll.Die1 >= 1 && roll.Die1 <= roll.Die2 && roll.Die2 <= 6);
  assert(AnswersFit(as_loaded, choices.answers));
  TurnOutcome outcome{as_loaded, {}, std::nullopt};
  GameRecord& game = outcome.game;
  ApplyAnswers(game, choices.answers);
  const TurnState turn = MakeTurnState(roll.Die1, roll.Die2, mover);
  TurnRecord& record = outcome.record;
  record.date = date;
  record.side = mover == kSideX ? 'X' : 'O';
  record.dice = roll;
  record.answers = choices.answers;
  record.cube = game.CubeValue;
  if (choices.resign) {
    record.resigned = true;
    outcome.win = Resign(game, mover);
    // Returns before EndOfTurn, which would find no win for the mover, name the opponent as next
    // to play and clear the win just set.
    return TurnPlay{std::move(outcome), {}};
  }
  if (choices.line) {
    MoveResult moved = TryMoveLine(game.board, turn, *choices.line);
    // The half-changed copy is dropped with the refusal; as_loaded is untouched, so the caller can
    // try another line with the same roll.
    if (!moved.MoveOk) return TurnPlay{std::nullopt, std::move(moved.MoveError)};
    game.board = moved.board;
    record.moves = std::move(moved.moves);
  } else {
    // A missing line is accepted only for a roll without a move. Like the other asserts, this is
    // checked only in builds without NDEBUG.
    assert(!HasAnyMove(turn, game.board));
  }
  outcome.win = EndOfTurn(game, mover);
  return TurnPlay{std::move(outcome), {}};
}

// A name that matches neither player also gives O, so the caller must pass one of the game's two
// names.
Side SideOf(const GameRecord& game, const std::string& name) { return name == game.PlayerX ? kSideX : kSideO; }
