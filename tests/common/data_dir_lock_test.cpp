// The lock of the data directory: one lock file, open-file-description locks
// that any two opens of it see, whether in one process or in two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <sstream>
#include <thread>

#include "common/data_dir.h"
#include "common/hangup.h"
#include "common/run_time_error.h"
#include "tests/support/other_user.h"
#include "tests/support/test_door.h"
#include "tests/support/waits.h"

namespace {

using std::chrono::milliseconds;

// Sets only the time to give up and the stream for reports; the other fields keep the defaults of
// LockWaitLimits. The stream is passed on as a pointer, so it must outlive the Lock call that uses
// these limits.
LockWaitLimits GiveUpAfter(milliseconds wait, std::ostream* report = nullptr) {
  LockWaitLimits limits;
  limits.give_up_after = wait;
  limits.report = report;
  return limits;
}

// True when the lock of that mode is taken within a short wait.
bool Takes(const DataDir& files, LockMode mode) {
  // The lock goes again when this function returns, so a true answer leaves nothing held for the
  // next check. A refusal must be run-time error 5 on the lock file; with another number or name
  // the test fails here, whatever the caller expected.
  try {
    const DataDirLock lock = files.Lock(mode, GiveUpAfter(milliseconds(30)));
    return true;
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 5);
    EXPECT_EQ(error.File(), kLockFileName);
    return false;
  }
}

// What taking the lock gives: 0 when taken, else the run-time error number.
int LockResult(const DataDir& files, LockMode mode, std::string* reason = nullptr) {
  // Expects nothing itself, unlike Takes: its callers run it inside AsAnotherUser and compare the
  // number that comes out.
  try {
    const DataDirLock lock = files.Lock(mode, GiveUpAfter(milliseconds(30)));
    return 0;
  } catch (const RunTimeError& error) {
    if (reason != nullptr) *reason = error.File() + ": " + error.Reason();
    return error.Number();
  }
}

TEST(DataDirLock, AWriterExcludesEveryOtherOpenAndReadersShare) {
  TempDir dir;
  const DataDir files(dir.Path());
  const struct {
    const char* name;
    LockMode held;
    LockMode wanted;
    bool taken;
  } cases[] = {
      {"writer then writer", LockMode::Exclusive, LockMode::Exclusive, false},
      {"writer then reader", LockMode::Exclusive, LockMode::Shared, false},
      {"reader then writer", LockMode::Shared, LockMode::Exclusive, false},
      {"reader then reader", LockMode::Shared, LockMode::Shared, true},
  };
  for (const auto& c : cases) {
    {
      // The inner block bounds the first lock's life: it is still held for the first try and gone
      // before the second, which must then succeed in the modes that were refused too.
      const DataDirLock held = files.Lock(c.held);
      EXPECT_EQ(Takes(files, c.wanted), c.taken) << c.name;
    }
    EXPECT_TRUE(Takes(files, c.wanted)) << c.name << ", once released";
  }
}

TEST(DataDirLock, TwoProcessesThatOpenTheLockFileOnTheirOwnExcludeEachOther) {
  TempDir dir;
  int ready[2];
  int release[2];
  // The two pipes put the processes in order without sleeps: the child writes to ready once it
  // holds the lock, and the parent writes to release when it has finished its checks.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Made after the fork, so that the child opens the lock file itself and shares no open file
    // description with the parent.
    const DataDir files(dir.Path());
    const DataDirLock lock = files.Lock(LockMode::Exclusive);
    char byte = 1;
    [[maybe_unused]] auto written = ::write(ready[1], &byte, 1);
    // Holds the lock until the parent writes. The _exit after it runs no destructors, neither the
    // lock's nor that of the child's copy of dir; the lock goes because the process ends.
    [[maybe_unused]] auto got = ::read(release[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  // Without this wait the parent could ask for the lock before the child has it, and get it.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const DataDir files(dir.Path());
  std::ostringstream report;
  // The first report is due after 100 ms and the next one 1000 ms later, long past the 400 ms at
  // which the wait ends, so exactly one line is written. Its 100 ms count as 0 whole seconds.
  LockWaitLimits limits = GiveUpAfter(milliseconds(400), &report);
  limits.report_after = milliseconds(100);
  limits.report_every = milliseconds(1000);
  const std::string holder = "process " + std::to_string(child);
  try {
    (void)files.Lock(LockMode::Shared, limits);
    ADD_FAILURE() << "the lock was taken while the other process held it";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 5);
    EXPECT_NE(error.Reason().find("held by " + holder), std::string::npos) << error.Reason();
  }
  // The long wait was reported once, with the holder.
  EXPECT_EQ(report.str(), "Vellgame.lck: waiting 0 seconds for the lock that " + holder + " holds\n");
  byte = 1;
  ASSERT_EQ(::write(release[1], &byte, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child has been waited for, so its descriptors are closed and nothing holds the lock any
  // more.
  EXPECT_TRUE(Takes(files, LockMode::Exclusive));
  for (const int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST(DataDirLock, AWaitEndsAtOnceOnAHangUp) {
  TempDir dir;
  const DataDir files(dir.Path());
  // Must come before the signal is sent: the default action of SIGHUP would end the whole test
  // program.
  WatchForHangup();
  const DataDirLock held = files.Lock(LockMode::Exclusive);
  // The 50 ms let the main thread get into its wait first, so that the signal ends a wait already
  // under way.
  std::thread hang_up([] {
    std::this_thread::sleep_for(milliseconds(50));
    ::kill(::getpid(), SIGHUP);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(files.Lock(LockMode::Exclusive, GiveUpAfter(kLongWait)), LockWaitHungUp);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kAtOnce);
  // Joined before the watch is given up, so the signal cannot come when nobody watches for it.
  hang_up.join();
  ForgetHangup();
}

TEST(DataDirLock, TheLockFileIsMadeWithTheUmaskAndNeverThroughALink) {
  TempDir dir;
  const DataDir files(dir.Path());
  // This mask takes write access from the group and all access from others, hence the 0640 below.
  // It holds for the whole process, so it is put back before the first ASSERT that could leave the
  // test early.
  const mode_t before = ::umask(027);
  { const DataDirLock lock = files.Lock(); }
  ::umask(before);
  struct stat info {};
  // lstat does not follow a link, so a link in this place would show up as one and not as the
  // regular file behind it.
  ASSERT_EQ(::lstat((dir.Path() / kLockFileName).c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(info.st_size, 0);

  // A lock file spelled otherwise is the same file.
  std::filesystem::rename(dir.Path() / kLockFileName, dir.Path() / "VELLGAME.LCK");
  const DataDirLock held = files.Lock();
  EXPECT_FALSE(Takes(files, LockMode::Shared));
}

TEST(DataDirLock, ALinkOrADirectoryInTheLockFilesPlaceIsRunTimeError5) {
  for (const bool link : {true, false}) {
    TempDir dir;
    const DataDir files(dir.Path());
    if (link) {
      // The target does not exist: opening the link with leave to create would make it, which the
      // last check of the loop would see.
      std::filesystem::create_symlink(dir.Path() / "elsewhere", dir.Path() / kLockFileName);
    } else {
      std::filesystem::create_directory(dir.Path() / kLockFileName);
    }
    try {
      (void)files.Lock();
      ADD_FAILURE() << "locked through " << (link ? "a link" : "a directory");
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Number(), 5) << link;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "elsewhere"));
  }
}

TEST(DataDirLock, ALockFileErasedWhileHeldIsOpenedAgainByTheNextHolder) {
  // A waiter opened the lock file before a sysop's clean-up erased it; a
  // later node made a new one and locks it. Once the first holder lets go,
  // the waiter holds a lock on a file that no longer has a name: it must
  // take the new one's instead, and so wait for the later node.
  TempDir dir;
  const DataDir files(dir.Path());
  // Held in an optional so that reset() can let the lock go at a chosen point; the same goes for
  // the later node's.
  std::optional<DataDirLock> first(files.Lock());
  std::atomic<bool> waiter_holds{false};
  std::thread waiter([&] {
    const DataDirLock lock = files.Lock();
    waiter_holds = true;
  });
  // By then the waiter has opened the old file and naps between its tries.
  std::this_thread::sleep_for(milliseconds(50));
  // Erasing takes away only the name. The first holder and the waiter still have the old file
  // open, so the later node makes a new one and gets its lock at once.
  std::filesystem::remove(dir.Path() / kLockFileName);
  std::optional<DataDirLock> later(files.Lock());
  first.reset();
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_FALSE(waiter_holds) << "two holders at once";
  later.reset();
  waiter.join();
  EXPECT_TRUE(waiter_holds);
}

TEST(DataDirLock, ALockFileThatCannotBeWrittenServesReadersAndTheChangeNamesItsOwner) {
  TempDir dir;
  const DataDir files(dir.Path());
  { const DataDirLock made = files.Lock(); }
  // Others must be able to search the directory, so that what the next call meets is the read-only
  // mode of the lock file alone.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
  std::filesystem::permissions(dir.Path() / kLockFileName, std::filesystem::perms(0444));
  EXPECT_EQ(AsAnotherUser([&] { return LockResult(files, LockMode::Shared); }), 0);
  const std::string owner = ::geteuid() == 0 ? "root" : "";
  EXPECT_EQ(AsAnotherUser([&] {
              std::string reason;
              const int number = LockResult(files, LockMode::Exclusive, &reason);
              // Only a number comes back from the other user's run, so a message without the file
              // or its owner is turned into 200, which fails the comparison with 5.
              const bool named =
                  reason.starts_with("Vellgame.lck: ") && reason.find("owned by " + owner) != std::string::npos;
              return named ? number : 200;
            }),
            5);
}

TEST(DataDirLock, AReadOnlyDataDirectoryWithoutALockFileServesReaders) {
  // --backup and --bulletin only read: they need not make the lock file.
  TempDir dir;
  const DataDir files(dir.Path());
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0555));
  EXPECT_EQ(AsAnotherUser([&] { return LockResult(files, LockMode::Shared); }), 0);
  EXPECT_EQ(AsAnotherUser([&] { return LockResult(files, LockMode::Exclusive); }), 5);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / kLockFileName));
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
}

TEST(DataDirLock, ALockFileMadeByRootBelongsToTheDataDirectorysOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TempDir dir;
  ASSERT_EQ(::chown(dir.Path().c_str(), 65534, 65534), 0);
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
  // This mask would let write access for the group through, so the 0644 below shows that the lock
  // file is not given it.
  const mode_t before = ::umask(002);
  { const DataDirLock lock = DataDir(dir.Path()).Lock(LockMode::Shared); }
  ::umask(before);
  struct stat info {};
  ASSERT_EQ(::lstat((dir.Path() / kLockFileName).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  // The mode the data files get.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(AsAnotherUser([&] { return LockResult(DataDir(dir.Path()), LockMode::Exclusive); }), 0);
}

}  // namespace
