// Bearing off: when a side may move a piece home, which die takes it off,
// and the larger-die rule.
#include "door/play/bear_off.h"

#include <gtest/gtest.h>

#include "door/play/move_check.h"
#include "tests/play/line_case.h"

namespace {

// Plays whole typed lines, so the messages name the move that failed, as in "in Move Two".
class BearOffLine : public testing::TestWithParam<LineCase> {};

TEST_P(BearOffLine, IsAcceptedOrRefusedWithItsMessage) { ExpectLineResult(GetParam()); }

// Boards are written as spike:count, X before O. X bears off from 19 to 24 and needs 25 minus the
// spike; O bears off from 1 to 6 and needs the spike's number. In the first row two pieces on 22
// need 3 each: the first spends the 3, the second the larger 5, as no piece stands farther back.
// With a piece on 19 that second move is refused. Refused lines have no board after them, hence
// nullptr.
const LineCase kBearOffCases[] = {
    {"ExactDieThenTheLarger", "X 22:2 23:13 / O 1:15", kSideX, 3, 5, "22-h 22-h", "", "X 23:13 home:2 / O 1:15"},
    {"LargerDieLeftPlayable", "X 22:2 23:13 / O 1:15", kSideX, 3, 5, "22-h",
     "You did not take enough turns, try again.", nullptr},
    {"LargerDieWithAPieceBehind", "X 19:1 22:2 23:12 / O 1:15", kSideX, 3, 5, "22-h 22-h",
     "You have other pieces to move first in Move Two", nullptr},
    {"OnlyTheSmallerDieLeft", "X 20:2 23:13 / O 1:15", kSideX, 3, 5, "20-h 20-h",
     "You do not have enough dice numbers left to take that piece home in Move Two", nullptr},
    {"ExactDieSpentPieceBehind", "X 19:1 20:2 23:12 / O 1:15", kSideX, 3, 5, "20-h 20-h",
     "You have other pieces to move first in Move Two", nullptr},
    {"HomeThenASpikeMove", "X 20:2 23:13 / O 1:15", kSideX, 3, 5, "20-h 20-23", "", "X 23:14 home:1 / O 1:15"},
    {"BothDiceLargerPieceBehind", "X 21:7 22:8 / O 1:15", kSideX, 4, 5, "22-h",
     "You have other pieces to move first in Move One", nullptr},
    {"ExactDieWithAPieceAhead", "X 21:7 22:8 / O 1:15", kSideX, 4, 5, "21-h 21-h", "", "X 21:5 22:8 home:2 / O 1:15"},
    {"LargerDieWhenTheSmallerFallsShort", "X 19:1 21:14 / O 1:15", kSideX, 2, 6, "21-h 19-21", "",
     "X 21:14 home:1 / O 1:15"},
    {"NeitherDieReaches", "X 19:15 / O 1:15", kSideX, 1, 2, "19-h",
     "You can't move a piece home from spike 19 in Move One", nullptr},
    {"PieceOutsideTheHomeBoard", "X 17:1 19:14 / O 1:15", kSideX, 1, 2, "17-h",
     "You still have other pieces to move before going home in Move One", nullptr},
    {"SpikeOutsideTheHomeBoard", "X 19:15 / O 1:15", kSideX, 1, 2, "12-h",
     "You are moving the wrong pieces in Move One", nullptr},
    {"LetterAsFromToken", "X 19:15 / O 1:15", kSideX, 1, 2, "h-h", "You are moving the wrong pieces in Move One",
     nullptr},
    {"EmptySpike", "X 19:15 / O 1:15", kSideX, 1, 2, "23-h", "You can't move home from Spike 23 in Move One", nullptr},
    {"SpikeNamedAsTyped", "X 24:15 / O 5:15", kSideO, 1, 6, "06-h", "You can't move home from Spike 06 in Move One",
     nullptr},
    {"DoublesLargerWithAPieceBehind", "X 23:1 24:3 home:11 / O 1:15", kSideX, 2, 2, "24-h 23-h",
     "You have other pieces to move first in Move One", nullptr},
    {"DoublesRearmostFirst", "X 23:1 24:3 home:11 / O 1:15", kSideX, 2, 2, "23-h 24-h 24-h 24-h", "",
     "X home:15 / O 1:15"},
    {"DoublesExact", "X 21:15 / O 1:15", kSideX, 4, 4, "21-h 21-h 21-h 21-H", "", "X 21:11 home:4 / O 1:15"},
    {"StillOnTheBar", "X bar:1 24:14 / O 7:15", kSideX, 1, 2, "24-h", "You must move pieces off bar first in Move One",
     nullptr},
    {"WinningMoveWithADieLeft", "X 24:1 home:14 / O 1:15", kSideX, 1, 6, "24-h", "", "X home:15 / O 1:15"},
    {"MoveAfterTheWinningMove", "X 24:1 home:14 / O 1:15", kSideX, 1, 6, "24-h 24-h",
     "You can't move home from Spike 24 in Move Two", nullptr},
    {"OExactSix", "X 24:15 / O 6:2 1:13", kSideO, 1, 6, "6-h 6-5", "", "X 24:15 / O 5:1 1:13 home:1"},
    {"OLargerDiceWithAPieceBehind", "X 24:15 / O 1:1 2:14", kSideO, 3, 4, "1-h",
     "You have other pieces to move first in Move One", nullptr},
    {"OWinsWithDoubles", "X 24:15 / O 3:1 4:1 home:13", kSideO, 5, 5, "4-h 3-h", "", "X 24:15 / O home:15"},
};

// The rows' names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, BearOffLine, testing::ValuesIn(kBearOffCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DieChoiceCase {
  const char* name;
  const char* board;
  int die1;
  int die2;
  // These are counts, not flags: with doubles one die can be spent twice, as in the row that
  // starts at 2 and 0.
  int die1_used;
  int die2_used;
  int spike;
  int die1_used_after;
  int die2_used_after;
  // Empty when the move is allowed. The text lacks the "in Move One" that the messages for whole
  // lines carry.
  const char* error;
};

// A failing case is reported by its name.
void PrintTo(const DieChoiceCase& c, std::ostream* out) { *out << c.name; }

class CheckBearOffDie : public testing::TestWithParam<DieChoiceCase> {};

// Calls the check directly, without a typed line, to see which die is charged.
TEST_P(CheckBearOffDie, SpendsTheSmallestDieThatReaches) {
  const DieChoiceCase& row = GetParam();
  const TurnState turn = MakeTurnState(row.die1, row.die2, kSideX);
  TrialPass pass(MakeBoard(row.board));
  // Set by hand, the counts stand for moves made earlier in the same turn.
  pass.Die1Used = row.die1_used;
  pass.Die2Used = row.die2_used;
  MoveVerdict verdict;
  CheckBearOff(kSideX, row.spike, turn, pass, verdict);
  EXPECT_EQ(verdict.MoveError, row.error);
  // The counts are compared after refusals too: a refused move must leave both as they were.
  EXPECT_EQ(pass.Die1Used, row.die1_used_after);
  EXPECT_EQ(pass.Die2Used, row.die2_used_after);
}

// From 22 a piece needs 25 - 22 = 3, so the 3 is spent and the 5 kept. From 23 it needs 2, and the
// 3 still goes before the 5. From 20 it needs 5; with the 5 already spent, the 3 falls short and
// the move is refused. In the doubles row die 1 is used up at 2, so the count of die 2 goes from 0
// to 1.
const DieChoiceCase kDieChoiceCases[] = {
    {"ExactSmallerDie", "X 22:15", 3, 5, 0, 0, 22, 1, 0, ""},
    {"SmallerDieLargerThanNeed", "X 23:15", 3, 5, 0, 0, 23, 1, 0, ""},
    {"LargerDieOnceTheSmallerIsSpent", "X 22:15", 3, 5, 1, 0, 22, 1, 1, ""},
    {"LargerDieWhenTheSmallerFallsShort", "X 19:1 21:14", 2, 6, 0, 0, 21, 0, 1, ""},
    {"NothingLeftThatReaches", "X 20:15", 3, 5, 0, 1, 20, 0, 1,
     "You do not have enough dice numbers left to take that piece home"},
    {"RearwardPieceBlocksTheLargerDie", "X 21:1 23:14", 4, 5, 0, 0, 23, 0, 0, "You have other pieces to move first"},
    {"DoublesNextSlot", "X 23:15", 2, 2, 2, 0, 23, 2, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, CheckBearOffDie, testing::ValuesIn(kDieChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two sides run in opposite directions: X needs 25 minus the spike and O the spike itself.
// Checking both ends of each home board pins the range of 1 to 6, the same as a die's.
TEST(BearOffNeed, CountsTheDistanceToBearOff) {
  EXPECT_EQ(BearOffNeed(kSideX, 24), 1);
  EXPECT_EQ(BearOffNeed(kSideX, 19), 6);
  EXPECT_EQ(BearOffNeed(kSideO, 1), 1);
  EXPECT_EQ(BearOffNeed(kSideO, 6), 6);
}

}  // namespace
