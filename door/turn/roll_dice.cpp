/*
 * Puts two dice in ascending order and looks up their faces: 5 and 2 become Die1 2, Die2 5.
 */
#include "door/turn/roll_dice.h"

#include <utility>

DiceRoll RollDice(DiceSource& dice) {
  const auto [die1, die2] = dice.Throw();
  return RollOf(die1, die2);
}

DiceRoll RollOf(int die1, int die2) {
  if (die1 > die2) std::swap(die1, die2);
  DiceRoll roll;
  roll.Die1 = die1;
  roll.Die2 = die2;
  roll.faces.Die1Face = DieFace(die1);
  roll.faces.Die2Face = DieFace(die2);
  return roll;
}
