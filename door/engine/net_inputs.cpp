#include "door/engine/net_inputs.h"

#include <bit>
#include <cstdint>

#include "door/play/move_state.h"

namespace {

constexpr int kBar = 25;

// A side's pieces and the other side's, by the side's distance from bearing
// off: 1 to 24 on the spikes, 25 on the bar.
struct Distances {
  std::array<int, kBar + 1> own{};
  std::array<int, kBar + 1> other{};
};

int DistanceOf(Side side, int spike) { return side == kSideX ? 25 - spike : spike; }

Distances DistancesFor(const Board& board, Side side) {
  Distances distances;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    const int count = board.SpikeCount[spike];
    if (count <= 0 || board.SpikeOwner[spike] == kNobody) continue;
    (board.SpikeOwner[spike] == side ? distances.own : distances.other)[DistanceOf(side, spike)] = count;
  }
  distances.own[kBar] = side == kSideX ? board.BarX : board.BarO;
  return distances;
}

// The 36 rolls as bits, first die then second; a roll of two different
// dice stands twice.
using RollSet = std::uint64_t;

constexpr RollSet RollBit(int first, int second) { return RollSet{1} << ((first - 1) * 6 + (second - 1)); }

constexpr std::array<RollSet, 7> kRollsWithDie = [] {
  std::array<RollSet, 7> rolls{};
  for (int die = 1; die <= 6; ++die) {
    for (int other = 1; other <= 6; ++other) rolls[die] |= RollBit(die, other) | RollBit(other, die);
  }
  return rolls;
}();

// The rolls with which a piece `gap` pips behind a lone piece of the other
// side reaches it, a die at a time, landing only where the other side has
// fewer than two pieces.
RollSet RollsThatReach(const std::array<int, kBar + 1>& other, int source, int gap) {
  const auto open = [&other](int at) { return other[at] < 2; };
  RollSet rolls = gap <= 6 ? kRollsWithDie[gap] : 0;
  for (int first = 1; first <= 6; ++first) {
    const int second = gap - first;
    if (second < 1 || second > 6 || second == first) continue;
    if (open(source - first) || open(source - second)) rolls |= RollBit(first, second);
  }
  for (int die = 1; die <= 6; ++die) {
    const int steps = gap / die;
    if (gap % die != 0 || steps < 2 || steps > 4) continue;
    bool path_open = true;
    for (int step = 1; step < steps && path_open; ++step) path_open = open(source - step * die);
    if (path_open) rolls |= RollBit(die, die);
  }
  return rolls;
}

void EncodeSide(const Board& board, Side side, int base, NetInputs& inputs) {
  const auto add = [&inputs](int index, float value) {
    inputs.units[static_cast<std::size_t>(inputs.count++)] = {index, value};
  };
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeOwner[spike] != side || board.SpikeCount[spike] <= 0) continue;
    const int first = base + (DistanceOf(side, spike) - 1) * 4;
    const int n = board.SpikeCount[spike];
    add(first, 1.0F);
    if (n >= 2) add(first + 1, 1.0F);
    if (n >= 3) add(first + 2, 1.0F);
    if (n > 3) add(first + 3, static_cast<float>(n - 3) / 2.0F);
  }
  const int bar = side == kSideX ? board.BarX : board.BarO;
  const int home = side == kSideX ? board.HomeX : board.HomeO;
  if (bar > 0) add(base + 96, static_cast<float>(bar) / 2.0F);
  if (home > 0) add(base + 97, static_cast<float>(home) / 15.0F);
  if (const float hits = HitShare(board, side); hits > 0) add(base + 98, hits);
}

}  // namespace

float HitShare(const Board& board, Side shooter) {
  const Distances at = DistancesFor(board, shooter);
  RollSet hits = 0;
  for (int source = kBar; source >= 2; --source) {
    if (at.own[source] == 0) continue;
    for (int target = source - 1; target >= 1 && target >= source - 24; --target) {
      if (at.other[target] == 1) hits |= RollsThatReach(at.other, source, source - target);
    }
    // A piece on the bar has to enter first: no other piece may hit.
    if (source == kBar) break;
  }
  return static_cast<float>(std::popcount(hits)) / 36.0F;
}

NetInputs EncodeBoard(const Board& board, Side to_roll) {
  NetInputs inputs;
  EncodeSide(board, to_roll, 0, inputs);
  EncodeSide(board, OtherSide(to_roll), kNetInputsPerSide, inputs);
  return inputs;
}
