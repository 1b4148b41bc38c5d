/*
 * Brings the session's name, score and summary up to date with the game files. ScanStatus resets
 * them and hands a fresh reading to TakeStatus, which plays the waiting computer turns first and
 * fills in the session last, so that the menu shows the games as those turns left them.
 */
#include "door/shell/scan_status.h"

#include "common/pc_colours.h"
#include "door/turn/computer_turn.h"

namespace {

constexpr int kSortingColour = kLightRed;

}  // namespace

void ScanStatus(Session& session) {
  session.PlayerName = MakePlayerName(session.door.first_name, session.door.last_name);
  session.PlayerScore = 0;
  session.status = StatusSummary{};
  TakeStatus(session, ReadPlayerStatus(session.files, session.PlayerName));
}

void TakeStatus(Session& session, std::optional<PlayerStatus> status) {
  if (!status) status = ReadPlayerStatus(session.files, session.PlayerName);
  // The scan that found them is out of date once they are played.
  std::optional<PlayerStatus> after;
  if (PlayWaitingComputerTurns(session, status->games, after)) {
    // A status that came back with the turns saves another reading of the files.
    status = after ? std::move(after) : ReadPlayerStatus(session.files, session.PlayerName);
  }
  session.PlayerScore = status->score;
  session.status = SummaryFor(status->games, session.PlayerName);
}

void ShowSortingMessage(Door& door) {
  door.DoorWriteLine("");
  door.DoorSetForeground(kSortingColour);
  door.DoorWriteLine("Sorting Game Database.....");
}
