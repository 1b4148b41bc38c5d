/*
 * Hands on the source's throw as it comes, without reordering.
 */
#include "door/turn/roll_dice.h"

Roll RollDice(DiceSource& dice) {
  return dice.Throw();
}
