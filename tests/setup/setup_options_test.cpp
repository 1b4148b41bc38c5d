/*
 * Turns tables of argument lists into options and compares each field, then measures the usage
 * text line by line.
 */
#include "setup/setup_options.h"

#include <gtest/gtest.h>

#include "setup/setup_usage.h"

namespace {

// Without a name the control file falls back to Vellgame.ctl, and a second name such as "more" is
// dropped. After "--" a dash means nothing special: "--help" is then a file name, and "-b" raises
// no error.
TEST(SetupOptions, TheControlFileIsTheFirstNameAsTyped) {
  const struct {
    std::vector<std::string> arguments;
    std::string control_name;
    bool help = false;
    bool version = false;
    bool defaults = false;
  } cases[] = {
      {{}, "Vellgame.ctl"},
      {{"Node2.CTL", "more"}, "Node2.CTL"},
      {{"--", "-odd.ctl"}, "-odd.ctl"},
      {{"--", "--help"}, "--help"},
      {{"--", "a", "-b"}, "a", false},
      {{"--help"}, "Vellgame.ctl", true},
      {{"-h", "Node2.CTL"}, "Node2.CTL", true},
      {{"Node2.CTL", "--version"}, "Node2.CTL", false, true},
      {{"--defaults"}, "Vellgame.ctl", false, false, true},
      {{"--defaults", "Node2.CTL"}, "Node2.CTL", false, false, true},
  };
  for (const auto& c : cases) {
    const SetupOptions options = ParseSetupOptions(c.arguments);
    EXPECT_EQ(options.control_name, c.control_name) << testing::PrintToString(c.arguments);
    EXPECT_EQ(options.help, c.help) << testing::PrintToString(c.arguments);
    EXPECT_EQ(options.version, c.version) << testing::PrintToString(c.arguments);
    EXPECT_EQ(options.defaults, c.defaults) << testing::PrintToString(c.arguments);
  }
}

// Options count only in their exact spelling: a prefix, another case or an added "=1" is refused,
// also behind a valid name.
TEST(SetupOptions, AnythingElseWithADashIsAnUnknownOption) {
  for (const char* argument :
       {"-z", "--frobnicate", "-", "-help", "--HELP", "-H", "--help=1", "--default", "--defaults=1"}) {
    try {
      (void)ParseSetupOptions({"Node2.CTL", argument});
      ADD_FAILURE() << argument << " was taken";
    } catch (const SetupOptionError& error) {
      EXPECT_EQ(error.message,
                "vellsetup: unknown option \"" + std::string(argument) + "\"; \"vellsetup --help\" shows the usage");
    }
  }
}

// 72 columns: the manual page shows the text indented by 7 on 80 columns.
TEST(SetupUsage, FitsAnEightyColumnTerminalAndNamesTheVersion) {
  const std::string text = SetupUsageText();
  // The loop measures only lines closed by a newline, so an unterminated last line would go
  // unmeasured.
  ASSERT_TRUE(text.ends_with("\n"));
  std::size_t start = 0;
  // For "ab\ncd\n" the ends are 2 and 5 and the starts 0 and 3: two widths of 2.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    EXPECT_LE(end - start, 72u) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_TRUE(SetupVersionLine().starts_with("vellsetup 1."));
}

}  // namespace
