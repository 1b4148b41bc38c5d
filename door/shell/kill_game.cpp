/*
 * Lists the games that CanKill allows, takes one typed number and has the store remove that game.
 * The list is only a help on the screen: nothing compares the answer with it, and the result of
 * KillWaitingGame alone decides. Only a kill that went through scans the status again, since the
 * other ways out change no game.
 */
#include "door/shell/kill_game.h"

#include <string>

#include "common/pc_colours.h"
#include "common/text.h"
#include "door/shell/scan_status.h"
#include "door/store/game_changes.h"

namespace {

// The games the player can kill, each after a blank, cut at 255 characters.
std::string KillableList(const GameScan& scan, const std::string& player_name) {
  std::string list;
  for (const auto& game : scan.games) {
    // Games 3 and 12 give " 3 12"; without a match the list stays empty and the label stands
    // alone.
    if (CanKill(game.head, player_name)) list += " " + game.number;
  }
  return Truncated(list, kListLength);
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
  const std::string list = KillableList(ReadGames(session.files), session.PlayerName);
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
  if (!game_number || !GameFileIsThere(session.files, *game_number)) {
    door.DoorWriteLine("     That game does not exist!");
    door.DoorReadKey();
    return;
  }
  door.DoorWriteLine();
  door.DoorWriteLine();
  // The file was there a moment ago, but a caller on another node can have joined or killed the
  // game since, so this can still refuse.
  if (!KillWaitingGame(session.files, answer, *game_number, session.PlayerName)) {
    door.DoorWriteLine("Sorry but you can't kill game number " + answer);
    door.DoorReadKey();
    return;
  }
  door.DoorSetForeground(kLightRed);
  door.DoorWriteLine("Killing game number " + answer);
  ShowSortingMessage(door);
  ScanStatus(session);
}
