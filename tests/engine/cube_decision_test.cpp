// The computer's answers to the cube: with the network, accept with an equity
// above zero, challenge when clearly ahead and a refusal is right after every
// roll; with the hand-made evaluation, accept as the favourite, challenge when
// clearly ahead; never past 32.
#include "door/engine/cube_decision.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/play/board_diagram.h"

namespace {

struct CubeCase {
  const char* name;
  const char* board;
  Side computer;
  int cube;
  bool accepts;
  bool challenges;
};

TEST(CubeDecision, NetAcceptsAheadAndChallengesWhenARefusalIsRightAfterEveryRoll) {
  const char* x_far_ahead = "X 22:5 23:5 24:5 / O 1:3 6:3 10:3 15:3 20:3";
  const char* closed_out = "X bar:3 12:5 17:7 / O 1:2 2:2 3:2 4:2 5:2 6:2 7:3";
  const std::vector<CubeCase> cases = {
      {"far ahead in the race", x_far_ahead, kSideX, 1, true, true},
      {"far behind in the race", x_far_ahead, kSideO, 1, false, false},
      {"far ahead with the cube at 32", x_far_ahead, kSideX, 32, true, true},
      {"far ahead with the cube at 64: no more doubling", x_far_ahead, kSideX, 64, false, false},
      {"an even race of 105 pips, on roll: takes, does not challenge", "X 13:5 19:5 22:5 / O 12:5 6:5 3:5", kSideX, 1,
       true, false},
      {"closed out with three on the bar", closed_out, kSideX, 2, false, false},
      {"the side that closed the other out", closed_out, kSideO, 2, true, true},
  };
  for (const CubeCase& c : cases) {
    const Board board = MakeBoard(c.board);
    const auto cube = static_cast<std::uint8_t>(c.cube);
    EXPECT_EQ(AcceptsChallenge(board, c.computer, cube), c.accepts) << c.name;
    EXPECT_EQ(ChallengesToDouble(board, c.computer, cube), c.challenges) << c.name;
  }
}

TEST(CubeDecision, HandMadeAcceptsAsFavouriteAndChallengesWhenClearlyAhead) {
  const char* x_far_ahead = "X 22:5 23:5 24:5 / O 1:3 6:3 10:3 15:3 20:3";
  const char* start = "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5";
  const std::vector<CubeCase> cases = {
      {"far ahead in the race", x_far_ahead, kSideX, 1, true, true},
      {"far behind in the race", x_far_ahead, kSideO, 1, false, false},
      {"far ahead with the cube at 32", x_far_ahead, kSideX, 32, true, true},
      {"far ahead with the cube at 64: no more doubling", x_far_ahead, kSideX, 64, false, false},
      {"the start position, on roll: a slight favourite, no challenge", start, kSideO, 1, true, false},
      {"closed out with three on the bar", "X bar:3 12:5 17:7 / O 1:2 2:2 3:2 4:2 5:2 6:2 7:3", kSideX, 2, false,
       false},
      {"the side that closed the other out", "X bar:3 12:5 17:7 / O 1:2 2:2 3:2 4:2 5:2 6:2 7:3", kSideO, 2, true,
       true},
  };
  for (const CubeCase& c : cases) {
    const Board board = MakeBoard(c.board);
    const auto cube = static_cast<std::uint8_t>(c.cube);
    EXPECT_EQ(AcceptsChallenge(board, c.computer, cube, Evaluator::kHeuristic), c.accepts) << c.name;
    EXPECT_EQ(ChallengesToDouble(board, c.computer, cube, Evaluator::kHeuristic), c.challenges) << c.name;
  }
}

}  // namespace
