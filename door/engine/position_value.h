// What a position is worth, judged by the race (pip counts), the blots and
// the other side's shots at them, the made points, primes and anchors, the
// home boards, the bar and the pieces borne off. Pure and deterministic.
#pragma once

#include "door/play/board.h"

// The value for the side that has just moved, with the other side to roll,
// in pips: positive is good for the mover. A won game is worth far more
// than any position.
[[nodiscard]] double PositionValue(const Board& board, Side mover);

// The chance, 0 to 1, that the side to roll wins the game from here.
[[nodiscard]] double WinChance(const Board& board, Side to_roll);
