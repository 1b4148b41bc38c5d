// GNU Backgammon's answer, read back from any bytes: reading never fails; a
// board that the hint gives keeps fifteen pieces a side, each spike owned by
// nobody exactly when it is empty; and when that board is one that the roll
// reaches, the door's line for it is accepted by the validator.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>

#include "door/computer/gnubg_text.h"
#include "door/engine/playable_lines.h"
#include "door/play/move_check.h"
#include "fuzz/fuzz_check.h"

namespace {

Board Place(std::initializer_list<std::array<int, 3>> pieces, int bar_x, int bar_o, int home_x, int home_o) {
  Board board;
  for (const auto& [spike, owner, count] : pieces) {
    board.SpikeOwner[spike] = static_cast<std::int16_t>(owner);
    board.SpikeCount[spike] = static_cast<std::int16_t>(count);
  }
  board.BarX = static_cast<std::uint8_t>(bar_x);
  board.BarO = static_cast<std::uint8_t>(bar_o);
  board.HomeX = static_cast<std::uint8_t>(home_x);
  board.HomeO = static_cast<std::uint8_t>(home_o);
  return board;
}

// The start, a board with a piece of each side on the bar, and a bear-off.
const std::array<Board, 3> kBoards = {
    Place({{1, 1, 2}, {12, 1, 5}, {17, 1, 3}, {19, 1, 5}, {24, 2, 2}, {13, 2, 5}, {8, 2, 3}, {6, 2, 5}}, 0, 0, 0, 0),
    Place({{1, 1, 1}, {12, 1, 5}, {17, 1, 3}, {19, 1, 5}, {24, 2, 1}, {13, 2, 5}, {8, 2, 3}, {6, 2, 5}}, 1, 1, 0, 0),
    Place({{22, 1, 3}, {23, 1, 4}, {24, 1, 3}, {1, 2, 5}, {2, 2, 5}, {3, 2, 2}}, 0, 0, 5, 3),
};

bool Whole(const Board& board) {
  int x = board.BarX + board.HomeX;
  int o = board.BarO + board.HomeO;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    const int owner = board.SpikeOwner[spike];
    const int count = board.SpikeCount[spike];
    if ((owner == kNobody) != (count == 0) || count < 0) return false;
    (owner == kSideX ? x : o) += count;
  }
  return x == kPiecesPerSide && o == kPiecesPerSide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const Board& board = kBoards[input.ConsumeIntegralInRange<std::size_t>(0, kBoards.size() - 1)];
  const Side side = input.ConsumeBool() ? kSideX : kSideO;
  const int die1 = input.ConsumeIntegralInRange(1, 6);
  const int die2 = input.ConsumeIntegralInRange(1, 6);
  const std::string output = input.ConsumeRemainingBytesAsString();
  const TurnState turn = MakeTurnState(die1, die2, side);
  const std::optional<Board> after = GnubgBestMove(output, board, turn);
  if (!after) return 0;
  FUZZ_REQUIRE(Whole(*after));
  for (const PlayableLine& line : PlayableLines(board, turn)) {
    if (line.board != *after) continue;
    const MoveResult check = TryMoveLine(board, turn, line.line);
    FUZZ_REQUIRE(check.MoveOk && check.board == *after);
  }
  return 0;
}
