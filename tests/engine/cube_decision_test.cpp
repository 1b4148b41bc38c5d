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

constexpr const char* kFarAheadX = "X 22:5 23:5 24:5 / O 1:3 6:3 10:3 15:3 20:3";
constexpr const char* kClosedOutX = "X bar:3 12:5 17:7 / O 1:2 2:2 3:2 4:2 5:2 6:2 7:3";

// The rows that hold for both evaluations.
const std::vector<CubeCase> kEitherEvaluation = {
    {"far ahead in the race", kFarAheadX, kSideX, 1, true, true},
    {"far behind in the race", kFarAheadX, kSideO, 1, false, false},
    {"far ahead with the cube at 32", kFarAheadX, kSideX, 32, true, true},
    {"far ahead with the cube at 64: no more doubling", kFarAheadX, kSideX, 64, false, false},
    {"closed out with three on the bar", kClosedOutX, kSideX, 2, false, false},
    {"the side that closed the other out", kClosedOutX, kSideO, 2, true, true},
};

void ExpectAnswers(std::vector<CubeCase> cases, const std::vector<CubeCase>& own_cases, Evaluator evaluator) {
  cases.insert(cases.end(), own_cases.begin(), own_cases.end());
  for (const CubeCase& c : cases) {
    const Board board = MakeBoard(c.board);
    const auto cube = static_cast<std::uint8_t>(c.cube);
    EXPECT_EQ(AcceptsChallenge(board, c.computer, cube, evaluator), c.accepts) << c.name;
    EXPECT_EQ(ChallengesToDouble(board, c.computer, cube, evaluator), c.challenges) << c.name;
  }
}

TEST(CubeDecision, NetAcceptsAheadAndChallengesWhenARefusalIsRightAfterEveryRoll) {
  ExpectAnswers(kEitherEvaluation,
                {{"an even race of 105 pips, on roll: takes, does not challenge", "X 13:5 19:5 22:5 / O 12:5 6:5 3:5",
                  kSideX, 1, true, false}},
                Evaluator::kNet);
}

TEST(CubeDecision, HandMadeAcceptsAsFavouriteAndChallengesWhenClearlyAhead) {
  ExpectAnswers(kEitherEvaluation,
                {{"the start position, on roll: a slight favourite, no challenge",
                  "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideO, 1, true, false}},
                Evaluator::kHeuristic);
}

}  // namespace
