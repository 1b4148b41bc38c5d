/*
 * Reads the arguments once, from left to right, into a SetupOptions and stops at the first unknown
 * option by throwing.
 */
#include "setup/setup_options.h"

#include <optional>

#include "common/control_settings.h"

SetupOptions ParseSetupOptions(const std::vector<std::string>& arguments) {
  SetupOptions options;
  std::optional<std::string> name;
  bool names_only = false;
  for (const std::string& argument : arguments) {
    const bool option = !names_only && argument.starts_with("-");
    if (!option) {
      if (!name) name = argument;
      continue;
    }
    // With "-- --defaults" the second argument is the control file's name, and a second "--" would
    // be a name too.
    if (argument == "--") {
      names_only = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--defaults") {
      options.defaults = true;
    } else {
      // A lone "-" ends up here as well.
      throw SetupOptionError{"vellsetup: unknown option \"" + argument + "\"; \"vellsetup --help\" shows the usage"};
    }
  }
  options.control_name = name.value_or(std::string(kControlFileName));
  return options;
}
