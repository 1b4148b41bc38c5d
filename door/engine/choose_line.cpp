/*
 * Scores the board after each playable line for the side that moved and returns the line with the
 * highest value.
 */
#include "door/engine/choose_line.h"

#include "door/engine/position_value.h"

std::optional<PlayableLine> ChooseLine(const Board& board, const TurnState& turn) {
  std::vector<PlayableLine> lines = PlayableLines(board, turn);
  if (lines.empty()) return std::nullopt;
  std::size_t best = 0;
  double best_value = PositionValue(lines[0].board, turn.MovingSide);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const double value = PositionValue(lines[k].board, turn.MovingSide);
    // Strictly greater, so a later line of equal value does not displace an earlier one.
    if (value > best_value) {
      best = k;
      best_value = value;
    }
  }
  return std::move(lines[best]);
}
