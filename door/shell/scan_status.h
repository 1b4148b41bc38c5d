// The caller's status summary as the main menu shows it, and the message
// that a change of the game database shows before the summary is read again.
#pragma once

#include "door/kit/door.h"
#include "door/session.h"

// Sets session.PlayerName, session.PlayerScore and session.status, after the
// computer has played the turns that wait for it in the caller's games. Takes
// the data-directory lock while it reads, so it is never called while
// holding it.
void ScanStatus(Session& session);

// The lines "" and "Sorting Game Database....." in light red.
void ShowSortingMessage(Door& door);
