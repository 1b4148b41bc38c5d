/*
 * Checks how the lines of a control file become KitSettings: the defaults, the keywords, the
 * limits on numbers and text, and the errors that stop the start. All tests but the last two hand
 * their lines straight to ReadKitControl, with no file involved. The last two go through
 * LoadKitControl, which looks the file up in a DataDir first. Both functions report a failure by
 * throwing KitStartError, which carries the message, the exit code and whether to ring the bell.
 */
#include "door/kit/kit_control.h"

#include <gtest/gtest.h>

#include <functional>

#include "door/kit/door_start.h"
#include "tests/support/test_door.h"

namespace {

TEST(KitControl, AnEmptyFileGivesTheKitDefaults) {
  // No lines at all is valid input, unlike a missing file, and leaves the defaults standing. Other
  // tests build on these values: DoorsOwnKeysIgnored, for one, expects max_time to be still 999.
  const KitSettings settings = ReadKitControl({});
  EXPECT_EQ(settings.sysop_first, "The");
  EXPECT_EQ(settings.sysop_last, "Sysop");
  EXPECT_EQ(settings.bbs_name, "The Not-Yet-Named bbs");
  EXPECT_TRUE(settings.local_colour);
  EXPECT_EQ(settings.bbs_type, BbsType::Local);
  EXPECT_EQ(settings.com_port, 1);
  EXPECT_FALSE(settings.internal);
  EXPECT_EQ(settings.max_time, 999);
  EXPECT_FALSE(settings.quiet);
  EXPECT_TRUE(settings.status);
  EXPECT_EQ(settings.stat_fore, 0);
  EXPECT_EQ(settings.stat_back, 7);
  EXPECT_FALSE(settings.color1);
  EXPECT_FALSE(settings.line43);
  EXPECT_FALSE(settings.sound_blaster);
  EXPECT_EQ(settings.sb_int, 7);
  // 544 is hexadecimal 220, which a control file may also write as $220.
  EXPECT_EQ(settings.sb_addr, 544);
}

TEST(KitControl, ReadsWhatTheSetupProgramWrites) {
  // MAXDAYS and MAXGAMES set nothing in KitSettings. They belong to the door itself, share the
  // file with the kit's keys and must pass without an error.
  const KitSettings settings = ReadKitControl({
      "SYSOPFIRST Mary Ann",
      "SYSOPLAST van Dyke",
      "BBSNAME The Bearing Off BBS",
      "MONO",
      "BBSTYPE DOORSYS",
      "COMPORT 2",
      "INTERNAL",
      "MAXTIME 60",
      "QUIET",
      "STATUS OFF",
      "STATFORE 14",
      "STATBACK 1",
      "COLOR1",
      "43LINE",
      "MAXDAYS 30",
      "MAXGAMES 0",
  });
  // A text value is the whole rest of the line, not just its first word, so names with a blank
  // inside stay complete.
  EXPECT_EQ(settings.sysop_first, "Mary Ann");
  EXPECT_EQ(settings.sysop_last, "van Dyke");
  EXPECT_EQ(settings.bbs_name, "The Bearing Off BBS");
  // MONO and COLOR1 don't touch each other: the first turns local_colour off, the second sets the
  // separate flag color1, and both hold at the end.
  EXPECT_FALSE(settings.local_colour);
  EXPECT_EQ(settings.bbs_type, BbsType::DoorSys);
  EXPECT_EQ(settings.com_port, 2);
  EXPECT_TRUE(settings.internal);
  EXPECT_EQ(settings.max_time, 60);
  EXPECT_TRUE(settings.quiet);
  EXPECT_FALSE(settings.status);
  EXPECT_EQ(settings.stat_fore, 14);
  EXPECT_EQ(settings.stat_back, 1);
  EXPECT_TRUE(settings.color1);
  EXPECT_TRUE(settings.line43);
}

struct LineCase {
  const char* name;
  std::vector<std::string> lines;
  // A condition instead of a complete expected KitSettings lets a case name just the fields it is
  // about. std::function gives the lambdas, which all have different types, one common type for
  // the table.
  std::function<bool(const KitSettings&)> holds;
};

// A failing case is reported by its name.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// Lines take effect from top to bottom, so a later MAXTIME or COLOR replaces an earlier setting,
// and FORCECOM writes the same field as COMPORT. A semicolon as first or second character makes
// the line a comment. A plain flag such as QUIET is set by its key alone: "INTERNAL OFF" still
// turns internal on.
class LineTable : public testing::TestWithParam<LineCase> {};

TEST_P(LineTable, ReadsTheLine) { EXPECT_TRUE(GetParam().holds(ReadKitControl(GetParam().lines))); }

// A value that is not wholly a number counts as 0, as in "3O" with a letter O. MAXTIME keeps the
// low 16 bits: 65546 - 65536 = 10, and -1 becomes 65535. Colours and the port keep the low 8: 270
// - 256 = 14, 258 - 256 = 2, and -1 becomes 255. A line is cut to 255 characters before its value
// is taken: "BBSNAME " and 246 blanks fill 254, so just the "a" of "abcdef" is left.
INSTANTIATE_TEST_SUITE_P(
    KitControl, LineTable,
    testing::Values(
        LineCase{"CommentByFirstCharacter", {";QUIET"}, [](const KitSettings& s) { return !s.quiet; }},
        LineCase{"CommentBySecondCharacter", {"X;Y", "Q;UIET"}, [](const KitSettings& s) { return !s.quiet; }},
        LineCase{"CommentedPortKeepsDefault", {";ComPort"}, [](const KitSettings& s) { return s.com_port == 1; }},
        LineCase{"BlankLinesSkipped", {"", "   ", "QUIET", ""}, [](const KitSettings& s) { return s.quiet; }},
        LineCase{"KeyInLowerCase", {"quiet"}, [](const KitSettings& s) { return s.quiet; }},
        LineCase{"LeadingBlanks", {" MONO"}, [](const KitSettings& s) { return !s.local_colour; }},
        LineCase{
            "RunsOfBlanks", {"MAXTIME    30   extra words"}, [](const KitSettings& s) { return s.max_time == 30; }},
        LineCase{"TrailingBlankAfterNumber", {"MAXTIME 30 "}, [](const KitSettings& s) { return s.max_time == 30; }},
        LineCase{"FlagIgnoresValue",
                 {"QUIET no", "INTERNAL OFF"},
                 [](const KitSettings& s) { return s.quiet && s.internal; }},
        LineCase{"ColorAfterMono", {"MONO", "COLOR"}, [](const KitSettings& s) { return s.local_colour; }},
        LineCase{"MonoAfterColor", {"COLOR", "MONO"}, [](const KitSettings& s) { return !s.local_colour; }},
        LineCase{"LaterLineWins", {"MAXTIME 30", "MAXTIME 45"}, [](const KitSettings& s) { return s.max_time == 45; }},
        LineCase{"NotANumberIsZero", {"MAXTIME 3O"}, [](const KitSettings& s) { return s.max_time == 0; }},
        LineCase{"HexNumber", {"SBADDR $220"}, [](const KitSettings& s) { return s.sb_addr == 0x220; }},
        LineCase{"HexInLowerCase", {"statfore $e"}, [](const KitSettings& s) { return s.stat_fore == 14; }},
        LineCase{"NegativeMaxTimeIsLarge", {"MAXTIME -1"}, [](const KitSettings& s) { return s.max_time == 65535; }},
        LineCase{"MaxTimeLow16Bits", {"MAXTIME 65546"}, [](const KitSettings& s) { return s.max_time == 10; }},
        LineCase{"MaxTimeZero", {"MAXTIME 0"}, [](const KitSettings& s) { return s.max_time == 0; }},
        LineCase{"BytesKeepLow8Bits",
                 {"STATFORE 270", "STATBACK -1", "COMPORT 258"},
                 [](const KitSettings& s) { return s.stat_fore == 14 && s.stat_back == 255 && s.com_port == 2; }},
        LineCase{
            "ForceComIsComPort", {"COMPORT 2", "FORCECOM 3"}, [](const KitSettings& s) { return s.com_port == 3; }},
        LineCase{"StatusInLowerCase", {"STATUS on"}, [](const KitSettings& s) { return s.status; }},
        LineCase{"StatusOff", {"status off"}, [](const KitSettings& s) { return !s.status; }},
        LineCase{"TextKeepsItsCaseAndInnerBlanks",
                 {"SYSOPFIRST   Mary  Ann  "},
                 [](const KitSettings& s) { return s.sysop_first == "Mary  Ann"; }},
        LineCase{"TextMayBeEmpty", {"SYSOPLAST"}, [](const KitSettings& s) { return s.sysop_last.empty(); }},
        LineCase{"TextCutTo80",
                 {"BBSNAME " + std::string(100, 'b')},
                 [](const KitSettings& s) { return s.bbs_name == std::string(80, 'b'); }},
        LineCase{"LineCutTo255",
                 {"BBSNAME " + std::string(246, ' ') + "abcdef"},
                 [](const KitSettings& s) { return s.bbs_name == "a"; }},
        LineCase{
            "BbsTypeLowerCase", {"bbstype wwiv"}, [](const KitSettings& s) { return s.bbs_type == BbsType::Wwiv; }},
        LineCase{
            "BbsTypeDoor32", {"BBSTYPE DOOR32"}, [](const KitSettings& s) { return s.bbs_type == BbsType::Door32; }},
        LineCase{"BbsType2Am", {"BBSTYPE 2AM"}, [](const KitSettings& s) { return s.bbs_type == BbsType::TwoAm; }},
        LineCase{"DoorsOwnKeysIgnored",
                 {"MAXDAYS 5", "MAXGAMES 2", "SOMETHING ELSE"},
                 [](const KitSettings& s) { return s.max_time == 999; }},
        LineCase{"SoundBlaster",
                 {"SOUNDBLASTER", "SBINT 5"},
                 [](const KitSettings& s) { return s.sound_blaster && s.sb_int == 5; }}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(KitControl, EveryBbsTypeWord) {
  // TwoAm is spelled out because a C++ name can't begin with a digit; the word in the file is 2AM.
  const std::pair<const char*, BbsType> words[] = {
      {"SPITFIRE", BbsType::Spitfire}, {"DOORSYS", BbsType::DoorSys}, {"PCB12", BbsType::Pcb12},
      {"PCB14", BbsType::Pcb14},       {"RBBS", BbsType::Rbbs},       {"QUICK", BbsType::Quick},
      {"WWIV", BbsType::Wwiv},         {"WILDCAT", BbsType::Wildcat}, {"PHOENIX", BbsType::Phoenix},
      {"2AM", BbsType::TwoAm},         {"DOOR32", BbsType::Door32},   {"LOCAL", BbsType::Local},
      {"SYSOP", BbsType::Sysop},
  };
  for (const auto& [word, type] : words) {
    EXPECT_EQ(ReadKitControl({std::string("BBSTYPE ") + word}).bbs_type, type) << word;
  }
}

// Words from a fixed list are checked strictly, while an unknown key is ignored and a bad number
// becomes 0. A missing value is refused too, and a blank inside the word is not closed up, so
// "doors ys" is not DOORSYS.
TEST(KitControl, AValueOutsideItsListIsAnInvalidParameter) {
  for (const char* line : {"BBSTYPE", "BBSTYPE MYSTIC", "STATUS", "STATUS YES", "bbstype doors ys"}) {
    try {
      (void)ReadKitControl({"QUIET", line});
      // Reached only if nothing was thrown. ADD_FAILURE notes it and lets the loop go on to the
      // remaining lines.
      ADD_FAILURE() << line << " was taken";
    } catch (const KitStartError& error) {
      EXPECT_EQ(error.Text(), "ERROR: Invalid parameter") << line;
      // The exit code is 0 although the start fails; a missing file gives 2.
      EXPECT_EQ(error.ExitCode(), 0);
      EXPECT_TRUE(error.Bells());
    }
  }
}

TEST(KitControl, AMissingFileIsReportedByTheNameAsPassed) {
  TempDir dir;
  const DataDir files(dir.Path());
  try {
    (void)LoadKitControl(files, "vellgame.ctl");
    ADD_FAILURE() << "a missing file was taken";
  } catch (const KitStartError& error) {
    // The message has two lines: the first names the file, the second says which folder was
    // searched and which program creates the file there.
    EXPECT_EQ(error.Text(), "ERROR: Configuration file, vellgame.ctl, is missing!\nvellgame.ctl was not found in " +
                                dir.Path().string() + "; running vellsetup there creates it.");
    EXPECT_EQ(error.ExitCode(), 2);
    EXPECT_TRUE(error.Bells());
  }
}

TEST(KitControl, TheFileIsFoundInAnyLetterCaseWithEitherLineEnd) {
  TempDir dir;
  // The name on disk differs in case from the one asked for, and the lines end once in LF and once
  // in CR LF. The byte 0x1A ends the text: if the bytes behind it were kept, the last value would
  // no longer be the word WWIV and would be refused. That last line has no line end and counts all
  // the same.
  dir.WriteBytes("Vellgame.CTL",
                 "MAXTIME 30\nQUIET\r\nBBSTYPE WWIV\x1a"
                 "garbage");
  const KitSettings settings = LoadKitControl(DataDir(dir.Path()), "vellgame.ctl");
  EXPECT_EQ(settings.max_time, 30);
  EXPECT_TRUE(settings.quiet);
  EXPECT_EQ(settings.bbs_type, BbsType::Wwiv);
}

}  // namespace
