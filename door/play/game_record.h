// One game as the door holds it in memory: the image of its game file.
#pragma once

#include <cstdint>
#include <string>

#include "door/play/board.h"

struct GameRecord {
  bool Finished = false;                // line 1: "True" once a side has borne off 15, else "False"
  std::string LastPlayed;               // line 2: month/day/year of the last write
  std::string TurnPlayer;               // line 3: the player to move; empty when waiting or over
  std::string PlayerX;                  // line 4: the starter
  std::string PlayerO;                  // line 5: the joiner; empty while waiting
  std::uint8_t CubeValue = 1;           // line 6
  bool DoubleOffered = false;           // line 7: "True" when the last mover challenged to double
  Board board;                          // lines 8 to 35

  bool operator==(const GameRecord&) const = default;
};
