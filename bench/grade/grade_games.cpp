#include "bench/grade/grade_games.h"

#include <cstdio>
#include <cstdlib>

DiceSequence::DiceSequence(std::uint64_t seed, std::uint64_t sequence)
    : random_(seed * 0x9E3779B97F4A7C15ULL + sequence) {}

TurnState DiceSequence::Next(Side moving) {
  const int die1 = 1 + static_cast<int>(random_() % 6);
  const int die2 = 1 + static_cast<int>(random_() % 6);
  return MakeTurnState(die1, die2, moving);
}

Board StartingBoard() {
  Board board;
  const auto put = [&board](int spike, Side side, int count) {
    board.SpikeOwner[spike] = side;
    board.SpikeCount[spike] = static_cast<std::int16_t>(count);
  };
  put(1, kSideX, 2);
  put(12, kSideX, 5);
  put(17, kSideX, 3);
  put(19, kSideX, 5);
  put(24, kSideO, 2);
  put(13, kSideO, 5);
  put(8, kSideO, 3);
  put(6, kSideO, 5);
  return board;
}

int DoorPoints(const Board& board) {
  const bool x_won = board.HomeX == kPiecesPerSide;
  if (!x_won && board.HomeO != kPiecesPerSide) return 0;
  const int loser_home = x_won ? board.HomeO : board.HomeX;
  const int loser_bar = x_won ? board.BarO : board.BarX;
  return loser_home != 0 ? 1 : loser_bar != 0 ? 3 : 2;
}

GameResult PlayGame(const Mover& x, const Mover& o, DiceSequence dice) {
  // A game moves every piece forward; this many turns means a broken mover.
  constexpr int kTurnLimit = 2000;
  Board board = StartingBoard();
  Side moving = kSideO;
  for (int turns = 1; turns <= kTurnLimit; ++turns) {
    const TurnState turn = dice.Next(moving);
    if (std::optional<Board> after = (moving == kSideX ? x : o)(board, turn)) board = *after;
    if (const int points = DoorPoints(board); points != 0) return {moving, points, turns};
    moving = OtherSide(moving);
  }
  std::fprintf(stderr, "vell_grade: a game did not end in %d turns\n", kTurnLimit);
  std::exit(2);
}
