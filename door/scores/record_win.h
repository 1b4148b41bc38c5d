// The win: the banner, the points for the kind of win, the score update.
#pragma once

#include <cstdint>

#include "door/session.h"
#include "door/store/game_record.h"

// The points of a win (CubeValue x BasePoints) times 1, 2 (gammon) or 3
// (backgammon), seen from the caller as the winner.
std::int32_t WinPoints(const GameRecord& game, const std::string& player_name, std::int32_t points);

// Three empty lines, CONGRATULATIONS! in red block letters, and the
// promise to write the score. Shown at the start of RecordWin.
void ShowWinBanner(Door& door);

// Clears the screen, shows the banner, credits session.PlayerName with the
// win's points in "Vellgame.sco" and sorts it, both in one whole-file
// replace. When the caller had an entry, session.PlayerScore becomes the
// score the file now holds for them. The caller holds the data-directory
// lock; nothing here waits for a key.
void RecordWin(Session& session, const GameRecord& game);
