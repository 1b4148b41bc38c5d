// The roll of one turn: two dice from the source, the smaller first.
#pragma once

#include "door/play/dice.h"

[[nodiscard]] Roll RollDice(DiceSource& dice);
