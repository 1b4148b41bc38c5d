// The computer's turns: played in a transaction of their own right after the
// caller's, or by the next door process that selects the game or scans the
// caller's status, exactly once; and the screen that shows one to the caller.
#pragma once

#include <optional>

#include "door/computer/computer_turn_plan.h"
#include "door/session.h"

// True when the computer is on and it is its turn in the game.
bool IsComputersTurn(const ComputerPlayer& computer, const GameRecord& game);

// Plays the computer's turn in the game when, under the lock, it is still its
// turn in the game as loaded: the answers, the roll, the move, the hand-over
// or the win (the computer credited in the score file, the finished game
// counted) and the history line. nullopt when it was not its turn (another
// node played it first, or the game is gone).
std::optional<ComputerTurnPlan> PlayComputerTurn(Session& session, int game_number);

// Plays every computer turn that waits in the caller's games. Nothing is shown.
void PlayWaitingComputerTurns(Session& session);

// The board after the computer's turn with its roll, the last-turn line, its
// answer to the caller's challenge, and "Hit any key..." or its win.
void ShowComputerTurn(Session& session, const ComputerTurnPlan& plan);
