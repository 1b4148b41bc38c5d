// The BBS's name as the door's screens show it (the title box, the menu
// heading, the board's header line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/control_settings.h"

// Our own name, shown until the control file names the sysop's BBS.
inline constexpr std::string_view kOwnBbsName = "Hollerwick BBS";

// The control file's BBS name without control characters (no name may move
// the caller's cursor or break a line), cut to `width` characters;
// kOwnBbsName when the file names none or still holds the setup program's
// placeholder.
inline std::string ScreenBbsName(std::string_view control_name, std::size_t width) {
  std::string name;
  for (const char c : control_name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) name += c;
  }
  if (name.empty() || name == kPlaceholderBbsName) name = kOwnBbsName;
  return name.substr(0, width);
}

// The name centred where kOwnBbsName stands when it starts in column
// `own_start` (counted from 0): blanks before it, none after.
inline std::string CentredBbsName(std::string_view name, std::size_t own_start) {
  const std::size_t centre_twice = 2 * own_start + kOwnBbsName.size();
  const std::size_t start = name.size() < centre_twice ? (centre_twice - name.size()) / 2 : 0;
  return std::string(start, ' ') + std::string(name);
}
