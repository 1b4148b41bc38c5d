// The BBS's drop file: each published layout read from the file's bytes
// into one record of what the kit needs for the call.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/data_dir.h"

enum class DropFileType {
  SfDoors,    // SFDOORS.DAT
  DoorSys,    // DOOR.SYS
  PcBoard12,  // PCBOARD.SYS, PCBoard 12 layout
  PcBoard14,  // PCBOARD.SYS, PCBoard 14 layout (and its 14.5 extension)
  PcBoard,    // PCBOARD.SYS, layout told by its content
  DorInfo,    // DORINFO<n>.DEF
  Chain,      // CHAIN.TXT
  CallInfo,   // CALLINFO.BBS
  InfoBbs,    // INFO.BBS: no published layout, not supported
  Jumper,     // JUMPER.DAT
  Door32,     // DOOR32.SYS
};

// What the kit takes from a drop file.
struct DropFileCall {
  // Normalised (upper case, no control characters, at most 30 each).
  std::string first_name;
  std::string last_name;
  // The file says the caller sits at the local keyboard.
  bool local = false;
  // The COM port the file names (1 for COM1); 0 when it names none.
  int port = 0;
  // DOOR32.SYS: the comm or socket handle of line 2.
  std::optional<int> handle;
  bool ansi = false;
  // Minutes left in the call; nullopt when the file gives no limit that can
  // be meant (none at all, or more than a day).
  std::optional<long> minutes_left;
  std::optional<int> node;
};

struct DropFileOptions {
  // COLOR1: a DORINFO graphics code 1 already means ANSI colour.
  bool color1 = false;
};

// The longest time left that a drop file can mean, in minutes.
inline constexpr long kLongestDropFileMinutes = 24 * 60;

// Reads a drop file's content. shown_name names the file in messages. A
// file that lacks a line the kit needs, or holds a value that cannot be
// read there, is KitStartError with a message naming the file and the line.
[[nodiscard]] DropFileCall ParseDropFile(DropFileType type, std::string_view content, std::string_view shown_name,
                                         const DropFileOptions& options = {});

// The file name the kit looks for (DORINFO<node>.DEF for DorInfo).
[[nodiscard]] std::string DropFileName(DropFileType type, int node);

// The type a drop file's name says (any letter case, any directory); nullopt
// for a name that is none of the drop files.
[[nodiscard]] std::optional<DropFileType> DropFileTypeOfName(std::string_view file_name);

// Reads and parses the drop file at path (its name matched without regard
// to letter case within its directory). A missing or unreadable file is
// KitStartError with the I/O-failure exit.
[[nodiscard]] DropFileCall ReadDropFile(DropFileType type, const std::filesystem::path& path,
                                        const DropFileOptions& options = {});
