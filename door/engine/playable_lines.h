// Every move line that the door's validator accepts for a position and a
// roll, one line for each position that the roll can reach.
#pragma once

#include <string>
#include <vector>

#include "door/play/move_state.h"

struct PlayableLine {
  std::string line;  // as a caller would type it, "13-7 8-7"
  Board board;       // the position after it
};

// In a fixed order for a given position and roll; empty when the roll
// offers no move. Every line has passed TryMoveLine.
[[nodiscard]] std::vector<PlayableLine> PlayableLines(const Board& board, const TurnState& turn);
