// Killing a game (menu key "3"): only a game that the caller started and
// that nobody has joined yet.
#pragma once

#include "door/session.h"

void KillGame(Session& session);
