// Whole games under the door's rules between two movers, on dice sequences
// that can be played again from the other side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

#include "door/play/move_state.h"

// The throws of one dice sequence, fixed by the grading's seed and the
// sequence's number, the same however often it is played.
class DiceSequence {
 public:
  DiceSequence(std::uint64_t seed, std::uint64_t sequence);
  TurnState Next(Side moving);

 private:
  std::mt19937_64 random_;
};

// A mover: the position after its line, nullopt when it plays none (the
// roll offers none). It sees every turn, its forced ones too.
using Mover = std::function<std::optional<Board>(const Board&, const TurnState&)>;

struct GameResult {
  Side winner = kNobody;
  int points = 0;  // the door's: 1, 2 for a gammon, 3 with a loser's piece on the bar
  int turns = 0;
};

// The door's points of a won game for the winner, the cube at 1: 1, 2 for a
// gammon (the loser has borne off none), 3 for a backgammon (and has a piece
// on the bar); 0 while nobody has borne off all fifteen.
int DoorPoints(const Board& board);

// From the start position, O first as in the door, the cube at 1.
GameResult PlayGame(const Mover& x, const Mover& o, DiceSequence dice);
