#include "door/engine/net_inputs.h"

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

bool HitsFrom(const std::array<int, kBar + 1>& other, int source, int die1, int die2) {
  const auto lone = [&other](int at) { return at >= 1 && other[at] == 1; };
  const auto open = [&other](int at) { return at >= 1 && other[at] < 2; };
  if (die1 == die2) {
    for (int at = source - die1, step = 0; step < 4 && open(at); at -= die1, ++step) {
      if (lone(at)) return true;
    }
    return false;
  }
  for (const auto& [first, second] : {std::pair{die1, die2}, std::pair{die2, die1}}) {
    const int middle = source - first;
    if (!open(middle)) continue;
    if (lone(middle) || lone(middle - second)) return true;
  }
  return false;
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
  int rolls = 0;
  for (int die1 = 1; die1 <= 6; ++die1) {
    for (int die2 = die1; die2 <= 6; ++die2) {
      bool hit = false;
      for (int source = kBar; source >= 1 && !hit; --source) {
        if (at.own[source] == 0) continue;
        hit = HitsFrom(at.other, source, die1, die2);
        if (at.own[kBar] != 0) break;
      }
      if (hit) rolls += die1 == die2 ? 1 : 2;
    }
  }
  return static_cast<float>(rolls) / 36.0F;
}

NetInputs EncodeBoard(const Board& board, Side to_roll) {
  NetInputs inputs;
  EncodeSide(board, to_roll, 0, inputs);
  EncodeSide(board, OtherSide(to_roll), kNetInputsPerSide, inputs);
  return inputs;
}
