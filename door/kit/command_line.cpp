/*
 * Turns the argument strings into a CommandLine in one pass from left to right, without opening a
 * file or device. IsSwitch sorts out what is no switch; otherwise the second character picks the
 * case and the rest of the same argument is the value. Numbers go through DecimalValue, which
 * answers nullopt on failure, and the case then calls BadSwitch, which throws. So the first bad
 * switch ends the parse with no result, while a repeated good one replaces the earlier.
 */
#include "door/kit/command_line.h"

#include <limits>

#include "common/exit_codes.h"
#include "common/text.h"
#include "door/kit/door_start.h"

namespace {

// Never returns, so the cases can dereference their optional right after the check.
[[noreturn]] void BadSwitch(const std::string& argument, const std::string& why) {
  throw KitStartError("ERROR: Invalid command line switch " + argument + ": " + why, kExitBadStart, false);
}

// A whole decimal number within 0..limit.
std::optional<long> DecimalValue(const std::string& text, long limit) {
  // Nine digits fit even a 32-bit long, so stol cannot overflow. Length counts, not value:
  // 0000000001 is refused.
  if (!IsDecimalDigits(text) || text.size() > 9) return std::nullopt;
  const long value = std::stol(text);
  if (value > limit) return std::nullopt;
  return value;
}

// "--" and words with two dashes are the door's long options, never a switch.
bool IsSwitch(const std::string& argument) {
  const bool long_option = argument.starts_with("--");
  // Two characters at least: the parser takes the letter at index 1 without a check of its own. A
  // lone "/" or "-" ends up in ignored.
  return argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-') && !long_option;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // Returns before the rest is parsed, so a bad switch after it cannot throw. In a later place
  // "/?" is merely ignored.
  if (!arguments.empty() && (arguments[0] == "?" || arguments[0] == "/?" || arguments[0] == "-?")) {
    line.help = true;
    return line;
  }
  for (const std::string& argument : arguments) {
    if (!IsSwitch(argument)) {
      line.ignored.push_back(argument);
      continue;
    }
    const char letter = UpperAscii(argument.substr(1, 1))[0];
    const std::string value = argument.substr(2);
    switch (letter) {
      case 'L': line.log_on = CommandLine::LogOn::Local; break;
      case 'M': line.log_on = CommandLine::LogOn::Maintenance; break;
      case 'S': line.log_on = CommandLine::LogOn::DorInfo; break;
      case 'N': {
        const auto node = DecimalValue(value, 65535);
        if (!node || *node == 0) BadSwitch(argument, "the node number must be 1 to 65535");
        line.node = static_cast<int>(*node);
        break;
      }
      case 'P':
        if (value.empty()) BadSwitch(argument, "no directory given");
        line.drop_directory = value;
        break;
      case 'D':
        if (value.empty()) BadSwitch(argument, "no drop file given");
        // A later "/L" changes log_on but leaves drop_path filled, so log_on decides whether the
        // path counts.
        line.log_on = CommandLine::LogOn::DropFilePath;
        line.drop_path = value;
        break;
      case 'H':
        line.socket = true;
        // Forgets an earlier number: after "/H5 /H" no descriptor is set.
        line.descriptor.reset();
        if (!value.empty()) {
          const auto descriptor = DecimalValue(value, std::numeric_limits<int>::max());
          if (!descriptor) BadSwitch(argument, "the descriptor must be a number");
          line.descriptor = static_cast<int>(*descriptor);
        }
        break;
      case 'I': line.telnet = true; break;
      case 'R': line.remote_stdio = true; break;
      case 'T': {
        const auto minutes = DecimalValue(value, 65535);
        // Zero passes here, unlike for "/N" and "/W".
        if (!minutes) BadSwitch(argument, "the minutes must be 0 to 65535");
        line.minutes = *minutes;
        break;
      }
      case 'U': line.utf8_caller = true; break;
      case 'W': {
        const auto seconds = DecimalValue(value, 65535);
        if (!seconds || *seconds == 0) BadSwitch(argument, "the seconds must be 1 to 65535");
        line.write_idle_seconds = *seconds;
        break;
      }
      case 'K': {
        // The warning comes a minute before the end: a limit leaves room for it.
        const auto minutes = DecimalValue(value, 1440);
        if (!minutes || *minutes < 2) BadSwitch(argument, "the minutes must be 2 to 1440");
        line.key_idle_minutes = *minutes;
        break;
      }
      default: line.ignored.push_back(argument); break;
    }
  }
  return line;
}

std::string KitHelpText() {
  // The defaults are plain text: the 180 seconds repeat the three minutes of SendLimits::idle and
  // must change with them.
  return "Sysop keys during a call:\n"
         "  Up arrow     the caller's time plus 2 minutes\n"
         "  Down arrow   the caller's time minus 2 minutes\n"
         "  Alt-H        this help\n"
         "\n"
         "Switches (\"/\" or \"-\", either letter case):\n"
         "  /L           local log-on: the kit asks the caller's name\n"
         "  /M           maintenance log-on (SYSTEM MAINT)\n"
         "  /S           read the DORINFO<node>.DEF drop file\n"
         "  /N<node>     the node number (default 1)\n"
         "  /P<dir>      the directory of the drop file\n"
         "  /D<path>     read this drop file; its type comes from its name\n"
         "  /H[<fd>]     the caller on a socket descriptor (alone: DOOR32.SYS line 2)\n"
         "  /I           the socket carries telnet\n"
         "  /R           the caller on standard input/output, even when the drop file says local\n"
         "  /T<minutes>  the time left for this call\n"
         "  /U           the caller's terminal expects UTF-8\n"
         "  /W<seconds>  a caller who reads nothing this long is gone (default 180)\n"
         "  /K<minutes>  a caller who presses no key this long is gone (default 10)\n"
         "  ? or /?      this help\n";
}
