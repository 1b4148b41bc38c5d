// The fixed texts of the door's own screens.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "door/turn/bbs_name.h"

// The title box of the start-up screen, eight lines of 79 characters, as
// it stands for our own name; TitleLines puts the BBS's name in line 2.
inline constexpr std::array<std::string_view, 8> kTitleLines = {
    "██▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀██"_cp437,
    "█                              Hollerwick BBS                                 █"_cp437,
    "█                      ╔═╗ ╔═╗╔═╖ ╓ ╔═ ╔═╗╔╦╗╔╦╗╔═╗╔╗╖                        █"_cp437,
    "█                      ║ ║ ║ ║║ ║ ║ ║  ║ ║║║║║║║║ ║║║║                        █"_cp437,
    "█                      ╠═╩╗╠═╣║ ╠═╩╗║ ╗╠═╣║║║║║║║ ║║║║                        █"_cp437,
    "█                      ║  ║║ ║║ ║  ║║ ║║ ║║║║║║║║ ║║║║                        █"_cp437,
    "█                      ╚══╝╜ ╜╚═╜  ╚╚═╝╜ ╜╜ ╜╜ ╜╚═╝╜╚╝                        █"_cp437,
    "██▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄██"_cp437,
};

// The heading of the main menu and of the maintenance screen: the BBS name
// (ours here; HeadingLines puts the BBS's own) and the word Backgammon in
// box-drawing characters.
inline constexpr std::array<std::string_view, 5> kHeadingLines = {
    "                              Hollerwick BBS"_cp437,
    "                  ╖─╖         ╥"_cp437,
    "                  ║─╢ ╓─╖ ╓── ║/ ╓─╥ ╓─╖ ╥╥╥ ╥╥╥ ╓─╖ ╖─╖"_cp437,
    "                  ╜─╜ ╙─╙ ╙── ╨└ ╙─╢ ╙─╙ ╜ ╜ ╜ ╜ ╙─╜ ╜ ╜"_cp437,
    "                                  ─╜"_cp437,
};

// The title box with the BBS's name (Door::BbsName) centred between its
// borders, where "Hollerwick BBS" stands, with a blank on either side.
inline std::array<std::string, 8> TitleLines(std::string_view bbs_name) {
  constexpr std::string_view kBorder = "█"_cp437;
  constexpr std::size_t kInside = 77;
  std::array<std::string, 8> lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = kTitleLines[i];
  // A blank between the name and each border.
  constexpr std::size_t kLongestName = kInside - 2;
  const std::string name = ScreenBbsName(bbs_name, kLongestName);
  // Centred where ours stands; a name too long for that keeps one blank
  // before it (75 characters fill the box but for a blank on each side).
  std::string inside = CentredBbsName(name, 30);
  if (inside.size() == name.size()) inside = " " + name;
  inside.resize(kInside, ' ');
  lines[1] = std::string(kBorder) + inside + std::string(kBorder);
  return lines;
}

// The heading with the BBS's name centred where "Hollerwick BBS" stands.
inline std::array<std::string, 5> HeadingLines(std::string_view bbs_name) {
  constexpr std::size_t kLongestName = 74;
  std::array<std::string, 5> lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = kHeadingLines[i];
  lines[0] = CentredBbsName(ScreenBbsName(bbs_name, kLongestName), 30);
  return lines;
}
