/*
 * Checks how a list of arguments becomes a DoorOptions value, which lists are refused and with
 * what message, and how the usage and version texts are laid out. Accepted lists stand in one
 * parameterised table whose rows go through a single test body. The refused lists, and the
 * computer with its engine, have tables of their own inside their tests, because they compare
 * other things than the shared body does. The last two tests call no parser and look only at the
 * texts from door_usage.h.
 */
#include "door/shell/door_options.h"

#include <gtest/gtest.h>

#include <optional>

#include "door/shell/door_usage.h"

namespace {

// A row sets by name only what differs from a run without arguments. The fields it leaves out keep
// their defaults (false, an empty list, no value) and are compared too, so an option that leaks
// into a second field fails its row. Designated initializers must follow the order of declaration:
// moving a field here breaks the rows that name it out of turn.
struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  bool help = false;
  bool version = false;
  std::vector<std::string> kit_arguments;
  std::optional<std::string> bulletin_directory;
  std::optional<std::string> backup_directory;
  bool waiting = false;
  std::optional<std::string> export_directory;
};

// A failing case is reported by its name.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class LongOptionTable : public testing::TestWithParam<OptionCase> {};

// EXPECT rather than ASSERT, so one run shows all the fields that differ.
TEST_P(LongOptionTable, ReadsTheOptions) {
  const OptionCase& expected = GetParam();
  const DoorOptions options = ParseDoorOptions(expected.arguments);
  EXPECT_EQ(options.help, expected.help);
  EXPECT_EQ(options.version, expected.version);
  EXPECT_EQ(options.kit_arguments, expected.kit_arguments);
  EXPECT_EQ(options.bulletin_directory, expected.bulletin_directory);
  EXPECT_EQ(options.backup_directory, expected.backup_directory);
  EXPECT_EQ(options.waiting, expected.waiting);
  EXPECT_EQ(options.export_directory, expected.export_directory);
}

// The lambda at the end turns a row's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores. The rows fix these rules: a directory may come as
// the next argument or after an equals sign; arguments without two leading dashes go to the kit
// unchanged and in order, a lone "-" included; and a bare "--" is dropped and sends the rest to
// the kit, so in the last row "--version" is a kit argument while the "--help" before it still
// counts.
INSTANTIATE_TEST_SUITE_P(DoorOptions, LongOptionTable,
                         testing::Values(OptionCase{.name = "Nothing", .arguments = {}},
                                         OptionCase{.name = "Help", .arguments = {"--help"}, .help = true},
                                         OptionCase{.name = "Version", .arguments = {"--version"}, .version = true},
                                         OptionCase{.name = "SwitchesGoToTheKit",
                                                    .arguments = {"/L", "-h5", "?", "-", "/?"},
                                                    .kit_arguments = {"/L", "-h5", "?", "-", "/?"}},
                                         OptionCase{.name = "OptionsBetweenSwitches",
                                                    .arguments = {"/N2", "--version", "-dDOOR.SYS"},
                                                    .version = true,
                                                    .kit_arguments = {"/N2", "-dDOOR.SYS"}},
                                         OptionCase{.name = "BulletinDirectoryAfterABlank",
                                                    .arguments = {"--bulletin", "/opt/bbs/text"},
                                                    .bulletin_directory = "/opt/bbs/text"},
                                         OptionCase{.name = "BulletinDirectoryAfterEquals",
                                                    .arguments = {"--bulletin=text", "/L"},
                                                    .kit_arguments = {"/L"},
                                                    .bulletin_directory = "text"},
                                         OptionCase{.name = "BackupDirectory",
                                                    .arguments = {"--backup", "/var/backups/bbs"},
                                                    .backup_directory = "/var/backups/bbs"},
                                         OptionCase{.name = "WaitingKeepsTheDropFileSwitches",
                                                    .arguments = {"/D/bbs/node1/door.sys", "--waiting", "/N1"},
                                                    .kit_arguments = {"/D/bbs/node1/door.sys", "/N1"},
                                                    .waiting = true},
                                         OptionCase{.name = "ExportDirectory",
                                                    .arguments = {"--export=/var/archive/games"},
                                                    .export_directory = "/var/archive/games"},
                                         OptionCase{.name = "DoubleDashEndsTheOptions",
                                                    .arguments = {"--help", "--", "--version", "/L"},
                                                    .help = true,
                                                    .kit_arguments = {"--version", "/L"}}),
                         [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The whole message is compared, so its wording is fixed here. Names must match in case and in
// full: "--HELP" and "--hel" are both unknown. An option given with a value is quoted without it,
// as "--x=1" becomes "--x", and one bad option refuses the list even behind a valid "--help".
TEST(DoorOptions, RefusesWhatItCannotMean) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--frobnicate"}, "vellgame: unknown option \"--frobnicate\"; \"vellgame --help\" shows the usage"},
      {{"/L", "--HELP"}, "vellgame: unknown option \"--HELP\"; \"vellgame --help\" shows the usage"},
      {{"--hel"}, "vellgame: unknown option \"--hel\"; \"vellgame --help\" shows the usage"},
      {{"--help=yes"}, "vellgame: the option \"--help\" takes no value; \"vellgame --help\" shows the usage"},
      {{"--help", "--x=1"}, "vellgame: unknown option \"--x\"; \"vellgame --help\" shows the usage"},
      {{"--bulletin"}, "vellgame: the option \"--bulletin\" needs a value; \"vellgame --help\" shows the usage"},
      {{"--export"}, "vellgame: the option \"--export\" needs a value; \"vellgame --help\" shows the usage"},
      {{"--waiting=1"}, "vellgame: the option \"--waiting\" takes no value; \"vellgame --help\" shows the usage"},
  };
  for (const auto& c : cases) {
    try {
      static_cast<void>(ParseDoorOptions(c.arguments));
      // Reached only if nothing was thrown. back() needs a non-empty list, so a case without
      // arguments cannot be added to this table.
      ADD_FAILURE() << c.arguments.back() << " was taken";
    } catch (const DoorOptionError& error) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

// A bare "--computer" gives the name THE COMPUTER, also when another option follows it; a given
// name is put in capitals. The engine is chosen apart from the name, before or after it, and is
// "built-in" when nothing is said.
TEST(DoorOptions, TheComputerIsOffUnlessSwitchedOn) {
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> computer;
    std::string engine;
  } cases[] = {
      {{}, std::nullopt, "built-in"},
      {{"/L", "--computer"}, "THE COMPUTER", "built-in"},
      {{"--computer=Deep Thought"}, "DEEP THOUGHT", "built-in"},
      {{"--computer", "--computer-engine=gnubg"}, "THE COMPUTER", "gnubg"},
      {{"--computer-engine", "gnubg", "--computer=x"}, "X", "gnubg"},
      {{"--computer=" + std::string(30, 'a')}, std::string(30, 'A'), "built-in"},
  };
  for (const auto& c : cases) {
    const DoorOptions options = ParseDoorOptions(c.arguments);
    EXPECT_EQ(options.computer, c.computer);
    EXPECT_EQ(options.computer_engine, c.engine);
  }
  // A name holds at most 30 characters: thirty are accepted above, 31 are refused here. An empty
  // name, one of blanks and one that begins with a blank are refused as well, while the blank
  // inside "Deep Thought" is kept.
  const std::vector<std::string> refused = {"--computer=",
                                            "--computer=   ",
                                            "--computer= X",
                                            "--computer=" + std::string(31, 'a'),
                                            "--computer-engine=deep",
                                            "--computer-engine="};
  for (const std::string& bad : refused) {
    EXPECT_THROW(ParseDoorOptions({bad}), DoorOptionError) << bad;
  }
}

// 72 columns: the manual page shows the text indented by 7 on 80 columns.
TEST(DoorUsage, EveryLineFitsAnEightyColumnTerminal) {
  const std::string text = DoorUsageText();
  // Without a final newline the loop would end before it had measured the last line, so the test
  // stops here.
  ASSERT_TRUE(text.ends_with("\n"));
  std::size_t start = 0;
  // start is the first byte of a line and end its newline, so end - start is the length without
  // the newline: 72 passes, 73 fails.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    EXPECT_LE(end - start, 72u) << text.substr(start, end - start);
    start = end + 1;
  }
}

// Only the two ends are fixed; what follows "1." may change freely, but a new major number needs a
// change here.
TEST(DoorUsage, TheVersionLineNamesTheProgram) {
  EXPECT_TRUE(DoorVersionLine().starts_with("vellgame 1."));
  EXPECT_TRUE(DoorVersionLine().ends_with("\n"));
}

}  // namespace
