// The maintenance run of the door's /M switch: its screen, then the pass.
#pragma once

#include "door/session.h"

// Shows the maintenance screen on the local screen only, switches the
// status line off and runs the maintenance pass (MaintainGameFiles) with the
// session's date and MaxDays, then writes its summary line on the local
// screen; when standard output is no terminal (a run from cron) that line
// alone, plain, is what the door writes there.
void MaintainGames(Session& session);
