// The kit's reader of the control file: every key except the door's own
// MAXDAYS and MAXGAMES, in any letter case, with the kit's defaults for the
// keys that are missing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"

// The BBSTYPE words: which drop file the kit reads, or which log-on.
enum class BbsType {
  Spitfire,  // SFDOORS.DAT
  DoorSys,   // DOOR.SYS
  Pcb12,     // PCBOARD.SYS, PCBoard 12 layout
  Pcb14,     // PCBOARD.SYS, PCBoard 14 layout
  Rbbs,      // DORINFO<node>.DEF
  Quick,     // as Rbbs
  Wwiv,      // CHAIN.TXT
  Wildcat,   // CALLINFO.BBS
  Phoenix,   // INFO.BBS
  TwoAm,     // JUMPER.DAT
  Door32,    // DOOR32.SYS
  Local,     // no drop file: the kit asks the caller's name
  Sysop,     // no drop file: the caller is the sysop
};

struct KitSettings {
  std::string sysop_first = "The";
  std::string sysop_last = "Sysop";
  std::string bbs_name = "The Not-Yet-Named bbs";
  bool bbs_name_given = false;  // a BBSNAME line was there
  bool local_colour = true;     // off with MONO, on again with COLOR
  BbsType bbs_type = BbsType::Local;
  int com_port = 1;       // COMPORT or FORCECOM, low 8 bits
  bool internal = false;  // the kit's own serial routines
  long max_time = 999;    // minutes, 0 to 65535
  bool quiet = false;
  bool status = true;
  int stat_fore = 0;
  int stat_back = 7;
  bool color1 = false;
  bool line43 = false;
  bool sound_blaster = false;
  int sb_int = 7;
  int sb_addr = 544;
};

// The longest key, value or name the kit keeps.
inline constexpr std::size_t kKitValueLimit = 80;

// Reads the control file's lines. A BBSTYPE or STATUS value outside its list
// is KitStartError("ERROR: Invalid parameter", exit 0, bells).
[[nodiscard]] KitSettings ReadKitControl(const std::vector<std::string>& lines);

// Reads the named control file from the directory. A missing file is
// KitStartError("ERROR: Configuration file, <name>, is missing!" and a
// second line with the directory and how the file is made, exit 2, bells);
// another failure to read it is the file layer's run-time error.
[[nodiscard]] KitSettings LoadKitControl(const DataDir& files, std::string_view control_file);
