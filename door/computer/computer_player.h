// The computer opponent as the sysop set it up: its name (empty while it is
// off) and the engine it asks for its moves.
#pragma once

#include <string>

#include "door/computer/computer_move.h"

struct ComputerPlayer {
  std::string name;
  ComputerEngine engine;

  bool On() const { return !name.empty(); }
  // True when the computer is on and plays under this name.
  bool Is(const std::string& player_name) const { return On() && player_name == name; }
};
