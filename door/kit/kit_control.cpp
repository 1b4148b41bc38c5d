/*
 * Turns the lines of a control file into a KitSettings. LoadKitControl fetches the lines and hands
 * them to ReadKitControl, which starts from the defaults and passes every line that is not blank
 * or a comment to TakeLine. Lines apply in file order, so a repeated key takes its last value. A
 * key that TakeLine does not know changes nothing and raises no error, which lets the door's own
 * keys stand in the same file.
 */
#include "door/kit/kit_control.h"

#include <iterator>
#include <optional>
#include <utility>

#include "common/control_settings.h"
#include "common/exit_codes.h"
#include "common/missing_file.h"
#include "common/text.h"
#include "door/kit/door_start.h"

namespace {

[[noreturn]] void InvalidParameter() { throw KitStartError("ERROR: Invalid parameter", kExitOk, true); }

// Only spaces separate words; a tab stays inside its word. The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    if (pos > start) words.push_back(line.substr(start, pos - start));
  }
  return words;
}

// A semicolon counts in the first or second column only. The last test also rejects lines of
// nothing but spaces, so TakeLine can rely on a first word.
bool IsSkipped(std::string_view line) {
  if (line.empty()) return true;
  if (line[0] == ';' || (line.size() > 1 && line[1] == ';')) return true;
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// The rest of the line after its first word, trimmed, in its own case.
std::string TextAfterKey(std::string_view line) {
  // For "BBSNAME  My Place " pos goes from 0 to 7, the rest is "  My Place ", and "My Place" comes
  // back with its inner blank kept.
  std::size_t pos = line.find_first_not_of(' ');
  pos = line.find(' ', pos);
  if (pos == std::string_view::npos) return {};
  std::string_view rest = line.substr(pos);
  const auto first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  rest = rest.substr(first, rest.find_last_not_of(' ') - first + 1);
  return Truncated(rest, kKitValueLimit);
}

// A value that ParseNumber rejects becomes 0, not the setting's default.
std::int64_t NumberOf(std::string_view value) { return ParseNumber(value).value_or(0); }
// Higher bits are dropped rather than refused: 257 gives 1, and -1 gives 255.
int LowByte(std::string_view value) { return static_cast<int>(NumberOf(value) & 0xFF); }
int LowWord(std::string_view value) { return static_cast<int>(NumberOf(value) & 0xFFFF); }

std::optional<BbsType> BbsTypeOf(std::string_view word) {
  static constexpr std::pair<std::string_view, BbsType> kWords[] = {
      {"SPITFIRE", BbsType::Spitfire}, {"DOORSYS", BbsType::DoorSys}, {"PCB12", BbsType::Pcb12},
      {"PCB14", BbsType::Pcb14},       {"RBBS", BbsType::Rbbs},       {"QUICK", BbsType::Quick},
      {"WWIV", BbsType::Wwiv},         {"WILDCAT", BbsType::Wildcat}, {"PHOENIX", BbsType::Phoenix},
      {"2AM", BbsType::TwoAm},         {"DOOR32", BbsType::Door32},   {"LOCAL", BbsType::Local},
      {"SYSOP", BbsType::Sysop},
  };
  // One word for each type, in the order of the types.
  static_assert([] {
    // The build stops when a row is missing or out of order; the check counts on Sysop staying the
    // last enumerator.
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
      if (kWords[i].second != static_cast<BbsType>(i)) return false;
    }
    return std::size(kWords) == static_cast<std::size_t>(BbsType::Sysop) + 1;
  }());
  for (const auto& [name, type] : kWords) {
    if (name == word) return type;
  }
  return std::nullopt;
}

// The line must hold at least one word, since words[0] is read unchecked.
void TakeLine(KitSettings& settings, std::string_view line) {
  const auto words = Words(line);
  const std::string key = Truncated(UpperAscii(words[0]), kKitValueLimit);
  // Just the second word, in upper case; names go through TextAfterKey instead to keep their case
  // and later words.
  const std::string value = words.size() > 1 ? Truncated(UpperAscii(words[1]), kKitValueLimit) : std::string();

  if (key == "SYSOPFIRST")
    settings.sysop_first = TextAfterKey(line);
  else if (key == "SYSOPLAST")
    settings.sysop_last = TextAfterKey(line);
  else if (key == "BBSNAME") {
    settings.bbs_name = TextAfterKey(line);
    // Set even when no text follows the key, and the name is then empty instead of the default.
    settings.bbs_name_given = true;
  } else if (key == "MONO")
    settings.local_colour = false;
  else if (key == "COLOR")
    settings.local_colour = true;
  else if (key == "BBSTYPE") {
    const auto type = BbsTypeOf(value);
    // A BBSTYPE without a value ends here too, as the empty word matches no row.
    if (!type) InvalidParameter();
    settings.bbs_type = *type;
  } else if (key == "COMPORT" || key == "FORCECOM")
    settings.com_port = LowByte(value);
  else if (key == "INTERNAL")
    settings.internal = true;
  else if (key == "MAXTIME")
    settings.max_time = LowWord(value);
  else if (key == "QUIET")
    settings.quiet = true;
  else if (key == "STATUS") {
    if (value == "ON")
      settings.status = true;
    else if (value == "OFF")
      settings.status = false;
    else
      InvalidParameter();
  } else if (key == "STATFORE")
    settings.stat_fore = LowByte(value);
  else if (key == "STATBACK")
    settings.stat_back = LowByte(value);
  else if (key == "COLOR1")
    settings.color1 = true;
  else if (key == "43LINE")
    settings.line43 = true;
  else if (key == "SOUNDBLASTER")
    settings.sound_blaster = true;
  else if (key == "SBINT")
    settings.sb_int = LowWord(value);
  else if (key == "SBADDR")
    settings.sb_addr = LowWord(value);
}

}  // namespace

KitSettings ReadKitControl(const std::vector<std::string>& lines) {
  KitSettings settings;
  for (const std::string& whole : lines) {
    // Cut before the skip test, so a line whose first kControlLineLimit characters are spaces is
    // skipped whatever follows.
    const std::string_view line = std::string_view(whole).substr(0, kControlLineLimit);
    if (IsSkipped(line)) continue;
    TakeLine(settings, line);
  }
  return settings;
}

KitSettings LoadKitControl(const DataDir& files, std::string_view control_file) {
  const auto lines = files.ReadLinesIfExists(control_file, kControlFileLimits, Links::Followed);
  // Only an absent result is an error; a file with no lines yields the defaults.
  if (!lines) {
    throw KitStartError("ERROR: Configuration file, " + std::string(control_file) + ", is missing!\n" +
                            SetupCreatesIt(control_file, files.Root()),
                        kExitBadStart, true);
  }
  return ReadKitControl(*lines);
}
