// What tests read in the caller's bytes.
#pragma once

#include <string>
#include <string_view>

// The door's clear screen as the caller receives it: a form feed, "erase
// display", "cursor home". Spelled out here so that a test notices a change.
inline const std::string kCallerClear = "\f\x1b[2J\x1b[H";

// The index of the last byte of the escape sequence that starts at at (an
// ESC): the final byte of "ESC [ ... x", or the byte after a lone ESC; the
// last index of bytes when the sequence is cut off.
inline std::size_t EscapeEnd(std::string_view bytes, std::size_t at) {
  std::size_t i = at + 1;
  if (i < bytes.size() && bytes[i] == '[') {
    ++i;
    while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
  }
  return i < bytes.size() ? i : bytes.size() - 1;
}
