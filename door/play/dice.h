// Where the dice come from: the door's own source, reseeded at every roll,
// or a scripted one in tests.
#pragma once

#include <utility>

class DiceSource {
 public:
  virtual ~DiceSource() = default;
  // Two dice, each 1 to 6, in the order thrown.
  virtual std::pair<int, int> Throw() = 0;
};
