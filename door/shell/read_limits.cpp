#include "door/shell/read_limits.h"

#include "common/control_settings.h"
#include "common/text.h"

GameLimits ParseLimits(const std::vector<std::string>& lines) {
  GameLimits limits;
  for (const auto& whole_line : lines) {
    // A text line holds at most 255 characters; the rest is not read.
    const auto [key, value] = SplitAt(' ', Truncated(whole_line, 255));
    if (key == "MAXDAYS") limits.MaxDays = ReadNumber16(value);
    if (key == "MAXGAMES") limits.MaxGames = ReadNumber16(value);
  }
  return limits;
}

GameLimits ReadLimits(const DataDir& files) {
  return ParseLimits(files.ReadLines(kControlFile, kControlFileLimits, Links::Followed));
}
