// The side files of a game's turns in the data directory: the kept roll of
// the turn in play ("Vgame" + N + ".rol") and the history ("Vgame" + N +
// ".his"). A side file that cannot be read as its format says is ignored.
#pragma once

#include <optional>
#include <string>

#include "common/data_dir.h"
#include "door/play/kept_roll.h"
#include "door/play/turn_history.h"
#include "door/play/game_record.h"
#include "door/store/transaction.h"

// The roll kept for the turn of the game as loaded: only when the game file
// still holds exactly the contents that the roll was kept for.
[[nodiscard]] std::optional<KeptRoll> FindKeptRoll(const DataDir& files, int game_number, const GameRecord& as_loaded);

// Under the lock for a change, stores the roll bound to the game file's contents, when
// the file still holds the game as loaded (else another node has changed it,
// and the end of the turn will say so).
void KeepRoll(const DataDir& files, int game_number, const GameRecord& as_loaded, const KeptRoll& roll);

// The last completed turn of the game, when its history tells one.
[[nodiscard]] std::optional<TurnRecord> ReadLastTurn(const DataDir& files, int game_number);

// Adds to the change the game's history with the turn as its last line; the
// caller holds the lock for a change. Something in the history's place that
// cannot be read (a folder, no permission) is left as it is, without the
// line, so that it never stops the turn nor the changes after it.
void AddTurnToHistory(Transaction& change, const DataDir& files, int game_number, const TurnRecord& turn);
