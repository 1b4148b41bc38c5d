// The history line of a turn written and read back, damaged lines ignored,
// and the "Last turn:" line told from it.
#include "door/play/turn_history.h"

#include <gtest/gtest.h>

namespace {

// Writes turn records as history lines, reads them back, appends them to a history and tells the
// last one as a sentence. A record goes through FormatTurnLine or AppendTurn into text and comes
// back through ParseTurnLine or LastTurn, while LastTurnText takes a record and a player's name.
// Records built here share one date and by default have no questions asked and a cube of 1; a turn
// that ends in resigning is written out in full, as its flag has no parameter here.
TurnRecord Turn(char side, int high, int low, std::vector<PlayedMove> moves, TurnAnswers answers = {}, int cube = 1) {
  return TurnRecord{"9/14/1992", side, Roll::Of(high, low), std::move(moves), answers, cube};
}

// The unnamed namespace keeps this type apart from the LineCase of the move-line tables, which has
// other fields.
struct LineCase {
  const char* name;
  TurnRecord turn;
  const char* line;
};

// After the date, side and roll come the moves, or "none" or "resigned" in their place, and then
// the answers. The cube is written only behind "accepted", so the row declined at 2 shows no
// number.
const LineCase kLines[] = {
    {"TwoMoves", Turn('O', 6, 5, {{24, 18}, {18, 13}}), "9/14/1992 O 6-5 24-18 18-13"},
    {"BarAndDoubles", Turn('X', 4, 4, {{kFromBar, 4}, {4, 8}, {12, 16}, {12, 16}}),
     "9/14/1992 X 4-4 b-4 4-8 12-16 12-16"},
    {"BearingOff", Turn('X', 6, 2, {{19, kBorneOff}, {23, kBorneOff}}), "9/14/1992 X 6-2 19-h 23-h"},
    {"NoMove", Turn('O', 6, 6, {}), "9/14/1992 O 6-6 none"},
    {"AcceptedAndChallenged", Turn('X', 3, 1, {{17, 20}, {19, 20}}, {ChallengeAnswer::Yes, ChallengeAnswer::Yes}, 4),
     "9/14/1992 X 3-1 17-20 19-20 accepted:4 challenged"},
    {"DeclinedWithoutAMove", Turn('O', 5, 5, {}, {ChallengeAnswer::No, ChallengeAnswer::No}, 2),
     "9/14/1992 O 5-5 none declined"},
    {"Resigned", TurnRecord{"9/14/1992", 'X', Roll::Of(5, 2), {}, {ChallengeAnswer::Yes, ChallengeAnswer::No}, 8, true},
     "9/14/1992 X 5-2 resigned accepted:8"},
    {"OwnChallengeOnly", Turn('O', 2, 1, {{6, 4}, {4, 3}}, {ChallengeAnswer::NotAsked, ChallengeAnswer::Yes}, 2),
     "9/14/1992 O 2-1 6-4 4-3 challenged"},
};

TEST(TurnLine, IsWrittenAndReadBack) {
  for (const LineCase& c : kLines) {
    EXPECT_EQ(FormatTurnLine(c.turn), c.line) << c.name;
    // The expected text is parsed, not the text just formatted, so an error made alike in both
    // directions cannot hide.
    const auto read = ParseTurnLine(c.line);
    ASSERT_TRUE(read) << c.name;
    // A refused challenge or a question not asked leaves no trace but the cube.
    TurnRecord expected = c.turn;
    // Without "accepted:n" there is no cube in the line, so a turn declined at 2 reads back with
    // 1.
    if (expected.answers.to_challenge != ChallengeAnswer::Yes) expected.cube = 1;
    // Of the player's own challenge only a Yes is written; No and NotAsked give the same line and
    // cannot be told apart afterwards.
    if (expected.answers.own_challenge == ChallengeAnswer::No)
      expected.answers.own_challenge = ChallengeAnswer::NotAsked;
    EXPECT_EQ(*read, expected) << c.name;
  }
}

// A line reads completely or not at all. The form is stricter than for typed moves: 024-18 is
// refused for its zero, 5-6 because the larger die comes first, and a blank too many in the middle
// or at the end is enough to spoil a line.
TEST(TurnLine, DamagedLinesDoNotRead) {
  for (const char* line : {"",
                           "9/14/1992",
                           "9/14/1992 O 6-5",
                           "9/14/1992 Z 6-5 24-18",
                           "9/14/1992 O 5-6 24-18",
                           "9/14/1992 O 7-5 24-18",
                           "9/14/1992 O 6-5 25-19",
                           "9/14/1992 O 6-5 024-18",
                           "9/14/1992 O 6-5 h-18",
                           "9/14/1992 O 6-5 18-b",
                           "9/14/1992 O 6-5 24-18  18-13",
                           "9/14/1992 O 6-5 24-18 18-13 ",
                           "9/14/1992 O 6-5 24-18 18-13 9-8 8-7 7-6",
                           "9/14/1992 O 6-5 none 24-18",
                           "9/14/1992 O 6-5 resigned 24-18",
                           "9/14/1992 O 6-5 24-18 resigned",
                           "9/14/1992 O 6-5 24-18 challenged declined",
                           "9/14/1992 O 6-5 24-18 accepted:3x",
                           "14.9.1992 O 6-5 24-18",
                           "9/14/1992 O 6-5 24_18",
                           "\x1a\xff garbage"}) {
    EXPECT_FALSE(ParseTurnLine(line)) << line;
  }
}

TEST(History, GrowsByOneCrLfLinePerTurnAndTellsTheLastOne) {
  std::string history;
  // AppendTurn returns the longer history and the caller has to keep it.
  history = AppendTurn(history, Turn('O', 6, 5, {{24, 18}, {18, 13}}));
  history = AppendTurn(history, Turn('X', 3, 3, {}));
  EXPECT_EQ(history, "9/14/1992 O 6-5 24-18 18-13\r\n9/14/1992 X 3-3 none\r\n");
  EXPECT_EQ(LastTurn(history), Turn('X', 3, 3, {}));
  // A last line without its line end, a DOS end of file, blank lines after it.
  EXPECT_EQ(AppendTurn("9/14/1992 X 3-3 none", Turn('O', 2, 1, {{6, 4}, {4, 3}})),
            "9/14/1992 X 3-3 none\r\n9/14/1992 O 2-1 6-4 4-3\r\n");
  // The end-of-file mark is dropped before the turn is added; left in place, it would stand
  // between the old turns and the new one.
  EXPECT_EQ(AppendTurn("9/14/1992 X 3-3 none\r\n\x1a", Turn('O', 2, 1, {{6, 4}, {4, 3}})),
            "9/14/1992 X 3-3 none\r\n9/14/1992 O 2-1 6-4 4-3\r\n");
  EXPECT_EQ(LastTurn("9/14/1992 X 3-3 none\n\r\n  \r\n"), Turn('X', 3, 3, {}));
}

// A damaged last line is not skipped in favour of the good one above it, which would tell an older
// turn as the last. Text behind an end-of-file mark does not count either.
TEST(History, WithoutAReadableLastLineTellsNothing) {
  // The hex escape has a literal of its own because the 9 after it would otherwise be read as one
  // more hex digit.
  for (const char* history : {"", "\r\n", "9/14/1992 X 3-3 none\r\ngarbage\r\n",
                              "\x1a"
                              "9/14/1992 X 3-3 none\r\n"}) {
    EXPECT_FALSE(LastTurn(history)) << history;
  }
}

TEST(LastTurnText, TellsTheRollLargerDieFirstAndTheMovesAsApplied) {
  const struct {
    TurnRecord turn;
    const char* text;
  } cases[] = {
      {Turn('O', 6, 5, {{24, 18}, {18, 13}}), "Last turn: BOB BROWN rolled 6-5 and moved 24-18 18-13."},
      {Turn('O', 6, 5, {}), "Last turn: BOB BROWN rolled 6-5 and had no move."},
      {Turn('X', 5, 3, {{kFromBar, 3}, {20, kBorneOff}}), "Last turn: BOB BROWN rolled 5-3 and moved b-3 20-h."},
      {Turn('X', 1, 1, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}), "Last turn: BOB BROWN rolled 1-1 and moved 1-2 2-3 3-4 4-5."},
      {TurnRecord{"9/14/1992", 'X', Roll::Of(5, 2), {}, {}, 1, true}, "Last turn: BOB BROWN resigned."},
  };
  // The name is passed in, as the record knows only the side. A resigned turn leaves out its roll.
  for (const auto& c : cases) EXPECT_EQ(LastTurnText(c.turn, "BOB BROWN"), c.text);
}

// The name is replaced only when the whole line would pass 79 columns. Around the name stand 11
// characters before it, 22 for the roll, 21 for these four moves and the full stop, 55 together,
// so 24 letters just fit and 30 do not.
TEST(LastTurnText, ALongNameWithFourMovesGivesWayToTheSide) {
  const TurnRecord turn = Turn('O', 6, 6, {{24, 18}, {24, 18}, {13, 7}, {13, 7}});
  const std::string thirty(30, 'W');
  EXPECT_EQ(LastTurnText(turn, thirty), "Last turn: Player O rolled 6-6 and moved 24-18 24-18 13-7 13-7.");
  // The longest line that keeps the name fills 79 columns.
  const std::string fits(24, 'W');
  EXPECT_EQ(LastTurnText(turn, fits).size(), 79u);
  EXPECT_EQ(LastTurnText(turn, fits), "Last turn: " + fits + " rolled 6-6 and moved 24-18 24-18 13-7 13-7.");
  // The same thirty letters stay when the moves are short: 11 + 30 + 22 + 8 + 1 = 72.
  EXPECT_EQ(LastTurnText(Turn('X', 6, 5, {{1, 7}, {7, 12}}), thirty),
            "Last turn: " + thirty + " rolled 6-5 and moved 1-7 7-12.");
}

}  // namespace
