#include "door/scores/record_win.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

#include "common/cp437.h"
#include "common/run_time_error.h"
#include "tests/support/test_door.h"

namespace {

const std::string kEsc = "\x1b";

// The winner (the caller) against JANE DOE; the loser's borne-off and bar
// counts decide the kind of win.
GameRecord WonGame(bool caller_is_x, int cube, int loser_home, int loser_bar) {
  GameRecord game;
  game.PlayerX = caller_is_x ? "JOHN SMITH" : "JANE DOE";
  game.PlayerO = caller_is_x ? "JANE DOE" : "JOHN SMITH";
  game.CubeValue = static_cast<std::uint8_t>(cube);
  auto& board = game.board;
  (caller_is_x ? board.HomeX : board.HomeO) = 15;
  (caller_is_x ? board.HomeO : board.HomeX) = static_cast<std::uint8_t>(loser_home);
  (caller_is_x ? board.BarO : board.BarX) = static_cast<std::uint8_t>(loser_bar);
  // The winner's own bar count never matters.
  (caller_is_x ? board.BarX : board.BarO) = 1;
  return game;
}

class RecordWinTest : public testing::Test {
 protected:
  RecordWinTest() { t.session.PlayerName = "JOHN SMITH"; }

  std::set<std::string> FilesInDirectory() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The win committed alone, as the end of a turn commits it with the game.
  void Win(const GameRecord& game) {
    const Side side = SideOf(game, "JOHN SMITH");
    Transaction change;
    RecordWin(t.session, ::Win{side, "JOHN SMITH", WinPoints(game.board, side, game.CubeValue)}, change);
    change.Commit(t.files);
  }

  int RunTimeErrorOfWin(const GameRecord& game) {
    try {
      Win(game);
    } catch (const RunTimeError& error) {
      return error.Number();
    }
    return 0;
  }

  TestDoor t;
};

constexpr std::array<std::string_view, 4> kBanner = {
    "   ╔═ ╔═╗ ╔═╗ ╔═  ╔══╗ ╔═╗ ═╦═ ╗ ╔ ╗   ╔═╗ ═╦═ ═╦═ ╔═╗ ╔═╗ ╔══  ╗"_cp437,
    "   ║  ║ ║ ║ ║ ║ ╗ ╠═╦╝ ╠═╣  ║  ║ ║ ║   ╠═╣  ║   ║  ║ ║ ║ ║ ╚═╗  ║"_cp437,
    "   ║  ║ ║ ║ ║ ║ ║ ║ ║  ║ ║  ║  ║ ║ ║   ║ ║  ║   ║  ║ ║ ║ ║   ║  ║"_cp437,
    "   ╚═ ╚═╝ ╝ ╚ ╚═╝ ╝ ╚  ╝ ╚  ╝  ╚═╝ ╚═╝ ╝ ╚  ╝  ═╩═ ╚═╝ ╝ ╚ ╚═╝  ═"_cp437,
};

TEST_F(RecordWinTest, ShowsTheBannerAndTheSortWithoutWaitingForAKey) {
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
  t.caller.Type("k");
  Win(WonGame(true, 1, 1, 0));
  std::string expected = kCallerClear + kEsc + "[0;31m" + "\r\n\r\n\r\n";
  for (const auto line : kBanner) expected += std::string(line) + "\r\n";
  expected += "\r\n\r\n  Just a second while I write you score and sort the score file!\r\n";
  expected += "\r\n" + kEsc + "[1;31m" + "Sorting Game Scores.....";
  EXPECT_EQ(t.caller.Take(), expected);
  EXPECT_FALSE(t.caller.AllTyped());
}

TEST_F(RecordWinTest, ANewPlayerIsAppendedBehindEqualScores) {
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100", "BOB", "1", "ZED", "0"});
  Win(WonGame(true, 1, 1, 0));
  EXPECT_EQ(t.dir.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n100\r\nBOB\r\n1\r\nJOHN SMITH\r\n1\r\nZED\r\n0\r\n");
  EXPECT_EQ(t.session.PlayerScore, 0);
}

TEST_F(RecordWinTest, TheCallerIsCreditedFromTheFileAsItStandsNow) {
  // Another node credited JOHN SMITH since the last status scan read 30.
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100", "JOHN SMITH", "98"});
  t.session.PlayerScore = 30;
  Win(WonGame(false, 1, 0, 1));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN SMITH", "101", "DRAVENHOLT", "100"}));
  EXPECT_EQ(t.session.PlayerScore, 101);
}

TEST_F(RecordWinTest, ATrailingBlankLineIsDroppedByTheRewrite) {
  t.dir.WriteBytes("Vellgame.sco", "DRAVENHOLT\r\n100\r\n\r\n");
  Win(WonGame(true, 64, 0, 1));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN SMITH", "192", "DRAVENHOLT", "100"}));
}

TEST_F(RecordWinTest, ALeftoverTemporaryCopyBlocksNothingAndIsLeftAlone) {
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
  t.dir.WriteLines("VellSco.sco", {"OLD", "7"});
  Win(WonGame(true, 2, 0, 0));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "4"}));
  EXPECT_EQ(t.dir.ReadLines("VellSco.sco"), (std::vector<std::string>{"OLD", "7"}));
  EXPECT_EQ(FilesInDirectory(), (std::set<std::string>{"Vellgame.sco", "VellSco.sco"}));
}

TEST_F(RecordWinTest, TheFileIsReplacedUnderItsOwnSpelling) {
  t.dir.WriteLines("VELLGAME.SCO", {"DRAVENHOLT", "100"});
  Win(WonGame(true, 1, 1, 0));
  EXPECT_EQ(FilesInDirectory(), (std::set<std::string>{"VELLGAME.SCO"}));
  EXPECT_EQ(t.dir.ReadLines("VELLGAME.SCO"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "1"}));
}

TEST_F(RecordWinTest, AMissingFileIsRunTimeError2AndNoFileIsMade) {
  EXPECT_EQ(RunTimeErrorOfWin(WonGame(true, 1, 1, 0)), 2);
  EXPECT_TRUE(FilesInDirectory().empty());
}

TEST_F(RecordWinTest, AScoreThatIsNoNumberIsRunTimeError106AndTheFileStaysWhole) {
  const std::string before = "DRAVENHOLT\r\n1OO\r\nJOHN SMITH\r\n5\r\n";
  t.dir.WriteBytes("Vellgame.sco", before);
  t.session.PlayerScore = 5;
  EXPECT_EQ(RunTimeErrorOfWin(WonGame(true, 1, 1, 0)), 106);
  EXPECT_EQ(t.dir.ReadBytes("Vellgame.sco"), before);
  EXPECT_EQ(FilesInDirectory(), (std::set<std::string>{"Vellgame.sco"}));
  EXPECT_EQ(t.session.PlayerScore, 5);
  EXPECT_TRUE(t.caller.sent.ends_with("Sorting Game Scores....."));
}

}  // namespace
