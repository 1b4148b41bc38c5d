/*
 * Pins down the score file's format, a name line followed by a score line for each player, and the
 * way of a win through it. CreditWin works on the raw lines: it adds the points to the caller's
 * score or appends a new player. SortScoreLines then parses the lines, orders them and limits
 * their number. Parsing stops with run-time error 106 at a score that is no number, while
 * crediting lets such lines pass.
 */
#include "door/store/score_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/run_time_error.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of n entries "PLAYER 1" .. "PLAYER n" whose scores fall from
// n + 1000 down to 1001.
Lines FallingScores(int n) {
  Lines lines;
  for (int i = 1; i <= n; ++i) {
    lines.push_back("PLAYER " + std::to_string(i));
    lines.push_back(std::to_string(n - i + 1001));
  }
  return lines;
}

// The file name is checked by an expectation that does not end the test, so the number still
// reaches the caller. An action that throws nothing gives 0, which fails a test waiting for 106.
int RunTimeErrorNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.File(), "Vellgame.sco");
    return error.Number();
  }
  return 0;
}

struct NumberCase {
  const char* name;
  const char* line;
  // No value means that the line is refused; a blank line is accepted and reads as 0.
  std::optional<std::int32_t> expected;
};

// A failing case is reported by its name.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class ScoreNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ScoreNumber, ReadsTheLeadingNumberOfTheLine) {
  EXPECT_EQ(ReadScoreNumber(GetParam().line), GetParam().expected);
}

// A number must end at a blank or at the end of the line: "42 points" gives 42, "12abc" nothing.
// One past the highest value, 2147483648, is refused, not cut down. The case names become part of
// the test names, where GoogleTest wants letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScoreNumber,
    testing::Values(NumberCase{"Plain", "100", 100}, NumberCase{"Negative", "-7", -7}, NumberCase{"PlusSign", "+5", 5},
                    NumberCase{"LeadingBlanks", "   42", 42}, NumberCase{"RestOfLineSkipped", "42 points", 42},
                    NumberCase{"Empty", "", 0}, NumberCase{"Blanks", "   ", 0}, NumberCase{"LeadingZeros", "007", 7},
                    NumberCase{"Highest", "2147483647", 2147483647},
                    NumberCase{"Lowest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
                    NumberCase{"Letters", "abc", std::nullopt}, NumberCase{"DigitsThenLetters", "12abc", std::nullopt},
                    NumberCase{"SignAlone", "-", std::nullopt}, NumberCase{"Hexadecimal", "$10", std::nullopt},
                    NumberCase{"BeyondTheRange", "2147483648", std::nullopt},
                    NumberCase{"FarBeyondTheRange", "99999999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreEntries, NamesAreCutToThirtyAndAnOddLastLineScoresZero) {
  // The first name has 36 characters, 26 letters and 10 digits, so the cut leaves the letters and
  // 0123.
  const Lines lines = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "12", "JOHN SMITH"};
  const auto entries = ReadScoreEntries(lines, "Vellgame.sco");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (ScoreEntry{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 12}));
  EXPECT_EQ(entries[1], (ScoreEntry{"JOHN SMITH", 0}));
}

TEST(ScoreEntries, ATrailingBlankLineIsAnEntryWithoutAName) {
  const auto entries = ReadScoreEntries({"DRAVENHOLT", "100", ""}, "Vellgame.sco");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1], (ScoreEntry{"", 0}));
}

TEST(ScoreEntries, AScoreThatIsNoNumberIsRunTimeError106) {
  EXPECT_EQ(RunTimeErrorNumber([] { static_cast<void>(ReadScoreEntries({"A", "5", "B", "lots"}, "Vellgame.sco")); }), 106);
}

TEST(CreditWin, TheCallersScoreIsTheFileScorePlusThePoints) {
  const auto credited = CreditWin({"DRAVENHOLT", "100", "JOHN SMITH", "40"}, "JOHN SMITH", 6);
  EXPECT_EQ(credited.lines, (Lines{"DRAVENHOLT", "100", "JOHN SMITH", "46"}));
  EXPECT_EQ(credited.new_score, 46);
}

TEST(CreditWin, ANewPlayerIsAppendedWithThePoints) {
  const auto credited = CreditWin({"DRAVENHOLT", "100"}, "JOHN SMITH", 2);
  EXPECT_EQ(credited.lines, (Lines{"DRAVENHOLT", "100", "JOHN SMITH", "2"}));
  // No new score marks a player who was not in the file yet; the 2 points stand only in the lines.
  EXPECT_EQ(credited.new_score, std::nullopt);
}

TEST(CreditWin, NamesCompareExactly) {
  const auto credited = CreditWin({"john smith", "40", "JOHN SMITH ", "50"}, "JOHN SMITH", 1);
  EXPECT_EQ(credited.lines, (Lines{"john smith", "40", "JOHN SMITH ", "50", "JOHN SMITH", "1"}));
}

TEST(CreditWin, OtherEntriesAreCopiedUnreadAndNamesCut) {
  // Only the caller's score is parsed: "  7 " plus 3 gives 10. LAST has no score line and gets an
  // empty one, which keeps names and scores in pairs.
  const Lines lines = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "not a number", "JOHN SMITH", "  7 ", "LAST"};
  const auto credited = CreditWin(lines, "JOHN SMITH", 3);
  EXPECT_EQ(credited.lines, (Lines{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "not a number", "JOHN SMITH", "10", "LAST", ""}));
}

// Both entries get 55 + 2 = 57; the 40 of the first one is not added in.
TEST(CreditWin, ANameTwiceTakesTheLastScoreForBothEntries) {
  const auto credited = CreditWin({"JOHN SMITH", "40", "X", "9", "JOHN SMITH", "55"}, "JOHN SMITH", 2);
  EXPECT_EQ(credited.lines, (Lines{"JOHN SMITH", "57", "X", "9", "JOHN SMITH", "57"}));
  EXPECT_EQ(credited.new_score, 57);
}

TEST(CreditWin, AnOwnScoreThatIsNoNumberCountsAsZero) {
  EXPECT_EQ(CreditWin({"JOHN SMITH", "many"}, "JOHN SMITH", 4).lines, (Lines{"JOHN SMITH", "4"}));
}

// 2147483600 + 192 is 2147483792, which is 145 more than a signed 32-bit number holds.
TEST(CreditWin, TheHighestScoreIsKeptInsteadOfWrapping) {
  EXPECT_EQ(CreditWin({"JOHN SMITH", "2147483600"}, "JOHN SMITH", 192).new_score, 2147483647);
}

TEST(SortScoreLines, HighestFirstAndTiesKeepTheirOrder) {
  const Lines lines = {"A", "1", "B", "5", "C", "1", "D", "-3", "E", "5", "F", "1"};
  const Lines sorted = {"B", "5", "E", "5", "A", "1", "C", "1", "F", "1", "D", "-3"};
  EXPECT_EQ(SortScoreLines(lines, "Vellgame.sco"), sorted);
  // Sorting again changes nothing: equal scores are never exchanged.
  EXPECT_EQ(SortScoreLines(sorted, "Vellgame.sco"), sorted);
}

// CreditWin appends the new player last, so a sort that keeps ties in order puts the 1 behind B
// and C but before D's 0.
TEST(SortScoreLines, ANewEntryStandsBehindEveryEqualScore) {
  const auto credited = CreditWin({"A", "3", "B", "1", "C", "1", "D", "0"}, "JOHN SMITH", 1);
  EXPECT_EQ(SortScoreLines(credited.lines, "Vellgame.sco"),
            (Lines{"A", "3", "B", "1", "C", "1", "JOHN SMITH", "1", "D", "0"}));
}

TEST(SortScoreLines, ScoresAreWrittenInPlainDecimal) {
  EXPECT_EQ(SortScoreLines({"A", "  007 old", "B", "+12", "C", ""}, "Vellgame.sco"),
            (Lines{"B", "12", "A", "7", "C", "0"}));
}

TEST(SortScoreLines, ATrailingBlankLineIsDropped) {
  EXPECT_EQ(SortScoreLines({"DRAVENHOLT", "100", ""}, "Vellgame.sco"), (Lines{"DRAVENHOLT", "100"}));
}

TEST(SortScoreLines, AnEmptyNameBetweenEntriesIsDroppedAndTheRestKept) {
  EXPECT_EQ(SortScoreLines({"A", "1", "", "0", "B", "2"}, "Vellgame.sco"), (Lines{"B", "2", "A", "1"}));
}

TEST(SortScoreLines, AScoreThatIsNoNumberIsRunTimeError106) {
  EXPECT_EQ(RunTimeErrorNumber([] { static_cast<void>(SortScoreLines({"A", "1", "B", "x2"}, "Vellgame.sco")); }), 106);
}

TEST(SortScoreLines, AFullFileKeeps999AndANewLowEntryIsNotWrittenBack) {
  const auto credited = CreditWin(FallingScores(999), "NEW PLAYER", 192);
  // The 999 entries and the new one make 1000, two lines each. The new score 192 is below the
  // lowest, 1001, so it sorts to place 1000 and is left out.
  ASSERT_EQ(credited.lines.size(), 2000u);
  const auto sorted = SortScoreLines(credited.lines, "Vellgame.sco");
  EXPECT_EQ(sorted, FallingScores(999));
}

TEST(SortScoreLines, AFullFileTakesANewEntryThatBeatsTheLowest) {
  // PLAYER i scores 2000 - i, so 1500 ties with PLAYER 500 at index 499. The new entry takes index
  // 500 and pushes the lower ones down by one: PLAYER 998 comes last at index 998, and PLAYER 999
  // is left out.
  const auto credited = CreditWin(FallingScores(999), "NEW PLAYER", 1500);
  const auto sorted = SortScoreLines(credited.lines, "Vellgame.sco");
  ASSERT_EQ(sorted.size(), 2 * 999u);
  EXPECT_EQ(sorted[0], "PLAYER 1");
  // Behind PLAYER 500, whose score is the same.
  EXPECT_EQ(sorted[2 * 499], "PLAYER 500");
  EXPECT_EQ(sorted[2 * 500], "NEW PLAYER");
  EXPECT_EQ(sorted[2 * 998], "PLAYER 998");
}

TEST(SortScoreTable, HoldsNoMoreThanAThousandEntries) {
  // A file edited by hand to 1200 entries, scores rising: entries beyond the
  // 1000th are not stored, however high they score.
  Lines lines;
  for (int i = 1; i <= 1200; ++i) {
    lines.push_back("PLAYER " + std::to_string(i));
    lines.push_back(std::to_string(i));
  }
  const auto table = SortScoreTable(ReadScoreEntries(lines, "Vellgame.sco"));
  ASSERT_EQ(table.size(), 1000u);
  EXPECT_EQ(table.front(), (ScoreEntry{"PLAYER 1000", 1000}));
  EXPECT_EQ(table.back(), (ScoreEntry{"PLAYER 1", 1}));
  // The table holds 1000 entries but 999 are written: PLAYER 1 with score 1 is left out, so the
  // final line is the 2 of PLAYER 2.
  const auto sorted = SortScoreLines(lines, "Vellgame.sco");
  ASSERT_EQ(sorted.size(), 2 * 999u);
  EXPECT_EQ(sorted.back(), "2");
}

}  // namespace
