// The few ANSI escape sequences the setup program's terminal needs.
#pragma once

#include <string>

#include "common/pc_colours.h"

namespace ansi {

// Cursor to a screen column and row, both from 1.
[[nodiscard]] inline std::string MoveTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// A PC text colour (0 to 15) on a PC background (0 to 7).
[[nodiscard]] inline std::string Colours(int foreground, int background) {
  const int fore = (IsBrightColour(foreground) ? 90 : 30) + AnsiColourNumber(foreground);
  const int back = 40 + AnsiColourNumber(background);
  return "\x1b[0;" + std::to_string(fore) + ";" + std::to_string(back) + "m";
}

inline constexpr const char* kResetAttributes = "\x1b[0m";
inline constexpr const char* kClearScreen = "\x1b[2J";
inline constexpr const char* kHideCursor = "\x1b[?25l";
inline constexpr const char* kShowCursor = "\x1b[?25h";

}  // namespace ansi
