// The board screen: the 18 lines of the board of a game with the two dice
// beside it, drawn through the door operations.
#pragma once

#include <array>
#include <string>

#include "door/kit/door.h"
#include "door/play/dice.h"
#include "door/play/game_record.h"

// The pictures of the two dice, rows 1 to 4 (index 0 unused). Row 1 is empty
// text; rows 2 to 4 are three characters of blanks and pips.
struct DiceFaces {
  std::array<std::string, 5> Die1Face;
  std::array<std::string, 5> Die2Face;

  bool operator==(const DiceFaces&) const = default;
};

// Both dice as empty squares: row 1 empty, rows 2 to 4 three blanks.
[[nodiscard]] DiceFaces BlankDiceFaces();

// The face of one die value 1 to 6.
[[nodiscard]] std::array<std::string, 5> DieFace(int value);

// The faces of the roll's dice, the smaller first.
[[nodiscard]] DiceFaces FacesOf(Roll roll);

// Clears the screen and draws the game's board with the dice faces.
void DrawBoard(Door& door, const GameRecord& game, const DiceFaces& faces);
