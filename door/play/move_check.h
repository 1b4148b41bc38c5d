// The moves of a line tried one after another on a trial board against the
// dice: spike moves, entries from the bar and (bear_off.h) bearing off. Only a
// line whose every move passes, and that leaves no playable die unspent,
// changes the board.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "door/play/move_state.h"
#include "door/play/played_move.h"

// Checks one move on the trial board; when it passes it is applied there and
// its die is spent. An empty token, or a move with every die already spent,
// is ignored.
void ValidateMove(std::string_view from, std::string_view to, const TurnState& turn, TrialPass& pass,
                  MoveVerdict& verdict);

// Tries the moves of the line on a copy of the board; on success the board
// holds the position after the line, and the result is the moves as they
// were applied, in order, the tokens read as spikes ("07" is 7, "B" the bar,
// "H" off; tokens that the pass ignores left out). A failure names its move
// (" in Move Two"), leaves the board as it was and gives no moves.
std::vector<PlayedMove> ValidateMoveLine(const MoveList& moves, const TurnState& turn, Board& board,
                                         MoveVerdict& verdict);

// True when some single move with the die passes ValidateMove on the pass's
// trial board with the dice spent so far, and spends that die.
[[nodiscard]] bool CanPlayDie(const TurnState& turn, const TrialPass& pass, int die);

// After the moves of a line: true when a die is left unspent that could
// still be played. A line that has won leaves nothing to play.
[[nodiscard]] bool UnplayedDieLeft(const TurnState& turn, const TrialPass& pass);

// True when the roll offers the side any move at all on the board.
[[nodiscard]] bool HasAnyMove(const TurnState& turn, const Board& board);

// A whole line, parsed and validated once: the new board and the moves as
// applied, or the message.
struct MoveResult {
  bool MoveOk = true;
  std::string MoveError;
  Board board;
  std::vector<PlayedMove> moves;
};
[[nodiscard]] MoveResult TryMoveLine(const Board& board, const TurnState& turn, std::string_view MoveLine);
