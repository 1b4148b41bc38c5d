// The built-in engine's move: of the lines that the validator accepts, the
// one whose position is worth most to the mover; the first of equals.
#pragma once

#include <optional>

#include "door/engine/playable_lines.h"

// nullopt when the roll offers no move.
std::optional<PlayableLine> ChooseLine(const Board& board, const TurnState& turn);
