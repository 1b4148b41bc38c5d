// The typed move line: character checks, the split into moves, the token
// and distance checks, and the message of the first failure.
#include "door/play/move_parse.h"

#include <gtest/gtest.h>

namespace {

// Checks the reading of a typed line before any board is involved: ParseMoveLine gets the text and
// the number of moves allowed, returns the tokens of each move and leaves the first failure in the
// verdict. The table looks at the messages, and the tests after it at the split, the helpers for
// single tokens and the word that resigns. A line that passes here is only well formed; whether it
// can be played depends on the board and dice.
struct ParseCase {
  const char* name;
  const char* line;
  int moves_allowed;
  const char* error;  // empty when the line passes
};

// A failing case is reported by its name.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParseLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLine, GivesTheFirstFailureWithItsMove) {
  const ParseCase& row = GetParam();
  MoveVerdict verdict;
  ParseMoveLine(row.line, row.moves_allowed, verdict);
  EXPECT_EQ(verdict.MoveError, row.error);
  // The flag and the message must agree: MoveOk holds exactly when the message is empty.
  EXPECT_EQ(verdict.MoveOk, std::string(row.error).empty());
}

// Distance is limited to the largest die: 24-17 is 7 and fails, 1-7 is 6 and passes. Only the
// allowed number of moves is looked at, so 99-1 as third move passes with two allowed and fails
// with four. Two blanks in a row enclose an empty move, which makes the 99-1 after them the third.
const ParseCase kParseCases[] = {
    {"EmptyLine", "", 2, "You didn't enter a move!"},
    {"OneBlankPasses", " ", 2, ""},
    {"TwoMoves", "24-21 21-19", 2, ""},
    {"CommaBetweenMoves", "24-21,21-19", 2, "Invalid move format!"},
    {"BlankBeforeQuestionMark", " ?", 2, "Invalid move format!"},
    {"OtherLetter", "24-21 x-3", 2, "Invalid move format!"},
    {"SecondDash", "24-21-19", 2, "Invalid Move Format in move 1"},
    {"SecondDashInMoveTwo", "24-21 21-19-18", 2, "Invalid Move Format in move 2"},
    {"SpikeTwentyFive", "25-21", 2, "Spike 25 does not exist in move 1"},
    {"SpikeZeroInMoveTwo", "24-21 0-3", 2, "Spike 0 does not exist in move 2"},
    {"LetterAndDigit", "b5-3", 2, "Spike b5 does not exist in move 1"},
    {"TwoLetters", "bb-3", 2, "Spike bb does not exist in move 1"},
    {"ToTokenDoesNotExist", "3-30", 2, "Spike 30 does not exist in move 1"},
    {"HugeNumber", "99999999999999999999-1", 2, "Spike 99999999999999999999 does not exist in move 1"},
    {"SevenApart", "24-17", 2, "Your move is not possible in move 1"},
    {"SixApart", "1-7", 2, ""},
    {"LettersAreNoNumbers", "b-17 17-h", 2, ""},
    {"UpperCaseLetters", "B-5 24-H", 2, ""},
    {"LeadingZeros", "07-03 0000000000000000000000012-10", 2, ""},
    {"MoveWithoutDash", "24", 2, ""},
    {"DoubledBlankEndsTheLine", "24-21  99-1", 2, ""},
    {"ThirdMoveUnreadWithoutDoubles", "24-21 21-19 99-1 0-0", 2, ""},
    {"ThirdMoveReadWithDoubles", "24-21 21-19 99-1", 4, "Spike 99 does not exist in move 3"},
    {"FourthMoveWithDoubles", "1-2 2-3 3-4 4-11", 4, "Your move is not possible in move 4"},
    {"FifthMoveNeverRead", "1-2 2-3 3-4 4-5 0-99", 4, ""},
    {"FirstFailureWins", "25-30 0-1", 2, "Spike 25 does not exist in move 1"},
    {"FormatBeforeDistance", "3-4-20", 2, "Invalid Move Format in move 1"},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseLine, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tokens are kept as typed, "07" with its zero, because messages quote them back.
TEST(ParseLine, SplitsMovesAtBlanksAndDashes) {
  MoveVerdict verdict;
  const MoveList moves = ParseMoveLine("24-21 b-5 07-h 1-2", 4, verdict);
  ASSERT_TRUE(verdict.MoveOk);
  EXPECT_EQ(moves.MoveFrom[1], "24");
  EXPECT_EQ(moves.MoveTo[1], "21");
  EXPECT_EQ(moves.MoveFrom[2], "b");
  EXPECT_EQ(moves.MoveTo[2], "5");
  EXPECT_EQ(moves.MoveFrom[3], "07");
  EXPECT_EQ(moves.MoveTo[3], "h");
  EXPECT_EQ(moves.MoveFrom[4], "1");
  EXPECT_EQ(moves.MoveTo[4], "2");
}

// The leading blank makes move 1 empty and pushes "24" into move 2, where it has no target for
// want of a dash.
TEST(ParseLine, LeavesMovesEmptyWhereTheLineHasNone) {
  MoveVerdict verdict;
  const MoveList moves = ParseMoveLine(" 24  ", 4, verdict);
  ASSERT_TRUE(verdict.MoveOk);
  EXPECT_EQ(moves.MoveFrom[1], "");
  EXPECT_EQ(moves.MoveFrom[2], "24");
  EXPECT_EQ(moves.MoveTo[2], "");
  EXPECT_EQ(moves.MoveFrom[3], "");
  EXPECT_EQ(moves.MoveFrom[4], "");
}

// Both calls would fail by themselves, 25 being no spike and 1 to 20 being 19 apart, so an
// overwritten message would show.
TEST(ParseLine, DoesNothingMoreOnceAFailureStands) {
  MoveVerdict verdict;
  verdict.Fail("earlier");
  CheckSpikeToken("25", verdict);
  CheckMoveDistance("1", "20", verdict);
  EXPECT_EQ(verdict.MoveError, "earlier");
}

TEST(SpikeToken, ReadsDecimalDigitsOnly) {
  EXPECT_EQ(SpikeNumber("07"), 7);
  EXPECT_EQ(SpikeNumber("24"), 24);
  EXPECT_FALSE(SpikeNumber("b").has_value());
  EXPECT_FALSE(SpikeNumber("").has_value());
  EXPECT_FALSE(SpikeNumber("1b").has_value());
  // Thirty digits do not fit an int. The result must still be a number above 24, since a wrapped
  // one could land on a real spike.
  EXPECT_GT(*SpikeNumber("123456789012345678901234567890"), 24);
}

}  // namespace

namespace {

TEST(IsResignLine, TheWordInAnyCaseWithBlanksAround) {
  for (const char* line : {"resign", "RESIGN", "Resign", "  rEsIgN   ", " resign"})
    EXPECT_TRUE(IsResignLine(line)) << line;
  // Only blanks may surround the word; a tab, punctuation or a move beside it makes the line
  // something else.
  for (const char* line :
       {"", " ", "resig", "resigns", "re sign", "resign now", "\tresign", "resign;", "24-18 resign"}) {
    EXPECT_FALSE(IsResignLine(line)) << line;
  }
}

}  // namespace
