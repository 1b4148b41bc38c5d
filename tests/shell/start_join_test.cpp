/*
 * Runs StartNewGame and JoinGame as a caller would and checks the text sent, the game files, the
 * index and the lists in the session's status. Index and Game lay out the store, t.caller supplies
 * the keys, and w.session is what the flows run on. Both flows ask first and write after the
 * answer, so several tests hang up or change the store at a question. One test runs eight nodes at
 * once on a single directory, where they meet only through its files.
 */
#include "door/shell/start_join.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

#include "door/store/game_index.h"
#include "tests/store/run_time.h"
#include "tests/store/store_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The store's screens over a watched caller.
using FlowTest = LockWatchedTest;

TEST_F(StoreTest, TheLockCheckSeesAHeldLock) {
  EXPECT_TRUE(LockIsFree(t.dir.Path()));
  // The lock has to be kept in a named variable, so that it is still held when the next line
  // looks.
  const auto lock = t.files.Lock();
  EXPECT_FALSE(LockIsFree(t.dir.Path()));
}

TEST_F(FlowTest, TheFirstGameGetsNumber1) {
  Index({"0", "end"});
  t.caller.Type("y");
  StartNewGame(w.session);
  EXPECT_EQ(t.caller.Take(), kStartAsk + "Yes!\r\n" + kStartSorting);
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "end"}));
  EXPECT_EQ(GameNow(1), WaitingGame("JOHN SMITH"));
  EXPECT_EQ(w.session.status.MyGamesList, "  1");
  EXPECT_EQ(w.session.status.NeedPlayersList, "  1");
}

TEST_F(FlowTest, OnlyNnAndEnterDecline) {
  const struct {
    const char* key;
    bool starts;
  } cases[] = {{"N", false}, {"n", false}, {"\r", false}, {"y", true}, {"x", true}, {" ", true}, {"Y", true}};
  for (const auto& c : cases) {
    // A started game leaves its file and a longer index behind, so both are put back before the
    // next key is tried.
    Index({"0", "end"});
    std::filesystem::remove(t.dir.Path() / "Vgame1.gam");
    t.caller.Take();
    t.caller.Type(c.key);
    StartNewGame(w.session);
    EXPECT_EQ(t.caller.Take(), kStartAsk + (c.starts ? "Yes!\r\n" + kStartSorting : "No!\r\n")) << c.key;
    EXPECT_EQ(HasGame(1), c.starts) << c.key;
    EXPECT_EQ(IndexNow().size(), c.starts ? 3u : 2u) << c.key;
    EXPECT_TRUE(t.caller.AllTyped()) << c.key;
  }
}

TEST_F(FlowTest, TheNewGameTakesTheLowestFreeNumberAndTheIndexIsSorted) {
  Index({"0", "1", "2", "4", "end"});
  for (const int n : {1, 2, 4}) Game(n, WaitingGame("BOB"));
  // The gap between 2 and 4 makes 3 the lowest free number. Appended just before end it would
  // stand after the 4, so the expected order also proves the sort.
  t.caller.Type("y");
  StartNewGame(w.session);
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "2", "3", "4", "end"}));
  EXPECT_EQ(GameNow(3)[3], "JOHN SMITH");
}

TEST_F(FlowTest, WithAll99NumbersTakenNothingIsCreated) {
  Lines index = {"0"};
  for (int n = 1; n <= 99; ++n) {
    index.push_back(std::to_string(n));
    Game(n, WaitingGame("BOB"));
  }
  index.push_back("end");
  Index(index);
  // The y accepts the question and the k feeds the wait after the refusal: that no number is left
  // is told only after the yes.
  t.caller.Type("yk");
  StartNewGame(w.session);
  EXPECT_EQ(t.caller.Take(),
            kStartAsk + "Yes!\r\n\r\n\r\n  Sorry but the maximum amount of games is being played!\r\n");
  EXPECT_TRUE(t.caller.AllTyped());
  EXPECT_EQ(IndexNow(), index);
  EXPECT_FALSE(HasGame(100));
}

TEST_F(FlowTest, TheLimitCountsEveryListedGameTheCallerIsIn) {
  Index({"0", "1", "2", "3", "end"});
  Game(1, FinishedGame("ANN LEE", "JOHN SMITH"));
  Game(2, WaitingGame("JOHN SMITH"));
  Game(3, WaitingGame("BOB"));
  // Games 1 and 2 count, the first although it is finished and the caller is the second player in
  // it. Game 3 is BOB's alone. Two games reach a limit of 2, so equality already refuses.
  w.session.MaxGames = 2;
  // This one key is for the wait after the refusal. The limit is checked before the caller is
  // asked anything.
  t.caller.Type("k");
  StartNewGame(w.session);
  EXPECT_EQ(t.caller.Take(), kCallerClear +
                                 "\r\n\r\n"
                                 "               Sorry but the SysOp has determined that 2\r\n"
                                 "               games is the most that on individual can play.\r\n"
                                 "               You are currently in 2 games.\r\n");
  EXPECT_TRUE(t.caller.AllTyped());
  EXPECT_EQ(t.caller.local_only, Fg(15));
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "2", "3", "end"}));
}

TEST_F(FlowTest, BelowTheLimitOrWithoutOneTheGameStarts) {
  // The caller is in two games. 0 and -1 both mean that there is no limit, and 3 leaves room for
  // one more.
  for (const std::int16_t limit : {0, 3, -1}) {
    Index({"0", "1", "2", "end"});
    Game(1, FinishedGame("ANN LEE", "JOHN SMITH"));
    Game(2, WaitingGame("JOHN SMITH"));
    std::filesystem::remove(t.dir.Path() / "Vgame3.gam");
    w.session.MaxGames = limit;
    t.caller.Type("y");
    StartNewGame(w.session);
    EXPECT_TRUE(HasGame(3)) << limit;
  }
}

TEST_F(FlowTest, AHangUpAtTheQuestionWritesNothing) {
  Index({"0", "end"});
  // No key is queued, so the read at the question throws, and it has to do so before the index or
  // a game file is touched.
  EXPECT_THROW(StartNewGame(w.session), CallEnded);
  EXPECT_EQ(IndexNow(), (Lines{"0", "end"}));
  EXPECT_FALSE(HasGame(1));
}

TEST_F(FlowTest, AListedGameWithoutItsFileEndsWithRunTimeError2) {
  Index({"0", "1", "end"});
  // No key is typed here either, yet the result is not CallEnded: the listed games are read before
  // the question is asked.
  EXPECT_EQ(RunTimeNumber([&] { StartNewGame(w.session); }), 2);
}

// One BBS node in the shared data directory.
struct Node {
  Node(const std::filesystem::path& dir, const std::string& name)
      : files(dir), door(caller, clock, files, DoorSettings{}), session{door, files, dice, Date{1992, 9, 14}} {
    door.first_name = name;
    session.PlayerName = name;
  }
  // The order of these members matters. They are built as declared, so clock, caller and files
  // exist before the door that is made from them, and door and dice before the session.
  FakeClock clock;
  ScriptedChannel caller{clock};
  DataDir files;
  Door door;
  ScriptedDice dice{};
  Session session;
};

TEST_F(StoreTest, NodesStartingGamesAtOnceGetDifferentNumbers) {
  Scores({});
  Index({"0", "end"});
  constexpr int kNodes = 8;
  // Held by pointer so that a Node keeps its address while the vector grows, since its door and
  // session are built from its own members.
  std::vector<std::unique_ptr<Node>> nodes;
  for (int i = 0; i < kNodes; ++i) {
    nodes.push_back(std::make_unique<Node>(t.dir.Path(), "PLAYER" + std::to_string(i)));
    nodes.back()->caller.Type("y");
  }
  std::vector<std::thread> threads;
  // The keys are queued already and the vector no longer grows, so the reference that each thread
  // captures stays valid while it runs.
  for (auto& node : nodes) threads.emplace_back([&node] { StartNewGame(node->session); });
  // The files are read only after every thread has finished.
  for (auto& thread : threads) thread.join();
  Lines expected = {"0"};
  for (int n = 1; n <= kNodes; ++n) expected.push_back(std::to_string(n));
  expected.push_back("end");
  EXPECT_EQ(IndexNow(), expected);
  std::set<std::string> starters;
  // Had two nodes taken the same number, one starter's name would be lost and the set would hold
  // fewer than 8.
  for (int n = 1; n <= kNodes; ++n) starters.insert(GameNow(n)[3]);
  EXPECT_EQ(starters.size(), static_cast<std::size_t>(kNodes));
}

const std::string kJoinList = kCallerClear + Fg(14) +
                              "Standby while I scan the database for empty games....\r\n"
                              "You can only join games that you have not started and have a\r\n"
                              "slot open.\r\n" +
                              Fg(10) + "Games you can join: " + Fg(11);
const std::string kJoinAsk = "\r\n\r\n\r\nGame to join: ";

// Lays out one game of each kind: 1 is the caller's own, 2 and 4 wait for a second player, and 3
// has both players. Only 2 and 4 can therefore be offered.
class JoinTest : public FlowTest {
 protected:
  JoinTest() {
    Index({"0", "1", "2", "3", "4", "end"});
    Game(1, WaitingGame("JOHN SMITH"));
    Game(2, WaitingGame("BOB", "1/1/1990"));
    Game(3, PlayingGame("ANN LEE", "BOB", "BOB"));
    Game(4, WaitingGame("ANN LEE"));
  }
};

TEST_F(JoinTest, JoiningMakesTheCallerOWithTheFirstTurn) {
  // The second Enter answers the y/N question and counts as a yes, in spite of the capital N. The
  // k feeds the last wait.
  t.caller.Type("2\r\rk");
  JoinGame(w.session);
  EXPECT_EQ(t.caller.Take(), kJoinList + " 2 4\r\n" + kJoinAsk + "2\r\n" + "\r\n\r\nYour opponent will be " + Fg(15) +
                                 "BOB\r\n" + Fg(10) +
                                 "\r\nDo you still want to join this game? y/N Yes!\r\n"
                                 "\r\n\r\nGame is initialized and ready to play!\r\n");
  EXPECT_TRUE(t.caller.AllTyped());
  // Joining also replaces the old date: 1/1/1990 in the waiting file becomes 9/14/1992.
  EXPECT_EQ(GameNow(2), JoinedGameLines("BOB", "JOHN SMITH", Date{1992, 9, 14}));
  EXPECT_EQ(w.session.status.MyTurnList, "  2");
}

TEST_F(JoinTest, AnyKeyButNJoins) {
  for (const char* key : {"y", "x", "\r", " "}) {
    // The key before this one has filled the second seat, so the game is opened again.
    Game(2, WaitingGame("BOB"));
    t.caller.Type(std::string("2\r") + key + "k");
    JoinGame(w.session);
    EXPECT_EQ(GameNow(2)[4], "JOHN SMITH") << key;
  }
}

TEST_F(JoinTest, NDeclinesAndChangesNothing) {
  for (const char* key : {"n", "N"}) {
    t.caller.Take();
    t.caller.Type(std::string("2\r") + key);
    // A no returns without waiting for a key. None is typed for such a wait, so one would end in
    // CallEnded.
    JoinGame(w.session);
    EXPECT_TRUE(t.caller.sent.ends_with("y/N No!\r\n")) << key;
    EXPECT_TRUE(t.caller.AllTyped()) << key;
    EXPECT_EQ(GameNow(2), WaitingGame("BOB", "1/1/1990")) << key;
  }
}

TEST_F(JoinTest, EmptyAnswerReturnsAtOnce) {
  t.caller.Type("\r");
  JoinGame(w.session);
  EXPECT_EQ(t.caller.Take(), kJoinList + " 2 4\r\n" + kJoinAsk + "\r\n");
}

TEST_F(JoinTest, AnswersThatNameNoGameDoNotExist) {
  // Game 5 is listed and open, so answers such as 05 or +5 would join it if they were read
  // loosely.
  Game(5, WaitingGame("BOB"));
  Index({"0", "1", "2", "3", "4", "5", "end"});
  // Files planted under numbers that no game can have are not games.
  Game(0, WaitingGame("BOB"));
  Game(100, WaitingGame("BOB"));
  for (const char* answer : {"05", "9", "x", " 5", "+5", "5 ", "/", "..", "../Vgame5", "0", "100"}) {
    t.caller.Take();
    t.caller.Type(std::string(answer) + "\rk");
    JoinGame(w.session);
    const std::string sent = t.caller.Take();
    EXPECT_TRUE(sent.ends_with(std::string(answer) + "\r\n   Sorry but that game does not exist!\r\n")) << answer;
    EXPECT_TRUE(t.caller.AllTyped()) << answer;
  }
  EXPECT_EQ(GameNow(5), WaitingGame("BOB"));
}

TEST_F(JoinTest, TheStartersNameIsShownWithoutItsControlBytes) {
  // The length is given because the literal holds a zero byte, which would otherwise end the
  // string early. Of the 14 bytes the two escapes, the zero and the bell are left out on the
  // screen, which leaves the 10 of B[2JOB]0;X. The file itself must keep all 14.
  const std::vector<std::string> planted = WaitingGame(std::string("B\x1b[2JO\0B\x1b]0;X\a", 14));
  Game(2, planted);
  t.caller.Type("2\rn");
  JoinGame(w.session);
  EXPECT_TRUE(t.caller.Take().ends_with("Your opponent will be " + Fg(15) + "B[2JOB]0;X\r\n" + Fg(10) +
                                        "\r\nDo you still want to join this game? y/N No!\r\n"));
  EXPECT_EQ(GameNow(2), planted);
}

TEST_F(JoinTest, OwnGamesAndGamesWithTwoPlayersCannotBeJoined) {
  // Both games are in the index, so the refusal is not the one for a game that does not exist.
  for (const char* answer : {"1", "3"}) {
    t.caller.Take();
    t.caller.Type(std::string(answer) + "\rk");
    JoinGame(w.session);
    EXPECT_TRUE(
        t.caller.Take().ends_with(std::string(answer) + "\r\n\r\n\r\n\r\n\r\n Sorry but you can't join that game!\r\n"))
        << answer;
    EXPECT_TRUE(t.caller.AllTyped()) << answer;
  }
  EXPECT_EQ(GameNow(1), WaitingGame("JOHN SMITH"));
  EXPECT_EQ(GameNow(3), PlayingGame("ANN LEE", "BOB", "BOB"));
}

TEST_F(JoinTest, NoJoinableGameGivesAnEmptyList) {
  // Games 2 and 4 still have their files but are no longer listed: what can be joined follows the
  // index, not the directory.
  Index({"0", "1", "3", "end"});
  t.caller.Type("\r");
  JoinGame(w.session);
  EXPECT_EQ(t.caller.Take(), kJoinList + "\r\n" + kJoinAsk + "\r\n");
}

TEST_F(JoinTest, AGameChangedByAnotherNodeBeforeTheYesIsNotJoined) {
  // Each change takes the lock itself, as another node would, and leaves game 2 in a state the
  // caller has not agreed to. The last one is the least obvious: the game is waiting for a player
  // again, but its starter is now ZED, so a check for a free seat alone would let the caller in.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"joined by another caller",
       [this] {
         const auto lock = t.files.Lock();
         SetUpBoard(t.files, 2, "ANN LEE", Date{1992, 9, 15});
       }},
      {"killed",
       [this] {
         const auto lock = t.files.Lock();
         RemoveGameFiles(t.files, 2);
       }},
      {"killed and started again by another caller",
       [this] {
         const auto lock = t.files.Lock();
         RemoveGameFiles(t.files, 2);
         CreateGame(t.files, 2, "ZED", Date{1992, 9, 15});
       }},
  };
  for (const auto& [name, change] : changes) {
    Index({"0", "1", "2", "3", "4", "end"});
    Game(2, WaitingGame("BOB"));
    // Key 3 of 2, Enter, y is the yes. By then the question has been shown with BOB's name, and
    // the change comes in before the answer is acted on.
    meanwhile = [&change](int key) {
      if (key == 3) change();
    };
    t.caller.Take();
    // Starts the count over, so that key 3 is the y of this round.
    w.caller.CountKeysAgain();
    t.caller.Type("2\ryk");
    JoinGame(w.session);
    EXPECT_TRUE(t.caller.Take().ends_with("y/N Yes!\r\n\r\n\r\n Sorry but you can't join that game!\r\n")) << name;
    EXPECT_TRUE(t.caller.AllTyped()) << name;
    // After the kill there is no file left to read.
    if (HasGame(2)) {
      EXPECT_NE(GameNow(2)[4], "JOHN SMITH") << name;
    }
  }
}

TEST_F(JoinTest, AHangUpAtAnyPromptWritesNothing) {
  // The call breaks off before the number, between the number and its Enter, and at the y/N
  // question.
  for (const char* keys : {"", "2", "2\r"}) {
    t.caller.Type(keys);
    EXPECT_THROW(JoinGame(w.session), CallEnded) << keys;
    EXPECT_EQ(GameNow(2), WaitingGame("BOB", "1/1/1990")) << keys;
  }
}

TEST_F(JoinTest, JoiningIsNotLimitedByMaxGames) {
  // The caller already has game 1, so a limit of 1 is used up before the join.
  w.session.MaxGames = 1;
  t.caller.Type("4\ryk");
  JoinGame(w.session);
  EXPECT_EQ(GameNow(4)[4], "JOHN SMITH");
}

}  // namespace
