#include "door/shell/game_maintenance.h"

#include <iostream>

#include "common/pc_colours.h"
#include "door/shell/screens.h"
#include "door/store/maintenance.h"

namespace {

void ShowMaintenanceScreen(Door& door) {
  door.LocalClearScreen();
  door.LocalSetForeground(kYellow);
  for (const auto line : kHeadingLines) door.LocalWriteLine(line);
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
  // For the sysop's cron mail: after the screen, on standard output.
  session.door.Flush();
  std::cout << MaintenanceSummary(result) << std::endl;
}
