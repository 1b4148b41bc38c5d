// The door's long options ("--help", "--version", ...): words with two
// dashes, read before the kit sees the command line. They are never kit
// switches; everything else is passed on to the kit unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The computer's name when "--computer" alone switches it on.
inline constexpr const char* kDefaultComputerName = "THE COMPUTER";

struct DoorOptions {
  bool help = false;     // "--help"
  bool version = false;  // "--version"
  // "--computer" or "--computer=NAME": the computer opponent's name, upper
  // case, 1 to 30 characters; nullopt while the computer is off.
  std::optional<std::string> computer;
  // "--computer-engine=gnubg": the computer asks GNU Backgammon for its
  // moves; "built-in" (the default) keeps to the door's own engine.
  std::string computer_engine = "built-in";
  // "--bulletin DIR": the directory to write the score bulletins into.
  std::optional<std::string> bulletin_directory;
  // "--backup DIR": the directory to copy the data files into.
  std::optional<std::string> backup_directory;
  // "--waiting": the caller's one line at log-on on the games that wait
  // for their turn, then the end.
  bool waiting = false;
  // "--export DIR": the directory to write the games' match files into.
  std::optional<std::string> export_directory;
  // The arguments for the kit, in their order, without the long options.
  std::vector<std::string> kit_arguments;
};

// A long option that is unknown or has a value it cannot take.
struct DoorOptionError {
  std::string message;  // one line, without a line end
};

// Reads the arguments (without the program name). An argument "--" alone
// ends the long options: everything after it goes to the kit.
// Throws DoorOptionError.
[[nodiscard]] DoorOptions ParseDoorOptions(const std::vector<std::string>& arguments);
