/*
 * Checks how drop files are turned into a DropFileCall, or refused with a KitStartError. Most
 * tests take a fixture's content, sometimes alter a line or some bytes, and pass it straight to
 * ParseDropFile; those about missing, unreadable, linked or oversized files go through
 * ReadDropFile and a temporary directory. Smaller tests cover the port, number and Microsoft
 * Binary Format readers and the mapping between file names and types. The last test cuts and
 * garbles fixtures byte by byte to show that the parser either returns a usable record or refuses.
 */
#include "door/kit/drop_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_file.h"
#include "door/kit/door_start.h"
#include "door/kit/drop_file_fields.h"
#include "tests/support/test_door.h"

namespace {

// Table rows call this while the tests are being registered, before a test body runs. A missing
// fixture gives an empty string, which can make a row's own at() or replace() throw at that point.
std::string Fixture(const std::string& name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << path;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

struct FormatCase {
  const char* name;
  const char* fixture;
  DropFileType type;
  DropFileCall expected;
  // Last, with a default, so that only the row about graphics code one has to set it.
  bool color1 = false;
};

// A failing case is reported by its name.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// Builds an expected record in one expression for the table. An empty optional means that the file
// doesn't give the value, which differs from zero; the handle defaults to that because only the
// telnet DOOR32 row has one.
DropFileCall Call(std::string first, std::string last, bool local, int port, bool ansi, std::optional<long> minutes,
                  std::optional<int> node, std::optional<int> handle = std::nullopt) {
  DropFileCall call;
  call.first_name = std::move(first);
  call.last_name = std::move(last);
  call.local = local;
  call.port = port;
  call.ansi = ansi;
  call.minutes_left = minutes;
  call.node = node;
  call.handle = handle;
  return call;
}

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, ReadsTheCallersRecord) {
  const FormatCase& row = GetParam();
  // The fixture's name is passed as the file name, but the layout comes from row.type alone, so
  // one fixture can be parsed as different types.
  const DropFileCall call = ParseDropFile(row.type, Fixture(row.fixture), row.fixture, DropFileOptions{row.color1});
  const DropFileCall& expected = row.expected;
  // Fields are compared one at a time so that a failure shows which one was misread.
  EXPECT_EQ(call.first_name, expected.first_name);
  EXPECT_EQ(call.last_name, expected.last_name);
  EXPECT_EQ(call.local, expected.local);
  EXPECT_EQ(call.port, expected.port);
  EXPECT_EQ(call.handle, expected.handle);
  EXPECT_EQ(call.ansi, expected.ansi);
  EXPECT_EQ(call.minutes_left, expected.minutes_left);
  EXPECT_EQ(call.node, expected.node);
}

// Local and port are independent: the local CHAIN.TXT and SFDOORS rows still have port 1, while
// the telnet and PCBoard 12 rows are remote with port 0. The DOOR32 stdio row has no minutes
// because its 2700 is more than a day. Each PCBoard fixture appears twice, once with its layout
// given and once as plain PcBoard, where the content must lead to the same record.
INSTANTIATE_TEST_SUITE_P(
    DropFile, FormatTable,
    testing::Values(FormatCase{"DoorSys52Lines", "door_sys_52.txt", DropFileType::DoorSys,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, 2)},
                    FormatCase{"DoorSys31LinesLocalOnLf", "door_sys_31_local.txt", DropFileType::DoorSys,
                               Call("SYSOP", "AT THE CONSOLE", true, 0, false, 120, 2)},
                    FormatCase{"DorInfoRemoteAccess", "dorinfo_ra.txt", DropFileType::DorInfo,
                               Call("MARTA", "KOWALSKI", false, 1, false, 45, std::nullopt)},
                    FormatCase{"DorInfoCodeOneWithColor1", "dorinfo_ra.txt", DropFileType::DorInfo,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, std::nullopt), true},
                    FormatCase{"DorInfoAliasLocalCodeTwo", "dorinfo_alias_local.txt", DropFileType::DorInfo,
                               Call("DOUBLER", "", true, 0, true, 30, std::nullopt)},
                    FormatCase{"Chain32Lines", "chain_32.txt", DropFileType::Chain,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, std::nullopt)},
                    FormatCase{"Chain30LinesLocal", "chain_30_local.txt", DropFileType::Chain,
                               Call("MARTA", "KOWALSKI", true, 1, false, 9, std::nullopt)},
                    FormatCase{"CallInfo", "callinfo.txt", DropFileType::CallInfo,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, 2)},
                    FormatCase{"Jumper", "jumper.txt", DropFileType::Jumper,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, std::nullopt)},
                    FormatCase{"Door32Telnet", "door32_telnet.txt", DropFileType::Door32,
                               Call("MARTA", "KOWALSKI", false, 0, true, 45, 2, 5)},
                    FormatCase{"Door32StdioWithSeconds", "door32_stdio_seconds.txt", DropFileType::Door32,
                               Call("MARTA", "KOWALSKI", true, 0, false, std::nullopt, 2)},
                    FormatCase{"SfDoors", "sfdoors.txt", DropFileType::SfDoors,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, 2)},
                    FormatCase{"SfDoorsTenLinesLocal", "sfdoors_short_local.txt", DropFileType::SfDoors,
                               Call("MARTA", "KOWALSKI", true, 1, false, 45, std::nullopt)},
                    FormatCase{"PcBoard12", "pcboard12.bin", DropFileType::PcBoard12,
                               Call("MARTA", "KOWALSKI", false, 0, true, 48, std::nullopt)},
                    FormatCase{"PcBoard12ByContent", "pcboard12.bin", DropFileType::PcBoard,
                               Call("MARTA", "KOWALSKI", false, 0, true, 48, std::nullopt)},
                    FormatCase{"PcBoard14", "pcboard14.bin", DropFileType::PcBoard14,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, 2)},
                    FormatCase{"PcBoard14ByContent", "pcboard14.bin", DropFileType::PcBoard,
                               Call("MARTA", "KOWALSKI", false, 1, true, 45, 2)}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A file cut short of a line the kit needs, or holding what cannot be read
// there, is refused with a message naming the file and the line.
struct DamagedCase {
  const char* name;
  DropFileType type;
  // The damaged bytes themselves, not a fixture name, since most rows build them by cutting or
  // changing a good file.
  std::string content;
  const char* message_part;
};

// A failing case is reported by its name.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedTable : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTable, IsAClearBadStart) {
  const DamagedCase& row = GetParam();
  try {
    (void)ParseDropFile(row.type, row.content, "DROP.FILE");
    // Reached only if parsing returned, since a KitStartError would have jumped to the handler.
    ADD_FAILURE() << "the damaged file was taken";
  } catch (const KitStartError& error) {
    EXPECT_EQ(error.ExitCode(), 2);
    EXPECT_FALSE(error.Bells());
    // DROP.FILE is a made-up name, so finding it shows that the message uses the name passed in
    // and not one derived from the type.
    EXPECT_NE(error.Text().find("ERROR: Drop file DROP.FILE is damaged"), std::string::npos) << error.Text();
    EXPECT_NE(error.Text().find(row.message_part), std::string::npos) << error.Text();
  }
}

// The minimum matters: resizing past the end would append empty lines, and a line that should be
// missing would then exist but be blank.
std::string FirstLines(const std::string& fixture, std::size_t count) {
  auto lines = SplitLines(Fixture(fixture));
  lines.resize(std::min(count, lines.size()));
  return JoinLines(lines);
}

// Lines count from 1, as in the parser's messages. A number of 0, or one past the end of the
// fixture, makes at() throw, so a mistake in a test can't pass for a damaged file.
std::string WithLine(const std::string& fixture, std::size_t number, const std::string& text) {
  auto lines = SplitLines(Fixture(fixture));
  lines.at(number - 1) = text;
  return JoinLines(lines);
}

INSTANTIATE_TEST_SUITE_P(
    DropFile, DamagedTable,
    testing::Values(DamagedCase{"Empty", DropFileType::DoorSys, "", "line 1 (port) is missing"},
                    DamagedCase{"DoorSysCutBeforeGraphics", DropFileType::DoorSys, FirstLines("door_sys_52.txt", 19),
                                "line 20 (graphics mode) is missing"},
                    DamagedCase{"DoorSysMinutesNotANumber", DropFileType::DoorSys,
                                WithLine("door_sys_52.txt", 19, "lots"), "line 19 (minutes left) is not a number"},
                    DamagedCase{"DoorSysPortUnreadable", DropFileType::DoorSys, WithLine("door_sys_52.txt", 1, "MODEM"),
                                "line 1 (port) is not a port"},
                    DamagedCase{"DoorSysNoName", DropFileType::DoorSys, WithLine("door_sys_52.txt", 10, " \t "),
                                "it names no caller"},
                    DamagedCase{"DorInfoCutShort", DropFileType::DorInfo, FirstLines("dorinfo_ra.txt", 11),
                                "line 12 (minutes left) is missing"},
                    DamagedCase{"ChainSecondsNotANumber", DropFileType::Chain, WithLine("chain_32.txt", 16, "2700,00"),
                                "line 16 (seconds left) is not a number"},
                    DamagedCase{"CallInfoShifted", DropFileType::CallInfo, Fixture("callinfo_shifted.txt"),
                                "line 6 (graphics) is neither COLOR nor MONO"},
                    DamagedCase{"CallInfoNotColorOrMono", DropFileType::CallInfo, WithLine("callinfo.txt", 6, "ANSI"),
                                "line 6 (graphics) is neither COLOR nor MONO"},
                    DamagedCase{"CallInfoNoLocalWord", DropFileType::CallInfo, WithLine("callinfo.txt", 28, "8"),
                                "line 28 (local or remote) is neither LOCAL nor REMOTE"},
                    DamagedCase{"JumperAnsiWord", DropFileType::Jumper, WithLine("jumper.txt", 16, "YES"),
                                "line 16 (ANSI) is neither TRUE nor FALSE"},
                    DamagedCase{"Door32CommType", DropFileType::Door32, WithLine("door32_telnet.txt", 1, "7"),
                                "line 1 (comm type) is not 0, 1 or 2"},
                    DamagedCase{"Door32CutShort", DropFileType::Door32, FirstLines("door32_telnet.txt", 9),
                                "line 10 (emulation) is missing"},
                    DamagedCase{"SfDoorsCutShort", DropFileType::SfDoors, FirstLines("sfdoors.txt", 9),
                                "line 10 (ANSI) is missing"},
                    DamagedCase{"PcBoard12Truncated", DropFileType::PcBoard12, Fixture("pcboard12.bin").substr(0, 60),
                                "it holds 60 bytes, the PCBoard 12 layout needs 84"},
                    DamagedCase{"PcBoard14Truncated", DropFileType::PcBoard14, Fixture("pcboard14.bin").substr(0, 100),
                                "it holds 100 bytes, the PCBoard 14 layout needs 128"},
                    DamagedCase{"PcBoard14BlankName", DropFileType::PcBoard14,
                                Fixture("pcboard14.bin").replace(84, 25, 25, ' ').replace(25, 15, 15, ' '),
                                "it names no caller"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(DropFile, NamesAreCleanedUpperCasedAndCut) {
  const std::string long_last(40, 'k');
  // Control characters are dropped inside the word, so "mar\x01ta\x7f" becomes MARTA, and the
  // double blank before the last name counts as one separator. The last name is 42 characters
  // long, O' and forty K, and the cut to 30 leaves O' and 28 K.
  const DropFileCall call = ParseDropFile(
      DropFileType::DoorSys, WithLine("door_sys_52.txt", 10, "  mar\x01ta\x7f  o'" + long_last + "  "), "DOOR.SYS");
  EXPECT_EQ(call.first_name, "MARTA");
  EXPECT_EQ(call.last_name, "O'" + std::string(28, 'K'));
}

TEST(DropFile, AOneWordNameHasNoLastName) {
  const DropFileCall call =
      ParseDropFile(DropFileType::CallInfo, WithLine("callinfo.txt", 1, "Doubler"), "CALLINFO.BBS");
  EXPECT_EQ(call.first_name, "DOUBLER");
  // The missing part stays empty; no SYSOP or similar filler is put in, and the record is still
  // accepted.
  EXPECT_EQ(call.last_name, "");
}

TEST(DropFile, AnEmptyRealNameFallsBackToTheAlias) {
  EXPECT_EQ(ParseDropFile(DropFileType::Chain, WithLine("chain_32.txt", 3, ""), "CHAIN.TXT").first_name, "DOUBLER");
  EXPECT_EQ(ParseDropFile(DropFileType::Door32, WithLine("door32_telnet.txt", 6, ""), "DOOR32.SYS").first_name,
            "DOUBLER");
}

TEST(DropFile, ATimeOfMoreThanADayIsNoLimit) {
  // A day is 24 * 60 = 1440 minutes and is the last value kept; 1441 and the very long number give
  // no limit. Going the other way, -3 becomes 0, so a caller out of time never turns into one
  // without a limit.
  const struct {
    const char* minutes;
    std::optional<long> expected;
  } rows[] = {{"1440", 1440}, {"1441", std::nullopt}, {"99999999999999", std::nullopt}, {"0", 0}, {"-3", 0}};
  for (const auto& row : rows) {
    const auto call = ParseDropFile(DropFileType::DoorSys, WithLine("door_sys_52.txt", 19, row.minutes), "DOOR.SYS");
    EXPECT_EQ(call.minutes_left, row.expected) << row.minutes;
  }
}

TEST(DropFile, PortForms) {
  // Letter case, outer blanks and the final colon don't matter, and a bare number will do. Text
  // without a usable port gives no value, which must stay distinct from port 0, a valid answer.
  const struct {
    const char* text;
    std::optional<int> port;
  } rows[] = {{"COM1:", 1}, {"com2", 2},           {"COM0:", 0},           {"0", 0},
              {" 3 ", 3},   {"COM", std::nullopt}, {"LPT1", std::nullopt}, {"", std::nullopt}};
  for (const auto& row : rows) EXPECT_EQ(ReadDropPort(row.text), row.port) << row.text;
}

TEST(DropFile, NumberForms) {
  // A sign, outer blanks or tabs, and a decimal point after the digits are accepted, and the
  // result is whole: "2700.00" gives 2700. There must be a digit before the point, so ".5" is
  // refused, as are exponents and blanks between digits.
  const struct {
    const char* text;
    std::optional<long> number;
  } rows[] = {{"45", 45},  {"  2700.00 ", 2700},  {"+7", 7},          {"-12", -12},          {"\t30", 30},
              {"12.", 12}, {"4 5", std::nullopt}, {"", std::nullopt}, {"1e3", std::nullopt}, {".5", std::nullopt}};
  for (const auto& row : rows) EXPECT_EQ(ReadDropNumber(row.text), row.number) << row.text;
}

TEST(DropFile, MicrosoftBinaryFormatSingles) {
  const struct {
    // Built with an explicit length of 4, because the values begin with zero bytes that would
    // otherwise end the string at once.
    std::string bytes;
    double value;
  } rows[] = {{std::string("\x00\x00\x00\x81", 4), 1.0},    {std::string("\x00\x00\x80\x81", 4), -1.0},
              {std::string("\x00\x00\x00\x00", 4), 0.0},    {std::string("\x00\x62\x0E\x91", 4), 72900.0},
              {std::string("\x00\x00\x61\x8C", 4), 3600.0}, {std::string("\x00\x00\x40\x80", 4), 0.75}};
  // The fourth byte is the exponent plus 128, the top bit of the third is the sign, and the
  // mantissa has a hidden leading bit worth one half. For 3600, 8C gives 2^12 and 61 with the
  // hidden bit is E1, so 225/256 * 4096 = 3600. An exponent byte of 0 means zero.
  for (const auto& row : rows) EXPECT_DOUBLE_EQ(MbfSingle(row.bytes), row.value);
}

TEST(DropFile, PcBoard12TimeAcrossMidnight) {
  // Logon 23:50 (85800 s), exit 00:10 (600 s): 20 minutes used of 60.
  std::string content = Fixture("pcboard12.bin");
  // Four bytes replace four, so the fields behind them keep their offsets. With the hidden bit the
  // mantissa is A79400 hex, and 91 scales it by 2^17: 10982400 / 128 = 85800.
  content.replace(72, 4, std::string("\x00\x94\x27\x91", 4));  // 85800
  content.replace(80, 4, std::string("\x00\x00\x16\x8A", 4));  // 600
  // Checks the handmade bytes first, so that a slip in the encoding isn't mistaken for a fault in
  // the time calculation.
  EXPECT_DOUBLE_EQ(MbfSingle(content.substr(72, 4)), 85800.0);
  EXPECT_DOUBLE_EQ(MbfSingle(content.substr(80, 4)), 600.0);
  // The exit is the smaller number, so a day has to be added: 600 + 86400 - 85800 = 1200 seconds,
  // or 20 minutes. A plain subtraction would give -85200 seconds.
  EXPECT_EQ(ParseDropFile(DropFileType::PcBoard12, content, "PCBOARD.SYS").minutes_left, 40);
}

TEST(DropFile, PcBoard14LocalAndLongNode) {
  std::string content = Fixture("pcboard14.bin");
  // Exactly five bytes are overwritten with five, so the fixed offsets used below still hold.
  content.replace(18, 5, "Local");
  content[11] = 'N';
  content[111] = static_cast<char>(255);
  // Brings the record to 148 bytes, filling with zeros where it was shorter. It must come before
  // the writes at 128, 146 and 147, which could otherwise land outside the string.
  content.resize(148, '\0');
  content[128] = '0';
  // Low byte first: 0x2C is 44, and 0x01 in the next byte adds 256. A node of 300 doesn't fit in
  // the single byte at offset 111, which holds 255 here.
  content[146] = 0x2C;  // node 300
  content[147] = 0x01;
  // Passed as plain PcBoard, so the longer record must still be recognised as the 14 layout from
  // its content.
  const DropFileCall call = ParseDropFile(DropFileType::PcBoard, content, "PCBOARD.SYS");
  EXPECT_TRUE(call.local);
  EXPECT_FALSE(call.ansi);
  EXPECT_EQ(call.node, 300);
}

TEST(DropFile, TypeFromTheName) {
  // Only the last part of a path counts, in any letter case, and it must match as a whole, so
  // DOOR.SYS.BAK is refused. DORINFO needs one more character, a digit or a letter, before .DEF.
  // PCBOARD.SYS gives PcBoard because the name can't tell the layouts apart, and INFO.BBS has a
  // type although reading it is refused.
  const struct {
    const char* name;
    std::optional<DropFileType> type;
  } rows[] = {{"DOOR.SYS", DropFileType::DoorSys},
              {"/bbs/node1/door32.sys", DropFileType::Door32},
              {"Dorinfo1.Def", DropFileType::DorInfo},
              {"DORINFOA.DEF", DropFileType::DorInfo},
              {"chain.txt", DropFileType::Chain},
              {"CALLINFO.BBS", DropFileType::CallInfo},
              {"info.bbs", DropFileType::InfoBbs},
              {"pcboard.sys", DropFileType::PcBoard},
              {"sfdoors.dat", DropFileType::SfDoors},
              {"Jumper.Dat", DropFileType::Jumper},
              {"DORINFO.DEF", std::nullopt},
              {"DOOR.SYS.BAK", std::nullopt},
              {"users.dat", std::nullopt}};
  for (const auto& row : rows) EXPECT_EQ(DropFileTypeOfName(row.name), row.type) << row.name;
}

TEST(DropFile, FileNamesTheKitLooksFor) {
  // The number is the node. It shows up in the DORINFO name, while the PCBoard and DOOR32 names
  // have no place for it.
  EXPECT_EQ(DropFileName(DropFileType::DorInfo, 1), "DORINFO1.DEF");
  EXPECT_EQ(DropFileName(DropFileType::DorInfo, 3), "DORINFO3.DEF");
  EXPECT_EQ(DropFileName(DropFileType::PcBoard14, 1), "PCBOARD.SYS");
  EXPECT_EQ(DropFileName(DropFileType::Door32, 1), "DOOR32.SYS");
}

TEST(DropFile, ReadFromADirectoryInAnyLetterCase) {
  TempDir dir;
  dir.WriteBytes("door.sys", Fixture("door_sys_52.txt"));
  // The file on disk is lower case and the path asks for capitals, so the read succeeds only if
  // the lookup ignores case.
  const DropFileCall call = ReadDropFile(DropFileType::DoorSys, dir.Path() / "DOOR.SYS");
  EXPECT_EQ(call.first_name, "MARTA");
}

TEST(DropFile, MissingOrUnreadableIsABadStart) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "DOOR.SYS");
  // An ASSERT, because without the FIFO the later row would only report a missing file. Opening a
  // FIFO for reading normally blocks until a writer appears, so a reader that skipped the file
  // type check would hang the test.
  ASSERT_EQ(::mkfifo((dir.Path() / "DORINFO1.DEF").c_str(), 0644), 0);
  // /dev/zero never reaches an end of file. Going through a link also shows that the type of the
  // target is checked, not that of the link.
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "PCBOARD.SYS");
  // All four are read as DoorSys whatever their names, since each must fail before its layout
  // matters.
  const std::pair<std::filesystem::path, const char*> rows[] = {
      {dir.Path() / "CHAIN.TXT", "is missing!"},
      {dir.Path() / "DOOR.SYS", "cannot be read: not a regular file: a directory"},
      {dir.Path() / "DORINFO1.DEF", "cannot be read: not a regular file: a FIFO"},
      {dir.Path() / "PCBOARD.SYS", "cannot be read: not a regular file: a character device"}};
  for (const auto& [path, part] : rows) {
    try {
      (void)ReadDropFile(DropFileType::DoorSys, path);
      ADD_FAILURE() << path;
    } catch (const KitStartError& error) {
      EXPECT_EQ(error.ExitCode(), 2);
      // The message has to name the file that was asked for, even where a link leads to another
      // one.
      EXPECT_NE(error.Text().find(path.filename().string()), std::string::npos) << error.Text();
      EXPECT_NE(error.Text().find(part), std::string::npos) << error.Text();
    }
  }
}

// A line past the kit's length is cut; a file longer than all its lines at
// full length is read no further, so a huge line leaves the name unread.
TEST(DropFile, AnOverlongLineCostsOnlyWhatTheKitKeepsAndALinkIsFollowed) {
  const std::string content = Fixture("door_sys_52.txt");
  const auto first_line_end = content.find("\r\n");
  for (const std::size_t blanks : {std::size_t{1000}, std::size_t{3'000'000}}) {
    TempDir dir;
    TempDir elsewhere;
    // Inserts into a temporary copy, so content is unchanged for the second round.
    elsewhere.WriteBytes("DOOR.SYS", std::string(content).insert(first_line_end, std::string(blanks, ' ')));
    std::filesystem::create_symlink(elsewhere.Path() / "DOOR.SYS", dir.Path() / "DOOR.SYS");
    if (blanks == 1000) {
      EXPECT_EQ(ReadDropFile(DropFileType::DoorSys, dir.Path() / "DOOR.SYS").first_name, "MARTA");
    } else {
      // The refusal comes from the lines that are missing after the limit; the file itself exists
      // and is a regular one.
      EXPECT_THROW(ReadDropFile(DropFileType::DoorSys, dir.Path() / "DOOR.SYS"), KitStartError);
    }
  }
}

TEST(DropFile, InfoBbsIsNotSupported) {
  TempDir dir;
  // The file is present and holds a name, so the refusal is about the format and not about a
  // missing or empty file.
  dir.WriteBytes("INFO.BBS", "MARTA KOWALSKI\r\n");
  try {
    (void)ReadDropFile(DropFileType::InfoBbs, dir.Path() / "INFO.BBS");
    ADD_FAILURE() << "INFO.BBS was read";
  } catch (const KitStartError& error) {
    EXPECT_EQ(error.ExitCode(), 2);
    EXPECT_NE(error.Text().find("INFO.BBS is not supported"), std::string::npos);
    // The message must also name DOOR.SYS, so that the reader learns of a format that does work.
    EXPECT_NE(error.Text().find("DOOR.SYS"), std::string::npos);
  }
}

}  // namespace

namespace {

// Every prefix of every fixture, and each with one byte garbled, is either
// read or refused with a KitStartError: never a crash or another exception.
TEST(DropFile, EveryCutOrGarbledFileIsReadOrRefused) {
  // pcboard14.bin is listed twice, so that choosing the layout from damaged content is tried as
  // well as parsing with the layout fixed.
  const std::pair<const char*, DropFileType> fixtures[] = {
      {"door_sys_52.txt", DropFileType::DoorSys}, {"dorinfo_ra.txt", DropFileType::DorInfo},
      {"chain_32.txt", DropFileType::Chain},      {"callinfo.txt", DropFileType::CallInfo},
      {"jumper.txt", DropFileType::Jumper},       {"door32_telnet.txt", DropFileType::Door32},
      {"sfdoors.txt", DropFileType::SfDoors},     {"pcboard12.bin", DropFileType::PcBoard12},
      {"pcboard14.bin", DropFileType::PcBoard14}, {"pcboard14.bin", DropFileType::PcBoard}};
  // Accepts either outcome but checks both: a record must have a first name, names of at most 30
  // characters and, if a time is set, no more than the longest allowed; a refusal must carry exit
  // code 2. Another exception would leave the lambda and fail the test.
  const auto read_or_refuse = [](DropFileType type, const std::string& content) {
    try {
      const DropFileCall call = ParseDropFile(type, content, "DROP");
      EXPECT_FALSE(call.first_name.empty());
      EXPECT_LE(call.first_name.size(), 30u);
      EXPECT_LE(call.last_name.size(), 30u);
      // No value means no limit, so there is nothing to compare.
      if (call.minutes_left) {
        EXPECT_LE(*call.minutes_left, kLongestDropFileMinutes);
      }
    } catch (const KitStartError& error) {
      EXPECT_EQ(error.ExitCode(), 2);
    }
  };
  for (const auto& [fixture, type] : fixtures) {
    const std::string content = Fixture(fixture);
    // Starts with the empty file and includes the full size, so the undamaged fixture is tried
    // too.
    for (std::size_t size = 0; size <= content.size(); ++size) read_or_refuse(type, content.substr(0, size));
    for (std::size_t at = 0; at < content.size(); ++at) {
      // Each byte does a different kind of damage: NUL ends C strings, 0xff is negative where char
      // is signed, a newline splits a line and shifts those after it, 0x1a is the DOS end-of-file
      // mark, and 9 keeps a number readable but changes its value.
      for (const char garbage : {'\0', '\xff', '\n', '\x1a', '9'}) {
        // A new copy for each try, so that only one byte is ever wrong at a time.
        std::string garbled = content;
        garbled[at] = garbage;
        read_or_refuse(type, garbled);
      }
    }
  }
}

}  // namespace
