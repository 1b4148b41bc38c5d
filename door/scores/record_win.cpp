/*
 * Draws the screen that follows a win: RecordWin clears it, has ShowWinBanner draw the block
 * letters and their message, then adds the sorting line in its own colour.
 */
#include "door/scores/record_win.h"

#include <array>
#include <string_view>

#include "common/cp437.h"
#include "common/pc_colours.h"

namespace {

constexpr int kBannerColour = kRed;
constexpr int kSortingColour = kLightRed;

// CONGRATULATIONS! in block letters, 65 characters a line.
constexpr std::array<std::string_view, 4> kBanner = {
    "   ╔═ ╔═╗ ╔═╗ ╔═  ╔══╗ ╔═╗ ═╦═ ╗ ╔ ╗   ╔═╗ ═╦═ ═╦═ ╔═╗ ╔═╗ ╔══  ╗"_cp437,
    "   ║  ║ ║ ║ ║ ║ ╗ ╠═╦╝ ╠═╣  ║  ║ ║ ║   ╠═╣  ║   ║  ║ ║ ║ ║ ╚═╗  ║"_cp437,
    "   ║  ║ ║ ║ ║ ║ ║ ║ ║  ║ ║  ║  ║ ║ ║   ║ ║  ║   ║  ║ ║ ║ ║   ║  ║"_cp437,
    "   ╚═ ╚═╝ ╝ ╚ ╚═╝ ╝ ╚  ╝ ╚  ╝  ╚═╝ ╚═╝ ╝ ╚  ╝  ═╩═ ╚═╝ ╝ ╚ ╚═╝  ═"_cp437,
};
// size() counts bytes, so this holds only while each box character is a single code page 437 byte;
// a line left in UTF-8 or with a lost blank stops the build.
static_assert(
    [] {
      for (const auto line : kBanner) {
        if (line.size() != 65) return false;
      }
      return true;
    }(),
    "every banner line is 65 characters");

}  // namespace

void ShowWinBanner(Door& door) {
  door.DoorSetForeground(kBannerColour);
  for (int i = 0; i < 3; ++i) door.DoorWriteLine();
  for (const auto line : kBanner) door.DoorWriteLine(line);
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine("  Just a second while I write you score and sort the score file!");
}

void RecordWin(Door& door) {
  door.DoorClearScreen();
  ShowWinBanner(door);
  door.DoorWriteLine();
  door.DoorSetForeground(kSortingColour);
  // Written without a line end, so whatever is sent next continues on this line.
  door.DoorWrite("Sorting Game Scores.....");
}
