// The computer's turns: played in a change of their own right after the
// caller's, or by the next door process that selects the game or reads the
// caller's status, exactly once; and the screen that shows one to the caller.
#pragma once

#include <optional>

#include "door/computer/computer_turn_plan.h"
#include "door/session.h"
#include "door/store/game_changes.h"

// True when the computer is on and it is its turn in the game.
[[nodiscard]] bool IsComputersTurn(const ComputerPlayer& computer, const GameRecord& game);

// A computer turn played and committed, and the caller's status after it.
struct ComputerTurnPlayed {
  ComputerTurnPlan plan;
  GameRecord game;                     // as its file now holds it
  std::optional<PlayerStatus> status;  // nullopt: left to a read of its own
};

// Plays the computer's turn in the game when it is its turn there: the
// engine's choices, the rules of a turn, the commit (which credits a win to
// the computer). known: the game as its file holds it, when the caller has
// just saved it; else it is loaded. A game changed by another node before the
// commit is loaded again. nullopt when it is not the computer's turn (another
// node played it first, or the game is gone).
std::optional<ComputerTurnPlayed> PlayComputerTurn(Session& session, int game_number,
                                                   const GameRecord* known = nullptr);

// Plays every computer turn that waits in the caller's games of the scan,
// each in a change of its own. Nothing is shown. True when one was played:
// the status is then the one after the last of them (nullopt: left to a
// read of its own).
[[nodiscard]] bool PlayWaitingComputerTurns(Session& session, const GameScan& scan,
                                            std::optional<PlayerStatus>& status);

// The board after the computer's turn with its roll, the last-turn line, its
// answer to the caller's challenge, and "Hit any key..." or its win.
void ShowComputerTurn(Session& session, const ComputerTurnPlayed& played);
