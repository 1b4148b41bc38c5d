#include "door/shell/read_limits.h"

#include "common/text.h"

GameLimits ParseLimits(const std::vector<std::string>& lines) {
  GameLimits limits;
  for (const auto& line : lines) {
    const auto [key, value] = SplitAt(' ', line);
    if (key == "MAXDAYS") limits.MaxDays = ReadNumber16(value);
    if (key == "MAXGAMES") limits.MaxGames = ReadNumber16(value);
  }
  return limits;
}

GameLimits ReadLimits(const DataDir& files) { return ParseLimits(files.ReadLines(kControlFile)); }
