/*
 * Checks how the lines of a game's file become a GameRecord and back, and what creating, loading,
 * saving and setting up a game leave on disk. The ParseGameLines tests take MiddleGame, change a
 * line or two and look at the fields read from it. The StoreTest tests write real files through
 * the fixture, make one call and compare the file's lines afterwards. A file starts with 11 lines
 * of game state; the 24 lines after them hold one spike each.
 */
#include "door/store/game_file.h"

#include <gtest/gtest.h>

#include "common/run_time_error.h"
#include "common/text.h"
#include "tests/store/run_time.h"
#include "tests/store/store_fixture.h"

namespace {

const Date kToday{1992, 9, 14};

// A middle game with every field away from its default.
std::vector<std::string> MiddleGame() {
  std::vector<std::string> lines = {"False", "8/2/1991", "ANN LEE", "JOHN SMITH", "ANN LEE", "64",
                                    "True",  "1",        "2",       "3",          "0"};
  for (int spike = 1; spike <= 24; ++spike) lines.push_back("0.0");
  // Spike n stands at index 11 + n - 1, behind the 11 lines of game state, so spike 13 is at index
  // 23.
  lines[11 + 1 - 1] = "1.2";
  lines[11 + 6 - 1] = "2.4";
  // The part after the dot is a whole number, not a decimal fraction: 2.10 is side 2 with ten
  // pieces, not one.
  lines[11 + 13 - 1] = "2.10";
  lines[11 + 19 - 1] = "1.9";
  return lines;
}

TEST(GameFileName, IsVgameNumberGam) {
  EXPECT_EQ(GameFileName(7), "Vgame7.gam");
  EXPECT_EQ(GameFileName(99), "Vgame99.gam");
  EXPECT_EQ(GameFileName(std::string_view("12")), "Vgame12.gam");
}

// The range is 1 to 99, and the text must be exactly what the number prints as. 05 is refused
// because the files of game 5 carry a plain 5 in their names.
TEST(TypedGameNumber, OnlyNumbersWrittenAsTheFilesWriteThemNameAGame) {
  const struct {
    const char* answer;
    std::optional<int> number;
  } cases[] = {
      {"5", 5},
      {"1", 1},
      {"99", 99},
      {"0", std::nullopt},
      {"100", std::nullopt},
      {"32767", std::nullopt},
      {"05", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"+5", std::nullopt},
      {"-5", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
      {"/", std::nullopt},
      {"..", std::nullopt},
      {"../5", std::nullopt},
      {"32768", std::nullopt},
      {"123456", std::nullopt},
      {"$10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedGameNumber(c.answer), c.number) << '"' << c.answer << '"';
}

// Each side of the dot is read alone, and a part that is no number becomes 0 without an error.
// Blanks before a number are skipped, but blanks after it spoil it: " 2. 5" gives 2 and 5, "2 .5 "
// gives 0 and 0. Without a dot the whole line is the owner.
TEST(ParseGameLines, SpikeLinesSplitAtTheDot) {
  const struct {
    const char* line;
    int owner;
    int count;
  } cases[] = {
      {"2.5", 2, 5}, {"0.0", 0, 0}, {"25", 25, 0},     {"1.15", 1, 15}, {"x.y", 0, 0},   {"", 0, 0},
      {".3", 0, 3},  {"2.", 2, 0},  {"-1.-2", -1, -2}, {"$2.$5", 0, 0}, {" 2. 5", 2, 5}, {"2 .5 ", 0, 0},
  };
  for (const auto& c : cases) {
    auto lines = MiddleGame();
    lines[11 + 5 - 1] = c.line;
    const GameRecord game = ParseGameLines(lines, "Vgame1.gam");
    EXPECT_EQ(game.board.SpikeOwner[5], c.owner) << c.line;
    EXPECT_EQ(game.board.SpikeCount[5], c.count) << c.line;
  }
}

TEST(ParseGameLines, ReadsEveryField) {
  const GameRecord game = ParseGameLines(MiddleGame(), "Vgame1.gam");
  EXPECT_FALSE(game.Finished);
  EXPECT_EQ(game.LastPlayed, "8/2/1991");
  EXPECT_EQ(game.TurnPlayer, "ANN LEE");
  EXPECT_EQ(game.PlayerX, "JOHN SMITH");
  EXPECT_EQ(game.PlayerO, "ANN LEE");
  EXPECT_EQ(game.CubeValue, 64);
  EXPECT_TRUE(game.DoubleOffered);
  EXPECT_EQ(game.board.BarX, 1);
  EXPECT_EQ(game.board.BarO, 2);
  EXPECT_EQ(game.board.HomeX, 3);
  EXPECT_EQ(game.board.HomeO, 0);
  EXPECT_EQ(game.board.SpikeOwner[13], kSideO);
  EXPECT_EQ(game.board.SpikeCount[13], 10);
  EXPECT_EQ(game.board.SpikeOwner[19], kSideX);
  EXPECT_EQ(game.board.SpikeCount[19], 9);
}

TEST(ParseGameLines, TheYesOrNoLinesAreTrueOnlyAsWrittenAndWriteTrueOrFalse) {
  for (const char* line : {"True", "False", "TRUE", "true", " True", "", "1"}) {
    auto lines = MiddleGame();
    lines[0] = line;
    lines[6] = line;
    const GameRecord game = ParseGameLines(lines, "Vgame1.gam");
    // Other texts count as false without an error, and saving then writes False, so an odd text
    // does not survive a load and a save.
    const bool yes = std::string(line) == "True";
    EXPECT_EQ(game.Finished, yes) << line;
    EXPECT_EQ(game.DoubleOffered, yes) << line;
    const auto written = GameLines(game, Date{1992, 9, 14});
    EXPECT_EQ(written[0], yes ? "True" : "False") << line;
    EXPECT_EQ(written[6], yes ? "True" : "False") << line;
  }
}

TEST(ParseGameLines, NumberLinesTakeTheLeadingNumberModulo256) {
  const struct {
    const char* line;
    int value;
  } cases[] = {{"64", 64}, {" 7", 7}, {"7 rest", 7}, {"300", 44}, {"-1", 255}, {"", 0}};
  // Values wrap at 256: 300 gives 300 - 256 = 44, and -1 gives 255. An empty line counts as 0.
  for (const auto& c : cases) {
    auto lines = MiddleGame();
    lines[5] = c.line;
    lines[8] = c.line;
    const GameRecord game = ParseGameLines(lines, "Vgame1.gam");
    EXPECT_EQ(game.CubeValue, c.value) << c.line;
    EXPECT_EQ(game.board.BarO, c.value) << c.line;
  }
}

TEST(ParseGameLines, ANumberLineThatIsNoNumberIsRunTimeError106) {
  for (const std::size_t line : {6u, 8u, 9u, 10u, 11u}) {
    for (const char* text : {"x", "12abc", "True"}) {
      auto lines = MiddleGame();
      lines[line - 1] = text;
      EXPECT_EQ(RunTimeNumber([&] { static_cast<void>(ParseGameLines(lines, "Vgame1.gam")); }), 106) << line << " " << text;
    }
  }
}

TEST(ParseGameLines, NamesAreCutTo30Characters) {
  auto lines = MiddleGame();
  lines[2] = std::string(35, 'T');
  lines[3] = std::string(31, 'X');
  lines[4] = std::string(40, 'O');
  const GameRecord game = ParseGameLines(lines, "Vgame1.gam");
  EXPECT_EQ(game.TurnPlayer, std::string(30, 'T'));
  EXPECT_EQ(game.PlayerX, std::string(30, 'X'));
  EXPECT_EQ(game.PlayerO, std::string(30, 'O'));
}

TEST(ParseGameLines, AWaitingGameHasAnEmptyBoard) {
  const GameRecord game = ParseGameLines(WaitingGame("BOB"), "Vgame1.gam");
  EXPECT_EQ(game.board, Board{});
  EXPECT_EQ(game.TurnPlayer, "");
  EXPECT_EQ(game.PlayerO, "");
  EXPECT_EQ(game.PlayerX, "BOB");
  EXPECT_EQ(game.CubeValue, 1);
}

TEST_F(StoreTest, SavingALoadedGameReproducesItsFileExceptTheDate) {
  auto lines = MiddleGame();
  // 10 + 25 = 35 characters, so loading cuts five of them and the saved line is shorter than the
  // one read.
  lines[3] = "JOHN SMITH" + std::string(25, 'Z');
  Game(4, lines);
  SaveGame(t.files, 4, LoadGame(t.files, 4), Date{1993, 1, 2});
  auto expected = lines;
  expected[1] = "1/2/1993";
  expected[3] = Truncated(lines[3], 30);
  EXPECT_EQ(GameNow(4), expected);
  // GameNow compares lines, so the bytes are checked here to fix the line break as a carriage
  // return and a line feed.
  EXPECT_EQ(t.dir.ReadBytes("Vgame4.gam").substr(0, 7), "False\r\n");
}

TEST_F(StoreTest, SavingAWaitingGameWritesAll35Lines) {
  Game(2, WaitingGame("BOB"));
  GameRecord game = LoadGame(t.files, 2);
  game.CubeValue = 64;
  SaveGame(t.files, 2, game, kToday);
  const auto lines = GameNow(2);
  ASSERT_EQ(lines.size(), 35u);
  EXPECT_EQ(lines[1], "9/14/1992");
  EXPECT_EQ(lines[5], "64");
  EXPECT_EQ(lines[34], "0.0");
}

TEST_F(StoreTest, LoadingAMissingGameIsRunTimeError2) {
  EXPECT_EQ(RunTimeNumber([&] { static_cast<void>(LoadGame(t.files, 3)); }), 2);
}

TEST_F(StoreTest, LoadingMatchesTheFileNameWithoutRegardToCase) {
  t.dir.WriteLines("VGAME3.GAM", WaitingGame("BOB"));
  EXPECT_EQ(LoadGame(t.files, 3).PlayerX, "BOB");
}

TEST_F(StoreTest, CreateGameWritesTheWaitingGameAndAppendsItsNumber) {
  // The 2 on top is the count of finished games, not a listed game, so it stays first.
  Index({"2", "1", "3", "end"});
  CreateGame(t.files, 4, "JOHN SMITH", kToday);
  EXPECT_EQ(GameNow(4),
            (std::vector<std::string>{"False", "9/14/1992", "", "JOHN SMITH", "", "1", "False", "0", "0", "0", "0"}));
  EXPECT_EQ(IndexNow(), (std::vector<std::string>{"2", "1", "3", "4", "end"}));
}

TEST_F(StoreTest, SetUpBoardNamesTheJoinerAndWritesTheStartPosition) {
  auto waiting = WaitingGame("BOB", "1/1/1990");
  // This is not True, so the game reads as unfinished and is written back as False.
  waiting[0] = "odd";
  Game(5, waiting);
  SetUpBoard(t.files, 5, "JOHN SMITH", kToday);
  const std::vector<std::string> expected = {
      "False", "9/14/1992", "JOHN SMITH", "BOB", "JOHN SMITH", "1",   "False", "0",   "0",   "0",   "0",   "1.2",
      "0.0",   "0.0",       "0.0",        "0.0", "2.5",        "0.0", "2.3",   "0.0", "0.0", "0.0", "1.5", "2.5",
      "0.0",   "0.0",       "0.0",        "1.3", "0.0",        "1.5", "0.0",   "0.0", "0.0", "0.0", "2.2"};
  EXPECT_EQ(GameNow(5), expected);
}

TEST(StartBoard, HoldsFifteenPiecesASide) {
  const Board board = StartBoard();
  int x = 0;
  int o = 0;
  for (int spike = 1; spike <= 24; ++spike) {
    if (board.SpikeOwner[spike] == kSideX) x += board.SpikeCount[spike];
    if (board.SpikeOwner[spike] == kSideO) o += board.SpikeCount[spike];
    // Pieces on a spike without an owner would be missed by both sums.
    if (board.SpikeOwner[spike] == kNobody) {
      EXPECT_EQ(board.SpikeCount[spike], 0);
    }
  }
  EXPECT_EQ(x, 15);
  EXPECT_EQ(o, 15);
}

}  // namespace
