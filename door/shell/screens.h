// The fixed texts of the door's own screens.
#pragma once

#include <array>
#include <string_view>

#include "common/cp437.h"

// The title box of the start-up screen, eight lines of 79 characters.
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
// and the word Backgammon in box-drawing characters.
inline constexpr std::array<std::string_view, 5> kHeadingLines = {
    "                              Hollerwick BBS"_cp437,
    "                  ╖─╖         ╥"_cp437,
    "                  ║─╢ ╓─╖ ╓── ║/ ╓─╥ ╓─╖ ╥╥╥ ╥╥╥ ╓─╖ ╖─╖"_cp437,
    "                  ╜─╜ ╙─╙ ╙── ╨└ ╙─╢ ╙─╙ ╜ ╜ ╜ ╜ ╙─╜ ╜ ╜"_cp437,
    "                                  ─╜"_cp437,
};
