#include "tests/play/random_board.h"

#include <algorithm>
#include <vector>

#include "door/play/bear_off.h"

namespace {

// Fifteen pieces of the side on a few spikes it may use, some perhaps on the
// bar or borne off. A side bearing off keeps its spikes in its home board.
void PlaceSide(Random& random, Board& board, Side side, bool bearing_off) {
  std::vector<int> free_spikes;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeOwner[spike] != kNobody) continue;
    if (bearing_off && !InHomeBoard(side, spike)) continue;
    free_spikes.push_back(spike);
  }
  std::shuffle(free_spikes.begin(), free_spikes.end(), random);
  const int spikes_used = 1 + Below(random, std::min<int>(7, static_cast<int>(free_spikes.size())));
  const int bar = bearing_off ? (Below(random, 8) == 0 ? 1 : 0) : (Below(random, 3) == 0 ? 1 + Below(random, 2) : 0);
  const int home = bearing_off ? Below(random, 12) : (Below(random, 6) == 0 ? Below(random, 4) : 0);
  (side == kSideX ? board.BarX : board.BarO) = static_cast<std::uint8_t>(bar);
  (side == kSideX ? board.HomeX : board.HomeO) = static_cast<std::uint8_t>(home);
  for (int piece = bar + home; piece < kPiecesPerSide; ++piece) {
    const int spike = free_spikes[static_cast<std::size_t>(Below(random, spikes_used))];
    board.SpikeOwner[spike] = side;
    ++board.SpikeCount[spike];
  }
}

}  // namespace

int Below(Random& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

Board RandomBoard(Random& random) {
  Board board;
  const int kind = Below(random, 4);  // 0 both bearing off, 1 X, 2 O, 3 neither
  const bool first_x = Below(random, 2) == 0;
  for (const Side side : {first_x ? kSideX : kSideO, first_x ? kSideO : kSideX}) {
    const bool bearing_off = kind == 0 || (kind == 1 && side == kSideX) || (kind == 2 && side == kSideO);
    PlaceSide(random, board, side, bearing_off);
  }
  return board;
}

TurnState RandomTurn(Random& random) {
  return MakeTurnState(1 + Below(random, 6), 1 + Below(random, 6), Below(random, 2) == 0 ? kSideX : kSideO);
}
