/*
 * Plans calls in a temporary node directory and checks either the resulting CallPlan or the
 * KitStartError that planning throws. The Start helper writes the control file, holds a pretended
 * terminal flag and typed name, and hands both to PlanCall in a StartEnvironment. A test adds its
 * drop files to that directory and sets these fields first, then calls Plan or Refused. Three
 * parameterised tables cover caller names, channels and time; plain tests cover switches, colours,
 * nodes and failures. The last two tests skip planning and check how a KitStartError is printed
 * and waited on.
 */
#include "door/kit/door_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "door/kit/command_line.h"
#include "tests/support/test_door.h"

namespace {

using Kind = ChannelRequest::Kind;

// Binary mode keeps CR LF pairs and the bytes of the .bin fixtures unchanged. The path comes from
// __FILE__, so the source tree must still be where it was compiled. A missing fixture marks the
// test as failed but doesn't stop it: the caller goes on with an empty string.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A node directory with a control file, and a local keyboard that answers
// the name question.
struct Start {
  // The file is written with a capital V while Plan asks for vellgame.ctl, so each plan that
  // succeeds also relies on a lookup that ignores letter case. The members are built before this
  // body runs, so files has to find a control file that appears after its own construction.
  explicit Start(std::vector<std::string> control = {}) { dir.WriteLines("Vellgame.ctl", control); }

  // Builds a new environment and calls PlanCall again each time, so one Start can be planned
  // repeatedly with different switches. Only prompts carries over from call to call.
  CallPlan Plan(const std::vector<std::string>& arguments = {}) {
    StartEnvironment environment;
    environment.input_is_terminal = terminal;
    // Each question is recorded before it is answered, which lets a test tell an empty answer from
    // a question that was never asked.
    environment.ask_local_name = [this](std::string_view prompt) {
      prompts.emplace_back(prompt);
      return typed;
    };
    return PlanCall("vellgame.ctl", arguments, files, environment);
  }

  // The KitStartError that planning ends with.
  KitStartError Refused(const std::vector<std::string>& arguments = {}) {
    // Only a KitStartError counts as a refusal. Another exception type passes through and fails
    // the test.
    try {
      Plan(arguments);
    } catch (const KitStartError& error) {
      return error;
    }
    // ADD_FAILURE doesn't leave the function, so something must still be returned. The exit code
    // -1 matches none of the codes expected here, which are 0 and 2.
    ADD_FAILURE() << "the call was planned";
    return KitStartError("", -1, false);
  }

  // Must stay above files: members are initialised in declaration order, and files takes its path
  // from dir.
  TempDir dir;
  DataDir files{dir.Path()};
  bool terminal = false;
  // Left empty, it acts as a caller who answers the name question with nothing.
  std::string typed;
  std::vector<std::string> prompts;
};

TEST(DoorStart, HelpEndsWithExitZeroEvenWithoutAControlFile) {
  Start start;
  // The spelling must be the one the constructor wrote. std::filesystem::remove returns false for
  // a name that isn't there and doesn't throw, so a wrong spelling would leave the control file in
  // place unnoticed.
  std::filesystem::remove(start.dir.Path() / "Vellgame.ctl");
  const KitStartError error = start.Refused({"/?"});
  EXPECT_EQ(error.Text(), KitHelpText());
  EXPECT_EQ(error.ExitCode(), 0);
  EXPECT_FALSE(error.Bells());
}

TEST(DoorStart, AMissingControlFileIsNamedAsPassed) {
  Start start;
  std::filesystem::remove(start.dir.Path() / "Vellgame.ctl");
  const KitStartError error = start.Refused({"/L"});
  // The text repeats the lower-case name given to PlanCall, not the spelling used on disk, and
  // adds the directory that was searched.
  EXPECT_EQ(error.Text(), "ERROR: Configuration file, vellgame.ctl, is missing!\nvellgame.ctl was not found in " +
                              start.dir.Path().string() + "; running vellsetup there creates it.");
  EXPECT_EQ(error.ExitCode(), 2);
  // Exit code 2 goes with bells here, whereas the bad starts further down give 2 without them. The
  // two values have to be checked separately.
  EXPECT_TRUE(error.Bells());
}

TEST(DoorStart, AnInvalidParameterEndsWithExitZero) {
  Start start({"BBSTYPE MAXIMUS"});
  const KitStartError error = start.Refused();
  EXPECT_EQ(error.Text(), "ERROR: Invalid parameter");
  // Zero is also the code for the help text, so the exit code alone doesn't separate an error from
  // help; the bells do.
  EXPECT_EQ(error.ExitCode(), 0);
  EXPECT_TRUE(error.Bells());
}

TEST(DoorStart, MaintenanceLogOnNeedsNoDropFile) {
  Start start({"BBSTYPE DOORSYS", "MAXTIME 60"});
  // No DOOR.SYS is written. If /M went on to look for one, Plan would throw and fail the test.
  const CallPlan plan = start.Plan({"/M"});
  EXPECT_EQ(plan.first_name, "SYSTEM");
  EXPECT_EQ(plan.last_name, "MAINT");
  EXPECT_EQ(plan.channel.kind, Kind::Local);
  // With no drop file to give a time, the call gets the whole MAXTIME.
  EXPECT_EQ(plan.settings.minutes_allowed, 60);
  EXPECT_TRUE(start.prompts.empty());
}

TEST(DoorStart, TheNoKeyLimitIsTenMinutesUnlessSwitched) {
  Start start({"BBSTYPE DOORSYS", "MAXTIME 60"});
  EXPECT_EQ(start.Plan({"/M"}).settings.idle_limit, std::chrono::minutes(10));
  // The number after /K counts minutes, unlike the one after /W, which counts seconds.
  EXPECT_EQ(start.Plan({"/M", "/K3"}).settings.idle_limit, std::chrono::minutes(3));
}

TEST(DoorStart, TheWriteIdleLimitIsThreeMinutesUnlessSwitched) {
  Start start({"BBSTYPE DOORSYS", "MAXTIME 60"});
  EXPECT_EQ(start.Plan({"/M"}).settings.write_idle_limit, std::chrono::minutes(3));
  // /W20 means 20 seconds, although the default is three minutes.
  EXPECT_EQ(start.Plan({"/M", "/W20"}).settings.write_idle_limit, std::chrono::seconds(20));
}

struct LocalCase {
  const char* name;
  std::vector<std::string> control;
  std::vector<std::string> arguments;
  std::string typed;
  // Whether exactly one name question is expected; false means none at all.
  bool asked;
  std::string first;
  std::string last;
};

// A failing case is reported by its name.
void PrintTo(const LocalCase& c, std::ostream* out) { *out << c.name; }

class LocalTable : public testing::TestWithParam<LocalCase> {};

TEST_P(LocalTable, NamesTheCaller) {
  const LocalCase& row = GetParam();
  Start start(row.control);
  // Has to be set before Plan, because the answer is read while the call is being planned.
  start.typed = row.typed;
  const CallPlan plan = start.Plan(row.arguments);
  EXPECT_EQ(plan.first_name, row.first);
  EXPECT_EQ(plan.last_name, row.last);
  EXPECT_EQ(plan.channel.kind, Kind::Local);
  EXPECT_TRUE(plan.settings.colour);
  // Comparing the whole list also catches a question asked twice or with a different prompt.
  EXPECT_EQ(start.prompts,
            row.asked ? std::vector<std::string>{std::string(kLocalNamePrompt)} : std::vector<std::string>{});
}

// Names are trimmed, put in upper case and split at the first blank: "john q smith" gives JOHN and
// "Q SMITH". An answer that is empty or holds only control characters falls back to the control
// file's sysop, with SYSOP as last name if SYSOPLAST is absent. The sysop's two names aren't split
// again, so "Mary Ann" stays a first name. Both lines without a value give THE SYSOP; a last name
// alone moves into the first name. Forty letters are cut to 30.
INSTANTIATE_TEST_SUITE_P(
    DoorStart, LocalTable,
    testing::Values(
        LocalCase{"LocalAsksTheName", {"BBSTYPE LOCAL"}, {}, "john q smith", true, "JOHN", "Q SMITH"},
        LocalCase{"LocalIsTheDefault", {}, {}, "  doubler ", true, "DOUBLER", ""},
        LocalCase{"LocalEmptyAnswerIsTheSysop", {"SYSOPFIRST Oskar", "SYSOPLAST Lind"}, {}, "", true, "OSKAR", "LIND"},
        LocalCase{"LocalSwitchOverridesBbsType",
                  {"BBSTYPE DOORSYS", "SYSOPFIRST Oskar"},
                  {"-l"},
                  "\x1b\x07",
                  true,
                  "OSKAR",
                  "SYSOP"},
        LocalCase{"SysopNeedsNoQuestion",
                  {"BBSTYPE SYSOP", "SYSOPFIRST Mary Ann", "SYSOPLAST van Dyke"},
                  {},
                  "",
                  false,
                  "MARY ANN",
                  "VAN DYKE"},
        LocalCase{
            "SysopWithTheKitsPlaceholder", {"BBSTYPE SYSOP", "SYSOPFIRST", "SYSOPLAST"}, {}, "", false, "THE", "SYSOP"},
        LocalCase{
            "SysopWithOnlyALastName", {"BBSTYPE SYSOP", "SYSOPFIRST", "SYSOPLAST Lind"}, {}, "", false, "LIND", ""},
        LocalCase{"SysopNameCutTo30",
                  {"BBSTYPE SYSOP", "SYSOPFIRST " + std::string(40, 'o')},
                  {},
                  "",
                  false,
                  std::string(30, 'O'),
                  "SYSOP"}),
    [](const testing::TestParamInfo<LocalCase>& info) { return std::string(info.param.name); });

TEST(DoorStart, TheBbsNameReachesTheScreensOnlyWhenTheControlFileGivesOne) {
  // Blanks at the ends go, but the double blank inside the name stays.
  EXPECT_EQ(Start({"BBSTYPE SYSOP", "BBSNAME  The  Board "}).Plan().settings.bbs_name, "The  Board");
  // Without the line the kit keeps its own placeholder, which no screen shows.
  EXPECT_EQ(Start({"BBSTYPE SYSOP"}).Plan().settings.bbs_name, "");
}

TEST(DoorStart, MonoTouchesOnlyTheLocalScreen) {
  Start start({"BBSTYPE SYSOP", "MONO"});
  const CallPlan plan = start.Plan();
  // local_colour belongs to the local screen and settings.colour to the caller, so MONO turns off
  // the first and must leave the second alone.
  EXPECT_FALSE(plan.channel.local_colour);
  EXPECT_TRUE(plan.settings.colour);
}

// Which channel the call gets, and the colour and time that come with it.
struct ChannelCase {
  const char* name;
  std::vector<std::string> control;
  // A list, because a case may need several files side by side to show that the right one is
  // picked.
  std::vector<std::pair<std::string, std::string>> drop_files;  // name in the directory, fixture
  std::vector<std::string> arguments;
  bool terminal;
  Kind kind;
  // This default and the two after it are what a plan must hold when it has no descriptor, telnet
  // or serial port, so rows for other channels can leave them out.
  int descriptor = -1;
  bool telnet = false;
  int serial_port = 0;
};

// A failing case is reported by its name.
void PrintTo(const ChannelCase& c, std::ostream* out) { *out << c.name; }

class ChannelTable : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTable, ChoosesTheChannel) {
  const ChannelCase& row = GetParam();
  Start start(row.control);
  for (const auto& [name, fixture] : row.drop_files) {
    // Needed for names such as node2/sfdoors.dat. For a plain name the parent is the temporary
    // directory itself, and the call changes nothing.
    std::filesystem::create_directories((start.dir.Path() / name).parent_path());
    start.dir.WriteBytes(name, Fixture(fixture));
  }
  start.terminal = row.terminal;
  const CallPlan plan = start.Plan(row.arguments);
  EXPECT_EQ(plan.channel.kind, row.kind);
  EXPECT_EQ(plan.channel.descriptor, row.descriptor);
  EXPECT_EQ(plan.channel.telnet, row.telnet);
  EXPECT_EQ(plan.channel.serial_port, row.serial_port);
  // Also proves which file was read. In the /N2 row, DORINFO1.DEF would have given DOUBLER, and
  // with BBSTYPE LOCAL the name would have come from the keyboard.
  EXPECT_EQ(plan.first_name, "MARTA");
}

// A local drop file gives the local channel only at a terminal; on a pipe, or with /R, it becomes
// stdio. A DOOR32 socket is used only when /H is passed: a bare /H takes handle 5 and telnet from
// the file, while -h7 gives descriptor 7 without telnet. With INTERNAL, the drop file's port wins,
// so port 1 beats COMPORT 3; the PCBoard 12 file yields port 0, and there COMPORT 3 is used.
INSTANTIATE_TEST_SUITE_P(
    DoorStart, ChannelTable,
    testing::Values(
        ChannelCase{
            "RemoteDropFileOnStdio", {"BBSTYPE DOORSYS"}, {{"door.sys", "door_sys_52.txt"}}, {}, true, Kind::Stdio},
        ChannelCase{
            "LocalDropFileAtATerminal", {"BBSTYPE WWIV"}, {{"CHAIN.TXT", "chain_30_local.txt"}}, {}, true, Kind::Local},
        ChannelCase{"LocalDropFileOnAPipeIsStdio",
                    {"BBSTYPE WWIV"},
                    {{"chain.txt", "chain_30_local.txt"}},
                    {},
                    false,
                    Kind::Stdio},
        ChannelCase{"RemoteSwitchAtATerminal",
                    {"BBSTYPE WWIV"},
                    {{"chain.txt", "chain_30_local.txt"}},
                    {"/R"},
                    true,
                    Kind::Stdio},
        ChannelCase{"Door32TypeZeroOnAPipe",
                    {"BBSTYPE DOOR32"},
                    {{"door32.sys", "door32_stdio_seconds.txt"}},
                    {},
                    false,
                    Kind::Stdio},
        ChannelCase{"Door32SocketNotGuessed",
                    {"BBSTYPE DOOR32"},
                    {{"door32.sys", "door32_telnet.txt"}},
                    {},
                    false,
                    Kind::Stdio},
        ChannelCase{"Door32SocketFromLineTwo",
                    {"BBSTYPE DOOR32"},
                    {{"DOOR32.SYS", "door32_telnet.txt"}},
                    {"/H", "/I"},
                    false,
                    Kind::Socket,
                    5,
                    true},
        ChannelCase{"SocketDescriptorOnTheCommandLine",
                    {"BBSTYPE DOORSYS"},
                    {{"DOOR.SYS", "door_sys_52.txt"}},
                    {"-h7"},
                    true,
                    Kind::Socket,
                    7},
        ChannelCase{"OwnSerialRoutinesOnTheDropFilesPort",
                    {"BBSTYPE WILDCAT", "INTERNAL", "COMPORT 3"},
                    {{"callinfo.bbs", "callinfo.txt"}},
                    {},
                    false,
                    Kind::Serial,
                    -1,
                    false,
                    1},
        ChannelCase{"OwnSerialRoutinesOnTheControlFilesPort",
                    {"BBSTYPE PCB12", "INTERNAL", "COMPORT 3"},
                    {{"PCBOARD.SYS", "pcboard12.bin"}},
                    {},
                    false,
                    Kind::Serial,
                    -1,
                    false,
                    3},
        ChannelCase{"OwnSerialRoutinesNotForALocalCall",
                    {"BBSTYPE RBBS", "INTERNAL"},
                    {{"DORINFO1.DEF", "dorinfo_alias_local.txt"}, {"dorinfo2.def", "dorinfo_ra.txt"}},
                    {"/N2"},
                    false,
                    Kind::Serial,
                    -1,
                    false,
                    1},
        ChannelCase{"DropFileFromAnotherDirectory",
                    {"BBSTYPE SPITFIRE"},
                    {{"node2/sfdoors.dat", "sfdoors.txt"}},
                    {"/Pnode2"},
                    false,
                    Kind::Stdio},
        ChannelCase{"DropFilePathOverridesBbsType",
                    {"BBSTYPE LOCAL"},
                    {{"jumper.dat", "jumper.txt"}},
                    {"/DJUMPER.DAT"},
                    false,
                    Kind::Stdio}),
    [](const testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

struct TimeCase {
  const char* name;
  std::vector<std::string> control;
  std::string fixture;  // a DOOR.SYS with 45 minutes, or a DOOR32.SYS with 2700
  std::vector<std::string> arguments;
  long minutes;
  // Comes last so that the DOOR.SYS rows can leave it out.
  std::string file = "DOOR.SYS";
};

// A failing case is reported by its name.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class TimeTable : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTable, GivesTheCallersTime) {
  const TimeCase& row = GetParam();
  Start start(row.control);
  start.dir.WriteBytes(row.file, Fixture(row.fixture));
  const CallPlan plan = start.Plan(row.arguments);
  EXPECT_EQ(plan.settings.minutes_allowed, row.minutes);
}

// The time is /T if passed, otherwise the drop file's, and MAXTIME then caps it: 45 under MAXTIME
// 30 gives 30, and /T90 under MAXTIME 60 gives 60. Zero is a real cap, but -1 leaves the 45
// minutes alone. In the last row 2700 exceeds a day's 1440 minutes, so the file sets no limit and
// MAXTIME gives 120.
INSTANTIATE_TEST_SUITE_P(
    DoorStart, TimeTable,
    testing::Values(
        TimeCase{"DropFileUnderTheDefault", {"BBSTYPE DOORSYS"}, "door_sys_52.txt", {}, 45},
        TimeCase{"MaxTimeCapsTheDropFile", {"BBSTYPE DOORSYS", "MAXTIME 30"}, "door_sys_52.txt", {}, 30},
        TimeCase{"SwitchReplacesTheDropFile", {"BBSTYPE DOORSYS"}, "door_sys_52.txt", {"/T100"}, 100},
        TimeCase{"MaxTimeCapsTheSwitch", {"BBSTYPE DOORSYS", "MAXTIME 60"}, "door_sys_52.txt", {"/T90"}, 60},
        TimeCase{"MaxTimeZeroCapsAtZero", {"BBSTYPE DOORSYS", "MAXTIME 0"}, "door_sys_52.txt", {}, 0},
        TimeCase{"NegativeMaxTimeDoesNotShorten", {"BBSTYPE DOORSYS", "MAXTIME -1"}, "door_sys_52.txt", {}, 45},
        TimeCase{"ADayOrMoreIsNoLimit",
                 {"BBSTYPE DOOR32", "MAXTIME 120"},
                 "door32_stdio_seconds.txt",
                 {},
                 120,
                 "door32.sys"}),
    [](const testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST(DoorStart, TheCallersColoursFollowTheDropFile) {
  // The dorinfo_ra.txt fixture has graphics code one, which counts as colour only with COLOR1; the
  // alias fixture has code two, which counts without it. MONO in the last row must not reach the
  // caller's setting.
  const struct {
    std::vector<std::string> control;
    const char* fixture;
    bool colour;
  } rows[] = {{{"BBSTYPE RBBS"}, "dorinfo_ra.txt", false},
              {{"BBSTYPE QUICK", "COLOR1"}, "dorinfo_ra.txt", true},
              {{"BBSTYPE RBBS", "MONO"}, "dorinfo_alias_local.txt", true}};
  for (const auto& row : rows) {
    Start start(row.control);
    start.dir.WriteBytes("DORINFO1.DEF", Fixture(row.fixture));
    EXPECT_EQ(start.Plan().settings.colour, row.colour) << row.fixture;
  }
}

TEST(DoorStart, TheLocalScreenSettingsReachTheChannel) {
  Start start({"BBSTYPE SYSOP", "STATUS OFF", "STATFORE 14", "STATBACK 1", "QUIET"});
  const CallPlan plan = start.Plan({"/U"});
  EXPECT_FALSE(plan.channel.status_line);
  EXPECT_EQ(plan.channel.status_foreground, 14);
  EXPECT_EQ(plan.channel.status_background, 1);
  EXPECT_TRUE(plan.channel.quiet);
  EXPECT_TRUE(plan.channel.utf8_caller);
  // Stays true because the control file has no MONO line; the status colours and QUIET don't
  // affect it.
  EXPECT_TRUE(plan.channel.local_colour);
}

TEST(DoorStart, TheNode) {
  // The node comes from /N if passed, then from the drop file, and is 1 if neither gives it.
  // DOOR.SYS holds node 2, so /N5 overrides it; CHAIN.TXT holds none. In the last row /N3 also
  // selects the file name DORINFO3.DEF.
  const struct {
    const char* bbs_type;
    const char* name;
    const char* fixture;
    std::vector<std::string> arguments;
    int node;
  } rows[] = {{"BBSTYPE DOORSYS", "DOOR.SYS", "door_sys_52.txt", {}, 2},
              {"BBSTYPE DOORSYS", "DOOR.SYS", "door_sys_52.txt", {"/N5"}, 5},
              {"BBSTYPE WWIV", "CHAIN.TXT", "chain_32.txt", {}, 1},
              {"BBSTYPE RBBS", "DORINFO3.DEF", "dorinfo_ra.txt", {"/N3"}, 3}};
  for (const auto& row : rows) {
    Start start({row.bbs_type});
    start.dir.WriteBytes(row.name, Fixture(row.fixture));
    EXPECT_EQ(start.Plan(row.arguments).node, row.node) << row.name;
  }
}

TEST(DoorStart, PcBoardLayoutFromTheBbsType) {
  Start start({"BBSTYPE PCB14"});
  start.dir.WriteBytes("pcboard.sys", Fixture("pcboard14.bin"));
  EXPECT_EQ(start.Plan().settings.minutes_allowed, 45);
  // The name pcboard.sys doesn't tell layout 12 from 14, so a file passed with /D must still end
  // up read in the right layout.
  EXPECT_EQ(start.Plan({"/Dpcboard.sys"}).settings.minutes_allowed, 45);
}

TEST(DoorStart, BadStartsEndWithTheIoFailureExit) {
  const struct {
    std::vector<std::string> control;
    std::vector<std::string> arguments;
    const char* message_part;
  } rows[] = {
      {{"BBSTYPE DOORSYS"}, {}, "DOOR.SYS is missing!"},
      {{"BBSTYPE RBBS"}, {"/N4"}, "DORINFO4.DEF is missing!"},
      {{"BBSTYPE PHOENIX"}, {}, "INFO.BBS is not supported"},
      {{"BBSTYPE SYSOP"}, {"/Dusers.dat"}, "users.dat is no drop file"},
      {{"BBSTYPE WWIV"}, {"/H"}, "/H without a descriptor"},
      {{"BBSTYPE SYSOP"}, {"/Tlong"}, "/Tlong"},
  };
  for (const auto& row : rows) {
    Start start(row.control);
    // Written for each row. It lets the WWIV row get as far as /H, which finds no descriptor in
    // CHAIN.TXT, and in the other rows it is a stray file that mustn't be used instead.
    start.dir.WriteBytes("chain.txt", Fixture("chain_32.txt"));
    const KitStartError error = start.Refused(row.arguments);
    EXPECT_EQ(error.ExitCode(), 2) << error.Text();
    EXPECT_FALSE(error.Bells());
    EXPECT_NE(error.Text().find(row.message_part), std::string::npos) << error.Text();
  }
}

TEST(DoorStart, ReportWithBellsAndTheWait) {
  std::ostringstream out;
  std::vector<std::chrono::milliseconds> pauses;
  // The wait is passed in as a function, so the two seconds are recorded and not slept.
  ReportKitStartError(KitStartError("ERROR: Invalid parameter", 0, true), out,
                      [&](std::chrono::milliseconds how_long) { pauses.push_back(how_long); });
  EXPECT_EQ(out.str(), "\a\aERROR: Invalid parameter\n\a\a");
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(2000)});
}

TEST(DoorStart, ReportWithoutBellsDoesNotWait) {
  std::ostringstream out;
  int pauses = 0;
  ReportKitStartError(KitStartError(KitHelpText(), 0, false), out, [&](std::chrono::milliseconds) { ++pauses; });
  // No newline is added to the help text, unlike the report with bells, where one separates the
  // message from the closing bells.
  EXPECT_EQ(out.str(), KitHelpText());
  EXPECT_EQ(pauses, 0);
}

}  // namespace
