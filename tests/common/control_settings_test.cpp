/*
 * Checks how control settings turn into lines and files and come back. The line tests work in
 * memory on ControlLines, SplitKey and ApplyControlLines; the file tests write into a TempDir
 * through DataDir, as the setup program does. Two helpers set the base: Defaults gives the
 * settings a run starts with, and Read applies lines on top of them, so that an ignored line shows
 * as a default left unchanged.
 */
#include "common/control_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "common/run_time_error.h"
#include "tests/support/default_control_lines.h"
#include "tests/support/test_door.h"

namespace {

using Lines = std::vector<std::string>;

ControlSettings Defaults() {
  ControlSettings settings;
  SetDefaultSettings(settings);
  return settings;
}

ControlSettings Read(const Lines& lines) {
  auto settings = Defaults();
  ApplyControlLines(lines, settings);
  return settings;
}

}  // namespace

TEST(ControlLines, ANewFileHoldsTheSixteenDefaultLines) { EXPECT_EQ(ControlLines(Defaults()), kDefaultControlLines); }

// Covers the forms that differ by field: a flag that is off still gets a line (";QUIET", "STATUS
// OFF"), an empty name leaves the key with its blank, and -32768 is the lowest value a 16-bit
// field holds.
TEST(ControlLines, WritesEveryFieldInItsPlace) {
  ControlSettings settings;
  settings.SysopFirst = "Mary Ann";
  settings.SysopLast = "";
  settings.BbsName = " The  Board ";
  settings.Mono = true;
  settings.BbsType = "whatever";
  settings.ComPort = 2;
  settings.Internal = true;
  settings.MaxTime = -1;
  settings.Quiet = false;
  settings.Status = false;
  settings.StatFore = 0;
  settings.StatBack = 7;
  settings.Color1 = true;
  settings.Line43 = true;
  settings.MaxDays = 0;
  settings.MaxGames = -32768;
  const Lines expected = {
      "SYSOPFIRST Mary Ann",
      "SYSOPLAST ",
      "BBSNAME  The  Board ",
      "MONO",
      "BBSTYPE whatever",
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
      "MAXGAMES -32768",
  };
  EXPECT_EQ(ControlLines(settings), expected);
}

// The cut is at the first blank, and just that one blank is dropped: a second blank stays in the
// value, and a leading one makes the key empty.
TEST(SplitKey, KeepsTheValueAsItStands) {
  EXPECT_EQ(SplitKey("MAXDAYS 30 "), std::make_pair(std::string("MAXDAYS"), std::string("30 ")));
  EXPECT_EQ(SplitKey("SYSOPFIRST  Mary Ann"), std::make_pair(std::string("SYSOPFIRST"), std::string(" Mary Ann")));
  EXPECT_EQ(SplitKey("QUIET"), std::make_pair(std::string("QUIET"), std::string()));
  EXPECT_EQ(SplitKey(" MONO"), std::make_pair(std::string(), std::string("MONO")));
}

TEST(ApplyControlLines, WriteThenReadGivesBackEverySetting) {
  // Every flag on, then every flag off; names empty, with blanks inside and around.
  for (const bool on : {true, false}) {
    // Read starts from the defaults, not from this object, so a setting that differs from its
    // default can come back only through its line. As each flag is tried both on and off, one of
    // the two rounds must differ from the default.
    ControlSettings settings;
    settings.SysopFirst = on ? "" : "Mary Ann";
    settings.SysopLast = on ? "  two  blanks  " : "";
    settings.BbsName = on ? "The Board" : " ";
    settings.BbsType = on ? "PCB14" : "";
    settings.Mono = settings.Internal = settings.Quiet = on;
    settings.Status = settings.Color1 = settings.Line43 = on;
    settings.ComPort = on ? 4 : 0;
    settings.MaxTime = on ? -5 : 32767;
    settings.StatFore = on ? 15 : 0;
    settings.StatBack = on ? 0 : 7;
    settings.MaxDays = on ? 0 : -1;
    settings.MaxGames = on ? 3 : 0;
    EXPECT_EQ(Read(ControlLines(settings)), settings) << (on ? "flags on" : "flags off");
  }
}

TEST(ApplyControlLines, FollowsTheSetupReadersLineRules) {
  // The lambdas capture nothing, so they convert to the plain function pointer.
  struct Case {
    const char* name;
    Lines lines;
    bool (*check)(const ControlSettings&);
  };
  // Where the expected result could also be the untouched default, a first line sets the opposite,
  // as ";QUIET" does before "QUIET". The numbers: "$1E" is 1 * 16 + 14 = 30, and 65535 has all 16
  // low bits set, which a signed 16-bit field reads as -1. "30 " gives 0, not the default 30, so a
  // bad number is stored as 0 and not skipped.
  const Case cases[] = {
      {"semicolon quiet is off", {";QUIET"}, [](const ControlSettings& s) { return !s.Quiet; }},
      {"quiet is on", {";QUIET", "QUIET"}, [](const ControlSettings& s) { return s.Quiet; }},
      {"lower-case key ignored", {";QUIET", "quiet"}, [](const ControlSettings& s) { return !s.Quiet; }},
      {"lower-case maxdays ignored", {"maxdays 5"}, [](const ControlSettings& s) { return s.MaxDays == 30; }},
      {"leading blank ignored", {" MONO"}, [](const ControlSettings& s) { return !s.Mono; }},
      {"trailing blank is no number", {"MAXDAYS 30 "}, [](const ControlSettings& s) { return s.MaxDays == 0; }},
      {"leading blanks skipped", {"MAXDAYS   7"}, [](const ControlSettings& s) { return s.MaxDays == 7; }},
      {"hexadecimal", {"MAXTIME $1E"}, [](const ControlSettings& s) { return s.MaxTime == 30; }},
      {"low 16 bits kept", {"MAXTIME 65535"}, [](const ControlSettings& s) { return s.MaxTime == -1; }},
      {"empty value is 0", {"STATFORE"}, [](const ControlSettings& s) { return s.StatFore == 0; }},
      {"no range check", {"STATFORE 300"}, [](const ControlSettings& s) { return s.StatFore == 300; }},
      {"STATUS on is off", {"STATUS on"}, [](const ControlSettings& s) { return !s.Status; }},
      {"STATUS On is on", {"STATUS OFF", "STATUS On"}, [](const ControlSettings& s) { return s.Status; }},
      {"STATUS alone is off", {"STATUS"}, [](const ControlSettings& s) { return !s.Status; }},
      {"name with blanks",
       {"SYSOPFIRST Mary Ann"},
       [](const ControlSettings& s) { return s.SysopFirst == "Mary Ann"; }},
      {"name alone is empty", {"SYSOPLAST"}, [](const ControlSettings& s) { return s.SysopLast.empty(); }},
      {"type held as read",
       {"BBSTYPE pcb14 extra"},
       [](const ControlSettings& s) { return s.BbsType == "pcb14 extra"; }},
      {"comment port is ignored", {"COMPORT 3", ";ComPort"}, [](const ControlSettings& s) { return s.ComPort == 3; }},
      {"last line wins", {"MAXDAYS 5", "MAXDAYS 9"}, [](const ControlSettings& s) { return s.MaxDays == 9; }},
      {"flag with a value", {"MONO yes"}, [](const ControlSettings& s) { return s.Mono; }},
      {"kit-only keys ignored",
       {"FORCECOM 2", "COLOR", "SOUNDBLASTER", "SBINT 5"},
       [](const ControlSettings& s) { return s == Defaults(); }},
      {"empty lines ignored", {"", "MAXGAMES 4", ""}, [](const ControlSettings& s) { return s.MaxGames == 4; }},
      {"43LINE", {"43LINE"}, [](const ControlSettings& s) { return s.Line43; }},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.check(Read(c.lines))) << c.name;
}

TEST(ApplyControlLines, CutsLongLinesTo255Characters) {
  const std::string name(300, 'n');
  // "BBSNAME " takes 8 of the 255 characters, which leaves 247 for the name. In the second line
  // the key and the blanks already make 8 + 250 = 258, so the cut falls before the "12".
  const auto settings = Read({"BBSNAME " + name, "MAXDAYS " + std::string(250, ' ') + "12"});
  EXPECT_EQ(settings.BbsName, std::string(255 - 8, 'n'));
  // The digits lie beyond the cut: what is left is blanks only, no number.
  EXPECT_EQ(settings.MaxDays, 0);
}

TEST(ControlFile, ASavedFileReadsBackAndSavesAgainLineForLine) {
  TempDir dir;
  const DataDir files(dir.Path());
  auto settings = Defaults();
  settings.SysopFirst = "Mary Ann";
  settings.ComPort = 2;
  settings.Quiet = false;
  WriteControlFile(files, "Vellgame.ctl", settings);
  const auto first = dir.ReadBytes("Vellgame.ctl");
  // The lengths include the line end: "SYSOPFIRST Mary Ann" is 19 characters and CR LF makes 21;
  // "MAXGAMES 0" is 10 and makes 12.
  EXPECT_EQ(first.substr(0, 21), "SYSOPFIRST Mary Ann\r\n");
  EXPECT_EQ(first.substr(first.size() - 12), "MAXGAMES 0\r\n");

  auto again = Defaults();
  // The name is spelled in another case on purpose, here and in the write below: both must reach
  // the existing file. The directory listing at the end shows that no second file appeared and the
  // first spelling stayed.
  ReadControlFile(files, "vellgame.ctl", again);
  EXPECT_EQ(again, settings);
  WriteControlFile(files, "VELLGAME.CTL", again);
  EXPECT_EQ(dir.ReadBytes("Vellgame.ctl"), first);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Vellgame.ctl"});
}

TEST(ControlFile, SavingDropsLinesThatOnlyTheKitReads) {
  TempDir dir;
  dir.WriteLines("Vellgame.ctl", {"; my comment", "FORCECOM 2", "MAXDAYS 12", "MONO"});
  const DataDir files(dir.Path());
  auto settings = Defaults();
  ReadControlFile(files, "Vellgame.ctl", settings);
  EXPECT_EQ(settings.MaxDays, 12);
  EXPECT_TRUE(settings.Mono);
  WriteControlFile(files, "Vellgame.ctl", settings);
  const auto lines = dir.ReadLines("Vellgame.ctl");
  // Four lines went in and the full sixteen come out, each at its fixed place whatever the order
  // in the old file; the comment and FORCECOM have no place there.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[3], "MONO");
  EXPECT_EQ(lines[14], "MAXDAYS 12");
}

TEST(ControlFile, AMissingFileIsRunTimeErrorTwo) {
  TempDir dir;
  auto settings = Defaults();
  try {
    ReadControlFile(DataDir(dir.Path()), "Vellgame.ctl", settings);
    // Reached only when the read did not throw; without it a silent success would pass the test.
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
  }
}

TEST(ControlFile, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  dir.WriteLines("Vellgame.ctl", kDefaultControlLines);
  const auto before = dir.ReadBytes("Vellgame.ctl");
  auto settings = Defaults();
  // Makes the new file far longer than the 1024 bytes allowed below, so the write cannot finish.
  settings.BbsName = std::string(4000, 'b');

  // A file-size limit stands in for a full disk: the write stops short.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  // Going over the limit raises SIGXFSZ, whose default action ends the process; ignored, it lets
  // the write fail with an error instead.
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
  // afterwards.
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  int number = 0;
  try {
    WriteControlFile(DataDir(dir.Path()), "Vellgame.ctl", settings);
  } catch (const RunTimeError& error) {
    number = error.Number();
  }
  // Limit and signal action belong to the whole process, so they are put back before the checks
  // and before other tests write files.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(number, 101);
  EXPECT_EQ(dir.ReadBytes("Vellgame.ctl"), before);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}
