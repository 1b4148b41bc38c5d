// One turn of a game: the answer to a pending challenge, the caller's own
// challenge, the roll, the no-move test, the move loop and the end of the
// turn (the hand-over or the win).
#pragma once

#include "door/session.h"
#include "door/store/game_record.h"

// The caller's turn in the game. The game is loaded, its board has been shown
// with blank dice, its TurnPlayer is session.PlayerName and the caller has
// said yes. On return the game file holds the turn, unless the game was
// changed on another node meanwhile (the caller is told so) or the call ended
// (nothing is written).
void TakeTurn(Session& session, GameRecord& game, int game_number);
