// The built-in engine's move: of the lines that the validator accepts, the
// one worth most to the mover; the first of equals. The worth is the
// network's equity (the default), or the older hand-made position value,
// kept for comparison in the performance programs.
#pragma once

#include <optional>

#include "door/engine/playable_lines.h"

enum class Evaluator { kNet, kHeuristic };

// nullopt when the roll offers no move.
[[nodiscard]] std::optional<PlayableLine> ChooseLine(const Board& board, const TurnState& turn,
                                                     Evaluator evaluator = Evaluator::kNet);
