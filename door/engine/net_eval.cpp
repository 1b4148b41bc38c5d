/*
 * Runs the net forward and turns its outputs into an equity. Evaluate encodes the board, sums the
 * weights of the listed inputs, and passes hidden and output sums through the tabled Sigmoid;
 * Equity then weighs the five chances. Finished games bypass the net through FinishedGameChances,
 * which fills the same array.
 */
#include "door/engine/net_eval.h"

#include <algorithm>
#include <cmath>

#include "door/play/move_state.h"
#include "door/play/turn_rules.h"

namespace {

// The logistic function from a table with straight lines between its
// points (within 1e-5 of the exact value), as the exact one costs more than
// the rest of an evaluation.
constexpr float kSigmoidEdge = 12.0F;
// 1200 steps over the range -12 to 12 make 50 steps per unit, so entry 600 stands for 0 and holds
// 0.5.
constexpr int kSigmoidSteps = 1200;
constexpr float kStepsPerUnit = kSigmoidSteps / (2 * kSigmoidEdge);

const std::array<float, kSigmoidSteps + 1> kSigmoidTable = [] {
  std::array<float, kSigmoidSteps + 1> table;
  for (int k = 0; k <= kSigmoidSteps; ++k) {
    table[k] = static_cast<float>(1.0 / (1.0 + std::exp(-(k / double{kStepsPerUnit} - kSigmoidEdge))));
  }
  return table;
}();

float Sigmoid(float x) {
  const float at = (x + kSigmoidEdge) * kStepsPerUnit;
  // The negated test also catches NaN, which would otherwise reach the conversion to int below.
  if (!(at > 0)) return kSigmoidTable.front();
  if (at >= kSigmoidSteps) return kSigmoidTable.back();
  const int below = static_cast<int>(at);
  const float part = at - static_cast<float>(below);
  // For x = 0.01, at is 600.5, so the result lies halfway between entries 600 and 601. Since at is
  // below 1200 here, below + 1 is at most the last entry.
  return kSigmoidTable[below] + part * (kSigmoidTable[below + 1] - kSigmoidTable[below]);
}

}  // namespace

NetActivity Evaluate(const NetWeights& weights, const NetInputs& inputs) {
  NetActivity activity;
  std::array<float, kNetHidden> sum = weights.hidden_bias;
  // Inputs that are not listed count as zero, so only the rows of listed units are added to the
  // biases.
  for (int u = 0; u < inputs.count; ++u) {
    const NetInputs::Unit& unit = inputs.units[static_cast<std::size_t>(u)];
    const std::array<float, kNetHidden>& row = weights.hidden[static_cast<std::size_t>(unit.index)];
    for (int h = 0; h < kNetHidden; ++h) sum[h] += unit.value * row[h];
  }
  std::array<float, kNetOutputs> out = weights.output_bias;
  for (int h = 0; h < kNetHidden; ++h) {
    const float a = Sigmoid(sum[h]);
    activity.hidden[h] = a;
    for (int k = 0; k < kNetOutputs; ++k) out[k] += a * weights.output[h][k];
  }
  for (int k = 0; k < kNetOutputs; ++k) activity.chances[k] = Sigmoid(out[k]);
  return activity;
}

NetChances Evaluate(const NetWeights& weights, const Board& board, Side to_roll) {
  return Evaluate(weights, EncodeBoard(board, to_roll)).chances;
}

double Equity(const NetChances& chances) {
  // A gammon output above the win output means nothing more: the outputs
  // are learned apart, so they are held in order here.
  const double win = chances[kWin];
  const double win_gammon = std::min<double>(chances[kWinGammon], win);
  const double win_backgammon = std::min<double>(chances[kWinBackgammon], win_gammon);
  const double lose_gammon = std::min<double>(chances[kLoseGammon], 1 - win);
  const double lose_backgammon = std::min<double>(chances[kLoseBackgammon], lose_gammon);
  // 2 * win - 1 is the win chance less the loss chance; a gammon adds one more point and a
  // backgammon another on top. With win 0.6, win gammon 0.2, lose gammon 0.1 and no backgammons
  // this gives 0.2 + 0.2 - 0.1 = 0.3.
  return 2 * win - 1 + win_gammon - lose_gammon + win_backgammon - lose_backgammon;
}

NetChances Flipped(const NetChances& chances) {
  NetChances flipped;
  flipped[kWin] = 1 - chances[kWin];
  flipped[kWinGammon] = chances[kLoseGammon];
  flipped[kWinBackgammon] = chances[kLoseBackgammon];
  flipped[kLoseGammon] = chances[kWinGammon];
  flipped[kLoseBackgammon] = chances[kWinBackgammon];
  return flipped;
}

bool FinishedGameChances(const Board& board, Side to_roll, NetChances& chances) {
  const Side mover = OtherSide(to_roll);
  if (!HasWon(board, mover)) return false;
  const std::int32_t points = WinPoints(board, mover, 1);  // 1, 2 for a gammon, 3 for a backgammon
  // The side to roll has lost, so its win entries are 0. A backgammon sets both loss entries,
  // which Equity turns into -1 - 1 - 1 = -3.
  chances = {0, 0, 0, points >= 2 ? 1.0F : 0.0F, points == 3 ? 1.0F : 0.0F};
  return true;
}
