// The win: the banner, the points for the kind of win, the score update.
#pragma once

#include <cstdint>

#include "door/session.h"
#include "door/play/turn_rules.h"
#include "door/store/transaction.h"

// Three empty lines, CONGRATULATIONS! in red block letters, and the
// promise to write the score. Shown at the start of RecordWin.
void ShowWinBanner(Door& door);

// Clears the screen, shows the banner, and adds to the change the score
// file "Vellgame.sco" with the winner credited with the win's points and
// sorted. When the caller had an entry, session.PlayerScore becomes the
// score the file holds for them once the change is committed. The caller
// holds the lock for a change; nothing here waits for a key.
void RecordWin(Session& session, const Win& win, Transaction& change);
