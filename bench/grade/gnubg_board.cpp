/*
 * Turns the door's shared spike numbers into two rows, each seen from its owner's side, and back.
 * SpikeOfPoint does the mirroring in both directions, so a board converted and read back keeps its
 * spikes. Reading fills one board from both rows in turn, which is how a spike claimed twice is
 * noticed.
 */
#include "bench/grade/gnubg_board.h"

#include "door/play/move_state.h"

namespace {

constexpr int kRow = 25;
constexpr int kBarIndex = 24;

// A side's point p (1 to 24, counted toward its home) is this spike: X
// travels up from spike 1, so its point 1 is spike 24; O's point p is spike p.
int SpikeOfPoint(Side side, int point) { return side == kSideX ? 25 - point : point; }

void FillRow(const Board& board, Side side, int* row) {
  for (int point = 1; point <= kSpikeCount; ++point) {
    const int spike = SpikeOfPoint(side, point);
    row[point - 1] = board.SpikeOwner[spike] == side ? board.SpikeCount[spike] : 0;
  }
  row[kBarIndex] = side == kSideX ? board.BarX : board.BarO;
}

// Expects the spikes to be unowned except for those the other row has claimed. A false return may
// leave the board half filled, so the caller must drop it.
bool ReadRow(const int* row, Side side, Board& board) {
  int pieces = 0;
  for (int point = 1; point <= kSpikeCount; ++point) {
    const int count = row[point - 1];
    if (count < 0) return false;
    if (count == 0) continue;
    const int spike = SpikeOfPoint(side, point);
    if (board.SpikeOwner[spike] != kNobody) return false;
    board.SpikeOwner[spike] = side;
    board.SpikeCount[spike] = static_cast<std::int16_t>(count);
    pieces += count;
  }
  const int bar = row[kBarIndex];
  pieces += bar;
  if (bar < 0 || pieces > kPiecesPerSide) return false;
  // Pieces in no entry are borne off: 12 on points and 1 on the bar leave 2. The check above keeps
  // this between 0 and 15.
  const auto off = static_cast<std::uint8_t>(kPiecesPerSide - pieces);
  (side == kSideX ? board.BarX : board.BarO) = static_cast<std::uint8_t>(bar);
  (side == kSideX ? board.HomeX : board.HomeO) = off;
  return true;
}

}  // namespace

GnubgBoard ToGnubg(const Board& board, Side on_roll) {
  GnubgBoard rows{};
  FillRow(board, OtherSide(on_roll), rows.data());
  FillRow(board, on_roll, rows.data() + kRow);
  return rows;
}

std::optional<Board> FromGnubg(const GnubgBoard& rows, Side on_roll) {
  Board board;
  if (!ReadRow(rows.data(), OtherSide(on_roll), board) || !ReadRow(rows.data() + kRow, on_roll, board)) {
    return std::nullopt;
  }
  return board;
}
