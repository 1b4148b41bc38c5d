#include "door/shell/select_game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/play/board_screen.h"
#include "door/store/game_file.h"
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

TEST_F(SelectGameTest, AWaitingGameIsOnlyShown) {
  t.caller.Type("6\rk");
  SelectGame(t.session);
  const GameRecord game = LoadGame(t.files, 6);
  EXPECT_EQ(t.caller.Take(), "\r\n Select which game: 6\r\n" + BoardOf(game) + "\r\nHit any key to continue...");
  EXPECT_TRUE(t.caller.AllTyped());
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

}  // namespace
