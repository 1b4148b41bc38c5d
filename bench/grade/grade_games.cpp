/*
 * Plays a game to its end on seeded dice: each turn draws a throw, lets the moving side's mover
 * answer and looks for a win.
 */
#include "bench/grade/grade_games.h"

#include <cstdio>
#include <cstdlib>

#include "door/play/turn_rules.h"
#include "door/store/game_file.h"

// The multiplication keeps seeds apart: with a plain sum, seed 1 with sequence 2 would throw the
// same dice as seed 2 with sequence 1.
DiceSequence::DiceSequence(std::uint64_t seed, std::uint64_t sequence)
    : random_(seed * 0x9E3779B97F4A7C15ULL + sequence) {}

TurnState DiceSequence::Next(Side moving) {
  const int die1 = 1 + static_cast<int>(random_() % 6);
  const int die2 = 1 + static_cast<int>(random_() % 6);
  return MakeTurnState(die1, die2, moving);
}

int DoorPoints(const Board& board) {
  for (const Side side : {kSideX, kSideO}) {
    if (HasWon(board, side)) return WinPoints(board, side, 1);
  }
  return 0;
}

GameResult PlayGame(const Mover& x, const Mover& o, DiceSequence dice) {
  // A game moves every piece forward; this many turns means a broken mover.
  constexpr int kTurnLimit = 2000;
  Board board = StartBoard();
  Side moving = kSideO;
  for (int turns = 1; turns <= kTurnLimit; ++turns) {
    const TurnState turn = dice.Next(moving);
    // A mover without a line leaves the board as it is, but its throw is still used up.
    if (std::optional<Board> after = (moving == kSideX ? x : o)(board, turn)) board = *after;
    if (const int points = DoorPoints(board); points != 0) return {moving, points, turns};
    moving = OtherSide(moving);
  }
  std::fprintf(stderr, "vell_grade: a game did not end in %d turns\n", kTurnLimit);
  std::exit(2);
}
