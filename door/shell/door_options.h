// The door's long options ("--help", "--version", ...): words with two
// dashes, read before the kit sees the command line. They are never kit
// switches; everything else is passed on to the kit unchanged.
#pragma once

#include <string>
#include <vector>

struct DoorOptions {
  bool help = false;     // "--help"
  bool version = false;  // "--version"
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
DoorOptions ParseDoorOptions(const std::vector<std::string>& arguments);
