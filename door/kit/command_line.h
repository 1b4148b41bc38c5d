// The kit's command line: switches written with "/" or "-", in either
// letter case. Parsing is pure; what the switches mean for the call is
// decided when the call is planned.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  // How the caller logs on, when a switch names it ("/L", "/M", "/S", "/D");
  // the last such switch wins, and any of them replaces the control file's
  // BBS type.
  enum class LogOn {
    FromControlFile,  // no switch: the control file's BBSTYPE decides
    Local,            // "/L": the kit asks the caller's name at the keyboard
    Maintenance,      // "/M": SYSTEM MAINT, no drop file
    DorInfo,          // "/S": the DORINFO<node>.DEF drop file
    DropFilePath,     // "/D<path>": that drop file, its type from its name
  };

  bool help = false;  // "?" or "/?" as the first argument
  LogOn log_on = LogOn::FromControlFile;
  std::optional<int> node;                    // "/N<node>"
  std::optional<std::string> drop_directory;  // "/P<dir>"
  std::string drop_path;                      // "/D<path>"
  bool socket = false;                        // "/H" or "/H<fd>"
  std::optional<int> descriptor;              // "/H<fd>"; without it DOOR32.SYS line 2
  bool telnet = false;                        // "/I"
  bool remote_stdio = false;                  // "/R"
  std::optional<long> minutes;                // "/T<minutes>"
  bool utf8_caller = false;                   // "/U"
  std::optional<long> write_idle_seconds;     // "/W<seconds>"
  std::optional<long> key_idle_minutes;       // "/K<minutes>"
  std::vector<std::string> ignored;           // arguments that are no switch of the kit
};

// Reads the arguments (without the program name). A switch whose value
// cannot be meant ("/Nx", "/T", "/H-1", "/P" with no directory) is a bad
// start: KitStartError with the I/O-failure exit. Unknown arguments are
// kept in ignored and change nothing.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text shown for "?": the sysop's keys during a call and the switches.
[[nodiscard]] std::string KitHelpText();
