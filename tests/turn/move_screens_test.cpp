// The help screen of move entry and the message of a refused line.
#include "door/turn/move_screens.h"

#include <gtest/gtest.h>

#include "tests/support/test_door.h"
#include "tests/turn/screen_markup.h"

namespace {

// Queues the key a screen will wait for, shows the move help or the error message, then compares
// everything the caller was sent. The names in one small game record decide which side the help is
// written for. The key has to be typed before the call, because the screen reads it while it runs,
// and AllTyped shows that it was consumed.
GameRecord TwoPlayerGame() {
  GameRecord game;
  game.PlayerX = "JOHN SMITH";
  game.PlayerO = "MARY JONES";
  return game;
}

TEST(ShowMoveHelp, TellsXTheWayAndWaitsForAKey) {
  TestDoor t;
  t.caller.Type("x");
  ShowMoveHelp(t.door, TwoPlayerGame(), "JOHN SMITH");
  // The whole output is compared, so a change of colour, an empty line or anything sent after the
  // last line fails here.
  const std::string expected = ExpandLines({
      "{clear}{15}You are moving from the upper right hand corner of the",
      "board to the bottom right hand corner of the board.",
      "",
      "{10}Entering Moves:",
      "{11}Enter the number of the spike that the piece you want to",
      "move is on, next enter a dash followed by the number",
      "of the spike you want to move a piece to.  Separate",
      "each move with a space.  To move a piece off of the bar,",
      "first enter a \"b\" or \"B\" followed by a dash and the",
      "number of the bar you want to move the piece to.  For",
      "moving pieces home, enter the number of the bar you",
      "that has the piece on it that you want to move home",
      "a dash followed by an \"h\" or \"H\".",
      "",
      "{5}Please enter your move (or '?' for help):{15}  24-21 21-19",
      "",
      "{5}Please enter your move (or '?' for help):{15}  b-5 B-5",
      "",
      "{5}Please enter your move (or '?' for help):{15}  24-h 21-H",
      "",
      "{11}To give up the game instead of moving, enter \"resign\".",
      "{4}Hit any key to continue...",
  });
  EXPECT_EQ(t.caller.Take(), expected);
  EXPECT_TRUE(t.caller.AllTyped());
}

struct HelpCase {
  const char* name;
  const char* player;
  const char* first_line;
};

// A failing case is reported by its name.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class ShowMoveHelpSide : public testing::TestWithParam<HelpCase> {};

TEST_P(ShowMoveHelpSide, OnlyOMovesFromTheBottomCorner) {
  TestDoor t;
  t.caller.Type(" ");
  ShowMoveHelp(t.door, TwoPlayerGame(), GetParam().player);
  const auto lines = ScreenLines(t.caller.Take());
  // These are the 22 lines spelled out in the test above; the ASSERT stops the test before
  // lines[0] is read from an empty result.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], GetParam().first_line);
}

// A name that matches neither player gets X's wording, so only a match with PlayerO changes the
// first line.
const HelpCase kHelpCases[] = {
    {"X", "JOHN SMITH", "You are moving from the upper right hand corner of the"},
    {"O", "MARY JONES", "You are moving from the bottom right hand corner of the"},
    {"Neither", "SOMEONE ELSE", "You are moving from the upper right hand corner of the"},
};

INSTANTIATE_TEST_SUITE_P(Table, ShowMoveHelpSide, testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowMoveError, WritesTheMessageWaitsAndClears) {
  TestDoor t;
  t.caller.Type("k");
  MoveVerdict verdict;
  verdict.Fail("Spike 25 does not exist in move 1");
  ShowMoveError(t.door, verdict);
  EXPECT_EQ(t.caller.Take(), "Spike 25 does not exist in move 1");
  EXPECT_TRUE(t.caller.AllTyped());
  // Showing the message also resets the verdict, so a refusal does not carry over to the next line
  // typed.
  EXPECT_TRUE(verdict.MoveOk);
  EXPECT_EQ(verdict.MoveError, "");
}

}  // namespace
