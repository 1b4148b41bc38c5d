// Menu key "1": look at any game's board, and take the turn when it is the
// caller's.
#pragma once

#include "door/session.h"

void SelectGame(Session& session);
