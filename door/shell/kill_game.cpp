#include "door/shell/kill_game.h"

#include <string>

#include "common/pc_colours.h"
#include "common/text.h"
#include "door/shell/scan_status.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/status_scan.h"
#include "door/store/store_lock.h"

namespace {

// A game may be killed by its starter while nobody has joined it.
bool CanKill(const GameHead& head, const std::string& player_name) {
  return head.PlayerX == player_name && head.PlayerO.empty();
}

// The games the player can kill, each after a blank, cut at 255 characters.
std::string KillableList(const GameScan& scan, const std::string& player_name) {
  std::string list;
  for (const auto& game : scan.games) {
    if (CanKill(game.head, player_name)) list += " " + game.number;
  }
  return Truncated(list, kListLength);
}

// Under the lock: when the index lists the answer and the game may still be
// killed, erases it and its index entry. False when nothing was killed.
bool KillUnderLock(Session& session, const std::string& answer, int game_number) {
  // Game numbers start at 1: a game 0 is never killed.
  if (game_number == 0) return false;
  const auto lock = LockForChange(session.files);
  const auto index = session.files.ReadLines(kGameIndexName, kGameIndexLimits);
  GamesFinishedOf(index);
  for (const auto& number : ListGames(index).numbers) {
    if (number != answer) continue;
    const auto head = ReadGameHeadIfExists(session.files, number);
    if (!head || !CanKill(*head, session.PlayerName)) return false;
    RemoveGameFiles(session.files, game_number);
    return true;
  }
  return false;
}

}  // namespace

void KillGame(Session& session) {
  Door& door = session.door;
  door.DoorClearScreen();
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorSetForeground(kYellow);
  door.DoorWriteLine("You can only kill games that you are in AND have not started");
  door.DoorWriteLine("yet.  Standby while I access the game database.....");
  std::string list;
  {
    const auto lock = LockForReading(session.files);
    list = KillableList(ScanGames(session.files), session.PlayerName);
  }
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorSetForeground(kLightGreen);
  door.DoorWrite("Games you can kill: ");
  door.DoorSetForeground(kLightCyan);
  door.DoorWriteLine(list);
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorSetForeground(kLightMagenta);
  door.DoorWrite("Game to kill: ");
  const std::string answer = door.DoorReadLine();
  if (answer.empty()) return;

  const auto game_number = TypedGameNumber(answer);
  if (!game_number || !session.files.Exists(GameFileName(*game_number))) {
    door.DoorWriteLine("     That game does not exist!");
    door.DoorReadKey();
    return;
  }
  door.DoorWriteLine();
  door.DoorWriteLine();
  if (!KillUnderLock(session, answer, *game_number)) {
    door.DoorWriteLine("Sorry but you can't kill game number " + answer);
    door.DoorReadKey();
    return;
  }
  door.DoorSetForeground(kLightRed);
  door.DoorWriteLine("Killing game number " + answer);
  ShowSortingMessage(door);
  ScanStatus(session);
}
