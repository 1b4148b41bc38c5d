// The win: the banner, the points for the kind of win, the score update.
#pragma once

#include <cstdint>

#include "door/session.h"
#include "door/store/game_record.h"

// The points of a win (CubeValue x BasePoints) times 1, 2 (gammon) or 3
// (backgammon), seen from the caller as the winner.
std::int32_t WinPoints(const GameRecord& game, const std::string& player_name, std::int32_t points);

// Shows the banner and credits session.PlayerName with the win's points in
// "Vellgame.sco", which is then sorted. The caller holds the data-directory
// lock; nothing here waits for a key.
void RecordWin(Session& session, const GameRecord& game);
