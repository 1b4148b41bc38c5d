// Random positions and rolls for the property tests and the benchmarks:
// each side's fifteen pieces on a few spikes, some perhaps on the bar or
// borne off, one side or both often bearing off.
#pragma once

#include <random>

#include "door/play/move_state.h"

using Random = std::mt19937;

// A number from 0 to n - 1.
int Below(Random& random, int n);

Board RandomBoard(Random& random);

// Two dice and the side to move.
TurnState RandomTurn(Random& random);
