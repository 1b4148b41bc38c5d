// Brings a terminal from what it shows to what a ScreenBuffer holds, in one
// string of bytes: only the cells that changed, a colour change only where
// the colour changes, and the cursor left where the buffer has it.
#pragma once

#include <optional>
#include <string>

#include "setup/screen_buffer.h"

class ScreenPainter {
 public:
  // utf8: the terminal expects UTF-8, so code page 437 characters above 127
  // go out as their Unicode characters; otherwise as the bytes they are.
  explicit ScreenPainter(bool utf8) : utf8_(utf8) {}

  // The bytes to send. The first call clears the terminal first. Empty when
  // nothing changed.
  [[nodiscard]] std::string Paint(const ScreenBuffer& screen);

  // The terminal shows something else now: the next Paint clears it and
  // sends the whole screen.
  void Restart() { started_ = false; }

 private:
  void Glyph(std::string& out, char glyph) const;

  bool utf8_;
  bool started_ = false;
  ScreenBuffer shown_;
  // Where the terminal's cursor is, and its colours, when known.
  std::optional<std::pair<int, int>> cursor_;
  std::optional<std::pair<int, int>> colours_;
};
