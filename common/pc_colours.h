// The 16 PC text colours by name, as the door operations and the control
// file take them, and their ANSI colour numbers.
#pragma once

enum PcColour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The ANSI colour number (0-7, added to 30 for a foreground, 40 for a
// background) of a PC colour; the bright half 8-15 counts as its dark twin.
// The PC counts blue, green, red as bits 1, 2, 4; ANSI counts red, green, blue.
[[nodiscard]] constexpr int AnsiColourNumber(int pc_colour) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOfPc[pc_colour & 7];
}
// The table swaps the PC's blue and red bits.
static_assert([] {
  for (int pc = 0; pc < 8; ++pc) {
    const int blue = pc & 1, green = pc & 2, red = pc & 4;
    if (AnsiColourNumber(pc) != (blue << 2 | green | red >> 2)) return false;
  }
  return true;
}());

// True for the bright half of the PC colours (8-15).
[[nodiscard]] constexpr bool IsBrightColour(int pc_colour) { return (pc_colour & 8) != 0; }
