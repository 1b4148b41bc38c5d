/*
 * Writes a score file into the test's directory, types the caller's keys, runs ViewScores and
 * checks what was sent. The file holds a name line and a score line in turn, and a screen shows
 * twenty rows with entries 1 to 20 on the left and 21 to 40 on the right. Tests about colour
 * compare raw bytes, while tests about layout pass them through Screens first. The file and the
 * keys must be in place before ViewScores is called.
 */
#include "door/scores/score_listing.h"

#include <gtest/gtest.h>

#include "common/run_time_error.h"
#include "tests/support/test_door.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kWhite = kEsc + "[1;37m";
const std::string kYellow = kEsc + "[1;33m";
const std::string kLightGreen = kEsc + "[1;32m";
const std::string kLightBlue = kEsc + "[1;34m";
const std::string kTitle = "                                Backgammon Scores";
// What a row ends with when its right slot is empty; it is shorter than a filled right slot.
const std::string kEmptyRight(22, ' ');

using Lines = std::vector<std::string>;

// "PLAYER 1" .. "PLAYER n" with the scores n down to 1.
Lines Players(int n) {
  Lines lines;
  for (int i = 1; i <= n; ++i) {
    lines.push_back("PLAYER " + std::to_string(i));
    // For n = 40 PLAYER 1 has 40 and PLAYER 21 has 20, so the scores in a row show which entries
    // landed there.
    lines.push_back(std::to_string(n - i + 1));
  }
  return lines;
}

// The bytes sent, without escape sequences, as screens (split at each
// clear's form feed) of lines (split at each line end).
std::vector<Lines> Screens(const std::string& sent) {
  std::string text;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\x1b') {
      // The loop's own step follows, so this has to be the index of the sequence's last byte, not
      // the one after it.
      i = EscapeEnd(sent, i);
      continue;
    }
    text += sent[i];
  }
  std::vector<Lines> screens;
  for (const char c : text) {
    if (c == '\f') {
      // A clear opens a screen with one empty line. The characters below go to the last screen, so
      // the bytes must begin with a clear.
      screens.emplace_back(1);
    } else if (c == '\n') {
      screens.back().emplace_back();
    } else if (c != '\r') {
      screens.back().back() += c;
    }
  }
  return screens;
}

std::string Padded(const std::string& text, std::size_t width) {
  // The sizes are unsigned, so a text longer than the width must be caught before the subtraction,
  // which would wrap to a huge count.
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// A row of two filled slots, without colours.
std::string FullRow(const std::string& left, int left_score, const std::string& right, int right_score) {
  const std::string left_text = std::to_string(left_score);
  const std::string right_text = std::to_string(right_score);
  // The smaller of 5 and the length keeps the padding from going below zero; a six-digit score
  // gets none and makes the row longer.
  return Padded(left, 30) + Padded("", 5 - std::min<std::size_t>(5, left_text.size())) + left_text + "    " +
         Padded(right, 30) + Padded("", 5 - std::min<std::size_t>(5, right_text.size())) + right_text;
}

class ViewScoresTest : public testing::Test {
 protected:
  TestDoor t;
};

TEST_F(ViewScoresTest, OneEntryIsOneScreenOfExactBytes) {
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
  t.caller.Type("k");
  ViewScores(t.session);
  // The screen is cleared twice, once on entry and once for the first page, so the first page is
  // at index 1 in what Screens returns.
  std::string expected = kCallerClear + kWhite + kCallerClear + kYellow + kTitle + "\r\n" + " \r\n";
  expected += kLightGreen + "DRAVENHOLT" + std::string(20, ' ') + "  " + kLightBlue + "100" + kEmptyRight + "\r\n";
  // An empty left slot is a single blank, not a padded name, so an empty row has 23 characters.
  for (int row = 2; row <= 20; ++row) expected += " " + kEmptyRight + "\r\n";
  EXPECT_EQ(t.caller.Take(), expected);
  EXPECT_TRUE(t.caller.AllTyped());
}

TEST_F(ViewScoresTest, BothColumnsOfARowTakeTheirColours) {
  t.dir.WriteLines("Vellgame.sco", Players(21));
  t.caller.Type("k");
  ViewScores(t.session);
  // The blanks that align a score are sent before its colour, and the name colour returns before
  // the gap between the columns.
  const std::string row = kLightGreen + Padded("PLAYER 1", 30) + "   " + kLightBlue + "21" + kLightGreen + "    " +
                          Padded("PLAYER 21", 30) + "    " + kLightBlue + "1" + "\r\n";
  EXPECT_NE(t.caller.sent.find(" \r\n" + row + kLightGreen + "PLAYER 2 "), std::string::npos);
}

TEST_F(ViewScoresTest, FortyEntriesFillOneScreenInTwoColumns) {
  t.dir.WriteLines("Vellgame.sco", Players(40));
  // Two keys are typed and one must be left: a page that ends exactly with the file waits once and
  // opens no empty second page.
  t.caller.Type("ab");
  ViewScores(t.session);
  EXPECT_FALSE(t.caller.AllTyped());
  const auto screens = Screens(t.caller.Take());
  ASSERT_EQ(screens.size(), 2u);
  const Lines& page = screens[1];
  // Title, blank line, twenty rows, and the empty line after the last line end.
  ASSERT_EQ(page.size(), 23u);
  EXPECT_EQ(page[0], kTitle);
  EXPECT_EQ(page[1], " ");
  EXPECT_EQ(page[2], FullRow("PLAYER 1", 40, "PLAYER 21", 20));
  // 30 for the name and 5 for the score in both columns, with 4 blanks between: 74.
  EXPECT_EQ(page[2].size(), 74u);
  EXPECT_EQ(page[21], FullRow("PLAYER 20", 21, "PLAYER 40", 1));
  EXPECT_EQ(page[22], "");
}

TEST_F(ViewScoresTest, TheFortyFirstEntryOpensASecondScreenAfterAKey) {
  t.dir.WriteLines("Vellgame.sco", Players(41));
  t.caller.Type("ab");
  ViewScores(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  // One write for each page; the opening clear goes out together with the first.
  EXPECT_EQ(t.caller.writes, 2);
  const auto screens = Screens(t.caller.Take());
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1][21], FullRow("PLAYER 20", 22, "PLAYER 40", 2));
  const Lines& second = screens[2];
  EXPECT_EQ(second[0], kTitle);
  EXPECT_EQ(second[2], Padded("PLAYER 41", 30) + "    1" + kEmptyRight);
  for (std::size_t row = 3; row < 22; ++row) EXPECT_EQ(second[row], " " + kEmptyRight) << row;
}

struct RowCase {
  const char* name;
  std::string player;
  const char* score;
  std::string row;
};

// A failing case is reported by its name.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class ScoreRow : public testing::TestWithParam<RowCase> {};

TEST_P(ScoreRow, PadsTheNameToThirtyAndRightAlignsTheScoreInFive) {
  TestDoor t;
  t.dir.WriteLines("Vellgame.sco", {GetParam().player, GetParam().score});
  t.caller.Type("k");
  ViewScores(t.session);
  EXPECT_EQ(Screens(t.caller.Take())[1][2], GetParam().row);
}

// The score field grows but is never cut, while the name is cut at thirty: 123456 takes six places
// and 34 letters become 30.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScoreRow,
    testing::Values(
        RowCase{"ThreeDigits", "DRAVENHOLT", "100", "DRAVENHOLT" + std::string(22, ' ') + "100" + kEmptyRight},
        RowCase{"Negative", "JOHN SMITH", "-5", "JOHN SMITH" + std::string(23, ' ') + "-5" + kEmptyRight},
        RowCase{"FiveDigits", "JOHN SMITH", "99999", "JOHN SMITH" + std::string(20, ' ') + "99999" + kEmptyRight},
        RowCase{"SixDigitsPushTheRowRight", "JOHN SMITH", "123456",
                "JOHN SMITH" + std::string(20, ' ') + "123456" + kEmptyRight},
        RowCase{"NameOfThirty", std::string(30, 'N'), "7", std::string(30, 'N') + "    7" + kEmptyRight},
        RowCase{"LongNameCut", std::string(34, 'L'), "7", std::string(30, 'L') + "    7" + kEmptyRight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewScoresTest, ASixDigitScoreMovesTheRightColumnOnePlace) {
  Lines lines = Players(21);
  // Names and scores alternate, so index 1 is the first player's score.
  lines[1] = "123456";
  t.dir.WriteLines("Vellgame.sco", lines);
  t.caller.Type("k");
  ViewScores(t.session);
  const std::string row = Screens(t.caller.Take())[1][2];
  EXPECT_EQ(row, Padded("PLAYER 1", 30) + "123456" + "    " + Padded("PLAYER 21", 30) + "    1");
  EXPECT_EQ(row.size(), 75u);
}

TEST_F(ViewScoresTest, AnEmptyFileShowsNothingAndWaitsForNoKey) {
  t.dir.WriteBytes("Vellgame.sco", "");
  ViewScores(t.session);
  // The second clear belongs to a page, and with no entries no page is begun.
  EXPECT_EQ(t.caller.Take(), kCallerClear + kWhite);
}

TEST_F(ViewScoresTest, ABlankLineAtTheEndIsAnEmptySlot) {
  Lines lines = Players(40);
  // The 81st line is read as a name without a score after it. It still counts as entry 41, so it
  // opens a second screen and takes the second key.
  lines.emplace_back();
  t.dir.WriteLines("Vellgame.sco", lines);
  t.caller.Type("ab");
  ViewScores(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  const auto screens = Screens(t.caller.Take());
  ASSERT_EQ(screens.size(), 3u);
  for (std::size_t row = 2; row < 22; ++row) EXPECT_EQ(screens[2][row], " " + kEmptyRight) << row;
}

TEST_F(ViewScoresTest, AScoreThatIsNoNumberIsRunTimeError106) {
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "lots"});
  try {
    ViewScores(t.session);
    FAIL() << "no run-time error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 106);
  }
}

// The test writes no score file, so the one ViewScores looks for is not there.
TEST_F(ViewScoresTest, AMissingFileIsRunTimeError2) {
  try {
    ViewScores(t.session);
    FAIL() << "no run-time error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
  }
}

}  // namespace

namespace {

TEST_F(ViewScoresTest, NamesAreShownWithoutTheirControlBytesAndTheFileStaysAsItIs) {
  // The length is given because the zero byte in the middle would otherwise end the string.
  const std::string planted = std::string("EV\x1b[2JIL\0\a", 10);
  t.dir.WriteLines("Vellgame.sco", {planted, "100"});
  const std::string before = t.dir.ReadBytes("Vellgame.sco");
  t.caller.Type("k");
  ViewScores(t.session);
  const std::string screen = t.caller.Take();
  // What follows the title (the clear before it is the door's own).
  const std::string sent = screen.substr(screen.find("Scores"));
  // The padding is counted after the control bytes are dropped: 7 characters left and 23 blanks
  // make thirty.
  EXPECT_NE(sent.find("EV[2JIL" + std::string(23, ' ') + "  " + kLightBlue + "100"), std::string::npos);
  for (const std::string& control : {std::string("\x1b[2J"), std::string(1, '\0'), std::string("\a")}) {
    EXPECT_EQ(sent.find(control), std::string::npos);
  }
  EXPECT_EQ(t.dir.ReadBytes("Vellgame.sco"), before);
}

}  // namespace
