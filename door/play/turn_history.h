// The history of a game, "Vgame" + N + ".his": one CR LF line per completed
// turn, oldest first, as FormatTurnLine writes it:
//
//   9/14/1992 O 6-5 24-18 18-13
//   9/15/1992 X 4-4 b-4 4-8 12-16 12-16 accepted:4 challenged
//   9/16/1992 O 6-6 none declined
//   9/17/1992 X 5-2 resigned accepted:8
//
// the date as the game file writes it, the side that moved (X or O), the dice
// with the larger first, then each move in the order it was applied ("b" the
// bar, "h" borne off), "none" for a roll without a move or "resigned" for a
// player who gave up the game at the move prompt, then the doubling
// events: "accepted:N" (took the opponent's challenge, the cube is now N) or
// "declined" (refused it), and "challenged" (challenged the opponent).
// A line that does not read so is ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/play/dice.h"
#include "door/play/played_move.h"
#include "door/play/turn_answers.h"

struct TurnRecord {
  std::string date;  // month/day/year, as the game file's line 2
  char side = 'X';   // 'X' or 'O'
  Roll dice;  // written the larger die first
  std::vector<PlayedMove> moves;  // in the order applied; empty: no move
  TurnAnswers answers;
  int cube = 1;           // the cube after the turn's answers
  bool resigned = false;  // gave up the game instead of moving: no moves

  bool operator==(const TurnRecord&) const = default;
};

// "Vgame7.his" for game 7.
[[nodiscard]] std::string HistoryFileName(int game_number);

// The turn's line, without its line end.
[[nodiscard]] std::string FormatTurnLine(const TurnRecord& turn);
// The turn that the line holds, or nullopt when it does not read as one.
[[nodiscard]] std::optional<TurnRecord> ParseTurnLine(std::string_view line);

// The whole history with the turn added as its last line (CR LF).
[[nodiscard]] std::string AppendTurn(std::string_view history, const TurnRecord& turn);
// The last turn of the history: its last line that is not blank, when that
// line reads as a turn; nullopt for no history or a damaged last line.
[[nodiscard]] std::optional<TurnRecord> LastTurn(std::string_view history);

// "24-18", "b-3", "20-h".
[[nodiscard]] std::string MoveText(const PlayedMove& move);

// "Last turn: BOB BROWN rolled 6-5 and moved 24-18 18-13.",
// "Last turn: BOB BROWN rolled 6-5 and had no move." or "Last turn: BOB
// BROWN resigned.". A line that would pass
// 79 columns (a long name and four moves) says "Player O" instead of the
// name, so that it never wraps on an 80-column screen.
[[nodiscard]] std::string LastTurnText(const TurnRecord& turn, std::string_view name);
