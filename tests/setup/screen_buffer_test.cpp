/*
 * Tests the screen model that the console draws on: a grid of cells with colours, a cursor and a
 * current window. Write places text at the cursor and wraps, scrolls and steps back inside the
 * window, while Clear blanks the window in the current colours. Coordinates count from 1. Text
 * takes the row first and then a column range, but At and Window take the column first.
 */
#include "setup/screen_buffer.h"

#include <gtest/gtest.h>

namespace {

// A screen filled with a letter per row, so that what a window does to the
// rest of the screen shows.
ScreenBuffer Filled() {
  ScreenBuffer screen;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    // The last row gets 79 letters, because an 80th would wrap in the bottom right corner and
    // scroll the first row away.
    screen.Write(std::string(row < ScreenBuffer::kRows ? 80 : 79, static_cast<char>('a' + row - 1)));
  }
  return screen;
}

}  // namespace

TEST(ScreenBuffer, WritesLinesFromTheTopLeftCorner) {
  ScreenBuffer screen;
  screen.Write("\r\n\r\nhello\r\nworld");
  EXPECT_EQ(screen.Text(3, 1, 6), "hello ");
  EXPECT_EQ(screen.Text(4, 1, 5), "world");
  EXPECT_EQ(screen.CursorColumn(), 6);
  EXPECT_EQ(screen.CursorRow(), 4);
}

TEST(ScreenBuffer, AWindowClearsOnlyItsRectangleInItsBackground) {
  auto screen = Filled();
  screen.SetBackground(1);
  screen.SetForeground(14);
  // The window is left, top, right, bottom, all inclusive: columns 10 to 60 are 51 cells wide.
  // Setting it also moves the cursor to its top left corner.
  screen.SetWindow({10, 5, 60, 12});
  screen.Clear();
  EXPECT_EQ(screen.Text(4, 1, 80), std::string(80, 'd'));
  EXPECT_EQ(screen.Text(5, 1, 9), std::string(9, 'e'));
  EXPECT_EQ(screen.Text(5, 10, 60), std::string(51, ' '));
  EXPECT_EQ(screen.Text(5, 61, 80), std::string(20, 'e'));
  EXPECT_EQ(screen.Text(13, 1, 80), std::string(80, 'm'));
  EXPECT_EQ(screen.At(10, 5), (Cell{' ', 14, 1}));
  EXPECT_EQ(screen.At(9, 5), (Cell{'e', 7, 0}));
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.CursorRow(), 5);
}

TEST(ScreenBuffer, TextWrapsAtTheWindowsRightEdgeAndScrollsOnlyTheWindow) {
  auto screen = Filled();
  screen.SetWindow({10, 5, 14, 7});
  screen.Clear();
  screen.Write("12345678\r\nxy");  // five columns: wraps after "12345"
  // Columns 9 and 15 lie just outside the window, so the row letters at both ends prove that
  // nothing spilled over the edges.
  EXPECT_EQ(screen.Text(5, 9, 15), "e12345e");
  EXPECT_EQ(screen.Text(6, 9, 15), "f678  f");
  EXPECT_EQ(screen.Text(7, 9, 15), "gxy   g");
  screen.Write("\r\n");  // on the window's last row: the window scrolls
  EXPECT_EQ(screen.Text(5, 9, 15), "e678  e");
  EXPECT_EQ(screen.Text(6, 9, 15), "fxy   f");
  EXPECT_EQ(screen.Text(7, 9, 15), "g     g");
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.Text(4, 1, 80), std::string(80, 'd')) << "nothing above the window moved";
  EXPECT_EQ(screen.Text(8, 1, 80), std::string(80, 'h')) << "nothing below the window moved";
}

// Wrapping happens as soon as the last column is filled, not when the next character comes. Five
// letters in five columns therefore end on row 6 and the line end goes to row 7; with a sixth
// column they stay on row 5 and end on row 6.
TEST(ScreenBuffer, ALineExactlyAsWideAsTheWindowLeavesTheCursorOnTheNextRow) {
  ScreenBuffer screen;
  screen.SetWindow({10, 5, 14, 9});
  screen.Write("abcde\r\n");
  // The write filled the row and moved on; the line end then went one row more.
  EXPECT_EQ(screen.CursorRow(), 7);
  screen.SetWindow({10, 5, 15, 9});
  screen.Write("abcde\r\n");
  EXPECT_EQ(screen.CursorRow(), 6);
}

TEST(ScreenBuffer, BackspaceStepsBackAcrossTheWindowsRows) {
  ScreenBuffer screen;
  screen.SetWindow({10, 5, 12, 8});
  screen.Write("abcd");
  EXPECT_EQ(screen.CursorColumn(), 11);
  // The first "\b \b" blanks d on row 6. The next backspace goes from column 10 up to column 12 of
  // row 5, the blank overwrites c and wraps, and the last backspace returns to column 12.
  screen.Write("\b \b\b \b");
  EXPECT_EQ(screen.CursorColumn(), 12);
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.Text(5, 10, 12), "ab ");
  EXPECT_EQ(screen.Text(6, 10, 12), "   ");
  screen.SetWindow({10, 5, 12, 8});
  screen.Write("\b");  // at the top left corner: stays
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.CursorRow(), 5);
}

TEST(ScreenBuffer, IgnoresAWindowThatDoesNotFit) {
  ScreenBuffer screen;
  screen.SetWindow({10, 5, 60, 12});
  // In turn: left below 1, right past 80, bottom past 25, left beyond right, top beyond bottom.
  // Each leaves the earlier window in force.
  for (const Window bad : {Window{0, 5, 60, 12}, Window{10, 5, 81, 12}, Window{10, 5, 60, 26}, Window{61, 5, 60, 12},
                           Window{10, 13, 60, 12}}) {
    screen.SetWindow(bad);
    EXPECT_EQ(screen.CurrentWindow(), (Window{10, 5, 60, 12}));
  }
}

// The foreground keeps four bits, so 31 becomes 15; the background keeps three, so 9 becomes 1.
TEST(ScreenBuffer, ColoursKeepTheirLowBits) {
  ScreenBuffer screen;
  screen.SetForeground(15 + 16);
  screen.SetBackground(9);
  screen.Write("x");
  EXPECT_EQ(screen.At(1, 1), (Cell{'x', 15, 1}));
}
