// The game index "Vellgame.gam": the count of finished games, the numbers of
// all games, "end".
#pragma once

#include "common/data_dir.h"
#include "door/session.h"

inline constexpr const char* kGameIndexName = "Vellgame.gam";

// Adds 1 to the count of finished games (wrapping as a signed 16-bit number).
// The caller holds the data-directory lock.
void CountFinishedGame(const DataDir& files);
