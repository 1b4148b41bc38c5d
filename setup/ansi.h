// The few ANSI escape sequences the setup program's terminal needs.
#pragma once

#include <string>

namespace ansi {

// Cursor to a screen column and row, both from 1.
inline std::string MoveTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// A PC text colour (0 to 15) on a PC background (0 to 7). The PC counts
// blue, green, cyan, red; ANSI red, green, yellow, blue.
inline std::string Colours(int foreground, int background) {
  static constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fore = (foreground & 8 ? 90 : 30) + kAnsiOrder[foreground & 7];
  const int back = 40 + kAnsiOrder[background & 7];
  return "\x1b[0;" + std::to_string(fore) + ";" + std::to_string(back) + "m";
}

inline constexpr const char* kResetAttributes = "\x1b[0m";
inline constexpr const char* kClearScreen = "\x1b[2J";
inline constexpr const char* kHideCursor = "\x1b[?25l";
inline constexpr const char* kShowCursor = "\x1b[?25h";

}  // namespace ansi
