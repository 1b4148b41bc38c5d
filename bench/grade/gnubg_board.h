// The door's board in GNU Backgammon's own form and back: two rows of 25
// counts, the side not on roll first, each row from its own side (points 1
// to 24 toward its home, the bar last). Pure.
#pragma once

#include <array>
#include <optional>

#include "door/play/board.h"

using GnubgBoard = std::array<int, 50>;

// The position with `on_roll` to move.
GnubgBoard ToGnubg(const Board& board, Side on_roll);

// The door's board from the program's rows, `on_roll` the side of the second
// row; the pieces missing from a row are borne off. nullopt when a row holds
// more than 15 pieces or both sides claim a spike.
std::optional<Board> FromGnubg(const GnubgBoard& rows, Side on_roll);
