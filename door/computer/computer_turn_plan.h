// The computer's whole turn as values: the answer to a pending challenge, its
// own challenge, the move with the roll, and the end of the turn (the
// hand-over, or the win). Pure; the game file and the screen are the turn's.
#pragma once

#include <optional>
#include <string>

#include "door/computer/computer_player.h"
#include "door/play/turn_history.h"
#include "door/store/game_record.h"

struct ComputerTurnPlan {
  GameRecord game;                                       // after the turn; TurnPlayer handed over, or the game finished
  TurnRecord record;                                     // the turn for the history
  std::string line;                                      // the move line played; empty for a roll without a move
  bool won = false;                                      // the computer bore off its last piece
  ChallengeAnswer answered = ChallengeAnswer::NotAsked;  // its answer to the caller's challenge
};

// The computer's side in the game: O when it joined, X when it started.
Side ComputerSide(const GameRecord& game, const std::string& computer_name);

// The turn in the game, whose TurnPlayer is the computer, with the roll.
// The date is the game file's form of today, for the history.
ComputerTurnPlan PlanComputerTurn(const GameRecord& game, const ComputerPlayer& computer, int die1, int die2,
                                  const std::string& date);
