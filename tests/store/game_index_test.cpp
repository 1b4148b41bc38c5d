/*
 * Checks the index file that lists the games, first through functions that turn lines into lines,
 * then through calls that change files in a directory. The index holds the count of finished games
 * on its first line, then one game number per line, then end. The functions differ in how they
 * treat text that is no number and lines after end, so each has its own table of cases. The
 * StoreTest tests check that the index and the game files change together and that an error leaves
 * them as they were.
 */
#include "door/store/game_index.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "tests/store/run_time.h"
#include "tests/store/store_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct IndexCase {
  const char* name;
  Lines before;
  Lines after;
};

// The count on the first line takes no part in the sort. The list stops at end, at a zero or at a
// line that is no number, and what follows is lost: 2, 5, x, 1, end becomes 2, 5, end.
TEST(SortedIndex, SortsTheListAscending) {
  const IndexCase cases[] = {
      {"two numbers", {"0", "3", "1", "end"}, {"0", "1", "3", "end"}},
      {"no games", {"5", "end"}, {"5", "end"}},
      {"equal numbers kept", {"0", "3", "1", "3", "end"}, {"0", "1", "3", "3", "end"}},
      {"a non-number ends the list", {"2", "5", "x", "1", "end"}, {"2", "5", "end"}},
      {"a zero ends the list", {"2", "4", "0", "1", "end"}, {"2", "4", "end"}},
      {"a hexadecimal line is no number", {"2", "4", "$3", "1", "end"}, {"2", "4", "end"}},
      {"first line written as its number", {" 7", "2", "1", "end"}, {"7", "1", "2", "end"}},
      {"lines after end dropped", {"1", "9", "2", "end", "4"}, {"1", "2", "9", "end"}},
      {"a list without end", {"0", "2", "1"}, {"0", "1", "2", "end"}},
      {"reverse order", {"0", "9", "8", "7", "6", "end"}, {"0", "6", "7", "8", "9", "end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SortedIndex(c.before), c.after) << c.name;
}

TEST(SortedIndex, AFirstLineThatIsNoNumberIsRunTimeError106) {
  // A bad count is an error here, whereas IndexWithFinishedGame takes it as 0.
  EXPECT_EQ(RunTimeNumber([] { static_cast<void>(SortedIndex({"x", "1", "end"})); }), 106);
}

TEST(IndexWithGame, AppendsBeforeEnd) {
  const struct {
    const char* name;
    Lines before;
    int number;
    Lines after;
  } cases[] = {
      {"unsorted kept", {"2", "1", "3", "end"}, 4, {"2", "1", "3", "4", "end"}},
      {"first game", {"0", "end"}, 1, {"0", "1", "end"}},
      {"lines copied as text", {" 7", "x", "end"}, 2, {" 7", "x", "2", "end"}},
      {"lines after end dropped", {"0", "1", "end", "junk"}, 2, {"0", "1", "2", "end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(IndexWithGame(c.before, c.number), c.after) << c.name;
}

TEST(IndexWithoutGame, DropsEveryLineOfTheNumber) {
  const struct {
    const char* name;
    Lines before;
    int number;
    Lines after;
  } cases[] = {
      {"one of three", {"0", "1", "3", "5", "end"}, 3, {"0", "1", "5", "end"}},
      {"listed twice", {"0", "3", "1", "3", "end"}, 3, {"0", "1", "end"}},
      {"not listed", {"4", "1", "end"}, 7, {"4", "1", "end"}},
      {"first line kept as text", {" 4", "7", "end"}, 7, {" 4", "end"}},
      {"a hexadecimal line is not the number", {"0", "$7", "7", "end"}, 7, {"0", "$7", "end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(IndexWithoutGame(c.before, c.number), c.after) << c.name;
}

// The count wraps in 16 bits: 32767 + 1 gives -32768. Lines after end stay, though SortedIndex and
// IndexWithGame drop them.
TEST(IndexWithFinishedGame, AddsOneAsASigned16BitNumber) {
  const IndexCase cases[] = {
      {"plain", {"7", "1", "2", "end"}, {"8", "1", "2", "end"}},
      {"wraps", {"32767", "end"}, {"-32768", "end"}},
      {"no number counts as 0", {"x", "end"}, {"1", "end"}},
      {"hexadecimal counts as 0", {"$10", "end"}, {"1", "end"}},
      {"everything after kept", {"7", "1", "end", "junk"}, {"8", "1", "end", "junk"}},
  };
  for (const auto& c : cases) EXPECT_EQ(IndexWithFinishedGame(c.before), c.after) << c.name;
}

TEST(LowestFreeGameNumber, IsTheLowestNumberNotListed) {
  // With 1 to 99 taken the answer is 100, which is above the highest number TypedGameNumber
  // accepts, so it means that no number is free.
  Lines all = {"0"};
  for (int n = 1; n <= 99; ++n) all.push_back(std::to_string(n));
  all.push_back("end");
  const struct {
    const char* name;
    Lines index;
    int number;
  } cases[] = {
      {"empty", {"0", "end"}, 1},
      {"gap", {"0", "1", "2", "4", "end"}, 3},
      {"unsorted", {"0", "2", "1", "end"}, 3},
      {"hexadecimal line uses no number", {"0", "$1", "end"}, 1},
      {"after end ignored", {"0", "1", "end", "2"}, 2},
      {"all 99 taken", all, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(LowestFreeGameNumber(c.index), c.number) << c.name;
}

TEST(ListGames, StopsAtEndOrAtTheEndOfTheFile) {
  const auto ended = ListGames({"0", "3", "1", "end", "4"});
  EXPECT_EQ(ended.numbers, (Lines{"3", "1"}));
  // The numbers alone do not show whether the list was closed or just ran out; has_end does.
  EXPECT_TRUE(ended.has_end);
  const auto open = ListGames({"0", "3"});
  EXPECT_EQ(open.numbers, (Lines{"3"}));
  EXPECT_FALSE(open.has_end);
}

// The temporary names of older versions of the door, which a crash may have
// left: they must block nothing.
void LeaveOldTemporaries(const TempDir& dir) {
  for (const char* name : {"Velltemp.gam", "Vellgam.gam", "VMaint.gam"}) dir.WriteLines(name, {"junk"});
}

// CountFinishedGame's part of a change, committed alone.
void CountFinishedGame(const DataDir& files) {
  Transaction change;
  // This overload hides outer functions of the same name, so the two-argument one is found through
  // the namespace of its arguments.
  CountFinishedGame(files, change);
  change.Commit(files);
}

TEST_F(StoreTest, CreateGameSortsTheIndex) {
  LeaveOldTemporaries(t.dir);
  Index({"0", "3", "1", "end"});
  CreateGame(t.files, 2, "BOB", Date{1992, 9, 14});
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "2", "3", "end"}));
}

TEST_F(StoreTest, RemoveGameFilesErasesEveryFileOfTheGameAndItsNumber) {
  LeaveOldTemporaries(t.dir);
  Index({"0", "7", "3", "1", "end"});
  Game(1, WaitingGame("BOB"));
  Game(3, WaitingGame("BOB"));
  Game(7, WaitingGame("JOHN SMITH"));
  t.dir.WriteLines("Vgame7.rol", {"kept roll"});
  // The case differs from the name the door builds, and the file must be found and erased all the
  // same.
  t.dir.WriteLines("VGAME7.HIS", {"history"});
  t.dir.WriteLines("Vgame3.his", {"history"});
  RemoveGameFiles(t.files, 7);
  EXPECT_FALSE(HasGame(7));
  EXPECT_FALSE(t.dir.Has("Vgame7.rol"));
  EXPECT_FALSE(t.dir.Has("VGAME7.HIS"));
  EXPECT_TRUE(t.dir.Has("Vgame3.his"));
  EXPECT_TRUE(HasGame(3));
  // Removing a game also sorts the rest: 3, 1 becomes 1, 3.
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "end"}));
}

TEST_F(StoreTest, RemovingAGameWithoutItsFileIsRunTimeError2AndKeepsTheIndex) {
  Index({"0", "1", "3", "end"});
  // Game 3 is listed but has no file. The error must come before the index is rewritten.
  EXPECT_EQ(RunTimeNumber([&] { RemoveGameFiles(t.files, 3); }), 2);
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "end"}));
}

// A file-size limit stands in for a full disk: every write stops short.
class FullDisk {
 public:
  FullDisk() {
    // The word struct is needed because sigaction is also the name of the function called below.
    struct sigaction ignore {};
    // A write past the limit raises SIGXFSZ, which ends the process by default. Once the signal is
    // ignored, the write fails with an error instead, so this comes before the limit is set.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signal_before_);
    getrlimit(RLIMIT_FSIZE, &limit_before_);
    rlimit small = limit_before_;
    // Only the soft limit is lowered: an unprivileged process could not raise a lowered hard limit
    // again in the destructor.
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    // Undone in reverse order, so the signal stays ignored while the limit is in force.
    setrlimit(RLIMIT_FSIZE, &limit_before_);
    sigaction(SIGXFSZ, &signal_before_, nullptr);
  }
  // The destructor of a copy would lift the limit while the first object still lives.
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct sigaction signal_before_ {};
  rlimit limit_before_{};
};

TEST_F(StoreTest, RemovingAGameOnAFullDiskKeepsTheGameListedAndItsFile) {
  Index({"0", "1", "3", "end"});
  Game(1, WaitingGame("BOB"));
  Game(3, WaitingGame("BOB"));
  // Declared outside the block so that the checks run after the limit is lifted.
  int error = 0;
  {
    const FullDisk full;
    error = RunTimeNumber([&] { RemoveGameFiles(t.files, 3); });
  }
  EXPECT_EQ(error, 101);
  EXPECT_TRUE(HasGame(3));
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "3", "end"}));
}

TEST_F(StoreTest, CountFinishedGameRewritesLineOne) {
  LeaveOldTemporaries(t.dir);
  Index({"7", "1", "2", "end"});
  CountFinishedGame(t.files);
  EXPECT_EQ(IndexNow(), (Lines{"8", "1", "2", "end"}));
}

TEST_F(StoreTest, AMissingIndexIsRunTimeError2) {
  EXPECT_EQ(RunTimeNumber([&] { CountFinishedGame(t.files); }), 2);
  EXPECT_EQ(RunTimeNumber([&] { CreateGame(t.files, 1, "BOB", Date{1992, 9, 14}); }), 2);
}

TEST_F(StoreTest, RewritesLeaveNoOtherFileBehind) {
  Index({"7", "2", "1", "end"});
  Game(1, WaitingGame("BOB"));
  Game(2, WaitingGame("BOB"));
  CountFinishedGame(t.files);
  // The removal must build on the index just written, so the count 8 has to survive it.
  RemoveGameFiles(t.files, 2);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(t.dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // The directory is listed in no fixed order, hence the sort. No temporary file or journal may be
  // left beside the index and game 1.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Lines{"Vellgame.gam", "Vgame1.gam"}));
  EXPECT_EQ(IndexNow(), (Lines{"8", "1", "end"}));
  // The missing index failed before anything was written, not after.
  EXPECT_FALSE(t.dir.Has("Vgame1.rol"));
}

}  // namespace
