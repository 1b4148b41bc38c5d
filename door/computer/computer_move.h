// The computer's move for a turn: the built-in engine's, or, when the sysop
// chose GNU Backgammon and it answers in time with a move that the door's
// validator accepts, that one. Any failure falls back to the built-in engine.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "door/engine/playable_lines.h"

struct ComputerEngine {
  // The program of the outside engine; empty for the built-in engine alone.
  std::string gnubg_program;
  std::chrono::milliseconds time_limit{4000};
};

// nullopt when the roll offers no move.
[[nodiscard]] std::optional<PlayableLine> ComputerMove(const Board& board, const TurnState& turn, const ComputerEngine& engine);

// The outside engine's move among the accepted lines, or nullopt on any
// failure: the program missing, no answer in time, or an answer that is no
// accepted line.
[[nodiscard]] std::optional<PlayableLine> GnubgMove(const Board& board, const TurnState& turn, const std::string& program,
                                      std::chrono::milliseconds limit);
