// Bearing off: a move from a spike of the side's home board to "h".
#pragma once

#include <string_view>

#include "door/play/move_state.h"

// The distance still to go before a piece on the spike can be borne off:
// X 25 - spike, O spike.
[[nodiscard]] constexpr int BearOffNeed(Side side, int spike) { return side == kSideX ? 25 - spike : spike; }

// True when the spike lies in the side's home board (X 19 to 24, O 1 to 6).
[[nodiscard]] constexpr bool InHomeBoard(Side side, int spike) {
  return side == kSideX ? spike >= 19 && spike <= 24 : spike >= 1 && spike <= 6;
}

// The dice checks of a bearing-off move from spike f and the die it spends.
void CheckBearOff(Side side, int f, const TurnState& turn, TrialPass& pass, MoveVerdict& verdict);
