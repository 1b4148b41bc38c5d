/*
 * Runs the setup program against a temporary directory, with scripted keys in place of a sysop,
 * and checks what it leaves on disk and what the screen held at its key waits. The SetupRun
 * fixture ties directory, data files and console together, and each run gets its keys queued
 * beforehand. The later tests call the file-creating functions directly, without any keys. File
 * contents are mostly compared as exact bytes or whole lines, and the directory listing shows that
 * nothing else was made.
 */
#include "setup/setup_program.h"

#include <gtest/gtest.h>

#include "common/run_time_error.h"
#include "door/store/journal.h"
#include "tests/setup/scripted_console.h"
#include "tests/support/default_control_lines.h"
#include "tests/support/test_door.h"

namespace {

using Lines = std::vector<std::string>;

std::string Trimmed(std::string text) {
  // On a row of blanks the search returns npos; adding 1 wraps it to 0, so the whole text is
  // erased and an empty row compares equal to "".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The order of the members matters: files is built from dir's path, so dir has to be declared
// first. It is also destroyed last.
struct SetupRun {
  TempDir dir;
  DataDir files{dir.Path()};
  ScriptedConsole console;

  // The script has to hold every key up to the one that leaves, because RunSetupProgram returns
  // only when the program ends.
  int Run(std::string_view keys, std::string_view control_name = "Vellgame.ctl") {
    console.Type(keys);
    return RunSetupProgram(console, files, control_name);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // The iterator has no fixed order, hence the sort below. It doesn't descend either: a
    // subdirectory is listed by its own name, without its contents.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST(SetupProgram, AMissingFileIsOfferedAndNCreatesNothing) {
  SetupRun setup;
  EXPECT_EQ(setup.Run("n"), 0);
  // The first recorded wait is the question itself, before the "n" is taken.
  const auto& screen = setup.console.Waits().front();
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(Trimmed(screen.RowText(row)), "");
  EXPECT_EQ(Trimmed(screen.RowText(4)), "Vellgame.ctl does not exist!  Would you like me to create one for you?");
  // The question is 70 characters long, so the cursor waits in column 71, right behind it.
  EXPECT_EQ(screen.CursorColumn(), 71);
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_TRUE(setup.Names().empty());
}

TEST(SetupProgram, YCreatesTheDefaultFileAndShowsTheDefaults) {
  SetupRun setup;
  // Y accepts the offer and X leaves the menu that follows. The control file is thus written at
  // the offer, not by a later save.
  EXPECT_EQ(setup.Run("YX"), 0);
  EXPECT_EQ(setup.dir.ReadLines("Vellgame.ctl"), kDefaultControlLines);
  // Leaving with X: the control file stays, no data file is made.
  EXPECT_EQ(setup.Names(), std::vector<std::string>{"Vellgame.ctl"});
  const auto& menu = setup.console.Waits().back();
  EXPECT_EQ(Trimmed(menu.RowText(4)), "             1...SysOp's first name: SysopFirstName");
  EXPECT_EQ(Trimmed(menu.RowText(9)), "             6...Comport: Not Specified");
  EXPECT_EQ(Trimmed(menu.RowText(11)), "             8...Quiet the game bell? Yes");
  EXPECT_EQ(Trimmed(menu.RowText(19)), "             G...Maximum games to allow caller into: Don't care");
}

TEST(SetupProgram, SavingInANewDirectoryCreatesTheTwoDataFiles) {
  SetupRun setup;
  // The keys in turn: y creates the file, 1 opens the first name, Enter ends the entry and Q
  // saves.
  EXPECT_EQ(setup.Run("y1Mary Ann\rQ"), 0);
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n100\r\n");
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.gam"), "0\r\nend\r\n");
  EXPECT_EQ(setup.dir.ReadLines("Vellgame.ctl")[0], "SYSOPFIRST Mary Ann");
  // The lock file is here because making the data files takes the directory's lock; leaving with
  // X, as above, makes none.
  EXPECT_EQ(setup.Names(), (std::vector<std::string>{"Vellgame.ctl", "Vellgame.gam", "Vellgame.lck", "Vellgame.sco"}));
}

TEST(SetupProgram, SavingNeverTouchesExistingDataFiles) {
  SetupRun setup;
  setup.dir.WriteLines("Vellgame.ctl", kDefaultControlLines);
  const std::string scores = "ALICE\r\n40\r\nBOB\r\n-3\r\n";
  const std::string index = "7\r\n2\r\n5\r\nend\r\n";
  // The names differ in case from those the program uses, so the files must be found regardless of
  // case. Otherwise a save would put a second pair beside them, and the listing would hold six
  // names, not four.
  setup.dir.WriteBytes("vellgame.sco", scores);
  setup.dir.WriteBytes("VELLGAME.GAM", index);
  EXPECT_EQ(setup.Run("F12\rQ"), 0);
  EXPECT_EQ(setup.dir.ReadBytes("vellgame.sco"), scores);
  EXPECT_EQ(setup.dir.ReadBytes("VELLGAME.GAM"), index);
  EXPECT_EQ(setup.dir.ReadLines("Vellgame.ctl")[14], "MAXDAYS 12");
  // The control file, the two data files and the lock file.
  EXPECT_EQ(setup.Names().size(), 4u);
}

TEST(SetupProgram, LeavingWithoutSavingWritesNothing) {
  for (const char* leave : {"X", "x", "Z"}) {
    SetupRun setup;
    setup.dir.WriteLines("Vellgame.ctl", {"MAXDAYS 5"});
    // The edit is complete before the leaving key, so 9 would reach the file if leaving saved
    // anything.
    EXPECT_EQ(setup.Run(std::string("F9\r") + leave), 0);
    EXPECT_EQ(setup.dir.ReadLines("Vellgame.ctl"), Lines{"MAXDAYS 5"});
    EXPECT_EQ(setup.Names().size(), 1u);
  }
}

// The lines hold what a careless rewrite would lose: the blank after an empty SYSOPLAST, doubled
// blanks inside a name, a flag switched off with a semicolon, and negative and zero numbers.
TEST(SetupProgram, AFileSavedAgainWithoutChangesComesOutTheSame) {
  SetupRun setup;
  const Lines saved = {
      "SYSOPFIRST Mary Ann",
      "SYSOPLAST ",
      "BBSNAME  Spaced  Board ",
      "MONO",
      "BBSTYPE WWIV",
      "COMPORT 2",
      "INTERNAL",
      "MAXTIME -1",
      ";QUIET",
      "STATUS OFF",
      "STATFORE 0",
      "STATBACK 7",
      "COLOR1",
      "43LINE",
      "MAXDAYS 0",
      "MAXGAMES 3",
  };
  setup.dir.WriteLines("Vellgame.ctl", saved);
  // Taken as bytes, so that the line ends are compared too.
  const auto before = setup.dir.ReadBytes("Vellgame.ctl");
  EXPECT_EQ(setup.Run("Q"), 0);
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.ctl"), before);
}

TEST(SetupProgram, ShowsFlagsAsTheFileSetsThem) {
  SetupRun setup;
  setup.dir.WriteLines("Vellgame.ctl", {";QUIET", "MONO", "quiet"});
  EXPECT_EQ(setup.Run("X"), 0);
  const auto& menu = setup.console.Waits().back();
  // The lower-case "quiet" at the end doesn't turn the flag on: the row still says No.
  EXPECT_EQ(Trimmed(menu.RowText(11)), "             8...Quiet the game bell? No");
  EXPECT_EQ(Trimmed(menu.RowText(7)), "             4...Set no color option on BBS side: Yes");
  EXPECT_EQ(Trimmed(menu.RowText(4)), "             1...SysOp's first name: SysopFirstName")
      << "a file without the key keeps the default";
}

TEST(SetupProgram, TheArgumentNamesTheControlFile) {
  SetupRun setup;
  setup.dir.WriteLines("Vellgame.ctl", {"MAXDAYS 5"});
  EXPECT_EQ(setup.Run("yQ", "node2.ctl"), 0);
  EXPECT_EQ(setup.dir.ReadLines("node2.ctl"), kDefaultControlLines);
  EXPECT_EQ(setup.dir.ReadLines("Vellgame.ctl"), Lines{"MAXDAYS 5"});
  // Only the control file follows the argument; the score and index files keep their fixed names.
  EXPECT_TRUE(setup.dir.Has("Vellgame.sco"));
  EXPECT_TRUE(setup.dir.Has("Vellgame.gam"));
  EXPECT_EQ(Trimmed(setup.console.Waits().front().RowText(4)),
            "node2.ctl does not exist!  Would you like me to create one for you?");
}

TEST(SetupProgram, AControlFileInAnotherDirectoryIsWrittenThere) {
  SetupRun setup;
  std::filesystem::create_directory(setup.dir.Path() / "nodes");
  EXPECT_EQ(setup.Run("YQ", "nodes/node2.ctl"), 0);
  EXPECT_EQ(setup.dir.ReadLines("nodes/node2.ctl"), kDefaultControlLines);
  // The data files and the lock stay in the main directory, not beside the control file. "nodes"
  // sorts last because capitals come before small letters.
  EXPECT_EQ(setup.Names(), (std::vector<std::string>{"Vellgame.gam", "Vellgame.lck", "Vellgame.sco", "nodes"}));
}

TEST(SetupProgram, ASaveThatCannotBeWrittenIsARunTimeError) {
  SetupRun setup;
  try {
    // The directory "missing" doesn't exist and the script ends after Y, so the error has to come
    // from creating the file, before the menu needs a key.
    setup.Run("Y", "missing/node2.ctl");
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
  }
  EXPECT_TRUE(setup.Names().empty());
}

// The journal has to be applied before looking for absent files. Its index then already exists and
// is kept, with one game in it instead of the empty "0, end", and only the score file gets its
// first contents.
TEST(SetupProgram, CreatingTheDataFilesFinishesAChangeThatADoorLeftFirst) {
  SetupRun setup;
  setup.dir.WriteBytes("Vellgame.jnl", EncodeJournal({{JournalEntry::Kind::Write, "Vellgame.gam", "1\r\n1\r\nend\r\n"},
                                                      {JournalEntry::Kind::Write, "Vgame1.gam", "True\r\n"}}));
  CreateDataFiles(setup.files);
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.gam"), "1\r\n1\r\nend\r\n");
  EXPECT_EQ(setup.dir.ReadBytes("Vgame1.gam"), "True\r\n");
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n100\r\n");
  EXPECT_FALSE(setup.dir.Has("Vellgame.jnl"));
}

TEST(SetupDefaults, ANewDirectoryGetsTheThreeFilesWithTheirFirstContents) {
  SetupRun setup;
  EXPECT_EQ(CreateDefaultFiles(setup.files, "Vellgame.ctl"),
            "vellsetup: created Vellgame.ctl, Vellgame.sco, Vellgame.gam");
  EXPECT_EQ(setup.dir.ReadLines("Vellgame.ctl"), kDefaultControlLines);
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n100\r\n");
  EXPECT_EQ(setup.dir.ReadBytes("Vellgame.gam"), "0\r\nend\r\n");
  // No key wait was recorded: this way of creating the files asks nothing.
  EXPECT_TRUE(setup.console.Waits().empty());
}

TEST(SetupDefaults, AFileThatExistsIsNeverChanged) {
  const struct {
    std::vector<std::string> present;
    std::string line;
  } cases[] = {
      {{"Vellgame.ctl", "Vellgame.sco", "Vellgame.gam"},
       "vellsetup: kept Vellgame.ctl, Vellgame.sco, Vellgame.gam as they were"},
      {{"Vellgame.ctl"}, "vellsetup: created Vellgame.sco, Vellgame.gam; kept Vellgame.ctl as it was"},
      {{"vellgame.SCO", "Vellgame.gam"}, "vellsetup: created Vellgame.ctl; kept Vellgame.sco, Vellgame.gam as they were"},
  };
  for (const auto& c : cases) {
    SetupRun setup;
    // The contents are no valid control, score or index data, so any rewrite would show in the
    // comparison below.
    for (const std::string& name : c.present) setup.dir.WriteBytes(name, "kept " + name);
    EXPECT_EQ(CreateDefaultFiles(setup.files, "Vellgame.ctl"), c.line);
    for (const std::string& name : c.present) EXPECT_EQ(setup.dir.ReadBytes(name), "kept " + name);
    EXPECT_EQ(setup.Names().size(), 4u);  // the three files and the lock
  }
}

TEST(SetupDefaults, TheNamedControlFileIsMadeWhereItsPathSays) {
  SetupRun setup;
  std::filesystem::create_directory(setup.dir.Path() / "nodes");
  // The report repeats the control file's path as given, while the other two are made in the main
  // directory.
  EXPECT_EQ(CreateDefaultFiles(setup.files, "nodes/node2.ctl"),
            "vellsetup: created nodes/node2.ctl, Vellgame.sco, Vellgame.gam");
  EXPECT_EQ(setup.dir.ReadLines("nodes/node2.ctl"), kDefaultControlLines);
  EXPECT_FALSE(setup.dir.Has("Vellgame.ctl"));
}
