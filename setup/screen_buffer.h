// The local text screen as the setup program sees it: 80 columns by 25 rows of
// code page 437 characters in the 16 PC colours, with a rectangular output
// window. Text written goes to the window's cursor, wraps at the window's
// right edge onto the window's next row and scrolls only the window; clearing
// clears only the window. A pure value: the terminal paints it, tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  char glyph = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;

  bool operator==(const Cell&) const = default;
};

// Columns and rows counted from 1, both edges included.
struct Window {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;

  bool operator==(const Window&) const = default;
};

class ScreenBuffer {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // Blank, light grey on black, the whole screen as the window, cursor top left.
  ScreenBuffer();

  // Makes the rectangle the window and puts the cursor at its top left corner.
  // A rectangle that does not fit the screen is ignored.
  void SetWindow(const Window& window);
  // Text colour 0 to 15 and background 0 to 7 (higher values keep their low bits).
  void SetForeground(int colour);
  void SetBackground(int colour);
  // Blanks the window in the current background; cursor to its top left.
  void Clear();
  // Writes code page 437 text at the cursor. CR goes to the window's left
  // edge, LF down one row (scrolling the window at its bottom), Backspace one
  // column back (to the end of the row above at the left edge), a bell is
  // dropped; every other byte is a character.
  void Write(std::string_view text);

  [[nodiscard]] const Cell& At(int column, int row) const;
  // The 80 characters of a screen row.
  [[nodiscard]] std::string RowText(int row) const;
  // Characters from column first to column last of a row.
  [[nodiscard]] std::string Text(int row, int first, int last) const;

  const Window& CurrentWindow() const { return window_; }
  // The cursor on the screen (not relative to the window).
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  std::uint8_t Foreground() const { return foreground_; }
  std::uint8_t Background() const { return background_; }

  bool operator==(const ScreenBuffer&) const = default;

 private:
  Cell& CellAt(int column, int row);
  void Put(char glyph);
  void LineFeed();
  void ScrollWindow();
  Cell Blank() const { return Cell{' ', foreground_, background_}; }

  std::array<Cell, kColumns * kRows> cells_{};
  Window window_{};
  int column_ = 1;
  int row_ = 1;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
};
