// The control file as the setup program reads and writes it: the settings
// record, its defaults, the sixteen lines it writes and its reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/data_dir.h"

// The setup program's copy of all settings, one field per key written.
struct ControlSettings {
  std::string SysopFirst;
  std::string SysopLast;
  std::string BbsName;
  bool Mono = false;
  // The value as read, also when it is no word of the type list.
  std::string BbsType;
  // 0 means no port given.
  std::int16_t ComPort = 0;
  bool Internal = false;
  std::int16_t MaxTime = 0;
  bool Quiet = false;
  bool Status = false;
  std::int16_t StatFore = 0;
  std::int16_t StatBack = 0;
  bool Color1 = false;
  bool Line43 = false;
  std::int16_t MaxDays = 0;
  std::int16_t MaxGames = 0;

  bool operator==(const ControlSettings&) const = default;
};

// The longest line the reader takes; the rest of a longer line is dropped.
inline constexpr std::size_t kControlLineLimit = 255;
// What the readers take of the control file: the setup program writes
// sixteen lines; a sysop's comments and additions fit many times over.
inline constexpr LineLimits kControlFileLimits{kTextFileLimits.lines, kControlLineLimit};

// The default name of the setup program's control file.
inline constexpr std::string_view kControlFileName = "Vellgame.ctl";

// The BBS name that SetDefaultSettings gives a new control file: a
// placeholder, not yet the sysop's own name.
inline constexpr std::string_view kPlaceholderBbsName = "BBSNameHere";

// Every field to the value a new control file gets.
void SetDefaultSettings(ControlSettings& settings);

// Key and value of a line: the text before the first blank and all the text
// after it, unchanged. A line without a blank is a key with an empty value.
[[nodiscard]] std::pair<std::string, std::string> SplitKey(std::string_view line);

// The sixteen lines the setup program writes, in their order.
[[nodiscard]] std::vector<std::string> ControlLines(const ControlSettings& settings);

// Applies the lines to settings: keys compared exactly (upper case), the last
// line of a key wins, unknown lines ignored, fields without a line kept.
void ApplyControlLines(const std::vector<std::string>& lines, ControlSettings& settings);

// Reads the file into settings (fields without a line keep their values); a
// missing file is a run-time error. The file may be a link.
void ReadControlFile(const DataDir& files, std::string_view name, ControlSettings& settings);

// Replaces the file whole with the sixteen lines: a reader on another node sees
// the old file or the new one, and a failed write leaves the old one as it was.
void WriteControlFile(const DataDir& files, std::string_view name, const ControlSettings& settings);
