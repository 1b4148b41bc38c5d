// The win: the banner, the points for the kind of win, the score update.
#pragma once

#include <cstdint>

#include "door/session.h"
#include "door/store/game_record.h"
#include "door/store/transaction.h"

// The points of a win (CubeValue x BasePoints) times 1, 2 (gammon) or 3
// (backgammon), seen from the caller as the winner.
std::int32_t WinPoints(const GameRecord& game, const std::string& player_name, std::int32_t points);

// Three empty lines, CONGRATULATIONS! in red block letters, and the
// promise to write the score. Shown at the start of RecordWin.
void ShowWinBanner(Door& door);

// Clears the screen, shows the banner, and adds to the change the score
// file "Vellgame.sco" with session.PlayerName credited with the win's points
// and sorted. When the caller had an entry, session.PlayerScore becomes the
// score the file holds for them once the change is committed. The caller
// holds the lock for a change; nothing here waits for a key.
void RecordWin(Session& session, const GameRecord& game, Transaction& change);
