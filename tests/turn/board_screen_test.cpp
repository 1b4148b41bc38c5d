// The board screen, byte for byte and by its columns, and the dice faces.
#include "door/turn/board_screen.h"

#include <gtest/gtest.h>

#include "door/turn/roll_dice.h"
#include "tests/play/board_diagram.h"
#include "tests/support/test_door.h"
#include "tests/turn/screen_markup.h"

namespace {

const std::string kTitle = "{clear}{2}        Hollerwick BBS Backgammon";
const std::string kTopBorder = "{14}╔═══╦═══╦═══╦═══╦═══╦═══╦═════╦═════╦═══╦═══╦═══╦═══╦═══╦═══╗   {15}";
const std::string kBottomBorder = "{b0}{14}╚═══╩═══╩═══╩═══╩═══╩═══╩═════╩═════╩═══╩═══╩═══╩═══╩═══╩═══╝  {10}  ";
const std::string kUpperNumbers =
    "{b0}{14}║  {13}12  11  10   9   8   7     {14}║     {13}6   5   4   3   2   1   {14}║";
const std::string kMiddle = "║                             ║                             ║    {b1}{15}";
const std::string kLowerNumbers =
    "{b0}{14}║  {13}13  14  15  16  17  18     {14}║    {13}19  20  21  22  23  24   {14}║";
const std::string kEdge = "║   ";
// The last left-hand cell, the bar and the first right-hand cell's edge.
const std::string kBar = "║     ║     ";
const std::string kDie = "{b1}{15}";
// Before a row: after a die's row the background is reset and yellow sent
// again; after the top border (white) only yellow; after the lower numbers
// (yellow) nothing.
const std::string kAfterDie = "{b0}{14}";
const std::string kAfterBorder = "{14}";

GameRecord Game(const Board& board, std::uint8_t cube = 1) {
  GameRecord game;
  game.PlayerX = "JOHN SMITH";
  game.PlayerO = "MARY JONES";
  game.TurnPlayer = "MARY JONES";
  game.CubeValue = cube;
  game.board = board;
  return game;
}

std::string Drawn(const GameRecord& game, const DiceFaces& faces) {
  TestDoor t;
  DrawBoard(t.door, game, faces);
  return t.caller.Take();
}

TEST(DrawBoard, StartPosition) {
  const std::string top_rows_1_2 = kEdge + "{10}X   {14}" + Repeat(kEdge, 3) + "{15}O   {14}" + kBar + "{15}O   {14}" +
                                   Repeat(kEdge, 4) + "{10}X   {14}" + kEdge + kDie;
  const std::string top_row_3 =
      kEdge + "{10}X   {14}" + Repeat(kEdge, 3) + "{15}O   {14}" + kBar + "{15}O   {14}" + Repeat(kEdge, 6) + kDie;
  const std::string top_row_4 =
      kEdge + "{10}X   {14}" + Repeat(kEdge, 4) + kBar + "{15}O   {14}" + Repeat(kEdge, 6) + kDie;
  const std::string bottom_row_4 =
      kEdge + "{15}O   {14}" + Repeat(kEdge, 4) + kBar + "{10}X   {14}" + Repeat(kEdge, 6) + kDie;
  const std::string bottom_row_3 =
      kEdge + "{15}O   {14}" + Repeat(kEdge, 3) + "{10}X   {14}" + kBar + "{10}X   {14}" + Repeat(kEdge, 6) + kDie;
  const std::string bottom_rows_2_1 = kEdge + "{15}O   {14}" + Repeat(kEdge, 3) + "{10}X   {14}" + kBar +
                                      "{10}X   {14}" + Repeat(kEdge, 4) + "{15}O   {14}" + kEdge + kDie;
  const std::string expected = ExpandLines({
      kTitle,
      "",
      "   {10} 5  {14} 0   0   0  {15} 3  {14} 0  {10}   0    {15} 5  {14} 0   0   0   0  {10} 2  {15}   Home",
      kTopBorder + " 0",
      kAfterBorder + top_rows_1_2,
      kAfterDie + top_rows_1_2 + "   ",
      kAfterDie + top_row_3 + "   ",
      kAfterDie + top_row_4 + "   ",
      kUpperNumbers,
      kMiddle + " 1",
      kLowerNumbers,
      bottom_row_4 + "   ",
      kAfterDie + bottom_row_3 + "   ",
      kAfterDie + bottom_rows_2_1 + "   ",
      kAfterDie + bottom_rows_2_1,
      kBottomBorder + "0",
      "{14}   {15} 5  {14} 0   0   0  {10} 3  {14} 0  {15}   0    {10} 5  {14} 0   0   0   0  {15} 2  {10}   Home",
      "{14}    Player X is {10}JOHN SMITH   {14}       Player O is {15}MARY JONES",
  });
  EXPECT_EQ(SentAsUtf8(Drawn(Game(StartPosition()), BlankDiceFaces())), expected);
}

// Both bars taken, pieces borne off on both sides, ten and more on a spike
// and borne off, the cube at 64, dice 5 and 2 rolled.
TEST(DrawBoard, MiddleGameWithBarsHomesAndTheCubeAt64) {
  const Board board = MakeBoard("X 12:10 17:1 bar:2 home:2 / O 6:2 24:1 bar:1 home:11");
  ScriptedDice dice{{5, 2}};
  const DiceFaces faces = FacesOf(RollDice(dice));
  const std::string top_rows_1_2 =
      kEdge + "{10}X   {14}" + Repeat(kEdge, 4) + kBar + "{15}O   {14}" + Repeat(kEdge, 6) + kDie;
  const std::string top_rows_3_4 = kEdge + "{10}X   {14}" + Repeat(kEdge, 4) + kBar + Repeat(kEdge, 7) + kDie;
  const std::string bottom_rows_4_2 = Repeat(kEdge, 6) + kBar + Repeat(kEdge, 7) + kDie;
  const std::string bottom_row_1 =
      Repeat(kEdge, 5) + "{10}X   {14}" + kBar + Repeat(kEdge, 5) + "{15}O   {14}" + kEdge + kDie;
  const std::string expected = ExpandLines({
      kTitle,
      "",
      "   {10}10  {14} 0   0   0   0   0  {10}   2    {15} 2  {14} 0   0   0   0   0  {15}   Home",
      kTopBorder + "11",
      kAfterBorder + top_rows_1_2,
      kAfterDie + top_rows_1_2 + "■  ",
      kAfterDie + top_rows_3_4 + "   ",
      kAfterDie + top_rows_3_4 + "  ■",
      kUpperNumbers,
      kMiddle + "64",
      kLowerNumbers,
      bottom_rows_4_2 + "■ ■",
      kAfterDie + bottom_rows_4_2 + " ■ ",
      kAfterDie + bottom_rows_4_2 + "■ ■",
      kAfterDie + bottom_row_1,
      kBottomBorder + "2",
      "{14}   " + Repeat(" 0  ", 4) + "{10} 1  {14} 0  {15}   1    {14}" + Repeat(" 0  ", 5) + "{15} 1  {10}   Home",
      "{14}    Player X is {10}JOHN SMITH   {14}       Player O is {15}MARY JONES",
  });
  EXPECT_EQ(SentAsUtf8(Drawn(Game(board, 64), faces)), expected);
}

TEST(DrawBoard, GameWaitingForItsSecondPlayer) {
  GameRecord game;
  game.PlayerX = "JOHN SMITH";
  const std::string row = Repeat(kEdge, 6) + kBar + Repeat(kEdge, 7) + kDie;
  const std::string expected = ExpandLines({
      kTitle,
      "",
      "   {14}" + Repeat(" 0  ", 6) + "{10}   0    {14}" + Repeat(" 0  ", 6) + "{15}   Home",
      kTopBorder + " 0",
      kAfterBorder + row,
      kAfterDie + row + "   ",
      kAfterDie + row + "   ",
      kAfterDie + row + "   ",
      kUpperNumbers,
      kMiddle + " 1",
      kLowerNumbers,
      row + "   ",
      kAfterDie + row + "   ",
      kAfterDie + row + "   ",
      kAfterDie + row,
      kBottomBorder + "0",
      "{14}   " + Repeat(" 0  ", 6) + "{15}   0    {14}" + Repeat(" 0  ", 6) + "{10}   Home",
      "{14}    Player X is {10}JOHN SMITH   {14}       Player O is {15}",
  });
  EXPECT_EQ(SentAsUtf8(Drawn(game, BlankDiceFaces())), expected);
}

// The last digit of each count stands in its spike's column, the borne-off
// counts under and over "Home", the dice right of the border.
TEST(DrawBoard, CountsStandInTheirSpikesColumns) {
  const Board board = MakeBoard("X 12:12 1:1 24:2 bar:0 home:0 / O 7:3 6:9 13:1 bar:2 home:0");
  ScriptedDice dice{{6, 1}};
  const auto lines = ScreenLines(Drawn(Game(board, 8), FacesOf(RollDice(dice))));
  ASSERT_EQ(lines.size(), 18u);
  const int top_columns[12] = {4, 8, 12, 16, 20, 24, 36, 40, 44, 48, 52, 56};
  const char* top_counts[12] = {"12", "0", "0", "0", "0", "3", "9", "0", "0", "0", "0", "1"};
  for (int i = 0; i < 12; ++i) {
    const std::string count = top_counts[i];
    EXPECT_EQ(lines[2].substr(static_cast<std::size_t>(top_columns[i]) + 1 - count.size(), count.size()), count)
        << "top count " << i;
  }
  EXPECT_EQ(lines[2][30], '0');   // X's bar
  EXPECT_EQ(lines[16][30], '2');  // O's bar
  EXPECT_EQ(lines[16][56], '2');  // spike 24
  EXPECT_EQ(lines[16][4], '1');   // spike 13
  EXPECT_EQ(lines[8].substr(3, 2), "12");
  EXPECT_EQ(lines[8][24], '7');
  EXPECT_EQ(lines[8][36], '6');
  EXPECT_EQ(lines[8][56], '1');
  EXPECT_EQ(lines[10].substr(55, 2), "24");
  for (const int line : {2, 16}) EXPECT_EQ(lines[static_cast<std::size_t>(line)].substr(62, 4), "Home");
  EXPECT_EQ(lines[3].size(), 66u);
  EXPECT_EQ(lines[15].size(), 66u);
  // The cube ends under the dice's right edge.
  EXPECT_EQ(lines[9].substr(65, 2), " 8");
  for (const int line : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
    EXPECT_EQ(static_cast<unsigned char>(lines[static_cast<std::size_t>(line)][60]), 0xBA) << "right border " << line;
  }
  // Die 1 (1) in the top half next to the middle, die 2 (6) below it.
  EXPECT_EQ(lines[6].substr(64), " \xFE ");
  EXPECT_EQ(lines[11].substr(64), "\xFE \xFE");
  // Row 1 of each half is at its outer edge: spike 12's four letters, and
  // one O on spike 13 at the bottom edge only.
  EXPECT_EQ(lines[4][4], 'X');
  EXPECT_EQ(lines[7][4], 'X');
  EXPECT_EQ(lines[14][4], 'O');
  EXPECT_EQ(static_cast<unsigned char>(lines[13][4]), 0xBA);
}

TEST(DiceFaces, BlankFacesHaveNoPips) {
  const DiceFaces faces = BlankDiceFaces();
  for (const auto* face : {&faces.Die1Face, &faces.Die2Face}) {
    EXPECT_EQ((*face)[1], "");
    for (int row = 2; row <= 4; ++row) EXPECT_EQ((*face)[static_cast<std::size_t>(row)], "   ");
  }
}

TEST(DiceFaces, EachValueHasItsPips) {
  const char* expected[7][3] = {{},
                                {"   ", " ■ ", "   "},
                                {"■  ", "   ", "  ■"},
                                {"■  ", " ■ ", "  ■"},
                                {"■ ■", "   ", "■ ■"},
                                {"■ ■", " ■ ", "■ ■"},
                                {"■ ■", "■ ■", "■ ■"}};
  for (int value = 1; value <= 6; ++value) {
    const auto face = DieFace(value);
    EXPECT_EQ(face[1], "");
    for (int row = 2; row <= 4; ++row) {
      EXPECT_EQ(SentAsUtf8(face[static_cast<std::size_t>(row)]), expected[value][row - 2]) << value << " row " << row;
      EXPECT_EQ(face[static_cast<std::size_t>(row)].size(), 3u);
    }
  }
}

TEST(RollDice, PutsTheSmallerDieFirst) {
  ScriptedDice dice{{5, 2}, {3, 3}};
  const Roll first = RollDice(dice);
  EXPECT_EQ(first.Die1, 2);
  EXPECT_EQ(first.Die2, 5);
  const DiceFaces faces = FacesOf(first);
  EXPECT_EQ(faces.Die1Face, DieFace(2));
  EXPECT_EQ(faces.Die2Face, DieFace(5));
  EXPECT_EQ(faces.Die1Face[2], "\xFE  ");
  const Roll second = RollDice(dice);
  EXPECT_EQ(second.Die1, 3);
  EXPECT_EQ(second.Die2, 3);
}

}  // namespace

// Names come from a game file that anyone with write access to the data
// directory may have planted: they reach the caller without control bytes.
TEST(DrawBoard, NamesAreShownWithoutTheirControlBytes) {
  GameRecord game = Game(StartPosition());
  game.PlayerX = "JO\x1b]0;OWNED\aHN";
  game.PlayerO = std::string("MA\0RY\x1b[2J\x7f", 11);
  const std::string drawn = Drawn(game, BlankDiceFaces());
  // The line of the names (the screen's clear before it is the door's own).
  const std::string sent = drawn.substr(drawn.find("Player X is"));
  EXPECT_NE(sent.find("JO]0;OWNEDHN   "), std::string::npos);
  EXPECT_TRUE(sent.ends_with("MARY[2J\r\n"));
  for (const std::string& planted :
       {std::string("\x1b]"), std::string("\x1b[2J"), std::string(1, '\0'), std::string("\a"), std::string("\x7f")}) {
    EXPECT_EQ(sent.find(planted), std::string::npos);
  }
}
