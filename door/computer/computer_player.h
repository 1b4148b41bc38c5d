// The computer opponent as the sysop set it up: its name (empty while it is
// off) and the engine it asks for its moves.
#pragma once

#include <cstddef>
#include <string>

#include "door/computer/computer_move.h"

// The kit removes every control character from a caller's name, so the name
// that the computer has in the games it plays ends in one: a game is the
// computer's by that mark, never by a name that a caller could also have.
// The screens show names without their control characters.
inline constexpr char kComputerMark = '\x7f';

struct ComputerPlayer {
  std::string name;
  ComputerEngine engine;

  bool On() const { return !name.empty(); }
  // True when the computer is on and a caller of this name would have its
  // name.
  bool Is(const std::string& player_name) const { return On() && player_name == name; }
  // Its name as the game files hold it: the name and the mark, within the 30
  // characters that a game file keeps of a name.
  std::string NameInGames() const { return name.substr(0, kNameInGamesLength - 1) + kComputerMark; }
  // True when the computer is on and this name of a game (the turn's, X's or
  // O's) is its own.
  bool PlaysAs(const std::string& name_in_game) const { return On() && name_in_game == NameInGames(); }

 private:
  static constexpr std::size_t kNameInGamesLength = 30;
};
