// The computer's whole turn: its answers to the cube and its move, chosen
// by the engine (the built-in one, or GNU Backgammon run as an outside
// program), then played by the rules of a turn as a caller's are. The game
// file and the screen are the turn's.
#pragma once

#include <string>

#include "door/computer/computer_player.h"
#include "door/play/turn_rules.h"

struct ComputerTurnPlan {
  TurnOutcome outcome;  // the game after the turn, the history line, the win
  std::string line;     // the move line played; empty for a roll without a move
};

// The computer's choices in the game, whose TurnPlayer is the computer,
// with the roll: the answers that the game asks for and the engine's line.
[[nodiscard]] TurnChoices ComputerChoices(const GameRecord& game, const ComputerPlayer& computer, Roll roll);

// The turn in the game with the roll, as the rules play the computer's
// choices. The date is the game file's form of today, for the history.
[[nodiscard]] ComputerTurnPlan PlanComputerTurn(const GameRecord& game, const ComputerPlayer& computer, Roll roll,
                                                const std::string& date);
