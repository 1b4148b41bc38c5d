/*
 * Checks the summary of games and score that a caller sees. ScanStatus takes a session, reads the
 * index, each listed game and the score file, and fills in the player's name, score and lists of
 * game numbers. MakePlayerName, ScoreOf and SummaryFor do parts of that work without files and are
 * tested directly. The last tests cover missing files and index lines that cannot be used.
 */
#include "door/store/status_scan.h"

#include <gtest/gtest.h>

#include "door/shell/scan_status.h"
#include "tests/store/run_time.h"
#include "tests/store/store_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The blank between the names counts towards the 30: 20 letters, the blank and 9 more characters
// are kept. With no last name there is no blank either.
TEST(MakePlayerName, JoinsFirstAndLastNameAndCutsTo30) {
  const struct {
    const char* first;
    const char* last;
    const char* name;
  } cases[] = {
      {"JOHN", "", "JOHN"},
      {"JOHN", "SMITH", "JOHN SMITH"},
      {"SYSTEM", "MAINT", "SYSTEM MAINT"},
      {"ABCDEFGHIJKLMNOPQRST", "UVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRST UVWXYZ012"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakePlayerName(c.first, c.last), c.name) << c.first << "/" << c.last;
}

// A later pair replaces an earlier one even when it has no usable score. With an odd number of
// lines the last JOHN SMITH has no score, so the result is 0 and not the earlier 40.
TEST(ScoreOf, TheLastPairOfTheNameWins) {
  const struct {
    const char* name;
    Lines scores;
    std::int32_t score;
  } cases[] = {
      {"no entry", {"ANN LEE", "12"}, 0},
      {"empty file", {}, 0},
      {"one entry", {"ANN LEE", "12", "JOHN SMITH", "40"}, 40},
      {"twice", {"JOHN SMITH", "40", "ANN LEE", "3", "JOHN SMITH", "55"}, 55},
      {"negative", {"JOHN SMITH", "-8"}, -8},
      {"score no number", {"JOHN SMITH", "many"}, 0},
      {"score hexadecimal", {"JOHN SMITH", "$10"}, 0},
      {"odd number of lines", {"JOHN SMITH", "40", "JOHN SMITH"}, 0},
      {"exact comparison", {"JOHN SMITH ", "40", "john smith", "41"}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreOf(c.scores, "JOHN SMITH"), c.score) << c.name;
}

class ScanStatusTest : public StoreTest {
 protected:
  // The scan fails with error 2 without a score file, so each test starts with one. The caller is
  // not in it, which gives a score of 0.
  ScanStatusTest() { Scores({"ANN LEE", "3"}); }
};

TEST_F(ScanStatusTest, NoGamesGiveTheEmptyLists) {
  Index({"0", "end"});
  ScanStatus(t.session);
  EXPECT_EQ(t.session.PlayerName, "JOHN SMITH");
  EXPECT_EQ(t.session.PlayerScore, 0);
  const StatusSummary& status = t.session.status;
  EXPECT_EQ(status.GamesFinishedTotal, 0);
  // This list starts empty and gets a blank behind each number. The others start with one blank
  // and get another in front of each number, which explains the two blanks in "  2 3".
  EXPECT_EQ(status.FinishedList, "");
  EXPECT_EQ(status.ActiveList, " ");
  EXPECT_EQ(status.NeedPlayersList, " ");
  EXPECT_EQ(status.MyGamesList, " ");
  EXPECT_EQ(status.MyTurnList, " ");
}

TEST_F(ScanStatusTest, ListsFinishedPlayingAndWaitingGames) {
  Scores({"JOHN SMITH", "40", "ANN LEE", "3", "JOHN SMITH", "55"});
  Index({"12", "1", "2", "3", "end"});
  Game(1, FinishedGame("JOHN SMITH", "ANN LEE"));
  Game(2, PlayingGame("ANN LEE", "JOHN SMITH", "JOHN SMITH"));
  Game(3, WaitingGame("BOB"));
  ScanStatus(t.session);
  const StatusSummary& status = t.session.status;
  EXPECT_EQ(status.GamesFinishedTotal, 12);
  EXPECT_EQ(status.FinishedList, "1 ");
  // A game still waiting for players counts as active too, so 3 is in this list and the next. The
  // caller's own list also holds the finished game 1.
  EXPECT_EQ(status.ActiveList, "  2 3");
  EXPECT_EQ(status.NeedPlayersList, "  3");
  EXPECT_EQ(status.MyGamesList, "  1 2");
  EXPECT_EQ(status.MyTurnList, "  2");
  EXPECT_EQ(t.session.PlayerScore, 55);
}

TEST_F(ScanStatusTest, TheCallersWaitingGameNeedsPlayersButIsNoTurn) {
  Index({"0", "4", "end"});
  Game(4, WaitingGame("JOHN SMITH"));
  ScanStatus(t.session);
  EXPECT_EQ(t.session.status.NeedPlayersList, "  4");
  EXPECT_EQ(t.session.status.MyGamesList, "  4");
  // The game is the caller's, but nobody has a turn until it is being played.
  EXPECT_EQ(t.session.status.MyTurnList, " ");
}

TEST_F(ScanStatusTest, NumbersStandAsTheIndexHoldsThemAndNamesComparedOnTheirFirst30) {
  Index({"0", "9", "5", "end"});
  auto long_name = WaitingGame("JOHN SMITH" + std::string(25, 'Q'));
  Game(9, long_name);
  Game(5, PlayingGame("BOB", "ANN LEE", "ANN LEE"));
  // The name is emptied so that the scan has to build it from the door's first and last name. It
  // has 35 characters, and the one in game 9 is equally long, so they match only as both are cut
  // to 30.
  t.session.PlayerName.clear();
  t.door.first_name = "JOHN";
  t.door.last_name = "SMITH" + std::string(25, 'Q');
  ScanStatus(t.session);
  EXPECT_EQ(t.session.PlayerName.size(), 30u);
  EXPECT_EQ(t.session.status.ActiveList, "  9 5");
  // The numbers follow the index, 9 before 5, and are not sorted.
  EXPECT_EQ(t.session.status.MyGamesList, "  9");
}

TEST(SummaryFor, ListsAreCutAt255Characters) {
  GameScan scan;
  for (int n = 1; n <= 99; ++n) {
    scan.games.push_back(ListedGame{std::to_string(n), GameHead{"True", "", "", "JOHN SMITH", "ANN LEE"}});
  }
  const StatusSummary status = SummaryFor(scan, "JOHN SMITH");
  // Here 1 to 9 take 18 characters and 10 to 88 take 237, which makes exactly 255, so this list
  // ends behind a whole number.
  ASSERT_EQ(status.FinishedList.size(), 255u);
  EXPECT_EQ(status.FinishedList.substr(0, 6), "1 2 3 ");
  ASSERT_EQ(status.MyGamesList.size(), 255u);
  // The leading blank and 1 to 9 take 19 characters, 10 to 87 take 234,
  // and two characters of " 88" remain.
  EXPECT_EQ(status.MyGamesList.substr(249), "6 87 8");
}

TEST_F(ScanStatusTest, MissingFilesAndBadNumbersEndWithARunTimeError) {
  const struct {
    const char* name;
    Lines index;
    bool scores;
    int error;
  } cases[] = {
      {"no score file", {"0", "end"}, false, 2},
      {"listed game missing", {"0", "1", "6", "end"}, true, 2},
      {"index without end", {"0", "1"}, true, 2},
      {"first line no number", {"many", "1", "end"}, true, 106},
  };
  for (const auto& c : cases) {
    // Each case gets a directory of its own, so no score file or index of an earlier case can hide
    // a missing one.
    TestDoor fresh;
    fresh.dir.WriteLines("Vgame1.gam", WaitingGame("BOB"));
    fresh.dir.WriteLines("Vellgame.gam", c.index);
    if (c.scores) fresh.dir.WriteLines("Vellgame.sco", {});
    // An index without "end" is an error here, while the maintenance pass accepts it and adds the
    // line. In the second case game 1 can be read, and the scan stops at game 6.
    EXPECT_EQ(RunTimeNumber([&] { ScanStatus(fresh.session); }), c.error) << c.name;
  }
  TestDoor no_index;
  no_index.dir.WriteLines("Vellgame.sco", {});
  EXPECT_EQ(RunTimeNumber([&] { ScanStatus(no_index.session); }), 2) << "no index";
}

TEST_F(ScanStatusTest, AnIndexLineThatIsNoNumberNeverOpensAFile) {
  // "Vgame" + "/../Vgame3" + ".gam" would reach Vgame3.gam through a folder.
  std::filesystem::create_directory(t.dir.Path() / "Vgame");
  // Game 3 has to exist: if the path were followed, the file would be found and the scan would end
  // without error 2.
  Game(3, WaitingGame("BOB"));
  Index({"0", "/../Vgame3", "end"});
  EXPECT_EQ(RunTimeNumber([&] { ScanStatus(t.session); }), 2);
}

}  // namespace
