#include "door/shell/main_menu.h"

#include <string>

#include "door/kit/colours.h"
#include "door/scores/score_listing.h"
#include "door/shell/screens.h"
#include "door/shell/select_game.h"
#include "door/shell/text_files.h"
#include "door/store/kill_game.h"
#include "door/store/start_join.h"

namespace {

constexpr int kHeadingColour = kYellow;
constexpr int kLabelColour = kLightGreen;
constexpr int kValueColour = kLightCyan;
constexpr int kMenuColour = kLightBlue;
constexpr int kPromptColour = kLightMagenta;

void ShowStatusLine(Door& door, std::string_view label, const std::string& value) {
  door.DoorSetForeground(kLabelColour);
  door.DoorWrite(label);
  door.DoorSetForeground(kValueColour);
  door.DoorWriteLine(value);
}

}  // namespace

void ShowMainMenu(Session& session) {
  Door& door = session.door;
  const StatusSummary& status = session.status;
  door.DoorClearScreen();
  door.DoorSetForeground(kHeadingColour);
  for (const auto line : kHeadingLines) door.DoorWriteLine(line);
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine();
  ShowStatusLine(door, "Total Games Finished:        ", std::to_string(status.GamesFinishedTotal));
  ShowStatusLine(door, "Finished Games:              ", status.FinishedList);
  ShowStatusLine(door, "Active Games:              ", status.ActiveList);
  ShowStatusLine(door, "Games Needing More Players:", status.NeedPlayersList);
  ShowStatusLine(door, "You Are In Games:          ", status.MyGamesList);
  ShowStatusLine(door, "It Is Your Turn In:        ", status.MyTurnList);
  ShowStatusLine(door, "Your Score is:               ", std::to_string(session.PlayerScore));
  door.DoorWriteLine(" ");
  door.DoorSetForeground(kMenuColour);
  door.DoorWriteLine("     1...Select A Game                   5...See Instructions");
  door.DoorWriteLine("     2...Start A New Game                6...BackGammon Rules");
  door.DoorWriteLine("     3...Kill A Game                     7...View Scores");
  door.DoorWriteLine("     4...Join A Game                     8...Quit Back To BBS");
  door.DoorWriteLine(" ");
  door.DoorSetForeground(kPromptColour);
  door.DoorWrite("Command: ");
}

void RunMainMenu(Session& session) {
  Door& door = session.door;
  unsigned char command = ' ';
  while (command != '8') {
    ShowMainMenu(session);
    command = door.DoorReadKey();
    switch (command) {
      case '1':
        door.DoorWriteLine("Select A Game");
        SelectGame(session);
        break;
      case '2':
        door.DoorWriteLine("Start A New Game");
        StartNewGame(session);
        break;
      case '3':
        door.DoorWriteLine("Murder A Game!");
        KillGame(session);
        break;
      case '4':
        door.DoorWriteLine("Join Game");
        JoinGame(session);
        break;
      case '5':
        door.DoorWrite("See Instructions");
        ShowInstructions(door);
        break;
      case '6':
        door.DoorWrite("Backgammon Rules");
        ShowRules(door);
        break;
      case '7':
        door.DoorWriteLine("View Scores");
        ViewScores(session);
        break;
      default: break;
    }
  }
  door.DoorClearScreen();
}
