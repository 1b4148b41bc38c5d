// Starting a new game (menu key "2") and joining a waiting one (menu key "4").
#pragma once

#include "door/session.h"

// Counts the caller's games against MaxGames, asks for confirmation, gives
// the new game the lowest free number and the caller as X.
void StartNewGame(Session& session);

// Lists the games the caller can join, asks for one and for confirmation,
// makes the caller O with the first turn and writes the start position.
void JoinGame(Session& session);
