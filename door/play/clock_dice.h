// The door's own dice: a fresh generator at every roll, seeded from a
// high-resolution clock mixed with the system's random device.
#pragma once

#include "door/play/dice.h"

class ClockDice final : public DiceSource {
 public:
  [[nodiscard]] Roll Throw() override;
};
