// The screens of move entry: the help that "?" brings up and the message of
// a refused line.
#pragma once

#include <string>

#include "door/kit/door.h"
#include "door/play/move_state.h"
#include "door/play/game_record.h"

// The help screen, told from the side of the caller (only O moves from the
// bottom right corner), then a key.
void ShowMoveHelp(Door& door, const GameRecord& game, const std::string& player_name);

// Writes the message after the prompt line, waits for a key and clears the
// verdict for the next line.
void ShowMoveError(Door& door, MoveVerdict& verdict);
