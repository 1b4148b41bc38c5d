// The shape of the computer's neural evaluation and its weights: the board
// as seen by the side to roll (inputs), one hidden layer of sigmoid units,
// and five sigmoid outputs, the chances of that side's game ending.
#pragma once

#include <array>

// 24 points x 4 units, the bar, the pieces borne off, the share of rolls
// that hit a lone piece of the other side.
constexpr int kNetInputsPerSide = 99;
constexpr int kNetInputs = 2 * kNetInputsPerSide;
constexpr int kNetHidden = 80;

// The outputs, all for the side to roll.
enum NetOutput : int {
  kWin = 0,            // it wins
  kWinGammon = 1,      // it wins with none of the other side's pieces borne off
  kWinBackgammon = 2,  // ... and one of them on the bar at the end
  kLoseGammon = 3,
  kLoseBackgammon = 4,
  kNetOutputs = 5,
};

// The weights as the training program writes them and the door embeds them:
// the fields in this order, little-endian 32-bit floats.
struct NetWeights {
  std::array<std::array<float, kNetHidden>, kNetInputs> hidden;  // input -> hidden unit
  std::array<float, kNetHidden> hidden_bias;
  std::array<std::array<float, kNetOutputs>, kNetHidden> output;  // hidden unit -> output
  std::array<float, kNetOutputs> output_bias;
};

static_assert(sizeof(NetWeights) == sizeof(float) * ((kNetInputs + 1) * kNetHidden + (kNetHidden + 1) * kNetOutputs),
              "the weights file is the fields back to back");
