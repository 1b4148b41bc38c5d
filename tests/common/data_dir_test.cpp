#include "common/data_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/run_time_error.h"
#include "tests/support/test_door.h"

TEST(DataDir, FindsNamesWithoutRegardToCase) {
  TempDir dir;
  dir.WriteLines("Vellgame.ctl", {"MAXDAYS 5"});
  const DataDir files(dir.Path());
  EXPECT_TRUE(files.Exists("vellgame.ctl"));
  EXPECT_EQ(files.ReadLines("VELLGAME.CTL"), std::vector<std::string>{"MAXDAYS 5"});
  EXPECT_FALSE(files.Exists(""));
  EXPECT_FALSE(files.Exists("missing.txt"));
}

TEST(DataDir, ReplaceKeepsTheExistingSpellingAndLeavesNoTemporary) {
  TempDir dir;
  dir.WriteLines("Vgame3.gam", {"old"});
  const DataDir files(dir.Path());
  files.ReplaceLines("vgame3.gam", {"new", "lines"});
  EXPECT_EQ(dir.ReadLines("Vgame3.gam"), (std::vector<std::string>{"new", "lines"}));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(DataDir, CreateNewNeverTouchesAnExistingFile) {
  TempDir dir;
  dir.WriteLines("Vellgame.sco", {"JOHN", "5"});
  const DataDir files(dir.Path());
  EXPECT_FALSE(files.CreateNew("vellgame.sco", "DRAVENHOLT\r\n100\r\n"));
  EXPECT_EQ(dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN", "5"}));
  EXPECT_TRUE(files.CreateNew("Vellgame.gam", "0\r\nend\r\n"));
  EXPECT_EQ(dir.ReadLines("Vellgame.gam"), (std::vector<std::string>{"0", "end"}));
}

TEST(DataDir, MissingFilesAreRunTimeErrorTwo) {
  TempDir dir;
  const DataDir files(dir.Path());
  try {
    files.Read("Vellgame.gam");
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
    EXPECT_EQ(error.File(), "Vellgame.gam");
  }
  EXPECT_THROW(files.Remove("Vgame1.gam"), RunTimeError);
  EXPECT_EQ(files.ReadIfExists("nothing"), std::nullopt);
}

TEST(DataDir, ReplaceIntoAMissingDirectoryIsARunTimeError) {
  const DataDir files("/nonexistent-vell-dir");
  EXPECT_THROW(files.Replace("x", "y"), RunTimeError);
}

TEST(DataDir, LockExcludesAnotherHolder) {
  // flock() locks belong to an open file, so a second open in another thread
  // waits just as another node's process would.
  TempDir dir;
  const DataDir files(dir.Path());
  auto lock = std::make_unique<DataDirLock>(files.Lock());
  std::atomic<bool> entered{false};
  std::thread other([&] {
    auto inner = files.Lock();
    entered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(entered);
  lock.reset();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(DataDir, StaleTemporariesAreErasedAndNothingElse) {
  TempDir dir;
  dir.WriteBytes(".vell-123-0.tmp", "half a file");
  dir.WriteBytes(".vell-456-1.tmp", "a write in progress");
  dir.WriteBytes("Vgame1.gam", "False\r\n");
  dir.WriteBytes(".vell-notes.txt", "not ours");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(dir.Path() / ".vell-123-0.tmp", old);
  std::filesystem::last_write_time(dir.Path() / "Vgame1.gam", old);
  std::filesystem::last_write_time(dir.Path() / ".vell-notes.txt", old);
  EXPECT_EQ(DataDir(dir.Path()).RemoveStaleTemporaries(std::chrono::hours(1)), 1);
  EXPECT_FALSE(dir.Has(".vell-123-0.tmp"));
  EXPECT_TRUE(dir.Has(".vell-456-1.tmp"));
  EXPECT_TRUE(dir.Has("Vgame1.gam"));
  EXPECT_TRUE(dir.Has(".vell-notes.txt"));
}
