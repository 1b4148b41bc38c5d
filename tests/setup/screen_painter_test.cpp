/*
 * Draws on a ScreenBuffer and checks the exact bytes that Paint returns for it. The painter keeps
 * what it last sent, so the first Paint clears the terminal and later ones send the differences.
 * Most tests therefore paint once and drop the result before drawing what they check.
 */
#include "setup/screen_painter.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

TEST(ScreenPainter, FirstClearsThenSendsOnlyWhatChanged) {
  ScreenPainter painter(false);
  ScreenBuffer screen;
  EXPECT_EQ(painter.Paint(screen), "\x1b[0;37;40m\x1b[2J\x1b[1;1H");
  EXPECT_EQ(painter.Paint(screen), "");

  screen.Write("\r\n  Hi");
  EXPECT_EQ(painter.Paint(screen), "\x1b[?25l\x1b[2;3HHi\x1b[?25h");
  screen.Write("!");
  EXPECT_EQ(painter.Paint(screen), "\x1b[?25l!\x1b[?25h") << "the cursor stood there already";
}

TEST(ScreenPainter, SendsAColourChangeOnlyWhereTheColourChanges) {
  ScreenPainter painter(false);
  ScreenBuffer screen;
  (void)painter.Paint(screen);
  screen.SetBackground(1);
  screen.SetForeground(14);
  screen.SetWindow({10, 5, 12, 6});
  // Clear gives the window's cells the new background, so blanks are sent too: "ab " on row 5,
  // three blanks on row 6.
  screen.Clear();
  screen.Write("ab");
  // Yellow (bright brown) on blue: ANSI bright yellow on blue.
  EXPECT_EQ(painter.Paint(screen), "\x1b[?25l\x1b[5;10H\x1b[0;93;44mab \x1b[6;10H   \x1b[5;12H\x1b[?25h");
}

TEST(ScreenPainter, MapsThePcColoursToAnsi) {
  // The PC numbers have blue as 1 and red as 4, ANSI the other way round: 1 becomes 34 and 4
  // becomes 31.
  const std::pair<int, const char*> cases[] = {
      {0, "30"}, {1, "34"}, {2, "32"},  {3, "36"},  {4, "31"},  {5, "35"},  {6, "33"},  {7, "37"},
      {8, "90"}, {9, "94"}, {10, "92"}, {11, "96"}, {12, "91"}, {13, "95"}, {14, "93"}, {15, "97"},
  };
  for (const auto& [colour, code] : cases) {
    ScreenPainter painter(false);
    ScreenBuffer screen;
    (void)painter.Paint(screen);
    screen.SetForeground(colour);
    screen.SetBackground(6);
    screen.Write("x");
    EXPECT_NE(painter.Paint(screen).find(std::string("\x1b[0;") + code + ";43mx"), std::string::npos) << colour;
  }
}

TEST(ScreenPainter, ShowsCodePage437AsUtf8OnAUtf8Terminal) {
  for (const bool utf8 : {true, false}) {
    ScreenPainter painter(utf8);
    ScreenBuffer screen;
    (void)painter.Paint(screen);
    screen.Write("╔═╗"_cp437);
    const auto sent = painter.Paint(screen);
    EXPECT_NE(sent.find(utf8 ? "╔═╗" : "\xc9\xcd\xbb"), std::string::npos) << utf8;
  }
}

TEST(ScreenPainter, NeverSendsAControlCharacterFromTheScreen) {
  ScreenPainter painter(true);
  ScreenBuffer screen;
  (void)painter.Paint(screen);
  // The literal is split because the b would be read as a further hex digit of the escape.
  screen.Write(
      std::string("a\x1b"
                  "b\tc\x7f",
                  6));
  const auto sent = painter.Paint(screen);
  EXPECT_NE(sent.find("a?b?c?"), std::string::npos);
  EXPECT_EQ(sent.find('\t'), std::string::npos);
}

TEST(ScreenPainter, AMenuDrawnAgainUnchangedSendsNothing) {
  ScreenPainter painter(true);
  ScreenBuffer screen;
  screen.Write("\r\n\r\n\r\n             1...SysOp's first name: Bob\r\n");
  (void)painter.Paint(screen);
  // A new buffer, so the painter must compare contents.
  auto again = ScreenBuffer();
  again.Clear();
  again.Write("\r\n\r\n\r\n             1...SysOp's first name: Bob\r\n");
  EXPECT_EQ(painter.Paint(again), "");
}
