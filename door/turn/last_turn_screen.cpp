/*
 * Writes one turn as a single coloured line, taking PlayerO's name for any side other than 'X'.
 */
#include "door/turn/last_turn_screen.h"

#include "common/pc_colours.h"
#include "common/text.h"

void WriteLastTurn(Door& door, const GameRecord& game, const TurnRecord& turn) {
  const std::string& name = turn.side == 'X' ? game.PlayerX : game.PlayerO;
  door.DoorSetForeground(kLightCyan);
  door.DoorWriteLine(LastTurnText(turn, WithoutControlCharacters(name)));
  door.DoorSetForeground(kWhite);
}
