/*
 * Turns the lines of a control file into a settings record and the record back into lines. Three
 * tables pair a key with a pointer to the member it sets; ApplyLine searches them for texts,
 * numbers and flags in that order and handles STATUS by itself. ControlLines does not use the
 * tables: it spells the keys again in the order of the file, so a new key needs a table row and a
 * line there. The code keeps no state, and DataDir does the file work.
 */
#include "common/control_settings.h"

#include "common/text.h"

namespace {

// The on/off keys, written as the key or ";" and the key.
struct FlagKey {
  std::string_view key;
  bool ControlSettings::*field;
};

constexpr FlagKey kFlags[] = {
    {"MONO", &ControlSettings::Mono},     {"INTERNAL", &ControlSettings::Internal}, {"QUIET", &ControlSettings::Quiet},
    {"COLOR1", &ControlSettings::Color1}, {"43LINE", &ControlSettings::Line43},
};

struct TextKey {
  std::string_view key;
  std::string ControlSettings::*field;
};

constexpr TextKey kTexts[] = {
    {"SYSOPFIRST", &ControlSettings::SysopFirst},
    {"SYSOPLAST", &ControlSettings::SysopLast},
    {"BBSNAME", &ControlSettings::BbsName},
    {"BBSTYPE", &ControlSettings::BbsType},
};

struct NumberKey {
  std::string_view key;
  std::int16_t ControlSettings::*field;
};

constexpr NumberKey kNumbers[] = {
    {"COMPORT", &ControlSettings::ComPort},   {"MAXTIME", &ControlSettings::MaxTime},
    {"STATFORE", &ControlSettings::StatFore}, {"STATBACK", &ControlSettings::StatBack},
    {"MAXDAYS", &ControlSettings::MaxDays},   {"MAXGAMES", &ControlSettings::MaxGames},
};

// Built by appending: "literal" + string at -O3 trips a false -Wrestrict in GCC 12.
std::string Flag(std::string_view key, bool on) {
  // MONO gives "MONO" when on and ";MONO" when off, the two forms that ApplyLine takes back.
  std::string line;
  if (!on) line += ';';
  line += key;
  return line;
}

std::string Value(std::string_view key, std::string_view value) { return std::string(key) + " " + std::string(value); }

// The number becomes a std::string, so this calls the overload above and not itself: MAXTIME with
// 60 gives "MAXTIME 60".
std::string Value(std::string_view key, std::int16_t number) { return Value(key, std::to_string(number)); }

// Applies one line (already cut to the limit).
void ApplyLine(std::string_view line, ControlSettings& settings) {
  const auto [key, value] = SplitKey(line);
  for (const auto& text : kTexts) {
    if (key == text.key) {
      settings.*text.field = value;
      return;
    }
  }
  for (const auto& number : kNumbers) {
    if (key == number.key) {
      settings.*number.field = ReadNumber16(value);
      return;
    }
  }
  for (const auto& flag : kFlags) {
    if (key == flag.key) {
      settings.*flag.field = true;
      return;
    }
    // An off flag has to be applied, not skipped as a comment: Quiet is on by default, and without
    // this branch ";QUIET" would leave it on. The lengths are compared first, so the key is the
    // flag's name plus exactly one character.
    if (key.size() == flag.key.size() + 1 && key[0] == ';' && key.substr(1) == flag.key) {
      settings.*flag.field = false;
      return;
    }
  }
  // Only these two spellings turn it on; "on", "OFF" and an empty value turn it off.
  if (key == "STATUS") settings.Status = value == "ON" || value == "On";
}

}  // namespace

void SetDefaultSettings(ControlSettings& settings) {
  settings.SysopFirst = "SysopFirstName";
  settings.SysopLast = "SysopLastName";
  settings.BbsName = kPlaceholderBbsName;
  settings.Mono = false;
  settings.BbsType = "SPITFIRE";
  // Written as ";ComPort", a key that ApplyLine does not know, so reading that line over these
  // defaults leaves 0.
  settings.ComPort = 0;
  settings.MaxTime = 60;
  settings.MaxDays = 30;
  settings.MaxGames = 0;
  settings.Internal = false;
  settings.Quiet = true;
  settings.Status = true;
  settings.Color1 = false;
  settings.Line43 = false;
  settings.StatFore = 14;
  settings.StatBack = 1;
}

std::pair<std::string, std::string> SplitKey(std::string_view line) { return SplitAt(' ', line); }

std::vector<std::string> ControlLines(const ControlSettings& settings) {
  return {
      Value("SYSOPFIRST", settings.SysopFirst),
      Value("SYSOPLAST", settings.SysopLast),
      Value("BBSNAME", settings.BbsName),
      Flag("MONO", settings.Mono),
      Value("BBSTYPE", settings.BbsType),
      // A port of 0 is no port: the line stays a comment to the kit.
      settings.ComPort == 0 ? std::string(";ComPort") : Value("COMPORT", settings.ComPort),
      Flag("INTERNAL", settings.Internal),
      Value("MAXTIME", settings.MaxTime),
      Flag("QUIET", settings.Quiet),
      Value("STATUS", settings.Status ? "ON" : "OFF"),
      Value("STATFORE", settings.StatFore),
      Value("STATBACK", settings.StatBack),
      Flag("COLOR1", settings.Color1),
      Flag("43LINE", settings.Line43),
      Value("MAXDAYS", settings.MaxDays),
      Value("MAXGAMES", settings.MaxGames),
  };
}

void ApplyControlLines(const std::vector<std::string>& lines, ControlSettings& settings) {
  for (const auto& line : lines) {
    // The cut makes a view, not a copy; a shorter line passes whole.
    ApplyLine(std::string_view(line).substr(0, kControlLineLimit), settings);
  }
}

void ReadControlFile(const DataDir& files, std::string_view name, ControlSettings& settings) {
  // The lines are read before the first one is applied, so a failed read leaves settings
  // untouched.
  ApplyControlLines(files.ReadLines(name, kControlFileLimits, Links::Followed), settings);
}

void WriteControlFile(const DataDir& files, std::string_view name, const ControlSettings& settings) {
  files.ReplaceLines(name, ControlLines(settings));
}
