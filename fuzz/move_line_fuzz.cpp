// The caller's move line against a board and a roll, both drawn from the
// input: a board that play can reach (15 pieces a side, one owner a spike)
// or any board a damaged game file can load. Parsing and validation must
// never crash; on a board play can reach, an accepted line keeps every
// piece, a refused one leaves the board as it was, and a roll without a
// move accepts only a line that moves nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "door/play/move_check.h"
#include "door/play/move_parse.h"
#include "fuzz/fuzz_check.h"

namespace {

int PiecesOf(const Board& board, Side side) {
  int total = side == kSideX ? board.BarX + board.HomeX : board.BarO + board.HomeO;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeOwner[spike] == side) total += board.SpikeCount[spike];
  }
  return total;
}

bool Consistent(const Board& board) {
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    const int owner = board.SpikeOwner[spike];
    const int count = board.SpikeCount[spike];
    if (owner < kNobody || owner > kSideO || count < 0) return false;
    if ((owner == kNobody) != (count == 0)) return false;
  }
  return PiecesOf(board, kSideX) == kPiecesPerSide && PiecesOf(board, kSideO) == kPiecesPerSide;
}

// Each side's 15 pieces spread over the bar, home and the spikes it owns.
Board PlayableBoard(FuzzedDataProvider& input) {
  Board board;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    board.SpikeOwner[spike] = input.ConsumeIntegralInRange<std::int16_t>(kNobody, kSideO);
  }
  for (const Side side : {kSideX, kSideO}) {
    std::vector<int> places = {-1, 0};  // -1 the bar, 0 home
    for (int spike = 1; spike <= kSpikeCount; ++spike) {
      if (board.SpikeOwner[spike] == side) places.push_back(spike);
    }
    // Most pieces stay on the spikes, so that the games look like games.
    for (int piece = 0; piece < kPiecesPerSide; ++piece) {
      const auto pick = input.ConsumeIntegralInRange<std::size_t>(0, places.size() + 3);
      const int place = pick < places.size() ? places[pick] : places[pick % places.size()];
      if (place == -1) {
        ++(side == kSideX ? board.BarX : board.BarO);
      } else if (place == 0) {
        ++(side == kSideX ? board.HomeX : board.HomeO);
      } else {
        ++board.SpikeCount[place];
      }
    }
  }
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeCount[spike] == 0) board.SpikeOwner[spike] = kNobody;
  }
  return board;
}

// Whatever the loader can hand over: any 16-bit owner and count, any bar and home.
Board DamagedBoard(FuzzedDataProvider& input) {
  Board board;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    board.SpikeOwner[spike] = input.ConsumeIntegral<std::int16_t>();
    board.SpikeCount[spike] = input.ConsumeIntegral<std::int16_t>();
  }
  board.BarX = input.ConsumeIntegral<std::uint8_t>();
  board.BarO = input.ConsumeIntegral<std::uint8_t>();
  board.HomeX = input.ConsumeIntegral<std::uint8_t>();
  board.HomeO = input.ConsumeIntegral<std::uint8_t>();
  return board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool playable = input.ConsumeBool();
  const int die1 = input.ConsumeIntegralInRange(1, 6);
  const int die2 = input.ConsumeIntegralInRange(1, 6);
  const Side side = input.ConsumeBool() ? kSideX : kSideO;
  const Board board = playable ? PlayableBoard(input) : DamagedBoard(input);
  const std::string line = input.ConsumeRemainingBytesAsString();

  const TurnState turn = MakeTurnState(die1, die2, side);
  const MoveResult result = TryMoveLine(board, turn, line);

  // The turn's own steps give the same answer.
  MoveVerdict verdict;
  const MoveList moves = ParseMoveLine(line, turn.MovesAllowed, verdict);
  Board stepped = board;
  ValidateMoveLine(moves, turn, stepped, verdict);
  FUZZ_REQUIRE(verdict.MoveOk == result.MoveOk && verdict.MoveError == result.MoveError && stepped == result.board);
  const bool any_move = HasAnyMove(turn, board);
  FUZZ_REQUIRE(!CanPlayDie(turn, TrialPass(board), 0) && !CanPlayDie(turn, TrialPass(board), 7));

  if (!result.MoveOk) {
    FUZZ_REQUIRE(!result.MoveError.empty());
    FUZZ_REQUIRE(result.board == board);
    return 0;
  }
  FUZZ_REQUIRE(result.MoveError.empty());
  if (!playable || board.HomeX == kPiecesPerSide || board.HomeO == kPiecesPerSide) return 0;

  const Board& after = result.board;
  FUZZ_REQUIRE(Consistent(board));
  FUZZ_REQUIRE(Consistent(after));
  // The mover's pieces only go forward or home; the other side's only to its bar.
  const Side other = OtherSide(side);
  FUZZ_REQUIRE((side == kSideX ? after.HomeX >= board.HomeX : after.HomeO >= board.HomeO));
  FUZZ_REQUIRE((side == kSideX ? after.BarX <= board.BarX : after.BarO <= board.BarO));
  FUZZ_REQUIRE((other == kSideX ? after.HomeX == board.HomeX : after.HomeO == board.HomeO));
  FUZZ_REQUIRE((other == kSideX ? after.BarX >= board.BarX : after.BarO >= board.BarO));
  // Without a move only a line that moves nothing passes; with one, it must move.
  FUZZ_REQUIRE(any_move == !(after == board));
  return 0;
}
