/*
 * Builds the turn state that the move rules rely on, and keeps the verdict and dice bookkeeping
 * they share while a line is checked.
 */
#include "door/play/move_state.h"

#include <cassert>
#include <utility>

TurnState MakeTurnState(int die1, int die2, Side moving_side) {
  assert(die1 >= 1 && die1 <= 6 && die2 >= 1 && die2 <= 6);
  // Ordering comes first, so a 5 and a 2 become Die1 2 and Die2 5.
  if (die1 > die2) std::swap(die1, die2);
  TurnState turn;
  turn.Die1 = die1;
  turn.Die2 = die2;
  turn.Doubles = die1 == die2;
  turn.MovesAllowed = turn.Doubles ? 4 : 2;
  turn.MovingSide = moving_side;
  return turn;
}

void MoveVerdict::Fail(std::string_view message) {
  if (!MoveOk) return;
  MoveOk = false;
  MoveError = message;
}

void MoveVerdict::Reset() {
  MoveOk = true;
  MoveError.clear();
}

bool AllDiceSpent(const TurnState& turn, const TrialPass& pass) {
  const int uses = turn.Doubles ? 2 : 1;
  return pass.Die1Used >= uses && pass.Die2Used >= uses;
}
