// How fast move lines are checked: parsed, tried on the trial board and
// tested for an unspent playable die.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "door/play/move_check.h"
#include "tests/play/board_diagram.h"

namespace {

// Holds a finished board and turn and not their text, so the timed loop does not include reading
// diagrams.
struct LineCase {
  Board board;
  TurnState turn;
  std::string line;
};

// The last row is a single move with two dice thrown. It is accepted only because the 5 cannot be
// played after 6-2, so checking it includes a search for a move with the unspent die.
std::vector<LineCase> AcceptedLines() {
  const Board start = StartPosition();
  return {
      {start, MakeTurnState(3, 1, kSideX), "17-20 19-20"},
      {start, MakeTurnState(3, 5, kSideO), "24-21 21-16"},
      {start, MakeTurnState(4, 4, kSideO), "24-20 24-20 13-9 13-9"},
      {MakeBoard("X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5"), MakeTurnState(2, 5, kSideX), "b-2 12-17"},
      {MakeBoard("X 22:2 23:13 / O 1:15"), MakeTurnState(3, 5, kSideX), "22-h 22-h"},
      {MakeBoard("X 1:2 bar:1 13:12 / O 2:4 3:5 4:1 6:5"), MakeTurnState(4, 5, kSideO), "6-2"},
  };
}

// The rows fail at different depths. The comma is refused while the line is parsed, 1-6 on the
// first move tried, and 17-20 only after its move has passed, because the 1 is still playable.
std::vector<LineCase> RefusedLines() {
  const Board start = StartPosition();
  return {
      {start, MakeTurnState(3, 1, kSideX), "17-20"},
      {start, MakeTurnState(6, 1, kSideO), "13-7 13-7"},
      {start, MakeTurnState(3, 1, kSideX), "24-21,21-19"},
      {start, MakeTurnState(5, 1, kSideX), "1-6"},
      {start, MakeTurnState(4, 4, kSideO), "24-20 24-20 13-9"},
      {MakeBoard("X 19:1 22:2 23:12 / O 1:15"), MakeTurnState(3, 5, kSideX), "22-h 22-h"},
  };
}

// Needs at least one case, since the first pass reads cases[0] before anything is compared with
// the size.
void CheckLines(benchmark::State& state, const std::vector<LineCase>& cases) {
  std::size_t next = 0;
  for (auto _ : state) {
    const LineCase& c = cases[next];
    next = next + 1 == cases.size() ? 0 : next + 1;
    MoveResult result = TryMoveLine(c.board, c.turn, c.line);
    // Keeps the compiler from dropping the call because its result is not used.
    benchmark::DoNotOptimize(result);
  }
  // One line is checked per iteration, so the reported items per second are lines per second.
  state.SetItemsProcessed(state.iterations());
}

// The temporary vector lives until CheckLines returns, so the references taken in the loop stay
// valid.
void AcceptedMoveLines(benchmark::State& state) { CheckLines(state, AcceptedLines()); }
void RefusedMoveLines(benchmark::State& state) { CheckLines(state, RefusedLines()); }
void MixedMoveLines(benchmark::State& state) {
  std::vector<LineCase> cases = AcceptedLines();
  for (LineCase& refused : RefusedLines()) cases.push_back(std::move(refused));
  CheckLines(state, cases);
}

// This position does have a move: the 4 plays 6-2 or 4-h, while the 5 plays nothing from here.
void NoMoveTest(benchmark::State& state) {
  const Board board = MakeBoard("X 1:2 bar:1 13:12 / O 2:4 3:5 4:1 6:5");
  const TurnState turn = MakeTurnState(4, 5, kSideO);
  for (auto _ : state) benchmark::DoNotOptimize(HasAnyMove(turn, board));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(AcceptedMoveLines);
BENCHMARK(RefusedMoveLines);
BENCHMARK(MixedMoveLines);
BENCHMARK(NoMoveTest);

}  // namespace

BENCHMARK_MAIN();
