// The state that the move rules work on: the dice of the turn, the moves of
// one typed line, the trial board of one validation pass and the verdict.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "door/play/board.h"

// The dice of one turn and the side that moves, as MakeTurnState makes it:
// each die 1 to 6, Die1 <= Die2, four moves for doubles and two otherwise.
struct TurnState {
  int Die1 = 1;
  int Die2 = 1;
  bool Doubles = true;
  int MovesAllowed = 4;
  Side MovingSide = kSideX;
};

// The turn state for a roll: the dice in order, doubles ask for four moves.
[[nodiscard]] TurnState MakeTurnState(int die1, int die2, Side moving_side);

// True for a turn state as MakeTurnState makes it; the rules take no other.
[[nodiscard]] constexpr bool IsWellFormed(const TurnState& turn) {
  const bool dice_in_order = 1 <= turn.Die1 && turn.Die1 <= turn.Die2 && turn.Die2 <= 6;
  const bool moves_fit_dice = turn.Doubles == (turn.Die1 == turn.Die2) && turn.MovesAllowed == (turn.Doubles ? 4 : 2);
  return dice_in_order && moves_fit_dice && (turn.MovingSide == kSideX || turn.MovingSide == kSideO);
}

// The result of the checks of one move line: the first failure wins.
struct MoveVerdict {
  bool MoveOk = true;
  std::string MoveError;

  // Records a failure unless an earlier one already stands.
  void Fail(std::string_view message);
  // Back to "no failure" for the next line.
  void Reset();
};

// The moves of one line, 1 to 4 (index 0 unused); empty text for no move.
struct MoveList {
  std::array<std::string, 5> MoveFrom;
  std::array<std::string, 5> MoveTo;
};

// One validation pass: the board that the moves are tried on and how far
// the dice are spent. Without doubles each die is spent once; with doubles
// the first two moves count on Die1Used, the next two on Die2Used.
struct TrialPass {
  explicit TrialPass(const Board& board) : TrialBoard(board) {}

  Board TrialBoard;
  int MovesMade = 0;
  int Die1Used = 0;
  int Die2Used = 0;
};

// The other side: X for O, O for X.
[[nodiscard]] constexpr Side OtherSide(Side side) { return side == kSideX ? kSideO : kSideX; }

// True when every die of the turn has been spent in the pass.
[[nodiscard]] bool AllDiceSpent(const TurnState& turn, const TrialPass& pass);
