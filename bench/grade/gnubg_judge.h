// One GNU Backgammon process that judges positions and plays its side,
// running gnubg_oracle.py in its embedded Python; one request at a time.
// A judge that stops answering ends the grading with a message: a figure
// with holes in it would be no figure.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "door/play/move_state.h"

// The exit status when the program is not installed: a test counts it as
// skipped.
constexpr int kNoGnubg = 77;

// gnubg's cubeless evaluation, from the side on roll.
struct Evaluation {
  double win = 0;
  double win_gammon = 0;
  double win_backgammon = 0;
  double lose_gammon = 0;
  double lose_backgammon = 0;
  double equity = 0;  // money equity, cube off, standard scoring

  // The same under the door's scoring: a win 1, a gammon 2. gnubg's
  // backgammon (a piece left in the winner's home board or on the bar) pays
  // only the gammon it is part of: the door's backgammon, a piece on the bar
  // when the game ends, is rare and gnubg does not tell it apart.
  double DoorEquity() const { return 2 * win - 1 + win_gammon - lose_gammon; }
};

class GnubgJudge {
 public:
  GnubgJudge(const std::string& program, const std::string& oracle);
  ~GnubgJudge();
  GnubgJudge(const GnubgJudge&) = delete;
  GnubgJudge& operator=(const GnubgJudge&) = delete;

  // Each board with its side on roll, at the given depth.
  std::vector<Evaluation> Evaluate(int plies, const std::vector<std::pair<Board, Side>>& positions);

  // The board after gnubg's own move for the turn (standard rules, its own
  // move list); nullopt when its answer is no board.
  std::optional<Board> BestMove(int plies, const Board& board, const TurnState& turn);

 private:
  std::string Ask(const std::string& request);

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
};
