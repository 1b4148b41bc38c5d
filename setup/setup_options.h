// The setup program's command line: the control file's name, or an option.
// An argument that starts with "-" is an option, never a control file name;
// "--" ends the options, so that a name may start with "-".
#pragma once

#include <string>
#include <vector>

struct SetupOptions {
  bool help = false;     // "--help" or "-h"
  bool version = false;  // "--version"
  // "--defaults": the files made with their defaults, without a terminal.
  bool defaults = false;
  // The first name given, as typed; "Vellgame.ctl" without one. Further
  // names are ignored.
  std::string control_name;
};

// An option that the setup program does not know.
struct SetupOptionError {
  std::string message;  // one line, without a line end
};

// Reads the arguments (without the program name). Throws SetupOptionError.
[[nodiscard]] SetupOptions ParseSetupOptions(const std::vector<std::string>& arguments);
