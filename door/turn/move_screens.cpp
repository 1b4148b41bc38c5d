/*
 * Draws the help and the refusal message of the move prompt, each held until a key is read.
 * ReadMoveLine in turn.cpp calls both from its loop and then draws the board again, so neither
 * restores the screen or the colour. The help's wording sits in constant tables that ShowMoveHelp
 * writes in order.
 */
#include "door/turn/move_screens.h"

#include <string_view>

#include "common/pc_colours.h"

namespace {

constexpr std::string_view kEnteringMoves[] = {
    "Enter the number of the spike that the piece you want to",
    "move is on, next enter a dash followed by the number",
    "of the spike you want to move a piece to.  Separate",
    "each move with a space.  To move a piece off of the bar,",
    "first enter a \"b\" or \"B\" followed by a dash and the",
    "number of the bar you want to move the piece to.  For",
    "moving pieces home, enter the number of the bar you",
    "that has the piece on it that you want to move home",
    "a dash followed by an \"h\" or \"H\".",
};

constexpr std::string_view kResignHelp = "To give up the game instead of moving, enter \"resign\".";

// The two leading blanks part the sample input from the prompt, which ends at its colon there.
constexpr std::string_view kExamples[] = {"  24-21 21-19", "  b-5 B-5", "  24-h 21-H"};

}  // namespace

void ShowMoveHelp(Door& door, const GameRecord& game, const std::string& player_name) {
  door.DoorClearScreen();
  door.DoorSetForeground(kWhite);
  if (player_name != game.PlayerO) {
    door.DoorWriteLine("You are moving from the upper right hand corner of the");
    door.DoorWriteLine("board to the bottom right hand corner of the board.");
  } else {
    door.DoorWriteLine("You are moving from the bottom right hand corner of the");
    door.DoorWriteLine("board to the upper right hand corner of the board.");
  }
  door.DoorWriteLine();
  door.DoorSetForeground(kLightGreen);
  door.DoorWriteLine("Entering Moves:");
  door.DoorSetForeground(kLightCyan);
  for (const std::string_view line : kEnteringMoves) door.DoorWriteLine(line);
  door.DoorWriteLine();
  for (const std::string_view example : kExamples) {
    door.DoorSetForeground(kMagenta);
    door.DoorWrite("Please enter your move (or '?' for help):");
    door.DoorSetForeground(kWhite);
    door.DoorWriteLine(example);
    door.DoorWriteLine();
  }
  // In the place of an empty line: the help stays within the 23-line pause.
  door.DoorSetForeground(kLightCyan);
  // Two direction lines, a blank, the heading, nine rule lines, a blank and three two-line
  // examples make 20; this and the key line make 22.
  door.DoorWriteLine(kResignHelp);
  door.DoorSetForeground(kRed);
  door.DoorWriteLine("Hit any key to continue...");
  door.DoorReadKey();
}

void ShowMoveError(Door& door, MoveVerdict& verdict) {
  door.DoorWrite(verdict.MoveError);
  door.DoorReadKey();
  // Comes last because the message is read from the verdict; ReadMoveLine uses the same verdict
  // for its next try.
  verdict.Reset();
}
