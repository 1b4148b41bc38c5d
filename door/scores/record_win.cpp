#include "door/scores/record_win.h"

#include <array>
#include <string_view>

#include "common/cp437.h"
#include "common/pc_colours.h"
#include "door/store/score_file.h"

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

// Shows that the scores are being sorted and returns the sorted lines.
std::vector<std::string> SortScoreFile(Door& door, const std::vector<std::string>& lines) {
  door.DoorWriteLine();
  door.DoorSetForeground(kSortingColour);
  door.DoorWrite("Sorting Game Scores.....");
  return SortScoreLines(lines, kScoreFile);
}

}  // namespace

void ShowWinBanner(Door& door) {
  door.DoorSetForeground(kBannerColour);
  for (int i = 0; i < 3; ++i) door.DoorWriteLine();
  for (const auto line : kBanner) door.DoorWriteLine(line);
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine("  Just a second while I write you score and sort the score file!");
}

void RecordWin(Session& session, const Win& win, Transaction& change) {
  Door& door = session.door;
  door.DoorClearScreen();
  ShowWinBanner(door);
  // The update and the sort go into the change as one new file.
  const auto credited = CreditWin(session.files.ReadLines(kScoreFile, kScoreFileLimits), win.winner, win.points);
  change.WriteLines(kScoreFile, SortScoreFile(door, credited.lines));
  // The score the file now holds for the caller; a new entry is picked up by
  // the next status scan.
  if (credited.new_score) session.PlayerScore = *credited.new_score;
}
