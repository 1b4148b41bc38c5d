/*
 * Compares the wanted screen with a copy of what the terminal last got and emits escape sequences
 * and glyphs for the differences. The copy, the cursor and the colours carry over between calls,
 * so the bytes of every Paint must reach the terminal in order.
 */
#include "setup/screen_painter.h"

#include "common/cp437.h"
#include "setup/ansi.h"

void ScreenPainter::Glyph(std::string& out, char glyph) const {
  const auto byte = static_cast<unsigned char>(glyph);
  // A control byte (from a hand-edited file) must not act on the terminal.
  if (byte < 32 || byte == 127) {
    out += '?';
  } else if (byte >= 128 && utf8_) {
    out += Cp437CharToUtf8(byte);
  } else {
    out += glyph;
  }
}

std::string ScreenPainter::Paint(const ScreenBuffer& screen) {
  std::string out;
  if (!started_) {
    started_ = true;
    out += ansi::Colours(7, 0);
    out += ansi::kClearScreen;
    // A default buffer is blank grey on black, just what the clear leaves, so blank cells of that
    // kind need no output.
    shown_ = ScreenBuffer();
    colours_ = {7, 0};
    cursor_.reset();
  }
  std::string cells;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      const Cell& wanted = screen.At(column, row);
      if (wanted == shown_.At(column, row)) continue;
      // An unknown cursor equals no position, so it forces a move; neighbouring changed cells need
      // none.
      if (cursor_ != std::pair{column, row}) cells += ansi::MoveTo(column, row);
      const std::pair colours{static_cast<int>(wanted.foreground), static_cast<int>(wanted.background)};
      if (colours_ != colours) {
        cells += ansi::Colours(colours.first, colours.second);
        colours_ = colours;
      }
      Glyph(cells, wanted.glyph);
      // After the last column the terminal's cursor waits at the edge.
      if (column < ScreenBuffer::kColumns) {
        cursor_ = std::pair{column + 1, row};
      } else {
        cursor_.reset();
      }
    }
  }
  shown_ = screen;
  const std::pair wanted_cursor{screen.CursorColumn(), screen.CursorRow()};
  if (!cells.empty()) {
    out += ansi::kHideCursor;
    out += cells;
  }
  // Compared after the cells are drawn, since drawing moves the cursor. A cursor move alone is
  // sent without hiding it.
  if (cursor_ != wanted_cursor) {
    out += ansi::MoveTo(wanted_cursor.first, wanted_cursor.second);
    cursor_ = wanted_cursor;
  }
  if (!cells.empty()) out += ansi::kShowCursor;
  return out;
}
