/*
 * Checks the line that tells a caller in which games it is their turn. The wording is tested alone
 * on lists of numbers, then the full call runs on an index and game files, and what reached the
 * caller is read back. The door must be flushed before the output is taken.
 */
#include "door/shell/waiting_notice.h"

#include <gtest/gtest.h>

#include "tests/store/store_fixture.h"

namespace {

TEST(WaitingNotice, NamesTheGamesInOneSentence) {
  const struct {
    std::vector<int> games;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{3}, "Backgammon: it is your turn in game 3."},
      {{1, 3}, "Backgammon: it is your turn in games 1 and 3."},
      {{1, 3, 7}, "Backgammon: it is your turn in games 1, 3 and 7."},
      {{2, 10, 11, 99}, "Backgammon: it is your turn in games 2, 10, 11 and 99."},
  };
  for (const auto& c : cases) EXPECT_EQ(WaitingNotice(c.games), c.text) << c.games.size();
}

class WaitingNoticeCall : public StoreTest {};

// The index names 12 before 3, so the ascending order has to come from the notice. Its first
// entry, 4, is a count and no game.
TEST_F(WaitingNoticeCall, OneLineForTheCallersTurnsAscendingAndNothingElse) {
  Index({"4", "12", "3", "5", "7", "end"});
  Game(12, PlayingGame("ANN LEE", "JOHN SMITH", "JOHN SMITH"));
  Game(3, PlayingGame("JOHN SMITH", "BOB", "JOHN SMITH"));
  Game(5, PlayingGame("JOHN SMITH", "BOB", "BOB"));
  Game(7, FinishedGame("JOHN SMITH", "BOB"));
  // Kept to show that the notice only reads.
  const auto before = t.dir.ReadBytes(GameFileName(12));
  ShowWaitingNotice(t.door, t.files);
  t.door.Flush();
  EXPECT_EQ(t.caller.Take(), "Backgammon: it is your turn in games 3 and 12.\r\n");
  EXPECT_EQ(t.dir.ReadBytes(GameFileName(12)), before);
  EXPECT_EQ(IndexNow(), (std::vector<std::string>{"4", "12", "3", "5", "7", "end"}));
}

// Not even a line end may go out when there is nothing to tell.
TEST_F(WaitingNoticeCall, NoWaitingGameSendsNoByte) {
  Index({"0", "5", "6", "end"});
  Game(5, PlayingGame("JOHN SMITH", "BOB", "BOB"));
  Game(6, WaitingGame("JOHN SMITH"));
  ShowWaitingNotice(t.door, t.files);
  t.door.Flush();
  EXPECT_EQ(t.caller.Take(), "");
}

}  // namespace
