// How fast the built-in engine chooses a move: the start position's rolls,
// random positions, and a wide position with small doubles (the most lines).
#include <benchmark/benchmark.h>

#include <vector>

#include "door/engine/choose_line.h"
#include "tests/play/board_diagram.h"
#include "tests/play/random_board.h"

namespace {

// Times O's choice over the 21 different rolls in turn. die2 starts at die1, so 3-1 and 1-3 count
// as one roll: 6+5+4+3+2+1.
void ChooseEveryStartRoll(benchmark::State& state) {
  const Board start = StartPosition();
  std::vector<TurnState> rolls;
  for (int die1 = 1; die1 <= 6; ++die1) {
    for (int die2 = die1; die2 <= 6; ++die2) rolls.push_back(MakeTurnState(die1, die2, kSideO));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    // DoNotOptimize makes the compiler keep the result; without it the call being timed could be
    // dropped.
    benchmark::DoNotOptimize(ChooseLine(start, rolls[next]));
    next = next + 1 == rolls.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void ChooseInRandomPositions(benchmark::State& state) {
  // The fixed seed keeps the work the same from run to run, and building the cases before the loop
  // keeps the generator out of the timing.
  Random random(1992);
  std::vector<std::pair<Board, TurnState>> cases;
  for (int k = 0; k < 1000; ++k) cases.emplace_back(RandomBoard(random), RandomTurn(random));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChooseLine(cases[next].first, cases[next].second));
    next = next + 1 == cases.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void ChooseWithSmallDoublesInAWidePosition(benchmark::State& state) {
  // Single pieces on fifteen spikes give X many sources to try for each of the four moves of a
  // double.
  const Board board = MakeBoard("X 1:1 2:1 3:1 4:1 5:1 6:1 7:1 8:1 9:1 10:1 11:1 12:1 13:1 14:1 15:1 / O 24:15");
  const TurnState turn = MakeTurnState(state.range(0), state.range(0), kSideX);
  for (auto _ : state) benchmark::DoNotOptimize(ChooseLine(board, turn));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ChooseEveryStartRoll);
BENCHMARK(ChooseInRandomPositions);
// DenseRange runs this one for 1-1, 2-2 and 3-3, handing the number over as range(0).
BENCHMARK(ChooseWithSmallDoublesInAWidePosition)->DenseRange(1, 3);

}  // namespace

BENCHMARK_MAIN();
