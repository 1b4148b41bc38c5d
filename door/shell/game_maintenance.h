// The maintenance run of the door's /M switch: its screen, then the pass.
#pragma once

#include "door/session.h"

// Shows the maintenance screen on the local screen only, switches the
// status line off and runs the maintenance pass (MaintainGameFiles) with the
// session's date and MaxDays, then writes its summary line on the local
// screen (standard output for a maintenance run from cron).
void MaintainGames(Session& session);
