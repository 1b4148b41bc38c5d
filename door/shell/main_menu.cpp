/*
 * Runs the menu from a table: the loop draws the screen, reads one key, looks it up in kCommands,
 * writes the echo and calls the entry's function, then starts again. The screen is drawn from
 * session.status and session.PlayerScore without reading a game file, so a command that changes
 * games must refresh both before it returns.
 */
#include "door/shell/main_menu.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "common/pc_colours.h"
#include "door/scores/score_listing.h"
#include "door/shell/kill_game.h"
#include "door/shell/screens.h"
#include "door/shell/select_game.h"
#include "door/shell/start_join.h"
#include "door/shell/text_files.h"

namespace {

constexpr int kHeadingColour = kYellow;
constexpr int kLabelColour = kLightGreen;
constexpr int kValueColour = kLightCyan;
constexpr int kMenuColour = kLightBlue;
constexpr int kPromptColour = kLightMagenta;

// A menu key, the echo written after the prompt, and what it runs.
struct MenuCommand {
  unsigned char key;
  std::string_view echo;
  // False leaves the cursor right behind the echo when run starts, as keys 5 and 6 have it.
  bool echo_ends_line;
  void (*run)(Session&);
};

constexpr unsigned char kQuitKey = '8';

// The menu text in ShowMainMenu is written out separately, so a new key needs its words there as
// well as an entry here. The quit key has no entry because the loop tests it before the lookup.
constexpr MenuCommand kCommands[] = {
    {'1', "Select A Game", true, SelectGame},
    {'2', "Start A New Game", true, StartNewGame},
    {'3', "Murder A Game!", true, KillGame},
    {'4', "Join Game", true, JoinGame},
    {'5', "See Instructions", false, [](Session& session) { ShowInstructions(session.door); }},
    {'6', "Backgammon Rules", false, [](Session& session) { ShowRules(session.door); }},
    {'7', "View Scores", true, ViewScores},
};

// The label carries its own padding and the value starts right after it, so a reworded label must
// keep its length to stay in column.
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
  for (const auto& line : HeadingLines(door.BbsName())) door.DoorWriteLine(line);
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
  for (;;) {
    ShowMainMenu(session);
    const unsigned char key = door.DoorReadKey();
    if (key == kQuitKey) break;
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [key](const MenuCommand& entry) { return entry.key == key; });
    // A key without an entry, such as '9', just draws the menu again; this test must come before
    // command is dereferenced.
    if (command == std::end(kCommands)) continue;
    if (command->echo_ends_line) {
      door.DoorWriteLine(command->echo);
    } else {
      door.DoorWrite(command->echo);
    }
    command->run(session);
  }
  // The quit key leads here; an exception such as CallEnded leaves the loop without this clear and
  // is caught in RunDoorProgram.
  door.DoorClearScreen();
}
