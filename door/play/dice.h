// The roll of a turn, and where the dice come from: the door's own source,
// reseeded at every roll, or a scripted one in tests.
#pragma once

#include <cassert>

// Two dice of one turn, the smaller first: Die1 <= Die2, each 1 to 6.
struct Roll {
  int Die1 = 1;
  int Die2 = 1;

  // The roll of two dice in either order.
  [[nodiscard]] static constexpr Roll Of(int first, int second) {
    assert(first >= 1 && first <= 6 && second >= 1 && second <= 6);
    return first <= second ? Roll{first, second} : Roll{second, first};
  }
  [[nodiscard]] constexpr bool Doubles() const { return Die1 == Die2; }

  bool operator==(const Roll&) const = default;
};

class DiceSource {
 public:
  virtual ~DiceSource() = default;
  // Two dice, each 1 to 6, as a roll (the smaller first).
  [[nodiscard]] virtual Roll Throw() = 0;
};
