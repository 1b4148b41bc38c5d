/*
 * Checks how MAXDAYS and MAXGAMES are read from the control file: a missing key or an unreadable
 * number gives 0, but a missing file is an error.
 */
#include "door/store/read_limits.h"

#include <gtest/gtest.h>

#include "common/run_time_error.h"
#include "tests/support/test_door.h"

TEST(ReadLimits, TakesOnlyExactUpperCaseKeys) {
  struct Case {
    std::vector<std::string> lines;
    std::int16_t max_days;
    std::int16_t max_games;
  };
  // The last line of a key wins, and $10 is read as 16, though the index takes such a line for no
  // number. Length matters too: at 7 + 250 + 2 = 259 characters the number is lost, while lines of
  // 249 and 254 characters still give theirs.
  const Case cases[] = {
      {{"MAXGAMES 3", "MAXDAYS 30"}, 30, 3},
      {{"maxgames 3", "maxdays 5"}, 0, 0},
      {{"MAXGAMES"}, 0, 0},
      {{"MAXDAYS 30 "}, 0, 0},
      {{" MAXDAYS 30"}, 0, 0},
      {{"MAXDAYS 7", "MAXDAYS 9"}, 9, 0},
      {{"MAXDAYS abc", "MAXGAMES -2"}, 0, -2},
      {{"", ";MAXDAYS 4", "MAXDAYS $10"}, 16, 0},
      {{}, 0, 0},
      {{"MAXDAYS" + std::string(250, ' ') + "12"}, 0, 0},
      {{"MAXDAYS" + std::string(240, ' ') + "12"}, 12, 0},
      {{"MAXDAYS 12" + std::string(300, 'x')}, 0, 0},
      {{"MAXGAMES " + std::string(244, '0') + "7"}, 0, 7},
  };
  for (const auto& c : cases) {
    const GameLimits limits = ParseLimits(c.lines);
    EXPECT_EQ(limits.MaxDays, c.max_days) << c.lines.size();
    EXPECT_EQ(limits.MaxGames, c.max_games) << c.lines.size();
  }
}

TEST(ReadLimits, FindsTheControlFileWhateverItsCase) {
  TempDir dir;
  dir.WriteLines("Vellgame.ctl", {"SYSOPFIRST A", "MAXDAYS 12", "MAXGAMES 2"});
  const GameLimits limits = ReadLimits(DataDir(dir.Path()));
  EXPECT_EQ(limits.MaxDays, 12);
  EXPECT_EQ(limits.MaxGames, 2);
}

TEST(ReadLimits, AMissingControlFileIsARunTimeError) {
  TempDir dir;
  EXPECT_THROW(static_cast<void>(ReadLimits(DataDir(dir.Path()))), RunTimeError);
}
