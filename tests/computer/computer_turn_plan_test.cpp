// The computer's whole turn as values: its answers to the cube, the move it
// plays with the roll, and the end of its turn.
#include "door/computer/computer_turn_plan.h"

#include <gtest/gtest.h>

#include <string_view>

#include "door/play/move_check.h"
#include "tests/play/board_diagram.h"

namespace {

// The second member is left empty, so the plans below depend only on the position, the roll and
// the name.
const ComputerPlayer kComputer{"THE COMPUTER", {}};
// Its name in the games it plays.
const std::string kComputerInGames = "THE COMPUTER\x7f";

// Builds a game with the computer as O and, unless a test passes another name, the computer to
// move. Fields not set here keep GameRecord's defaults, so a test that depends on the cube sets it
// itself.
GameRecord Game(const char* board, const std::string& turn_player = kComputerInGames) {
  GameRecord game;
  game.TurnPlayer = turn_player;
  game.PlayerX = "JOHN SMITH";
  game.PlayerO = kComputerInGames;
  game.board = MakeBoard(board);
  return game;
}

// In these diagrams X moves up towards 24 and O down towards 1, so the same layout serves the
// computer on either side.
const char* kStart = "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5";

TEST(ComputerTurnPlan, PlaysAnAcceptedLineAndHandsTheTurnOver) {
  const GameRecord game = Game(kStart);
  const ComputerTurnPlan plan = PlanComputerTurn(game, kComputer, Roll::Of(1, 3), "9/14/1992");
  // The planned line is replayed through the move check on the untouched starting board. The plan
  // must therefore be legal and also lead to exactly the board it reports.
  const MoveResult check = TryMoveLine(game.board, MakeTurnState(1, 3, kSideO), plan.line);
  ASSERT_TRUE(check.MoveOk) << plan.line;
  EXPECT_EQ(plan.outcome.game.board, check.board);
  EXPECT_EQ(plan.outcome.game.TurnPlayer, "JOHN SMITH");
  EXPECT_FALSE(plan.outcome.win);
  // The roll was given as 1 and 3 but is recorded with the higher die first, as 3-1.
  EXPECT_EQ(FormatTurnLine(plan.outcome.record), "9/14/1992 O 3-1 8-5 6-5");
}

// Each row is one turn: the caller's pending challenge is answered first, then the computer may
// challenge. In the first row the cube goes from 2 to 4 by accepting, and the True afterwards is
// the computer's own new offer. An offer alone leaves the cube as it is, as the row at 1 shows.
TEST(ComputerTurnPlan, AnswersTheCallersChallengeAndChallengesInTurn) {
  struct Case {
    const char* name;
    const char* board;
    int cube;
    const char* offered;
    ChallengeAnswer answered;
    int cube_after;
    const char* offered_after;
  };
  const Case cases[] = {
      {"ahead: accepts and challenges", "X 1:5 2:5 3:5 / O 4:3 5:4 6:4 home:4", 2, "True", ChallengeAnswer::Yes, 4,
       "True"},
      {"behind: refuses, costs nothing", "X 22:5 23:5 24:5 / O 1:3 6:3 10:3 15:3 20:3", 2, "True", ChallengeAnswer::No,
       2, "False"},
      {"no challenge pending: challenges when ahead", "X 1:5 2:5 3:5 / O 4:3 5:4 6:4 home:4", 1, "False",
       ChallengeAnswer::NotAsked, 1, "True"},
      {"at 32 it may accept, and then the cube is done", "X 1:5 2:5 3:5 / O 4:3 5:4 6:4 home:4", 32, "True",
       ChallengeAnswer::Yes, 64, "False"},
      {"at 64 nothing is asked or answered", "X 1:5 2:5 3:5 / O 4:3 5:4 6:4 home:4", 64, "True",
       ChallengeAnswer::NotAsked, 64, "True"},
  };
  for (const Case& c : cases) {
    GameRecord game = Game(c.board);
    game.CubeValue = static_cast<std::uint8_t>(c.cube);
    // The table holds C strings, and == on those would compare pointers; the string_view compares
    // the text.
    game.DoubleOffered = std::string_view(c.offered) == "True";
    const ComputerTurnPlan plan = PlanComputerTurn(game, kComputer, Roll::Of(2, 1), "9/14/1992");
    EXPECT_EQ(plan.outcome.record.answers.to_challenge, c.answered) << c.name;
    EXPECT_EQ(plan.outcome.game.CubeValue, c.cube_after) << c.name;
    EXPECT_EQ(plan.outcome.game.DoubleOffered, std::string_view(c.offered_after) == "True") << c.name;
    // The turn's record carries the cube as it stands after the answer, so an accepted challenge
    // at 2 is recorded as 4.
    EXPECT_EQ(plan.outcome.record.cube, c.cube_after) << c.name;
  }
}

TEST(ComputerTurnPlan, ARollWithoutAMoveHandsTheTurnOver) {
  // O on the bar, X holds 19 to 24.
  const GameRecord game = Game("X 19:2 20:2 21:2 22:2 23:2 24:5 / O bar:1 1:14");
  // O enters from the bar at 25 minus the die: a 4 needs spike 21 and a 6 needs spike 19, and X
  // holds both with two pieces.
  const ComputerTurnPlan plan = PlanComputerTurn(game, kComputer, Roll::Of(4, 6), "9/14/1992");
  EXPECT_EQ(plan.line, "");
  EXPECT_EQ(plan.outcome.game.board, game.board);
  EXPECT_EQ(plan.outcome.game.TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(FormatTurnLine(plan.outcome.record), "9/14/1992 O 6-4 none");
}

// The 2 takes the last piece off, so HomeO goes from 14 to the full count. A finished game has no
// player to move, hence the empty TurnPlayer.
TEST(ComputerTurnPlan, BearingOffTheLastPieceWins) {
  const GameRecord game = Game("X 1:5 2:5 3:5 / O 2:1 home:14");
  const ComputerTurnPlan plan = PlanComputerTurn(game, kComputer, Roll::Of(2, 5), "9/14/1992");
  EXPECT_TRUE(plan.outcome.win);
  EXPECT_TRUE(plan.outcome.game.Finished);
  EXPECT_EQ(plan.outcome.game.TurnPlayer, "");
  EXPECT_EQ(plan.outcome.game.board.HomeO, kPiecesPerSide);
}

// A name that no caller can have: a long one is cut to keep the mark within
// the 30 characters of a game file's name.
TEST(ComputerPlayer, IsKnownInGamesByAMarkNoCallerCanHave) {
  EXPECT_EQ(kComputer.NameInGames(), kComputerInGames);
  EXPECT_TRUE(kComputer.PlaysAs(kComputerInGames));
  EXPECT_FALSE(kComputer.PlaysAs("THE COMPUTER"));
  // A default-made player must not answer to the mark standing alone.
  EXPECT_FALSE(ComputerPlayer{}.PlaysAs("\x7f"));
  // Thirty letters and the mark would make 31 characters, so one letter gives way: 29 and the
  // mark.
  const ComputerPlayer longest{std::string(30, 'C'), {}};
  EXPECT_EQ(longest.NameInGames(), std::string(29, 'C') + "\x7f");
}

// The names are swapped while the turn stays with the computer, so its side has to come from the
// game's names. The line is then checked as X's, which moves the opposite way from O's.
TEST(ComputerTurnPlan, TheComputerPlaysXInAGameItStarted) {
  GameRecord game = Game(kStart);
  game.PlayerX = kComputerInGames;
  game.PlayerO = "JOHN SMITH";
  EXPECT_EQ(SideOf(game, kComputerInGames), kSideX);
  const ComputerTurnPlan plan = PlanComputerTurn(game, kComputer, Roll::Of(1, 3), "9/14/1992");
  EXPECT_TRUE(TryMoveLine(game.board, MakeTurnState(1, 3, kSideX), plan.line).MoveOk) << plan.line;
  EXPECT_EQ(plan.outcome.game.TurnPlayer, "JOHN SMITH");
}

}  // namespace
