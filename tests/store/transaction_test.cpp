/*
 * Exercises changes to several data files that must happen as a whole or not at all. A Transaction
 * collects writes and erasures, and its commit goes by way of the journal Vellgame.jnl; a journal
 * left behind is finished by ReplayJournal, or set aside when it is damaged. Most tests reach the
 * state of a broken-off commit by planting journal bytes in a temporary directory. The locking
 * functions deal with a leftover journal before the caller sees the files, which the last
 * transaction test tries against a writer process that is killed.
 */
#include "door/store/transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "common/run_time_error.h"
#include "door/store/game_file.h"
#include "door/store/store_lock.h"
#include "tests/support/other_user.h"
#include "tests/support/test_door.h"

namespace {

using Lines = std::vector<std::string>;
using Kind = JournalEntry::Kind;

class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() {
    dir.WriteLines("Vellgame.gam", {"0", "3", "end"});
    dir.WriteLines("Vgame3.gam", {"old"});
    dir.WriteLines("Vgame3.his", {"old history"});
  }

  // The change that the tests commit: a new index and game 3, its history gone.
  static Transaction Change() {
    Transaction change;
    change.WriteLines("Vellgame.gam", {"0", "3", "4", "end"});
    change.WriteLines("Vgame4.gam", {"new"});
    change.Erase("Vgame3.his");
    change.Erase("Vgame9.rol");  // not there: no fault
    return change;
  }

  void ExpectChangeApplied() {
    EXPECT_EQ(dir.ReadLines("Vellgame.gam"), (Lines{"0", "3", "4", "end"}));
    EXPECT_EQ(dir.ReadLines("Vgame4.gam"), (Lines{"new"}));
    EXPECT_FALSE(dir.Has("Vgame3.his"));
    EXPECT_FALSE(dir.Has("Vellgame.jnl"));
  }

  // Stands before files, whose initializer calls dir.Path(); members are built in the order of
  // their declaration.
  TempDir dir;
  DataDir files{dir.Path()};
  std::ostringstream report;
};

TEST_F(TransactionTest, CommitWritesAndErasesEveryFileAndLeavesNoJournal) {
  Change().Commit(files);
  ExpectChangeApplied();
  EXPECT_EQ(dir.ReadLines("Vgame3.gam"), (Lines{"old"}));
}

TEST_F(TransactionTest, ALaterEntryForTheSameNameTakesThePlaceOfTheEarlier) {
  Transaction change;
  change.WriteLines("Vgame3.gam", {"first"});
  change.Erase("Vgame3.gam");
  change.WriteLines("Vgame3.gam", {"last"});
  ASSERT_EQ(change.Entries().size(), 1u);
  change.Commit(files);
  EXPECT_EQ(dir.ReadLines("Vgame3.gam"), (Lines{"last"}));
}

TEST_F(TransactionTest, ReplayFinishesALeftoverJournalAndAgainGivesTheSameFiles) {
  // Encoding the entries without committing them gives the bytes of a journal whose change has not
  // begun.
  const std::string journal = EncodeJournal(Change().Entries());
  // Stopped after the commit, before any file; then stopped again after the
  // first file of the replay.
  for (const bool half_applied : {false, true}) {
    dir.WriteBytes("Vellgame.jnl", journal);
    // By the second pass the other files already stand as changed, so writing and erasing them
    // again must do no harm.
    if (half_applied) dir.WriteLines("Vellgame.gam", {"0", "3", "4", "end"});
    EXPECT_EQ(ReplayJournal(files, report), Replay::Finished);
    ExpectChangeApplied();
  }
  EXPECT_EQ(ReplayJournal(files, report), Replay::NoJournal);
  EXPECT_EQ(report.str(), "");
}

TEST_F(TransactionTest, ADamagedJournalIsKeptAsideReportedAndNothingOfItApplied) {
  std::string journal = EncodeJournal(Change().Entries());
  // The new text has the same length as the old, so it is the sum that gives the damage away.
  journal.replace(journal.find("new"), 3, "NEW");
  dir.WriteBytes("Vellgame.jnl", journal);
  dir.WriteBytes("Vellgame.jnl.bad", "an older one");
  EXPECT_EQ(ReplayJournal(files, report), Replay::SetAside);
  EXPECT_EQ(report.str(),
            "Vellgame.jnl: damaged (the sum does not match); kept as Vellgame.jnl.bad2, nothing of it applied\n");
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl.bad2"), journal);
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl.bad"), "an older one");
  EXPECT_FALSE(dir.Has("Vellgame.jnl"));
  EXPECT_EQ(dir.ReadLines("Vellgame.gam"), (Lines{"0", "3", "end"}));
  EXPECT_FALSE(dir.Has("Vgame4.gam"));
  EXPECT_TRUE(dir.Has("Vgame3.his"));
}

TEST_F(TransactionTest, ADamagedJournalIsSetAsideUnderAFreeNameHoweverManyAreTaken) {
  for (int n = 1; n < 100; ++n) {
    dir.WriteBytes(n == 1 ? "Vellgame.jnl.bad" : "Vellgame.jnl.bad" + std::to_string(n), "older");
  }
  // A directory, spelled in capitals, takes number 100 as well, so the search for a free name goes
  // on to 101.
  std::filesystem::create_directory(dir.Path() / "VELLGAME.JNL.BAD100");
  dir.WriteBytes("Vellgame.jnl", "not a journal");
  EXPECT_EQ(ReplayJournal(files, report), Replay::SetAside);
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl.bad101"), "not a journal");
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl.bad"), "older");
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl.bad99"), "older");
  EXPECT_FALSE(dir.Has("Vellgame.jnl"));
}

TEST_F(TransactionTest, AJournalUnderTheSameNameInOtherLettersIsSetAsideNotReplayed) {
  // The journal the door wrote, and beside it a stray one with older contents.
  dir.WriteBytes("Vellgame.jnl", EncodeJournal({{Kind::Write, "Vgame3.gam", "newer\r\n"}}));
  dir.WriteBytes("VELLGAME.JNL", EncodeJournal({{Kind::Write, "Vgame3.gam", "older\r\n"}}));
  { const DataDirLock lock = LockForChange(files, report); }
  { const DataDirLock lock = LockForChange(files, report); }
  // Both locks have been taken and released by now; replaying the stray journal under either of
  // them would have left "older" here.
  EXPECT_EQ(dir.ReadLines("Vgame3.gam"), (Lines{"newer"}));
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl.bad"), EncodeJournal({{Kind::Write, "Vgame3.gam", "older\r\n"}}));
  EXPECT_EQ(report.str(),
            "VELLGAME.JNL: another journal under the same name; kept as Vellgame.jnl.bad, nothing of it applied\n");
  EXPECT_FALSE(files.Exists("Vellgame.jnl"));
}

TEST_F(TransactionTest, AJournalThatCannotBeSetAsideStopsChangesButNotReadings) {
  // The node's user may lock and read but not rename in the directory.
  { const DataDirLock made = files.Lock(); }
  // The lock file is made beforehand and opened to everyone, since the other user cannot create it
  // in a read-only directory and needs access to lock it.
  std::filesystem::permissions(dir.Path() / kLockFileName, std::filesystem::perms(0666));
  dir.WriteBytes("Vellgame.jnl", "not a journal");
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0555));
  // The child's result comes back as its exit code: 5 is the error's number, 1 means that the lock
  // was granted, 2 that the error named another file or reason. A failed expectation inside the
  // child would be lost with its process.
  EXPECT_EQ(AsAnotherUser([&] {
              try {
                const DataDirLock lock = LockForChange(files, report);
                return 1;
              } catch (const RunTimeError& error) {
                const bool named = error.File() == "Vellgame.jnl" &&
                                   error.Reason().starts_with("damaged (not a journal of this door) and cannot be set aside: ");
                return named ? error.Number() : 2;
              }
            }),
            5);
  EXPECT_EQ(AsAnotherUser([&] {
              const DataDirLock lock = LockForReading(files, report);
              return files.ReadLines("Vgame3.gam") == Lines{"old"} ? 0 : 1;
            }),
            0);
  // Write access comes back before TempDir has to empty the directory at the end.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
  EXPECT_EQ(dir.ReadBytes("Vellgame.jnl"), "not a journal");
}

TEST_F(TransactionTest, EraseIfThereLeavesAnythingButARegularFileAlone) {
  std::filesystem::create_directory(dir.Path() / "Vgame3.rol");
  Transaction change;
  change.EraseIfThere(files, "Vgame3.rol");
  change.EraseIfThere(files, "Vgame9.his");
  change.EraseIfThere(files, "VGAME3.HIS");
  // The directory and the missing file add no entry; VGAME3.HIS finds Vgame3.his in spite of its
  // capitals.
  ASSERT_EQ(change.Entries().size(), 1u);
  change.Commit(files);
  EXPECT_FALSE(dir.Has("Vgame3.his"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Vgame3.rol"));
}

TEST_F(TransactionTest, AFailedCommitLeavesEveryFileAsItWas) {
  // A directory in the journal's place: the commit's rename fails.
  std::filesystem::create_directory(dir.Path() / "Vellgame.jnl");
  std::filesystem::create_directory(dir.Path() / "Vellgame.jnl" / "x");
  // The journal has to stand before the first file is touched, so failing to place it leaves
  // index, game and history alone.
  EXPECT_THROW(Change().Commit(files), RunTimeError);
  EXPECT_EQ(dir.ReadLines("Vellgame.gam"), (Lines{"0", "3", "end"}));
  EXPECT_FALSE(dir.Has("Vgame4.gam"));
  EXPECT_TRUE(dir.Has("Vgame3.his"));
}

TEST_F(TransactionTest, WhoeverTakesTheLockFinishesALeftoverJournalFirst) {
  using TakeLock = DataDirLock (*)(const DataDir&, std::ostream&);
  for (const TakeLock lock : {TakeLock{&LockForChange}, TakeLock{&LockForReading}}) {
    dir.WriteBytes("Vellgame.jnl", EncodeJournal(Change().Entries()));
    const DataDirLock held = lock(files, report);
    ExpectChangeApplied();
  }
}

// A writer in another process that commits, again and again, the same
// counter to two files; the reader reads both under the reading lock.
TEST(TransactionReader, NeverSeesHalfOfAChangeEvenWhenTheWriterIsKilled) {
  TempDir dir;
  const DataDir files(dir.Path());
  const auto commit = [&files](int counter) {
    Transaction change;
    change.Write("A.txt", std::to_string(counter));
    change.Write("B.txt", std::to_string(counter));
    const DataDirLock lock = LockForChange(files);
    change.Commit(files);
  };
  // Both files must exist before the first read, which may come ahead of the child's first commit.
  commit(0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  // The child stays in this loop and so never returns into the test runner; the signal sent
  // further down ends it.
  if (writer == 0) {
    for (int counter = 1;; ++counter) {
      commit(counter);
      ::usleep(2000);
    }
  }
  std::ostringstream report;
  int changes_seen = 0;
  std::string last;
  // Equal pairs prove little while the writer is idle, so reading goes on past 100 rounds until
  // three values have been seen. The first read counts as one, since last starts empty.
  for (int read = 0; read < 100 || changes_seen < 3; ++read) {
    const DataDirLock lock = LockForReading(files, report);
    const std::string a = dir.ReadBytes("A.txt");
    ASSERT_EQ(a, dir.ReadBytes("B.txt")) << "read " << read;
    if (a != last) ++changes_seen;
    last = a;
  }
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  {
    // The kill may strike between the journal and the last file; taking the lock finishes such a
    // change before the two files are compared.
    const DataDirLock lock = LockForReading(files, report);
    EXPECT_EQ(dir.ReadBytes("A.txt"), dir.ReadBytes("B.txt"));
    EXPECT_FALSE(dir.Has("Vellgame.jnl"));
  }
  // An empty report means that no journal had to be set aside, not even after the kill.
  EXPECT_EQ(report.str(), "");
}

TEST(GameFileNames, NameTheGameFileItsKeptRollAndItsHistory) {
  EXPECT_EQ(GameFileNames(7), (Lines{"Vgame7.gam", "Vgame7.rol", "Vgame7.his"}));
}

}  // namespace
