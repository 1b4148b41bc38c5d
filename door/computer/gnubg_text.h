// What the door says to GNU Backgammon in its tty mode and how its answer is
// read back: the position from the mover's side, the dice, the hint's best
// move applied to the board. Pure; the process is program_run.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "door/play/move_state.h"

// The most of the program's answer that is read: the answer to the
// commands below is about 3 KB (its greeting, the board twice, the hint).
// A longer one is no answer.
inline constexpr std::size_t kGnubgAnswerLimit = 64 * 1024;

// The commands that set up the position and roll and ask for the best move.
[[nodiscard]] std::string GnubgCommands(const Board& board, const TurnState& turn);

// The board after the first move of the hint in the program's output, or
// nullopt when the output holds no move that can be applied to the board.
// The position is not checked against the rules here.
[[nodiscard]] std::optional<Board> GnubgBestMove(std::string_view output, const Board& board, const TurnState& turn);
