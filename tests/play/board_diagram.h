// Boards for tests, written the way a player reads them:
// MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5"), with "bar:n" and
// "home:n" for the pieces on the bar and borne off.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "door/play/game_record.h"

Board MakeBoard(std::string_view diagram);

// The start position of a game.
Board StartPosition();

// The board in the diagram form above (spikes from 1 up).
std::string DescribeBoard(const Board& board);

// Empty text when the board is legal: 15 pieces per side across spikes, bar
// and home, owners 0, 1 or 2, owner 0 exactly when the count is 0.
std::string BoardFault(const Board& board);

// GoogleTest prints boards as diagrams.
void PrintTo(const Board& board, std::ostream* out);
