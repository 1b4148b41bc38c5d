/*
 * Checks how the door's arguments become a CommandLine. A table of accepted switches compares the
 * parsed fields one by one, so a switch that also disturbs another field fails its row. Separate
 * tests cover what the table leaves out: the list of ignored arguments, the help request, values
 * that must be refused with a KitStartError, and the help text.
 */
#include "door/kit/command_line.h"

#include <gtest/gtest.h>

#include "door/kit/door_start.h"

namespace {

using LogOn = CommandLine::LogOn;

// The defaults are what an empty command line must give, so a row names only what its switch
// changes. Rows use designated initializers, which must follow the order of declaration: a new
// field needs its place here and its own comparison in ReadsTheSwitch.
struct SwitchCase {
  const char* name;
  std::vector<std::string> arguments;
  LogOn log_on = LogOn::FromControlFile;
  std::optional<int> node;
  std::optional<std::string> drop_directory;
  std::string drop_path;
  bool socket = false;
  std::optional<int> descriptor;
  bool telnet = false;
  bool remote_stdio = false;
  // Optional, because zero is a real value: /t0 gives 0 minutes, while no /T at all leaves this
  // empty.
  std::optional<long> minutes;
  bool utf8_caller = false;
  std::optional<long> write_idle_seconds;
  std::optional<long> key_idle_minutes;
};

// A failing case is reported by its name.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SwitchTable : public testing::TestWithParam<SwitchCase> {};

// The ignored arguments are not compared here, so a row with unknown ones shows only that they
// leave the other fields alone.
TEST_P(SwitchTable, ReadsTheSwitch) {
  const SwitchCase& expected = GetParam();
  const CommandLine line = ParseCommandLine(expected.arguments);
  EXPECT_FALSE(line.help);
  EXPECT_EQ(line.log_on, expected.log_on);
  EXPECT_EQ(line.node, expected.node);
  EXPECT_EQ(line.drop_directory, expected.drop_directory);
  EXPECT_EQ(line.drop_path, expected.drop_path);
  EXPECT_EQ(line.socket, expected.socket);
  EXPECT_EQ(line.descriptor, expected.descriptor);
  EXPECT_EQ(line.telnet, expected.telnet);
  EXPECT_EQ(line.remote_stdio, expected.remote_stdio);
  EXPECT_EQ(line.minutes, expected.minutes);
  EXPECT_EQ(line.utf8_caller, expected.utf8_caller);
  EXPECT_EQ(line.write_idle_seconds, expected.write_idle_seconds);
  EXPECT_EQ(line.key_idle_minutes, expected.key_idle_minutes);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// Switches are taken with a slash or a single dash and in either case, but the text after /P or /D
// keeps its case. A later log-on switch replaces an earlier one: /M then /L gives Local.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, SwitchTable,
    testing::Values(
        SwitchCase{.name = "Nothing", .arguments = {}},
        SwitchCase{.name = "LocalSlash", .arguments = {"/L"}, .log_on = LogOn::Local},
        SwitchCase{.name = "LocalDashLowerCase", .arguments = {"-l"}, .log_on = LogOn::Local},
        SwitchCase{.name = "Maintenance", .arguments = {"/m"}, .log_on = LogOn::Maintenance},
        SwitchCase{.name = "DorInfo", .arguments = {"/S"}, .log_on = LogOn::DorInfo},
        SwitchCase{.name = "LastLogOnWins", .arguments = {"/M", "/L"}, .log_on = LogOn::Local},
        SwitchCase{.name = "Node", .arguments = {"/N2"}, .node = 2},
        SwitchCase{.name = "NodeLowerDash", .arguments = {"-n12"}, .node = 12},
        SwitchCase{.name = "Directory", .arguments = {"/P/var/bbs/node2"}, .drop_directory = "/var/bbs/node2"},
        SwitchCase{.name = "DirectoryKeepsCase", .arguments = {"-pNode2/Drop"}, .drop_directory = "Node2/Drop"},
        SwitchCase{.name = "DropPath",
                   .arguments = {"/D/tmp/node1/door32.sys"},
                   .log_on = LogOn::DropFilePath,
                   .drop_path = "/tmp/node1/door32.sys"},
        SwitchCase{.name = "SocketFromDoor32", .arguments = {"/H"}, .socket = true},
        SwitchCase{.name = "SocketWithDescriptor", .arguments = {"-h5"}, .socket = true, .descriptor = 5},
        SwitchCase{.name = "SocketTelnet", .arguments = {"/H7", "/I"}, .socket = true, .descriptor = 7, .telnet = true},
        SwitchCase{.name = "RemoteStdio", .arguments = {"/r"}, .remote_stdio = true},
        SwitchCase{.name = "Minutes", .arguments = {"/T45"}, .minutes = 45},
        SwitchCase{.name = "NoMinutes", .arguments = {"/t0"}, .minutes = 0},
        SwitchCase{.name = "Utf8", .arguments = {"/U"}, .utf8_caller = true},
        SwitchCase{.name = "WriteIdleSeconds", .arguments = {"-w30"}, .write_idle_seconds = 30},
        SwitchCase{.name = "KeyIdleMinutes", .arguments = {"/k3"}, .key_idle_minutes = 3},
        SwitchCase{.name = "UnknownArgumentsChangeNothing", .arguments = {"PORTNUM", "/X", "/"}},
        SwitchCase{.name = "TwoDashesAreNoSwitch", .arguments = {"--help", "--L", "--h5", "--"}},
        SwitchCase{.name = "DropPathAndNode",
                   .arguments = {"-dDOOR.SYS", "/N3"},
                   .log_on = LogOn::DropFilePath,
                   .node = 3,
                   .drop_path = "DOOR.SYS"}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// An unknown argument does not stop the parsing: /L still counts after two of them, and the
// ignored ones keep their order and spelling.
TEST(CommandLine, UnknownArgumentsAreKeptAside) {
  const CommandLine line = ParseCommandLine({"PORTNUM", "/X", "/L"});
  EXPECT_EQ(line.ignored, (std::vector<std::string>{"PORTNUM", "/X"}));
  EXPECT_EQ(line.log_on, LogOn::Local);
}

// The position decides: ? before /L asks for help, but after /L it does not.
TEST(CommandLine, HelpOnlyAsTheFirstArgument) {
  for (const char* help : {"?", "/?", "-?"}) {
    EXPECT_TRUE(ParseCommandLine({help, "/L"}).help) << help;
  }
  EXPECT_FALSE(ParseCommandLine({"/L", "?"}).help);
}

// Refused are missing values, values out of range and values with stray characters, such as the x
// in /T1x. Near neighbours are accepted in the table above: /t0 but not /T-5, /k3 but not /K1, and
// a bare /H but not /Hx.
TEST(CommandLine, ValuesThatCannotBeMeantAreABadStart) {
  for (const char* argument :
       {"/N", "/N0", "/Nx", "/N70000", "/T", "/T-5", "/T1x", "/H-1", "/Hx", "/P", "/D", "/W", "/W0", "/W70000",
        "/K", "/K1", "/K1441", "/Kx"}) {
    try {
      (void)ParseCommandLine({argument});
      // Reached only if the parser did not throw. It records the failure and lets the loop go on,
      // so one run reports every argument wrongly accepted.
      ADD_FAILURE() << argument << " was taken";
    } catch (const KitStartError& error) {
      EXPECT_EQ(error.ExitCode(), 2) << argument;
      EXPECT_FALSE(error.Bells()) << argument;
      // The message must quote the argument as typed, so that whoever set up the door can see
      // which one was refused.
      EXPECT_NE(error.Text().find(argument), std::string::npos) << error.Text();
    }
  }
}

// Looks for the words only, not their explanations or layout, so the text can be reworded freely
// as long as each listed key and switch still appears.
TEST(CommandLine, HelpNamesTheSysopKeysAndTheSwitches) {
  const std::string help = KitHelpText();
  for (const char* word :
       {"Up arrow", "Down arrow", "Alt-H", "/L", "/M", "/S", "/N", "/P", "/D", "/H", "/I", "/R", "/T", "/U", "/W", "/K"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

}  // namespace
