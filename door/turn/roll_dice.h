// The roll of one turn: two dice, the smaller first, and their faces.
#pragma once

#include "door/play/dice.h"
#include "door/turn/board_screen.h"

struct DiceRoll {
  int Die1 = 1;
  int Die2 = 1;
  DiceFaces faces;
};

// Throws the two dice from the source; Die1 <= Die2.
DiceRoll RollDice(DiceSource& dice);

// The roll of two dice already thrown (a kept roll), in either order.
DiceRoll RollOf(int die1, int die2);
