/*
 * Backs up one temporary directory into another and checks what arrives, what is skipped and what
 * survives a failure. The fixture fills the source with a small set of the door's files, and a
 * test then changes the source or the target before it calls BackUpDataFiles. The call returns the
 * number of entries copied and writes a line to the report for a side file it skips. It throws
 * RunTimeError for a bad game file or a missing target, and BackupError for a copy that cannot be
 * written.
 */
#include "door/store/data_backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/run_time_error.h"
#include "door/store/journal.h"
#include "tests/support/test_door.h"

namespace {

// The source holds nine files: five that belong to the door as a whole, and a game file with one
// side file for games 3 and 12. The counts 9 and 7 in the tests rest on this, so a file added to
// SetUp changes them.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.WriteLines("Vellgame.ctl", {"SYSOPFIRST Test", "BBSTYPE DOORSYS"});
    data.WriteLines("Vellgame.gam", {"4", "3", "12", "end"});
    data.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
    data.WriteLines("VNstruct.txt", {"How to play"});
    data.WriteLines("VRules.txt", {"The rules"});
    data.WriteLines("Vgame3.gam", {"False", "9/14/1992", "", "ANN", "", "1", "False", "0", "0", "0", "0"});
    data.WriteLines("Vgame3.his", {"a turn"});
    // In capitals, unlike its roll file: the game must be found whatever the case of its name.
    data.WriteLines("VGAME12.GAM", {"False", "9/14/1992", "", "BOB", "", "1", "False", "0", "0", "0", "0"});
    data.WriteLines("Vgame12.rol", {"3 1"});
  }

  TempDir data;
  TempDir backup;
  std::ostringstream report;
};

// Vgame100.gam looks like a game file, but its number is out of range, so it is treated like
// notes.txt: not copied and not counted.
TEST_F(BackupTest, CopiesEveryFileOfTheDoorAndNothingElse) {
  data.WriteLines("notes.txt", {"the sysop's own"});
  data.WriteLines("Vgame100.gam", {"not a game number"});
  EXPECT_EQ(BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report), 9);
  for (const char* name : {"Vellgame.ctl", "Vellgame.gam", "Vellgame.sco", "VNstruct.txt", "VRules.txt", "Vgame3.gam",
                           "Vgame3.his", "VGAME12.GAM", "Vgame12.rol"}) {
    EXPECT_EQ(backup.ReadBytes(name), data.ReadBytes(name)) << name;
  }
  EXPECT_FALSE(backup.Has("notes.txt"));
  EXPECT_FALSE(backup.Has("Vgame100.gam"));
}

// The two files of game 7 are only in the backup. They must go, or a restore would bring the
// deleted game back. readme.txt does not belong to the door and stays.
TEST_F(BackupTest, AnOlderCopyIsReplacedAndItsDeletedGamesErased) {
  backup.WriteLines("Vellgame.sco", {"OLDER", "1"});
  backup.WriteLines("Vgame7.gam", {"a game deleted since"});
  backup.WriteLines("Vgame7.his", {"its history"});
  backup.WriteLines("readme.txt", {"kept"});
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report);
  EXPECT_EQ(backup.ReadBytes("Vellgame.sco"), data.ReadBytes("Vellgame.sco"));
  EXPECT_FALSE(backup.Has("Vgame7.gam"));
  EXPECT_FALSE(backup.Has("Vgame7.his"));
  EXPECT_TRUE(backup.Has("readme.txt"));
}

TEST_F(BackupTest, TheControlFileAndTextsLinkedElsewhereAreCopiedAsLinksNeverAsWhatTheyPointTo) {
  // Run as root, following the link would copy any file the link names.
  TempDir elsewhere;
  elsewhere.WriteLines("VRules.txt", {"The shipped rules"});
  elsewhere.WriteLines("secret", {"root's own"});
  for (const auto& [name, target] : {std::pair{"VRules.txt", elsewhere.Path() / "VRules.txt"},
                                     std::pair{"Vellgame.ctl", elsewhere.Path() / "secret"}}) {
    // create_symlink fails on a name that exists, so the file goes first.
    std::filesystem::remove(data.Path() / name);
    std::filesystem::create_symlink(target, data.Path() / name);
  }
  // The two links count among the nine, and the report stays empty: unlike a linked side file,
  // they are not skipped.
  EXPECT_EQ(BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report), 9);
  // read_symlink throws on a regular file, so this checks that the copy is a link as well as where
  // it points.
  EXPECT_EQ(std::filesystem::read_symlink(backup.Path() / "VRules.txt"), elsewhere.Path() / "VRules.txt");
  EXPECT_EQ(std::filesystem::read_symlink(backup.Path() / "Vellgame.ctl"), elsewhere.Path() / "secret");
  EXPECT_EQ(report.str(), "");
}

TEST_F(BackupTest, CopiesAreWholeAndKeepTheSourcesMode) {
  // 3 << 20 is 3,145,728 bytes, enough to show a copy that ends after one short read or write.
  const std::string long_history(3 << 20, 'x');
  data.WriteBytes("Vgame3.his", long_history);
  // Two different modes are set, and Vellgame.gam keeps the one it was created with, so giving one
  // fixed mode to the copies would fail.
  std::filesystem::permissions(data.Path() / "Vellgame.sco", std::filesystem::perms(0600));
  std::filesystem::permissions(data.Path() / "Vgame3.gam", std::filesystem::perms(0640));
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report);
  EXPECT_EQ(backup.ReadBytes("Vgame3.his"), long_history);
  for (const char* name : {"Vellgame.sco", "Vgame3.gam", "Vellgame.gam"}) {
    EXPECT_EQ(std::filesystem::status(backup.Path() / name).permissions(),
              std::filesystem::status(data.Path() / name).permissions())
        << name;
  }
}

// History and roll are side files: a link or a directory in their place costs only that file, and
// the count falls from 9 to 7. The game file of game 3 is still copied.
TEST_F(BackupTest, ASideFileThatTheDoorSkipsIsSkippedWithALine) {
  TempDir elsewhere;
  elsewhere.WriteLines("secret", {"not the door's"});
  std::filesystem::remove(data.Path() / "Vgame3.his");
  std::filesystem::create_symlink(elsewhere.Path() / "secret", data.Path() / "Vgame3.his");
  std::filesystem::remove(data.Path() / "Vgame12.rol");
  std::filesystem::create_directory(data.Path() / "Vgame12.rol");
  EXPECT_EQ(BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report), 7);
  EXPECT_EQ(report.str(),
            "Vgame3.his: not a regular file: a symbolic link; skipped, as the door skips it\n"
            "Vgame12.rol: not a regular file: a directory; skipped, as the door skips it\n");
  // symlink_status looks at the entry itself; exists() on the path alone would follow a link and
  // miss one that points nowhere.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(backup.Path() / "Vgame3.his")));
  EXPECT_FALSE(std::filesystem::exists(backup.Path() / "Vgame12.rol"));
  EXPECT_EQ(backup.ReadBytes("Vgame3.gam"), data.ReadBytes("Vgame3.gam"));
}

TEST_F(BackupTest, ACopyThatCannotBeWrittenWholeLeavesTheOldCopyAsItWas) {
  // The old copy, and a directory where the new Vgame3.his would go.
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report);
  // Source and old copy now differ, so the 100 found in the backup at the end can only come from
  // the first run.
  data.WriteLines("Vellgame.sco", {"DRAVENHOLT", "200"});
  std::filesystem::remove(backup.Path() / "Vgame3.his");
  // The entry x keeps the directory from being empty, so a plain remove cannot clear the way for
  // the new file.
  std::filesystem::create_directories(backup.Path() / "Vgame3.his" / "x");
  try {
    BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report);
    ADD_FAILURE() << "the copy was taken as whole";
  } catch (const BackupError& error) {
    EXPECT_EQ(error.File(), "Vgame3.his");
  }
  // The failure concerns another file, yet the new scores must not be in place: a mix of old and
  // new files would be no usable backup.
  EXPECT_EQ(backup.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100"}));
  for (const auto& entry : std::filesystem::directory_iterator(backup.Path())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  }
}

// A linked game file ends the backup with error 5, where a linked side file is skipped and a
// linked text is copied as a link.
TEST_F(BackupTest, AGameFileLinkedElsewhereIsDamageAndNothingIsCopied) {
  TempDir elsewhere;
  elsewhere.WriteLines("secret.txt", {"not the door's"});
  std::filesystem::remove(data.Path() / "Vgame3.gam");
  std::filesystem::create_symlink(elsewhere.Path() / "secret.txt", data.Path() / "Vgame3.gam");
  try {
    BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report);
    ADD_FAILURE() << "the link was followed";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 5);
    EXPECT_EQ(error.Reason(), "not a regular file: a symbolic link");
  }
  EXPECT_FALSE(backup.Has("Vgame3.gam"));
}

TEST_F(BackupTest, AChangeLeftInTheJournalIsFinishedBeforeTheCopy) {
  // A stopped run's committed change: the score file's new content.
  data.WriteBytes(kJournalName, EncodeJournal({{JournalEntry::Kind::Write, "Vellgame.sco", "DRAVENHOLT\r\n101\r\n"}}));
  // The source still says 100 and the journal says 101. Finding 101 in the backup shows that the
  // change was applied first; the journal itself is not copied.
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()), report);
  EXPECT_EQ(backup.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n101\r\n");
  EXPECT_FALSE(backup.Has(kJournalName));
}

// The backup does not create its target; the error number is 2, the same as for a missing score
// file in a commit.
TEST_F(BackupTest, AMissingBackupDirectoryIsARunTimeError) {
  try {
    BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path() / "missing"), report);
    ADD_FAILURE() << "a missing directory was taken";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
  }
}

}  // namespace
