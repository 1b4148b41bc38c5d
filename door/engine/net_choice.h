// The network's move: of the lines that the validator accepts, the one that
// leaves the other side, now to roll, the lowest equity; the first of equals.
#pragma once

#include <cstddef>
#include <vector>

#include "door/engine/net_eval.h"
#include "door/engine/playable_lines.h"

struct NetPick {
  std::size_t line;       // index into the lines
  NetChances other_side;  // the other side's chances after it, to roll
};

// lines must not be empty.
[[nodiscard]] NetPick PickNetLine(const NetWeights& weights, const std::vector<PlayableLine>& lines, Side mover);

// The chances of the side to roll in a position, a finished game included.
[[nodiscard]] NetChances ChancesToRoll(const NetWeights& weights, const Board& board, Side to_roll);
