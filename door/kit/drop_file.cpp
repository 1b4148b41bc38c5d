/*
 * Finds out which layout a drop file has and turns its content into a DropFileCall. ReadDropFile
 * splits the path, loads the content within fixed limits and hands it to ParseDropFile, which
 * passes it to the parser of that layout. A file that is missing or cannot be read leaves as
 * KitStartError, so callers have one kind of failure to report. Names and types are mapped in both
 * directions, but PCBOARD.SYS alone does not tell its layout, which is then settled from the
 * content. No state is kept between calls.
 */
#include "door/kit/drop_file.h"

#include <utility>

#include "common/exit_codes.h"
#include "common/run_time_error.h"
#include "common/text.h"
#include "common/text_file.h"
#include "door/kit/door_start.h"
#include "door/kit/drop_file_fields.h"

namespace {

// What the kit takes of a drop file: the longest text layout has 52 lines
// and writers append more, so 200 lines of 255 characters; PCBOARD.SYS is a
// binary record of under 200 bytes.
constexpr LineLimits kDropFileLimits{200, 255};
constexpr std::size_t kPcBoardBytes = 4096;

// Separates the binary record from the text layouts. A new binary type must be added here, or
// DropFileContent would read it as lines.
bool IsPcBoard(DropFileType type) {
  return type == DropFileType::PcBoard || type == DropFileType::PcBoard12 || type == DropFileType::PcBoard14;
}

// The drop file's content within the kit's limits; nullopt when missing.
// Drop files may be links: the BBS writes them where it likes.
std::optional<std::string> DropFileContent(const DataDir& place, DropFileType type, std::string_view name) {
  // The record is read as raw bytes because its fields sit at fixed offsets and any byte in it may
  // equal a line end.
  if (IsPcBoard(type)) return place.ReadIfExists(name, kPcBoardBytes, Links::Followed);
  const auto lines = place.ReadLinesIfExists(name, kDropFileLimits, Links::Followed);
  if (!lines) return std::nullopt;
  return JoinLines(*lines);
}

// Called before any reading in ReadDropFile, and again in ParseDropFile for callers that bring
// their own content.
[[noreturn]] void InfoBbsNotSupported() {
  throw KitStartError(
      "ERROR: The drop file INFO.BBS is not supported: no published layout of it is known. "
      "Have the BBS write DOOR.SYS (BBSTYPE DOORSYS) or DORINFO1.DEF (BBSTYPE RBBS) for this door instead.",
      kExitBadStart, false);
}

}  // namespace

// The node matters only for DorInfo. All three PCBoard types share one name, so going back through
// DropFileTypeOfName gives plain PcBoard and loses the layout.
std::string DropFileName(DropFileType type, int node) {
  switch (type) {
    case DropFileType::SfDoors: return "SFDOORS.DAT";
    case DropFileType::DoorSys: return "DOOR.SYS";
    case DropFileType::PcBoard12:
    case DropFileType::PcBoard14:
    case DropFileType::PcBoard: return "PCBOARD.SYS";
    case DropFileType::DorInfo: return "DORINFO" + std::to_string(node) + ".DEF";
    case DropFileType::Chain: return "CHAIN.TXT";
    case DropFileType::CallInfo: return "CALLINFO.BBS";
    case DropFileType::InfoBbs: return "INFO.BBS";
    case DropFileType::Jumper: return "JUMPER.DAT";
    case DropFileType::Door32: return "DOOR32.SYS";
  }
  return {};
}

std::optional<DropFileType> DropFileTypeOfName(std::string_view file_name) {
  // Only a forward slash ends a directory: "node1/door.sys" is cut to "door.sys" and then matched
  // as DOOR.SYS.
  const auto slash = file_name.find_last_of('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  const std::string name = UpperAscii(file_name);
  static constexpr std::pair<std::string_view, DropFileType> kNames[] = {
      {"SFDOORS.DAT", DropFileType::SfDoors},   {"DOOR.SYS", DropFileType::DoorSys},
      {"PCBOARD.SYS", DropFileType::PcBoard},   {"CHAIN.TXT", DropFileType::Chain},
      {"CALLINFO.BBS", DropFileType::CallInfo}, {"INFO.BBS", DropFileType::InfoBbs},
      {"JUMPER.DAT", DropFileType::Jumper},     {"DOOR32.SYS", DropFileType::Door32},
  };
  for (const auto& [known, type] : kNames) {
    if (name == known) return type;
  }
  // DORINFO1.DEF, DORINFOA.DEF, DORINFO12.DEF: the node's digits or letter.
  constexpr std::string_view kDorInfo = "DORINFO";
  constexpr std::string_view kDef = ".DEF";
  // The strict comparison asks for at least one character between the two parts, so DORINFO.DEF is
  // refused, and it keeps the length below from wrapping under zero. DORINFO12.DEF has 13
  // characters, which leaves 13 - 7 - 4 = 2 for "12".
  if (name.size() > kDorInfo.size() + kDef.size() && name.starts_with(kDorInfo) && name.ends_with(kDef)) {
    const std::string_view middle =
        std::string_view(name).substr(kDorInfo.size(), name.size() - kDorInfo.size() - kDef.size());
    bool plain = true;
    // The name is already in upper case, so small letters need no test of their own.
    for (const char c : middle) plain = plain && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
    if (plain) return DropFileType::DorInfo;
  }
  return std::nullopt;
}

DropFileCall ParseDropFile(DropFileType type, std::string_view content, std::string_view shown_name,
                           const DropFileOptions& options) {
  switch (type) {
    case DropFileType::SfDoors: return ParseSfDoors(content, shown_name);
    case DropFileType::DoorSys: return ParseDoorSys(content, shown_name);
    case DropFileType::PcBoard12: return ParsePcBoard12(content, shown_name);
    case DropFileType::PcBoard14: return ParsePcBoard14(content, shown_name);
    case DropFileType::PcBoard:
      // Only a type without a stated layout is judged by content; PcBoard12 and PcBoard14 above
      // are taken at their word.
      return LooksLikePcBoard14(content) ? ParsePcBoard14(content, shown_name) : ParsePcBoard12(content, shown_name);
    case DropFileType::DorInfo: return ParseDorInfo(content, shown_name, options.color1);
    case DropFileType::Chain: return ParseChain(content, shown_name);
    case DropFileType::CallInfo: return ParseCallInfo(content, shown_name);
    // The function does not return, so this case cannot run on into Jumper.
    case DropFileType::InfoBbs: InfoBbsNotSupported();
    case DropFileType::Jumper: return ParseJumper(content, shown_name);
    case DropFileType::Door32: return ParseDoor32(content, shown_name);
  }
  InfoBbsNotSupported();
}

DropFileCall ReadDropFile(DropFileType type, const std::filesystem::path& path, const DropFileOptions& options) {
  // Tested before the disk is touched, so the sysop reads that the format is unsupported even when
  // the file is missing.
  if (type == DropFileType::InfoBbs) InfoBbsNotSupported();
  // A bare file name has an empty parent path, so the current directory is named explicitly.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const DataDir place(directory);
  const std::string name = path.filename().string();
  const std::string shown = place.Resolve(name).string();
  std::optional<std::string> content;
  // Only the reading is inside the try. A missing file comes back as nullopt and gets its own
  // message below, and errors from the parser pass through unchanged.
  try {
    content = DropFileContent(place, type, name);
  } catch (const RunTimeError& error) {
    throw KitStartError("ERROR: Drop file " + shown + " cannot be read: " + error.Reason(), kExitBadStart, false);
  }
  if (!content) throw KitStartError("ERROR: Drop file " + shown + " is missing!", kExitBadStart, false);
  return ParseDropFile(type, *content, shown, options);
}
