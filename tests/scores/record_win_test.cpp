/*
 * Runs RecordWin for a scripted caller and compares the whole output byte by byte, then checks
 * that the typed key was left unread.
 */
#include "door/scores/record_win.h"

#include <gtest/gtest.h>

#include <array>

#include "common/cp437.h"
#include "tests/support/test_door.h"

namespace {

const std::string kEsc = "\x1b";

constexpr std::array<std::string_view, 4> kBanner = {
    "   ╔═ ╔═╗ ╔═╗ ╔═  ╔══╗ ╔═╗ ═╦═ ╗ ╔ ╗   ╔═╗ ═╦═ ═╦═ ╔═╗ ╔═╗ ╔══  ╗"_cp437,
    "   ║  ║ ║ ║ ║ ║ ╗ ╠═╦╝ ╠═╣  ║  ║ ║ ║   ╠═╣  ║   ║  ║ ║ ║ ║ ╚═╗  ║"_cp437,
    "   ║  ║ ║ ║ ║ ║ ║ ║ ║  ║ ║  ║  ║ ║ ║   ║ ║  ║   ║  ║ ║ ║ ║   ║  ║"_cp437,
    "   ╚═ ╚═╝ ╝ ╚ ╚═╝ ╝ ╚  ╝ ╚  ╝  ╚═╝ ╚═╝ ╝ ╚  ╝  ═╩═ ╚═╝ ╝ ╚ ╚═╝  ═"_cp437,
};

TEST(RecordWin, ShowsTheBannerAndTheSortWithoutWaitingForAKey) {
  TestDoor t;
  // Typed so that a wait would use it up; AllTyped must still be false at the end.
  t.caller.Type("k");
  RecordWin(t.door);
  std::string expected = kCallerClear + kEsc + "[0;31m" + "\r\n\r\n\r\n";
  for (const auto line : kBanner) expected += std::string(line) + "\r\n";
  expected += "\r\n\r\n  Just a second while I write you score and sort the score file!\r\n";
  // No line end follows, so the cursor stays behind the dots.
  expected += "\r\n" + kEsc + "[1;31m" + "Sorting Game Scores.....";
  EXPECT_EQ(t.caller.Take(), expected);
  EXPECT_FALSE(t.caller.AllTyped());
}

}  // namespace
