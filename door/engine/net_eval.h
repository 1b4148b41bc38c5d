// The network's judgement of a position for the side to roll, and its worth
// under the door's scoring: a plain win 1, a gammon 2, the door's backgammon
// (the loser has borne off none and has a piece on the bar at the end) 3.
#pragma once

#include <array>

#include "door/engine/net_inputs.h"

using NetChances = std::array<float, kNetOutputs>;

// The hidden layer's activity as well, for the training program.
struct NetActivity {
  std::array<float, kNetHidden> hidden;
  NetChances chances;
};

[[nodiscard]] NetActivity Evaluate(const NetWeights& weights, const NetInputs& inputs);

[[nodiscard]] NetChances Evaluate(const NetWeights& weights, const Board& board, Side to_roll);

// Points won per point of the cube, -3 to 3, for the side whose chances they are.
[[nodiscard]] double Equity(const NetChances& chances);

// The chances seen from the other side.
[[nodiscard]] NetChances Flipped(const NetChances& chances);

// The chances of a game that is over, for the side to roll; nothing when it
// goes on. The side that has just moved is the one that can have won.
[[nodiscard]] bool FinishedGameChances(const Board& board, Side to_roll, NetChances& chances);
