// One row of a move-line table and its check, shared by the rule tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/play/move_check.h"
#include "tests/play/board_diagram.h"

// The board, the dice, the side to move, the line typed, and the message
// (empty when the line is accepted) or the position after it.
struct LineCase {
  const char* name;
  const char* board;
  Side side;
  int die1;
  int die2;
  const char* line;
  const char* error;  // empty when the line is accepted
  const char* after;  // the position after an accepted line
};

// A failing case is reported by its name.
inline void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// An accepted line gives the row's position, which is legal; a refused one
// gives its message and leaves the board as it was.
inline void ExpectLineResult(const LineCase& row) {
  const Board before = MakeBoard(row.board);
  const MoveResult result = TryMoveLine(before, MakeTurnState(row.die1, row.die2, row.side), row.line);
  EXPECT_EQ(result.MoveError, row.error);
  if (std::string(row.error).empty()) {
    EXPECT_TRUE(result.MoveOk);
    EXPECT_EQ(result.board, MakeBoard(row.after));
    EXPECT_EQ(BoardFault(result.board), "");
  } else {
    EXPECT_FALSE(result.MoveOk);
    EXPECT_EQ(result.board, before) << "a refused line leaves the board as it was";
  }
}
