#include "door/shell/game_maintenance.h"

#include "common/pc_colours.h"
#include "door/shell/screens.h"
#include "door/store/maintenance.h"

namespace {

void ShowMaintenanceScreen(Door& door) {
  door.LocalClearScreen();
  door.LocalSetForeground(kYellow);
  for (const auto& line : HeadingLines(door.BbsName())) door.LocalWriteLine(line);
  door.LocalWriteLine();
  door.LocalWriteLine();
  door.LocalSetForeground(kWhite);
  door.LocalWriteLine("                       Performing Game Maintenance");
}

}  // namespace

void MaintainGames(Session& session) {
  ShowMaintenanceScreen(session.door);
  session.door.HideStatusLine();
  const MaintenanceResult result = MaintainGameFiles(session.files, session.Today, session.MaxDays);
  // For the sysop: on the local screen at a terminal; from cron, where the
  // kit draws no screen, the one plain line that the cron mail carries.
  session.door.LocalReportLine(MaintenanceSummary(result));
}
