#include "door/shell/select_game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/store/game_file.h"
#include "door/turn/board_screen.h"
#include "tests/support/test_door.h"

namespace {

const Date kStarted{1992, 9, 1};

// What the board of the game looks like with blank dice.
std::string BoardOf(const GameRecord& game) {
  TestDoor painter;
  DrawBoard(painter.door, game, BlankDiceFaces());
  return painter.caller.Take();
}

struct SelectGameTest : ::testing::Test {
  SelectGameTest() {
    t.session.PlayerName = "JOHN SMITH";
    t.files.ReplaceLines("Vgame5.gam", JoinedGameLines("MARY JONES", "JOHN SMITH", kStarted));
    t.files.ReplaceLines("Vgame6.gam", NewGameLines("MARY JONES", kStarted));
    // Game 3 is finished (no one to move); in game 4 the opponent is to move.
    auto finished = JoinedGameLines("JOHN SMITH", "MARY JONES", kStarted);
    finished[0] = "True";
    finished[2] = "";
    t.files.ReplaceLines("Vgame3.gam", finished);
    t.files.ReplaceLines("Vgame4.gam", JoinedGameLines("JOHN SMITH", "MARY JONES", kStarted));
  }
  TestDoor t;
};

TEST_F(SelectGameTest, EnterAloneReturnsWithoutAMessage) {
  t.caller.Type("\r");
  SelectGame(t.session);
  EXPECT_EQ(t.caller.Take(), "\r\n Select which game: \r\n");
}

TEST_F(SelectGameTest, AnswersThatNameNoGameFileAreRefused) {
  // A folder of a game file's name is no game file either.
  std::filesystem::create_directory(t.dir.Path() / "Vgame8.gam");
  for (const char* answer : {"xyz", "05", " 5", "+5", "../5", "5/", "7", "8"}) {
    t.caller.Type(std::string(answer) + "\rk");
    SelectGame(t.session);
    EXPECT_EQ(t.caller.Take(), "\r\n Select which game: " + std::string(answer) + "\r\n\r\n That game does not exist!")
        << answer;
    EXPECT_TRUE(t.caller.AllTyped());
  }
}

TEST_F(SelectGameTest, AGameWhereItIsNotTheCallersTurnIsOnlyShown) {
  // 6 waits for its second player, 3 is finished, in 4 the opponent moves.
  for (const int number : {6, 3, 4}) {
    const std::string before = t.dir.ReadBytes(GameFileName(number));
    t.caller.Type(std::to_string(number) + "\rk");
    SelectGame(t.session);
    const GameRecord game = LoadGame(t.files, number);
    EXPECT_EQ(t.caller.Take(), "\r\n Select which game: " + std::to_string(number) + "\r\n" + BoardOf(game) +
                                   "\r\nHit any key to continue...")
        << number;
    EXPECT_TRUE(t.caller.AllTyped()) << number;
    EXPECT_EQ(t.dir.ReadBytes(GameFileName(number)), before) << number;
  }
}

TEST_F(SelectGameTest, DecliningTheTurnLeavesTheGameFileAsItWas) {
  const std::string before = t.dir.ReadBytes("Vgame5.gam");
  t.caller.Type("5\rn");
  SelectGame(t.session);
  const GameRecord game = LoadGame(t.files, 5);
  EXPECT_EQ(t.caller.Take(), "\r\n Select which game: 5\r\n" + BoardOf(game) + "\r\n\x1b[0;35m" +
                                 "Do you want to take your turn now? No\r\n");
  EXPECT_EQ(t.dir.ReadBytes("Vgame5.gam"), before);
}

TEST_F(SelectGameTest, TakingTheTurnScansTheStatusAgain) {
  // JOHN SMITH (O) is to move with a piece on the bar, and X holds the
  // spikes that a roll of 3 and 5 enters on (22 and 20): no move.
  auto lines = JoinedGameLines("MARY JONES", "JOHN SMITH", kStarted);
  // Line 9 is O's bar; spike n stands on line 11 + n.
  lines[8] = "1";
  lines[10 + 6] = "2.4";
  lines[10 + 12] = "1.1";
  lines[10 + 20] = "1.2";
  lines[10 + 22] = "1.2";
  t.files.ReplaceLines("Vgame5.gam", lines);
  t.files.ReplaceLines("Vellgame.gam", {"0", "5", "end"});
  t.files.ReplaceLines("Vellgame.sco", {"JOHN SMITH", "4"});
  t.session.status.MyTurnList = "  5";
  t.dice.Add(3, 5);
  t.caller.Type("5\ryn");
  t.caller.Type("k");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  EXPECT_NE(t.caller.Take().find("Do you want to take your turn now? Yes!\r\n"), std::string::npos);
  EXPECT_EQ(LoadGame(t.files, 5).TurnPlayer, "MARY JONES");
  EXPECT_EQ(t.session.status.MyTurnList, " ");
  EXPECT_EQ(t.session.status.MyGamesList, "  5");
  EXPECT_EQ(t.session.PlayerScore, 4);
}

}  // namespace
