// The rules of one turn as a table: the game as loaded, the mover, the roll
// and the choices, and what the turn leaves (the history line, the next
// player, the cube, the challenge, the win); the points of each kind of win.
#include "door/play/turn_rules.h"

#include <gtest/gtest.h>

#include <string_view>

#include <optional>

#include "door/play/doubling.h"
#include "door/play/move_state.h"
#include "tests/play/board_diagram.h"

namespace {

// Fifteen pieces a side, for X 2+5+3+5. X moves up the numbers and O moves down them, which is why
// X's 12-10 is refused below while O's 24-18 stands.
constexpr const char* kStart = "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5";
constexpr const char* kDate = "9/14/1992";
constexpr ChallengeAnswer kYes = ChallengeAnswer::Yes;
constexpr ChallengeAnswer kNo = ChallengeAnswer::No;
constexpr ChallengeAnswer kNotAsked = ChallengeAnswer::NotAsked;

struct TurnCase {
  const char* name;
  const char* board;
  int cube;
  const char* offered;  // DoubleOffered as loaded
  Side mover;
  int die1;
  int die2;
  // First the answer to the challenge the game was loaded with, then whether the mover challenges
  // in turn. A question that does not arise holds kNotAsked: the first when DoubleOffered is
  // false, the second once the cube stands at 64, which includes the turn that accepts at 32.
  TurnAnswers answers;
  const char* line;  // nullptr: no move
  // What the turn leaves: the refusal, or the rest.
  const char* refusal;
  // The larger die comes first whatever order the case gives them: dice 1 and 3 are written 3-1.
  const char* history;
  const char* next_player;
  // Checked against both the game and the turn's record, so a case without an accepted challenge
  // repeats the loaded cube here.
  int cube_after;
  const char* offered_after;
  std::int32_t points;  // 0: no win
};

// A failing case is reported by its name.
void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

GameRecord Loaded(const TurnCase& c) {
  GameRecord game;
  // A day before kDate, so the check that LastPlayed stays as loaded would catch a turn that
  // writes its own date into the game.
  game.LastPlayed = "9/13/1992";
  game.TurnPlayer = c.mover == kSideX ? "JOHN SMITH" : "JANE DOE";
  game.PlayerX = "JOHN SMITH";
  game.PlayerO = "JANE DOE";
  game.CubeValue = static_cast<std::uint8_t>(c.cube);
  // Just the exact text "True" sets the flag; other text in a case means no double is offered.
  game.DoubleOffered = std::string_view(c.offered) == "True";
  game.board = MakeBoard(c.board);
  return game;
}

class Turn : public testing::TestWithParam<TurnCase> {};

TEST_P(Turn, LeavesTheGameAndTheHistoryAsTheRulesSay) {
  const TurnCase& c = GetParam();
  const GameRecord loaded = Loaded(c);
  std::optional<std::string> line;
  if (c.line != nullptr) line = c.line;
  // The third member of the choices, the resignation, is left out here and keeps its default. An
  // empty line stands for a turn without a move, which the history shows as none.
  const TurnPlay play = PlayTurn(loaded, c.mover, Roll::Of(c.die1, c.die2), {c.answers, line}, kDate);
  EXPECT_EQ(play.refusal, c.refusal);
  // A refused turn leaves no outcome, so the rest of the case is not read. That is why the refused
  // case can hold a cube of 0 and empty names.
  if (*c.refusal != '\0') {
    EXPECT_FALSE(play.outcome);
    return;
  }
  ASSERT_TRUE(play.outcome);
  const TurnOutcome& outcome = *play.outcome;
  // The line is built from the moves as applied, not as typed: "B-02 012-17" comes out as "b-2
  // 12-17".
  EXPECT_EQ(FormatTurnLine(outcome.record), c.history);
  EXPECT_EQ(outcome.game.TurnPlayer, c.next_player);
  EXPECT_EQ(outcome.game.CubeValue, c.cube_after);
  EXPECT_EQ(outcome.game.DoubleOffered, std::string_view(c.offered_after) == "True");
  EXPECT_EQ(outcome.record.cube, c.cube_after);
  EXPECT_EQ(outcome.game.Finished, c.points != 0);
  if (c.points != 0) {
    const std::string winner = c.mover == kSideX ? "JOHN SMITH" : "JANE DOE";
    // On a turn that is played, the mover is the one who can win. In the last case O has nothing
    // borne off and three pieces on the bar, so X gets three times the cube, and the cube is the
    // one just accepted: 3 x 4 = 12.
    EXPECT_EQ(outcome.win, (Win{c.mover, winner, c.points}));
  } else {
    EXPECT_FALSE(outcome.win);
  }
  // Only the board, the players' turn, the cube, the challenge and the end
  // change; the names and the date stay as loaded.
  EXPECT_EQ(outcome.game.PlayerX, loaded.PlayerX);
  EXPECT_EQ(outcome.game.PlayerO, loaded.PlayerO);
  EXPECT_EQ(outcome.game.LastPlayed, loaded.LastPlayed);
}

// A challenge the mover accepts doubles the cube before the turn is scored. A challenge the mover
// makes leaves the cube alone and sets the flag for the opponent. Once the game is won, the next
// player is empty.
const TurnCase kTurns[] = {
    {"OMovesAndHandsOver",
     kStart,
     1,
     "False",
     kSideO,
     6,
     5,
     {kNotAsked, kNo},
     "24-18 18-13",
     "",
     "9/14/1992 O 6-5 24-18 18-13",
     "JOHN SMITH",
     1,
     "False",
     0},
    {"XMovesAndHandsOver",
     kStart,
     1,
     "False",
     kSideX,
     1,
     3,
     {kNotAsked, kNo},
     "17-20 19-20",
     "",
     "9/14/1992 X 3-1 17-20 19-20",
     "JANE DOE",
     1,
     "False",
     0},
    {"ARefusedLineGivesItsMessage",
     kStart,
     1,
     "False",
     kSideX,
     3,
     2,
     {kNotAsked, kNo},
     "12-10",
     "You are moving in the wrong direction in Move One",
     "",
     "",
     0,
     "",
     0},
    {"TheHistoryHasTheMovesAsApplied",
     "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5",
     1,
     "False",
     kSideX,
     2,
     5,
     {kNotAsked, kNo},
     "B-02 012-17",
     "",
     "9/14/1992 X 5-2 b-2 12-17",
     "JANE DOE",
     1,
     "False",
     0},
    {"NoMove",
     "X 19:2 20:2 21:2 22:2 23:2 24:5 / O bar:1 1:14",
     1,
     "False",
     kSideO,
     4,
     6,
     {kNotAsked, kNo},
     nullptr,
     "",
     "9/14/1992 O 6-4 none",
     "JOHN SMITH",
     1,
     "False",
     0},
    {"AcceptedChallengeDoublesTheCube",
     kStart,
     2,
     "True",
     kSideO,
     6,
     5,
     {kYes, kNo},
     "24-18 18-13",
     "",
     "9/14/1992 O 6-5 24-18 18-13 accepted:4",
     "JOHN SMITH",
     4,
     "False",
     0},
    {"DeclinedChallengeCostsNothing",
     kStart,
     2,
     "True",
     kSideO,
     6,
     5,
     {kNo, kNo},
     "24-18 18-13",
     "",
     "9/14/1992 O 6-5 24-18 18-13 declined",
     "JOHN SMITH",
     2,
     "False",
     0},
    {"OwnChallengeIsCarriedToTheOpponent",
     kStart,
     2,
     "True",
     kSideO,
     6,
     5,
     {kNo, kYes},
     "24-18 18-13",
     "",
     "9/14/1992 O 6-5 24-18 18-13 declined challenged",
     "JOHN SMITH",
     2,
     "True",
     0},
    {"AcceptedAt32TheCubeIsDone",
     kStart,
     32,
     "True",
     kSideO,
     6,
     5,
     {kYes, kNotAsked},
     "24-18 18-13",
     "",
     "9/14/1992 O 6-5 24-18 18-13 accepted:64",
     "JOHN SMITH",
     64,
     "False",
     0},
    {"At64NothingIsAskedAndTheFlagStays",
     kStart,
     64,
     "True",
     kSideO,
     6,
     5,
     {kNotAsked, kNotAsked},
     "24-18 18-13",
     "",
     "9/14/1992 O 6-5 24-18 18-13",
     "JOHN SMITH",
     64,
     "True",
     0},
    {"BearingOffTheLastPieceWins",
     "X 19:5 20:5 21:5 / O 2:1 home:14",
     1,
     "False",
     kSideO,
     2,
     5,
     {kNotAsked, kNo},
     "2-h",
     "",
     "9/14/1992 O 5-2 2-h",
     "",
     1,
     "False",
     2},
    {"AWinAtTheAcceptedCube",
     "X 19:1 home:14 / O 1:2 2:5 3:5 bar:3",
     2,
     "True",
     kSideX,
     6,
     1,
     {kYes, kNo},
     "19-h",
     "",
     "9/14/1992 X 6-1 19-h accepted:4",
     "",
     4,
     "False",
     12},
};

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, Turn, testing::ValuesIn(kTurns), [](const auto& info) { return info.param.name; });

// The cases cover the three kinds of win, judged by the loser's own pieces: nothing borne off
// doubles the cube, a piece on the bar as well triples it, and one piece borne off makes it a
// plain win even with another on the bar.
TEST(Resign, TheOpponentWinsWhatTheBoardIsWorthAndTheGameEndsAsItStands) {
  const struct {
    const char* name;
    const char* board;
    int cube;
    const char* offered;
    Side mover;
    TurnAnswers answers;
    const char* history;
    int cube_after;
    std::int32_t points;
  } cases[] = {
      {"a gammon at the start", kStart, 1, "False", kSideO, {kNotAsked, kNo}, "9/14/1992 O 6-5 resigned", 1, 2},
      {"a backgammon with a piece on the bar",
       "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5",
       2,
       "False",
       kSideX,
       {kNotAsked, kYes},
       "9/14/1992 X 6-5 resigned challenged",
       2,
       6},
      {"a plain win once a piece is borne off",
       "X home:1 bar:1 19:13 / O 1:15",
       8,
       "False",
       kSideX,
       {kNotAsked, kNo},
       "9/14/1992 X 6-5 resigned",
       8,
       8},
      {"at the cube just accepted",
       kStart,
       2,
       "True",
       kSideO,
       {kYes, kNo},
       "9/14/1992 O 6-5 resigned accepted:4",
       4,
       8},
  };
  for (const auto& c : cases) {
    // Built so that Loaded can make the game from it. Loaded reads the board, the cube, the flag
    // and the mover; the remaining fields are fillers.
    TurnCase shape{c.name, c.board, c.cube, c.offered, c.mover, 5, 6, c.answers, nullptr, "", "", "", 0, "", 0};
    const GameRecord loaded = Loaded(shape);
    // The last member, true, is the resignation, and it comes without a line of moves. The board
    // must come out unchanged.
    const TurnPlay play = PlayTurn(loaded, c.mover, Roll::Of(5, 6), {c.answers, std::nullopt, true}, kDate);
    ASSERT_TRUE(play.outcome) << c.name;
    const TurnOutcome& outcome = *play.outcome;
    EXPECT_EQ(FormatTurnLine(outcome.record), c.history) << c.name;
    EXPECT_TRUE(outcome.game.Finished) << c.name;
    EXPECT_EQ(outcome.game.TurnPlayer, "") << c.name;
    EXPECT_EQ(outcome.game.CubeValue, c.cube_after) << c.name;
    EXPECT_EQ(outcome.game.board, loaded.board) << c.name;
    const Side winner = OtherSide(c.mover);
    EXPECT_EQ(outcome.win, (Win{winner, winner == kSideX ? "JOHN SMITH" : "JANE DOE", c.points})) << c.name;
    GameRecord answered = loaded;
    // ResignationPoints works from the cube in the game it is given, so the answers go in first.
    // In the last case accepting turns 2 into 4, and the gammon makes 8; without this step it
    // would be 4.
    ApplyAnswers(answered, c.answers);
    EXPECT_EQ(ResignationPoints(answered, c.mover), c.points) << c.name;
  }
}

// The winner's pieces and the loser's borne-off and bar counts.
Board WonBoard(Side winner, int loser_home, int loser_bar) {
  // Just the borne-off and bar counts are filled in; the loser's other pieces are not placed. The
  // winner gets fifteen home and one on the bar, which no real game reaches, so that reading the
  // wrong side's bar would turn the gammon cases into backgammons.
  Board board;
  const bool winner_is_x = winner == kSideX;
  (winner_is_x ? board.HomeX : board.HomeO) = kPiecesPerSide;
  (winner_is_x ? board.HomeO : board.HomeX) = static_cast<std::uint8_t>(loser_home);
  (winner_is_x ? board.BarO : board.BarX) = static_cast<std::uint8_t>(loser_bar);
  // The winner's own bar count never matters.
  (winner_is_x ? board.BarX : board.BarO) = 1;
  return board;
}

struct WinCase {
  const char* name;
  Side winner;
  int cube;
  int loser_home;
  int loser_bar;
  std::int32_t expected;
};

// A failing case is reported by its name.
void PrintTo(const WinCase& c, std::ostream* out) { *out << c.name; }

class WinPointsByKind : public testing::TestWithParam<WinCase> {};

// A loser with a piece home pays the cube once, even with two on the bar. With none home it is
// twice the cube, and three times if the bar is not empty: 64 x 3 = 192.
TEST_P(WinPointsByKind, MultipliesTheCubeByTheKindOfWin) {
  const auto& c = GetParam();
  EXPECT_EQ(WinPoints(WonBoard(c.winner, c.loser_home, c.loser_bar), c.winner, c.cube), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, WinPointsByKind,
    testing::Values(WinCase{"PlainWin", kSideX, 1, 1, 0, 1}, WinCase{"PlainWinLoserOnTheBar", kSideX, 1, 3, 2, 1},
                    WinCase{"Gammon", kSideX, 1, 0, 0, 2}, WinCase{"Backgammon", kSideX, 1, 0, 1, 3},
                    WinCase{"GammonCubeFour", kSideX, 4, 0, 0, 8}, WinCase{"PlainWinCube32", kSideX, 32, 14, 0, 32},
                    WinCase{"BackgammonCube64", kSideX, 64, 0, 2, 192}, WinCase{"OPlainWin", kSideO, 2, 5, 0, 2},
                    WinCase{"OGammon", kSideO, 2, 0, 0, 4}, WinCase{"OBackgammon", kSideO, 1, 0, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Common backgammon rules also count a loser's piece in the winner's home board as a backgammon.
// Here the bar alone decides that, so two O pieces where X bears off still give 2, not 3.
TEST(WinPoints, LoserPiecesInTheWinnersHomeBoardMakeOnlyAGammon) {
  Board board = WonBoard(kSideX, 0, 0);
  board.SpikeOwner[20] = kSideO;
  board.SpikeCount[20] = 2;
  EXPECT_EQ(WinPoints(board, kSideX, 1), 2);
}

}  // namespace
