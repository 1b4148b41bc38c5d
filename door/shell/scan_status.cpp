/*
 * Refreshes what the session knows of the caller: the name first, because the score and summary
 * lookups both search by it.
 */
#include "door/shell/scan_status.h"

#include "common/pc_colours.h"
#include "door/store/score_file.h"
#include "door/store/status_scan.h"
#include "door/store/store_lock.h"
#include "door/turn/computer_turn.h"

namespace {

constexpr int kSortingColour = kLightRed;

}  // namespace

void ScanStatus(Session& session) {
  session.PlayerName = MakePlayerName(session.door.first_name, session.door.last_name);
  session.PlayerScore = 0;
  session.status = StatusSummary{};
  PlayWaitingComputerTurns(session);
  // Taken only after the computer's turns have been played, since those change the games that the
  // summary counts; score and summary then come from one moment.
  const auto lock = LockForReading(session.files);
  session.PlayerScore = ScoreOf(session.files.ReadLines(kScoreFile, kScoreFileLimits), session.PlayerName);
  session.status = SummaryFor(ScanGames(session.files), session.PlayerName);
}

void ShowSortingMessage(Door& door) {
  door.DoorWriteLine("");
  door.DoorSetForeground(kSortingColour);
  door.DoorWriteLine("Sorting Game Database.....");
}
