/*
 * Plays the kill command against a small game database and checks the text sent, the game files,
 * the index and the caller's status. The index holds the count of finished games first, then the
 * game numbers, then "end"; a game counts when it is listed there, not when its file exists.
 * KillGame lists the caller's waiting games, asks for a number and has to judge the game again
 * after the answer, because another door may have changed it during the wait.
 */
#include "door/shell/kill_game.h"

#include <gtest/gtest.h>

#include "door/store/game_index.h"
#include "tests/store/run_time.h"
#include "tests/store/store_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kKillList = kCallerClear + "\r\n\r\n\r\n" + Fg(14) +
                              "You can only kill games that you are in AND have not started\r\n"
                              "yet.  Standby while I access the game database.....\r\n"
                              "\r\n\r\n" +
                              Fg(10) + "Games you can kill: " + Fg(11);
const std::string kKillAsk = "\r\n\r\n" + Fg(13) + "Game to kill: ";

class KillTest : public LockWatchedTest {
 protected:
  // Of these, 3 and 7 can be killed: 1 is already in play and 5 was started by BOB. Tests that
  // write another index still have all four game files.
  KillTest() {
    Index({"0", "1", "3", "5", "7", "end"});
    Game(1, PlayingGame("JOHN SMITH", "BOB", "BOB"));
    Game(3, WaitingGame("JOHN SMITH"));
    Game(5, WaitingGame("BOB"));
    Game(7, WaitingGame("JOHN SMITH"));
  }
};

TEST_F(KillTest, KillingAWaitingGameOfTheCallerErasesItAndItsNumber) {
  t.caller.Type("7\r");
  KillGame(w.session);
  EXPECT_EQ(t.caller.Take(), kKillList + " 3 7\r\n" + kKillAsk + "7\r\n\r\n\r\n" + Fg(12) +
                                 "Killing game number 7\r\n\r\nSorting Game Database.....\r\n");
  EXPECT_FALSE(HasGame(7));
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "5", "end"}));
  // The caller's status is brought up to date as well: game 1, still in play, and game 3 remain.
  EXPECT_EQ(w.session.status.MyGamesList, "  1 3");
}

TEST_F(KillTest, TheIndexIsLeftSortedAfterAKill) {
  // The 4 is the finished count and keeps its place; just the numbers between it and "end" are
  // sorted.
  Index({"4", "7", "5", "3", "1", "end"});
  t.caller.Type("3\r");
  KillGame(w.session);
  EXPECT_EQ(IndexNow(), (Lines{"4", "1", "5", "7", "end"}));
}

TEST_F(KillTest, NoKillableGameEndsTheListRightAfterItsLabel) {
  Index({"0", "1", "5", "end"});
  // An empty answer leaves the prompt without a message or a further key.
  t.caller.Type("\r");
  KillGame(w.session);
  EXPECT_EQ(t.caller.Take(), kKillList + "\r\n" + kKillAsk + "\r\n");
}

TEST_F(KillTest, AnswersThatNameNoGameDoNotExist) {
  // The answer has to be the number exactly as the index writes it, so "07", " 7" and "+7" do not
  // mean game 7.
  for (const char* answer : {"07", "9", "x", " 7", "+7", "/", "..", "0"}) {
    t.caller.Take();
    // The k is for the key wait after the message. AllTyped below proves that this wait takes
    // place.
    t.caller.Type(std::string(answer) + "\rk");
    KillGame(w.session);
    EXPECT_TRUE(t.caller.Take().ends_with(std::string(answer) + "\r\n     That game does not exist!\r\n")) << answer;
    EXPECT_TRUE(t.caller.AllTyped()) << answer;
  }
  EXPECT_TRUE(HasGame(7));
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "5", "7", "end"}));
}

TEST_F(KillTest, GamesJoinedStartedByOthersNotListedOrNumbered0CannotBeKilled) {
  // The second 0 puts a game number 0 in the list. It still counts as no game, while 8 has a file
  // but no entry and gets the refusal instead.
  const Lines index = {"0", "1", "3", "5", "7", "0", "end"};
  Index(index);
  Game(8, WaitingGame("JOHN SMITH"));
  Game(0, WaitingGame("JOHN SMITH"));
  Game(100, WaitingGame("JOHN SMITH"));
  for (const char* answer : {"1", "5", "8"}) {
    t.caller.Take();
    t.caller.Type(std::string(answer) + "\rk");
    KillGame(w.session);
    EXPECT_TRUE(t.caller.Take().ends_with(std::string(answer) + "\r\n\r\n\r\nSorry but you can't kill game number " +
                                          answer + "\r\n"))
        << answer;
    EXPECT_TRUE(t.caller.AllTyped()) << answer;
    EXPECT_TRUE(HasGame(std::stoi(answer))) << answer;
  }
  // No game has the number 0 or 100, whatever files of those names exist.
  for (const char* answer : {"0", "100"}) {
    t.caller.Take();
    t.caller.Type(std::string(answer) + "\rk");
    KillGame(w.session);
    EXPECT_TRUE(t.caller.Take().ends_with(std::string(answer) + "\r\n     That game does not exist!\r\n")) << answer;
    EXPECT_TRUE(HasGame(std::stoi(answer))) << answer;
  }
  EXPECT_EQ(IndexNow(), index);
}

TEST_F(KillTest, AGameJoinedMeanwhileIsNotKilled) {
  // Joins game 7 for BOB under the lock while KillGame waits for a key, so the list already on the
  // screen is out of date when the answer comes.
  meanwhile = [this](int key) {
    if (key != 1) return;
    const auto lock = t.files.Lock();
    SetUpBoard(t.files, 7, "BOB", Date{1992, 9, 14});
  };
  t.caller.Type("7\rk");
  KillGame(w.session);
  EXPECT_TRUE(t.caller.Take().ends_with("Sorry but you can't kill game number 7\r\n"));
  EXPECT_EQ(GameNow(7)[4], "BOB");
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "5", "7", "end"}));
}

TEST_F(KillTest, AHangUpAtThePromptKillsNothing) {
  t.caller.Type("7");
  // Without Enter the 7 is no answer yet, so nothing may be erased.
  EXPECT_THROW(KillGame(w.session), CallEnded);
  EXPECT_TRUE(HasGame(7));
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "5", "7", "end"}));
}

TEST_F(KillTest, AListedGameWithoutItsFileEndsWithRunTimeError2) {
  std::filesystem::remove(t.dir.Path() / "Vgame5.gam");
  // No key is typed, so the error has to come while the list is being built. Every listed game is
  // read for that, even one that BOB started.
  EXPECT_EQ(RunTimeNumber([&] { KillGame(w.session); }), 2);
}

TEST(KillableList, IsCutAt255Characters) {
  TestDoor t;
  t.session.PlayerName = "JOHN SMITH";
  t.dir.WriteLines("Vellgame.sco", {});
  Lines index = {"0"};
  // All 99 numbers would need 9 x 2 + 90 x 3 = 288 characters. Up to 88 it is 18 + 79 x 3 = 255,
  // so the cut falls exactly between 88 and 89.
  for (int n = 1; n <= 99; ++n) {
    index.push_back(std::to_string(n));
    t.dir.WriteLines(GameFileName(n), WaitingGame("JOHN SMITH"));
  }
  index.push_back("end");
  t.dir.WriteLines("Vellgame.gam", index);
  t.caller.Type("\r");
  KillGame(t.session);
  const std::string sent = t.caller.Take();
  // 20 is the length of the label without the colour code, so start is the first character of the
  // list.
  const auto start = sent.find("Games you can kill: " + Fg(11)) + 20 + Fg(11).size();
  const auto end = sent.find("\r\n", start);
  EXPECT_EQ(end - start, 255u);
  EXPECT_EQ(sent.substr(end - 6, 6), " 87 88");
}

}  // namespace
