/*
 * Fills one temporary directory with a door's files, backs it up into a second one with
 * BackUpDataFiles and compares the two. The backup has to mirror the door's own files: deleted
 * games disappear from it, while files that are not the door's are neither copied nor erased. A
 * change waiting in the journal is finished before the copy. Links are treated by kind: a text is
 * followed to its content, a game file is refused.
 */
#include "door/store/data_backup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_time_error.h"
#include "door/store/journal.h"
#include "tests/support/test_door.h"

namespace {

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
    // An upper-case name has to be recognised as game 12 and copied under this same spelling.
    data.WriteLines("VGAME12.GAM", {"False", "9/14/1992", "", "BOB", "", "1", "False", "0", "0", "0", "0"});
    data.WriteLines("Vgame12.rol", {"3 1"});
  }

  TempDir data;
  TempDir backup;
};

TEST_F(BackupTest, CopiesEveryFileOfTheDoorAndNothingElse) {
  data.WriteLines("notes.txt", {"the sysop's own"});
  // Game numbers end at 99, so this file is as foreign as notes.txt, and the count stays at the
  // nine files of SetUp.
  data.WriteLines("Vgame100.gam", {"not a game number"});
  EXPECT_EQ(BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path())), 9);
  for (const char* name : {"Vellgame.ctl", "Vellgame.gam", "Vellgame.sco", "VNstruct.txt", "VRules.txt", "Vgame3.gam",
                           "Vgame3.his", "VGAME12.GAM", "Vgame12.rol"}) {
    EXPECT_EQ(backup.ReadBytes(name), data.ReadBytes(name)) << name;
  }
  EXPECT_FALSE(backup.Has("notes.txt"));
  EXPECT_FALSE(backup.Has("Vgame100.gam"));
}

TEST_F(BackupTest, AnOlderCopyIsReplacedAndItsDeletedGamesErased) {
  backup.WriteLines("Vellgame.sco", {"OLDER", "1"});
  // The data directory has no game 7, so both of its files have to go from the backup.
  backup.WriteLines("Vgame7.gam", {"a game deleted since"});
  backup.WriteLines("Vgame7.his", {"its history"});
  backup.WriteLines("readme.txt", {"kept"});
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()));
  EXPECT_EQ(backup.ReadBytes("Vellgame.sco"), data.ReadBytes("Vellgame.sco"));
  EXPECT_FALSE(backup.Has("Vgame7.gam"));
  EXPECT_FALSE(backup.Has("Vgame7.his"));
  EXPECT_TRUE(backup.Has("readme.txt"));
}

TEST_F(BackupTest, TextsLinkedToTheShippedOnesAreCopiedAsTheirContent) {
  TempDir shipped;
  shipped.WriteLines("VRules.txt", {"The shipped rules"});
  // A link cannot be created under a name that exists, so the plain file from SetUp is removed
  // first.
  std::filesystem::remove(data.Path() / "VRules.txt");
  std::filesystem::create_symlink(shipped.Path() / "VRules.txt", data.Path() / "VRules.txt");
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()));
  // A copied link would depend on the shipped file still being there; the backup has to hold the
  // text itself.
  EXPECT_FALSE(std::filesystem::is_symlink(backup.Path() / "VRules.txt"));
  EXPECT_EQ(backup.ReadBytes("VRules.txt"), shipped.ReadBytes("VRules.txt"));
}

TEST_F(BackupTest, AGameFileLinkedElsewhereIsDamageAndNothingIsCopied) {
  TempDir elsewhere;
  elsewhere.WriteLines("secret.txt", {"not the door's"});
  std::filesystem::remove(data.Path() / "Vgame3.gam");
  std::filesystem::create_symlink(elsewhere.Path() / "secret.txt", data.Path() / "Vgame3.gam");
  // The error is caught by hand because its number and reason are checked too. The failure in the
  // block is reached only when nothing was thrown.
  try {
    BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()));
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
  BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path()));
  EXPECT_EQ(backup.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n101\r\n");
  EXPECT_FALSE(backup.Has(kJournalName));
}

TEST_F(BackupTest, AMissingBackupDirectoryIsARunTimeError) {
  try {
    // The target is not created on demand; its absence gives the same number 2 as a missing file.
    BackUpDataFiles(DataDir(data.Path()), DataDir(backup.Path() / "missing"));
    ADD_FAILURE() << "a missing directory was taken";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
  }
}

}  // namespace
