// The computer's doubling: a refused challenge costs nothing, so it accepts
// when it judges itself the favourite and challenges when clearly ahead.
// Both are decided before its roll; the cube goes no further than 64.
#pragma once

#include <cstdint>

#include "door/play/board.h"

// Answer to the other side's challenge, the computer's side to roll.
bool AcceptsChallenge(const Board& board, Side computer, std::uint8_t cube);

// The computer's own challenge at the start of its turn.
bool ChallengesToDouble(const Board& board, Side computer, std::uint8_t cube);
