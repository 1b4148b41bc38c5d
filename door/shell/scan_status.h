// The caller's status summary as the main menu shows it, and the message
// that a change of the game database shows before the summary is read again.
#pragma once

#include "door/kit/door.h"
#include "door/session.h"
#include "door/store/game_changes.h"

// Sets session.PlayerName and reads the caller's status (ReadPlayerStatus),
// then takes it (TakeStatus). Never called while the lock is held.
void ScanStatus(Session& session);

// The status as read by a change or a scan (nullopt: read now): first the
// computer plays the turns that wait for it in the caller's games (each its
// own change), then session.PlayerScore and session.status are set from the
// status as it stands after them.
void TakeStatus(Session& session, std::optional<PlayerStatus> status);

// The lines "" and "Sorting Game Database....." in light red.
void ShowSortingMessage(Door& door);
