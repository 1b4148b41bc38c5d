/*
 * Starts new games and joins waiting ones, for the caller and for the computer opponent. Both
 * commands scan the games first, to count them against the limit or to list them, then ask the
 * caller, and only then change the files. Since other nodes can act while a prompt waits, the
 * result of StartGame or JoinWaitingGame decides, not the earlier scan. After a change ScanStatus
 * runs, so that the menu shows the new game.
 */
#include "door/shell/start_join.h"

#include <optional>
#include <string>

#include "common/pc_colours.h"
#include "common/text.h"
#include "door/shell/scan_status.h"
#include "door/store/game_changes.h"
#include "door/turn/computer_turn.h"

namespace {

// The carriage return that the Enter key sends; ConfirmNewGame takes it as no.
constexpr unsigned char kEnter = 13;

// The number of listed games in which the player is X or O.
int GamesOf(const GameScan& scan, const std::string& player_name) {
  int count = 0;
  for (const auto& game : scan.games) {
    // The two names are tested in one condition, so a game counts once even if both match. A game
    // still waiting for its second player counts too, under its starter's name.
    if (game.head.PlayerX == player_name || game.head.PlayerO == player_name) ++count;
  }
  return count;
}

void RefuseOverLimit(Door& door, int max_games, int count) {
  door.DoorClearScreen();
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.LocalSetForeground(kWhite);
  door.DoorWriteLine("               Sorry but the SysOp has determined that " + std::to_string(max_games));
  door.DoorWriteLine("               games is the most that on individual can play.");
  door.DoorWriteLine("               You are currently in " + std::to_string(count) + " games.");
  door.DoorReadKey();
}

// Asks before a new game is started; true for yes.
bool ConfirmNewGame(Door& door) {
  door.DoorClearScreen();
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorSetForeground(kYellow);
  door.DoorWriteLine("Before Starting A New Game.  Please Make Sure That There Are No Games");
  door.DoorWrite("Waiting For Players!  Do You Still Want To Continue (y/N) ");
  const unsigned char key = door.DoorReadKey();
  // Only these three keys stop the start; any other key goes on.
  if (key == 'N' || key == 'n' || key == kEnter) {
    door.DoorWriteLine("No!");
    return false;
  }
  door.DoorWriteLine("Yes!");
  return true;
}

// The games the player can join, each after a blank; never one that waits
// under the computer's name.
std::string JoinableList(const GameScan& scan, const std::string& player_name, const ComputerPlayer& computer) {
  std::string list;
  for (const auto& game : scan.games) {
    // The computer's name is tested here as well because CanJoin is given only the game and the
    // player, and knows nothing of the computer.
    if (CanJoin(game.head, player_name) && !computer.Is(game.head.PlayerX)) list += " " + game.number;
  }
  return list;
}

void RefuseJoin(Door& door) {
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine(" Sorry but you can't join that game!");
  door.DoorReadKey();
}

// A caller under the computer's name could take its turns: such a caller
// plays only against callers.
void RefuseComputersName(Session& session) {
  Door& door = session.door;
  door.DoorWriteLine();
  door.DoorSetForeground(kYellow);
  door.DoorWriteLine("Your name is the computer's name, so you cannot play against " + session.computer.name + ".");
  door.DoorReadKey();
}

// With the computer on, after a new game is created: on "y" the computer
// joins it as O and, having the first turn, takes it at once.
void OfferComputerGame(Session& session, int game_number) {
  // Tested before the question is asked. The game itself is already created and stays open for
  // another caller to join.
  if (session.computer.Is(session.PlayerName)) {
    RefuseComputersName(session);
    return;
  }
  Door& door = session.door;
  door.DoorWriteLine();
  door.DoorSetForeground(kYellow);
  door.DoorWrite("Play this game against " + session.computer.name + "? (y/N)");
  const unsigned char key = door.DoorReadKey();
  // Here the default is no: Enter or any key but y leaves the game waiting for another caller.
  if (key != 'y' && key != 'Y') {
    door.DoorWriteLine(" No!");
    return;
  }
  door.DoorWriteLine(" Yes!");
  // The game has been open to all since StartGame made it, so another caller can have taken the
  // slot during the question; then the computer stays out and no turn is played.
  if (!JoinWaitingGame(session.files, game_number, session.PlayerName, session.computer.NameInGames(), session.Today)) return;
  if (const auto played = PlayComputerTurn(session, game_number)) ShowComputerTurn(session, *played);
}

}  // namespace

void StartNewGame(Session& session) {
  Door& door = session.door;
  const int count = GamesOf(ReadGames(session.files), session.PlayerName);
  // A limit of 0 means no limit. With MaxGames 3, a caller in 2 games can start one more, and a
  // caller in 3 is refused.
  if (session.MaxGames > 0 && count >= session.MaxGames) {
    RefuseOverLimit(door, session.MaxGames, count);
    return;
  }
  if (!ConfirmNewGame(door)) return;
  const std::optional<int> number = StartGame(session.files, session.PlayerName, session.Today, MaxGameNumber);
  // No number means that no game was created, so there is nothing to offer to the computer or to
  // scan.
  if (!number) {
    door.DoorWriteLine();
    door.DoorWriteLine();
    door.DoorWriteLine("  Sorry but the maximum amount of games is being played!");
    door.DoorReadKey();
    return;
  }
  ShowSortingMessage(door);
  if (session.computer.On()) OfferComputerGame(session, *number);
  // Scanned after the offer, so that the summary already has the computer's joining and its first
  // turn.
  ScanStatus(session);
}

void JoinGame(Session& session) {
  Door& door = session.door;
  door.DoorClearScreen();
  door.DoorSetForeground(kYellow);
  door.DoorWriteLine("Standby while I scan the database for empty games....");
  const std::string list = JoinableList(ReadGames(session.files), session.PlayerName, session.computer);
  door.DoorSetForeground(kYellow);
  door.DoorWriteLine("You can only join games that you have not started and have a");
  door.DoorWriteLine("slot open.");
  door.DoorSetForeground(kLightGreen);
  door.DoorWrite("Games you can join: ");
  door.DoorSetForeground(kLightCyan);
  door.DoorWriteLine(list);
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWrite("Game to join: ");
  const std::string answer = door.DoorReadLine();
  if (answer.empty()) return;

  const auto game_number = TypedGameNumber(answer);
  // The typed text is used to look for a game only once TypedGameNumber has accepted it; a bad
  // number and an absent game both end up as an empty head and get the same message.
  const auto head = game_number ? ReadGameHeadIfExists(session.files, answer) : std::nullopt;
  if (!head) {
    door.DoorWriteLine("   Sorry but that game does not exist!");
    door.DoorReadKey();
    return;
  }
  door.DoorWriteLine();
  door.DoorWriteLine();
  // A game under the computer's name is no caller's, and a caller under it
  // would have the computer take their turns.
  const bool computers_name = session.computer.Is(head->PlayerX) || session.computer.Is(session.PlayerName);
  if (!CanJoin(*head, session.PlayerName) || computers_name) {
    RefuseJoin(door);
    return;
  }
  door.DoorWrite("Your opponent will be ");
  door.DoorSetForeground(kWhite);
  // The name comes out of a game file, and control characters in it would act on the caller's
  // screen instead of being shown.
  door.DoorWriteLine(WithoutControlCharacters(head->PlayerX));
  door.DoorSetForeground(kLightGreen);
  door.DoorWriteLine();
  door.DoorWrite("Do you still want to join this game? y/N");
  const unsigned char key = door.DoorReadKey();
  if (key == 'n' || key == 'N') {
    door.DoorWriteLine(" No!");
    return;
  }
  door.DoorWriteLine(" Yes!");
  // The head was read before the question, so the slot can be gone by now; a refusal here gets the
  // same message as the check above.
  if (!JoinWaitingGame(session.files, *game_number, head->PlayerX, session.PlayerName, session.Today)) {
    RefuseJoin(door);
    return;
  }
  // Scanned before the closing message, so the menu is up to date as soon as the key is pressed.
  ScanStatus(session);
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine("Game is initialized and ready to play!");
  door.DoorReadKey();
}
