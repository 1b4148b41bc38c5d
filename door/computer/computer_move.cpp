/*
 * Picks the computer's move, asking the outside program first when one is set and otherwise, or
 * when it yields nothing, the built-in ChooseLine. The program's answer only selects among the
 * lines from PlayableLines, so it can never bring in a move of its own.
 */
#include "door/computer/computer_move.h"

#include <vector>

#include "door/computer/gnubg_text.h"
#include "door/computer/program_run.h"
#include "door/engine/choose_line.h"

std::optional<PlayableLine> GnubgMove(const Board& board, const TurnState& turn, const std::string& program,
                                      std::chrono::milliseconds limit) {
  std::vector<PlayableLine> lines = PlayableLines(board, turn);
  // With no playable line the program is not started.
  if (lines.empty() || program.empty()) return std::nullopt;
  const std::optional<std::string> output =
      RunProgram(program, {"-t", "-q", "-r"}, GnubgCommands(board, turn), {limit, kGnubgAnswerLimit});
  if (!output) return std::nullopt;
  const std::optional<Board> after = GnubgBestMove(*output, board, turn);
  if (!after) return std::nullopt;
  for (PlayableLine& line : lines) {
    // Lines are matched by the board they lead to, not by their text; the first match wins.
    if (line.board == *after) return std::move(line);
  }
  return std::nullopt;
}

std::optional<PlayableLine> ComputerMove(const Board& board, const TurnState& turn, const ComputerEngine& engine) {
  if (!engine.gnubg_program.empty()) {
    if (std::optional<PlayableLine> line = GnubgMove(board, turn, engine.gnubg_program, engine.time_limit)) {
      return line;
    }
  }
  return ChooseLine(board, turn);
}
