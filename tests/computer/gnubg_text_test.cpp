// The position as GNU Backgammon is told it, and its hint read back as a board.
#include "door/computer/gnubg_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/play/board_diagram.h"

namespace {

TEST(GnubgCommands, GiveThePositionFromTheMoversSide) {
  const Board board = MakeBoard("X bar:1 1:2 12:4 17:3 19:5 / O bar:2 13:5 8:3 6:3");
  // The numbers are the mover's bar, points 1 to 24 as the mover counts them, and the other side's
  // bar, with the other side's pieces negative. For O the points keep their numbers.
  const std::string for_o = GnubgCommands(board, MakeTurnState(3, 1, kSideO));
  EXPECT_NE(for_o.find("\nset board simple 2 -2 0 0 0 0 3 0 3 0 0 0 -4 5 0 0 0 -3 0 -5 0 0 0 0 0 -1\n"),
            std::string::npos)
      << for_o;
  // The lower die comes first, although the turn was made with 3 and 1.
  EXPECT_NE(for_o.find("\nset dice 1 3\nhint 1\n"), std::string::npos) << for_o;
  // For X a point p becomes 25 - p: its five pieces on 19 appear at place 6, and O's five on 13 at
  // place 12 as -5.
  const std::string for_x = GnubgCommands(board, MakeTurnState(6, 6, kSideX));
  EXPECT_NE(for_x.find("\nset board simple 1 0 0 0 0 0 5 0 3 0 0 0 -5 4 0 0 0 -3 0 -3 0 0 0 0 2 -2\n"),
            std::string::npos)
      << for_x;
}

struct HintCase {
  const char* name;
  const char* board;
  Side side;
  const char* output;
  const char* after;  // empty when the answer gives no board
};

TEST(GnubgBestMove, ReadsTheFirstMoveOfTheHint) {
  const char* start = "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5";
  const std::vector<HintCase> cases = {
      {"two moves", start, kSideO,
       "The dice have been set to 3 and 1.\n    1. Cubeful 2-ply    8/5 6/5                      Eq.: +0.200\n",
       "X 1:2 12:5 17:3 19:5 / O 5:2 6:4 8:2 13:5 24:2"},
      {"a move of X, numbered from X's side", start, kSideX, "    1. Cubeful 0-ply    8/5 6/5   Eq.: +0.200\n",
       "X 1:2 12:5 17:2 19:4 20:2 / O 24:2 13:5 8:3 6:5"},
      {"one piece twice as far, and a count", start, kSideO, "    1. Cubeful 2-ply    24/16 13/9(2)    Eq.: +0.1\n",
       "X 1:2 12:5 17:3 19:5 / O 24:1 16:1 13:3 9:2 8:3 6:5"},
      {"entering with a hit", "X bar:1 1:2 12:5 17:3 19:4 / O 24:1 3:1 13:5 8:3 6:5", kSideX,
       "    1. Cubeful 2-ply    bar/22* 13/11    Eq.: -0.1\n",
       "X 3:1 1:2 12:4 14:1 17:3 19:4 / O bar:1 24:1 13:5 8:3 6:5"},
      {"a hit on the way", "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:4 4:1", kSideX,
       "    1. Cubeful 2-ply    24/21*/16    Eq.: +0.3\n", "X 1:1 9:1 12:5 17:3 19:5 / O bar:1 24:2 13:5 8:3 6:4"},
      {"bearing off", "X 23:2 24:2 home:11 / O 1:15", kSideX, "    1. Cubeful 0-ply    2/off(2)   Eq.: +1.0\n",
       "X 24:2 home:13 / O 1:15"},
      {"no hint at all", start, kSideO, "Unknown command\n", ""},
      {"a word that is no move", start, kSideO, "    1. Cubeful 2-ply    8/five 6/5   Eq.: +0.2\n", ""},
      {"a move from an empty point", start, kSideO, "    1. Cubeful 2-ply    7/4 6/5   Eq.: +0.2\n", ""},
      {"a move onto a made point", start, kSideO, "    1. Cubeful 2-ply    13/12 6/5   Eq.: +0.2\n", ""},
      {"a move backwards", start, kSideO, "    1. Cubeful 2-ply    5/8 6/5   Eq.: +0.2\n", ""},
  };
  for (const HintCase& c : cases) {
    const Board board = MakeBoard(c.board);
    // The roll is 3-1 for each case, even for 24/16 13/9(2), which no 3-1 can make. Reading the
    // hint does not compare it with the dice; that is left to the validator in ComputerMove.
    const std::optional<Board> after = GnubgBestMove(c.output, board, MakeTurnState(3, 1, c.side));
    if (std::string(c.after).empty()) {
      EXPECT_FALSE(after.has_value()) << c.name;
    } else {
      ASSERT_TRUE(after.has_value()) << c.name;
      // Both boards pass through DescribeBoard, so the order in which a case lists its points,
      // such as 3:1 before 1:2, does not matter.
      EXPECT_EQ(DescribeBoard(*after), DescribeBoard(MakeBoard(c.after))) << c.name;
    }
  }
}

}  // namespace
