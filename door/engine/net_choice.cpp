/*
 * Scores positions by the side about to roll. PickNetLine rates each line's board through
 * ChancesToRoll from the opponent's view, so the smallest equity is the mover's best.
 */
#include "door/engine/net_choice.h"

#include <cassert>

NetChances ChancesToRoll(const NetWeights& weights, const Board& board, Side to_roll) {
  NetChances chances;
  // A finished board gets its exact result here and never reaches the net's estimate.
  if (FinishedGameChances(board, to_roll, chances)) return chances;
  return Evaluate(weights, board, to_roll);
}

NetPick PickNetLine(const NetWeights& weights, const std::vector<PlayableLine>& lines, Side mover) {
  assert(!lines.empty());
  const Side other = OtherSide(mover);
  NetPick best{0, ChancesToRoll(weights, lines[0].board, other)};
  double best_equity = Equity(best.other_side);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const NetChances chances = ChancesToRoll(weights, lines[k].board, other);
    const double equity = Equity(chances);
    if (equity < best_equity) {
      best = {k, chances};
      best_equity = equity;
    }
  }
  return best;
}
