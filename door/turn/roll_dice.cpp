#include "door/turn/roll_dice.h"

Roll RollDice(DiceSource& dice) {
  const auto [die1, die2] = dice.Throw();
  return Roll::Of(die1, die2);
}
