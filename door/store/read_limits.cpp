#include "door/store/read_limits.h"

#include "common/control_settings.h"

GameLimits ParseLimits(const std::vector<std::string>& lines) {
  // The control file's one reader; without a line a limit stays 0.
  ControlSettings settings;
  settings.MaxDays = 0;
  settings.MaxGames = 0;
  ApplyControlLines(lines, settings);
  return GameLimits{settings.MaxDays, settings.MaxGames};
}

GameLimits ReadLimits(const DataDir& files) {
  return ParseLimits(files.ReadLines(kControlFile, kControlFileLimits, Links::Followed));
}
