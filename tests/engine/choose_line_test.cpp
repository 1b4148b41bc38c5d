// The built-in engine's choice in positions whose best move every player
// knows, with the network and with the hand-made evaluation.
#include "door/engine/choose_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/play/move_check.h"
#include "tests/play/board_diagram.h"

namespace {

// One position and roll with the side to move. The name is printed on failure, together with the
// evaluator in use.
struct ChoiceCase {
  const char* name;
  const char* board;
  int die1;
  int die2;
  Side side;
  const char* best;  // a line that reaches the position the engine must choose
};

// Both evaluators must pass every row. The X row for 3-1 is the O row seen from the other side: 8,
// 6 and 5 become 17, 19 and 20.
TEST(ChooseLine, PlaysTheWellKnownBestMove) {
  const char* start = "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5";
  const std::vector<ChoiceCase> cases = {
      {"3-1 at the start makes the five point (O)", start, 3, 1, kSideO, "8-5 6-5"},
      {"3-1 at the start makes the five point (X)", start, 3, 1, kSideX, "17-20 19-20"},
      {"6-1 at the start makes the bar point", start, 6, 1, kSideO, "13-7 8-7"},
      {"4-2 at the start makes the four point", start, 4, 2, kSideO, "8-4 6-4"},
      {"bears off the last two pieces", "X 20:1 22:1 home:13 / O 1:10 2:5", 5, 3, kSideX, "20-h 22-h"},
      {"points on a blot in its home board", "X 1:2 12:5 17:3 19:5 / O 24:1 22:1 13:5 8:3 6:5", 5, 3, kSideX,
       "17-22 19-22"},
  };
  for (const Evaluator evaluator : {Evaluator::kNet, Evaluator::kHeuristic}) {
    const char* by = evaluator == Evaluator::kNet ? "net: " : "hand-made: ";
    for (const ChoiceCase& c : cases) {
      const Board board = MakeBoard(c.board);
      const TurnState turn = MakeTurnState(c.die1, c.die2, c.side);
      const MoveResult best = TryMoveLine(board, turn, c.best);
      // This checks the table itself: a mistyped best line stops the test here instead of being
      // blamed on the engine.
      ASSERT_TRUE(best.MoveOk) << c.name << ": " << best.MoveError;
      const std::optional<PlayableLine> pick = ChooseLine(board, turn, evaluator);
      ASSERT_TRUE(pick.has_value()) << by << c.name;
      // Positions are compared, not lines, because the same position can be reached with the moves
      // in another order, such as 6-5 8-5.
      EXPECT_EQ(DescribeBoard(pick->board), DescribeBoard(best.board)) << by << c.name << ": picked " << pick->line;
    }
  }
}

// X must enter from the bar at the spike the die names, and O holds both 3 and 5 with two pieces.
// The choice must be empty rather than an empty line, under the default evaluator as well as the
// hand-made one.
TEST(ChooseLine, NoMoveGivesNoLine) {
  const Board board = MakeBoard("X bar:1 1:14 / O 2:2 3:2 4:2 5:2 6:2 7:5");
  EXPECT_FALSE(ChooseLine(board, MakeTurnState(3, 5, kSideX)).has_value());
  EXPECT_FALSE(ChooseLine(board, MakeTurnState(3, 5, kSideX), Evaluator::kHeuristic).has_value());
}

}  // namespace
