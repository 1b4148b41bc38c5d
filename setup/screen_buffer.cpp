/*
 * Keeps a grid of cells and a cursor that stays inside the current window. Write sorts control
 * bytes from characters; Put stores a character and moves on, and LineFeed scrolls when the window
 * has no row left. Writing, clearing and scrolling share the window, the cursor and the current
 * colours.
 */
#include "setup/screen_buffer.h"

#include <stdexcept>

ScreenBuffer::ScreenBuffer() = default;

void ScreenBuffer::SetWindow(const Window& window) {
  const bool fits = window.left >= 1 && window.top >= 1 && window.right <= kColumns && window.bottom <= kRows &&
                    window.left <= window.right && window.top <= window.bottom;
  if (!fits) return;
  window_ = window;
  column_ = window.left;
  row_ = window.top;
}

void ScreenBuffer::SetForeground(int colour) { foreground_ = static_cast<std::uint8_t>(colour & 15); }

void ScreenBuffer::SetBackground(int colour) { background_ = static_cast<std::uint8_t>(colour & 7); }

void ScreenBuffer::Clear() {
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) CellAt(column, row) = Blank();
  }
  column_ = window_.left;
  row_ = window_.top;
}

void ScreenBuffer::Write(std::string_view text) {
  for (const char byte : text) {
    switch (byte) {
      case '\r': column_ = window_.left; break;
      case '\n': LineFeed(); break;
      // Moves without erasing, so a caller rubs out with "\b \b". At the window's top left corner
      // it does nothing.
      case '\b':
        if (column_ > window_.left) {
          --column_;
        } else if (row_ > window_.top) {
          --row_;
          column_ = window_.right;
        }
        break;
      case '\a': break;
      default: Put(byte); break;
    }
  }
}

const Cell& ScreenBuffer::At(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) throw std::out_of_range("screen cell");
  // Row by row from 0: column 80 of row 25 is 24 * 80 + 79 = 1999, the last of 2000 cells.
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

// Does no range check, unlike At; it relies on SetWindow refusing rectangles off the screen.
Cell& ScreenBuffer::CellAt(int column, int row) {
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

std::string ScreenBuffer::RowText(int row) const { return Text(row, 1, kColumns); }

std::string ScreenBuffer::Text(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) text += At(column, row).glyph;
  return text;
}

// Wraps at once, not at the next character, so a glyph in the window's bottom right corner scrolls
// the window immediately.
void ScreenBuffer::Put(char glyph) {
  CellAt(column_, row_) = Cell{glyph, foreground_, background_};
  if (column_ < window_.right) {
    ++column_;
    return;
  }
  // Past the right edge: on to the start of the window's next row.
  column_ = window_.left;
  LineFeed();
}

void ScreenBuffer::LineFeed() {
  if (row_ < window_.bottom) {
    ++row_;
  } else {
    ScrollWindow();
  }
}

void ScreenBuffer::ScrollWindow() {
  // Goes from the top down, so that each row is copied up before it is overwritten.
  for (int row = window_.top; row < window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      CellAt(column, row) = CellAt(column, row + 1);
    }
  }
  for (int column = window_.left; column <= window_.right; ++column) CellAt(column, window_.bottom) = Blank();
}
