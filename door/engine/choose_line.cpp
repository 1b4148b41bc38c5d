/*
 * Lists the playable lines for the roll, ranks them by the net or by the hand-made position value,
 * and hands back the winner. Both rankings read the first line before looking at the rest, so the
 * empty list has to be answered before either runs.
 */
#include "door/engine/choose_line.h"

#include "door/engine/net_choice.h"
#include "door/engine/position_value.h"
#include "door/engine/shipped_net.h"

namespace {

std::size_t BestByPositionValue(const std::vector<PlayableLine>& lines, Side mover) {
  std::size_t best = 0;
  double best_value = PositionValue(lines[0].board, mover);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const double value = PositionValue(lines[k].board, mover);
    if (value > best_value) {
      best = k;
      best_value = value;
    }
  }
  return best;
}

}  // namespace

std::optional<PlayableLine> ChooseLine(const Board& board, const TurnState& turn, Evaluator evaluator) {
  std::vector<PlayableLine> lines = PlayableLines(board, turn);
  if (lines.empty()) return std::nullopt;
  const std::size_t best = evaluator == Evaluator::kNet ? PickNetLine(ShippedNet(), lines, turn.MovingSide).line
                                                        : BestByPositionValue(lines, turn.MovingSide);
  return std::move(lines[best]);
}
