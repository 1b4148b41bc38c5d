// The door's two game limits from the control file, read by the data
// library like the other data files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_dir.h"

// The control file as the door opens it (names match without regard to case).
inline constexpr const char* kControlFile = "vellgame.ctl";

struct GameLimits {
  std::int16_t MaxDays = 0;
  std::int16_t MaxGames = 0;
};

// "MAXDAYS" and "MAXGAMES" lines as the control file's reader takes them
// (ApplyControlLines): keys compared exactly (upper case) after a split at
// the first blank, lines cut to kControlLineLimit; the last line wins; a
// missing key leaves 0.
[[nodiscard]] GameLimits ParseLimits(const std::vector<std::string>& lines);

// Reads "vellgame.ctl"; a missing file is a run-time error.
[[nodiscard]] GameLimits ReadLimits(const DataDir& files);
