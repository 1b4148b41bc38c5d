// The line below a game's board that tells the last completed turn.
#pragma once

#include "door/kit/door.h"
#include "door/play/turn_history.h"
#include "door/play/game_record.h"

// "Last turn: BOB BROWN rolled 6-5 and moved 24-18 18-13." in light cyan,
// the name taken from the game by the turn's side; white again after it.
void WriteLastTurn(Door& door, const GameRecord& game, const TurnRecord& turn);
