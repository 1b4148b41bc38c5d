/*
 * Checks the maintenance pass, which ages each listed game by the date in its file, erases the
 * ones that are too old and rewrites the index. DaysSince is checked alone first, with real dates
 * and with texts that name no day. The MaintenanceTest tests then write an index and game files,
 * set the day through RunOn and look at what is left. MaintainGameFiles is called directly where
 * its counts matter, and MaintenanceSummary turns such counts into the line on the screen.
 */
#include "door/store/maintenance.h"

#include <gtest/gtest.h>

#include "door/shell/game_maintenance.h"
#include "door/shell/screens.h"
#include "tests/store/run_time.h"
#include "tests/store/store_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct AgeCase {
  const char* name;
  const char* date;
  Date today;
  std::int32_t age;
};

// Leap days count: 1/1/1927 to 1/1/2027 is 100 * 365 + 25 = 36525 days. That does not fit in a
// signed 16-bit number, hence the wider age.
TEST(DaysSince, CountsCalendarDaysFromARealDate) {
  const AgeCase cases[] = {
      {"same day", "9/14/1992", {1992, 9, 14}, 0},
      {"29 days", "9/14/1992", {1992, 10, 13}, 29},
      {"30 days", "9/14/1992", {1992, 10, 14}, 30},
      {"31st to 1st", "1/31/1993", {1993, 2, 1}, 1},
      {"30th to 1st", "1/30/1993", {1993, 2, 1}, 2},
      {"February end", "2/28/1993", {1993, 3, 1}, 1},
      {"February end in a leap year", "2/28/2024", {2024, 3, 1}, 2},
      {"the leap day", "2/29/2024", {2024, 3, 1}, 1},
      {"into an odd year", "12/31/1992", {1993, 1, 1}, 1},
      {"into an even year", "12/31/1993", {1994, 1, 1}, 1},
      {"four days over the year end", "12/28/2026", {2027, 1, 1}, 4},
      {"a year from an even year", "9/14/1992", {1993, 9, 14}, 365},
      {"a year over a leap day", "9/14/1991", {1992, 9, 14}, 366},
      {"a century back", "1/1/1927", {2027, 1, 1}, 36525},
      {"a date after today", "2/1/1993", {1993, 1, 31}, -1},
      {"a month ahead", "10/14/1992", {1992, 9, 14}, -30},
  };
  for (const auto& c : cases) EXPECT_EQ(DaysSince(c.date, c.today), c.age) << c.name;
}

// 30 days to a month, 365 to a year and one more in odd years, cut to 16
// bits: the old count, for a line 2 that names no day of the calendar.
TEST(DaysSince, KeepsTheOldCountForATextThatNamesNoDate) {
  // For 9/14/1992 the month and day make 9 * 30 + 14 = 284. The parts of x/y/z count as 0, so
  // nothing is subtracted, and 1992 * 365 + 284 = 727364 is cut to 6468.
  const AgeCase cases[] = {
      {"no year", "9/14", {1992, 9, 14}, static_cast<std::int16_t>(1992 * 365)},
      {"words", "x/y/z", {1992, 9, 14}, static_cast<std::int16_t>(1992 * 365 + 284)},
      {"hexadecimal parts", "$9/$E/$7C8", {1992, 9, 14}, static_cast<std::int16_t>(1992 * 365 + 284)},
      {"empty", "", {1992, 9, 14}, static_cast<std::int16_t>(1992 * 365 + 284)},
      {"empty in an odd year", "", {1993, 1, 1}, static_cast<std::int16_t>(1993 * 365 + 32)},
      {"month 13", "13/1/1992", {1992, 9, 14}, 284 - 391},
      {"February 30", "2/30/1993", {1993, 9, 14}, 285 - 91},
      {"February 29 of a common year", "2/29/1993", {1993, 3, 1}, 2},
      {"year 0", "9/14/0", {1992, 9, 14}, static_cast<std::int16_t>(1992 * 365)},
  };
  // For 2/30/1993 the years cancel out: today gives 270 + 14 + 1 = 285, the text 60 + 30 + 1 = 91,
  // and the age is 194.
  for (const auto& c : cases) EXPECT_EQ(DaysSince(c.date, c.today), c.age) << c.name;
}

class MaintenanceTest : public StoreTest {
 protected:
  // gtest builds a new fixture for each test, so a test that sets another MaxDays does not affect
  // the next one.
  MaintenanceTest() { t.session.MaxDays = 30; }

  void RunOn(Date today) {
    // The pass takes its day from the session, so this must be set before the call.
    t.session.Today = today;
    MaintainGames(t.session);
  }
};

TEST_F(MaintenanceTest, AGameIsDeletedOnceItIsMaxDaysOld) {
  // The game is 29 days old on the first day and 30 on the second, so reaching MaxDays is enough
  // to be deleted. Index and game are written anew for each day to keep the rounds independent.
  for (const auto& [today, survives] : {std::pair{Date{1992, 10, 13}, true}, std::pair{Date{1992, 10, 14}, false}}) {
    Index({"3", "4", "end"});
    Game(4, WaitingGame("BOB", "9/14/1992"));
    RunOn(today);
    EXPECT_EQ(HasGame(4), survives) << today.day;
    const Lines expected = survives ? Lines{"3", "4", "end"} : Lines{"3", "end"};
    EXPECT_EQ(IndexNow(), expected) << today.day;
  }
}

// A game played four days ago is not a week old at the year's end, and one
// dated a century back is old, not of a negative age.
TEST_F(MaintenanceTest, AgesAreCalendarDays) {
  t.session.MaxDays = 7;
  Index({"0", "1", "2", "3", "end"});
  Game(1, PlayingGame("ANN LEE", "BOB", "BOB", "12/28/2026"));
  Game(2, PlayingGame("ANN LEE", "BOB", "BOB", "1/1/1927"));
  Game(3, PlayingGame("ANN LEE", "BOB", "BOB", "12/25/2026"));
  // The ages are 4, 36525 and 7 against a limit of 7. In 16 bits 36525 would become -29011, and
  // game 2 would stay.
  RunOn(Date{2027, 1, 1});
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "end"}));
  EXPECT_TRUE(HasGame(1));
  EXPECT_FALSE(HasGame(2));
  EXPECT_FALSE(HasGame(3));
}

TEST_F(MaintenanceTest, SurvivorsKeepTheirOrderAndTheTotalIsKept) {
  // The pass keeps the order of the file, 9 before 1, where CreateGame and RemoveGameFiles sort.
  // The count is read as a number and written back, so its leading blank goes.
  Index({" 12", "9", "2", "5", "1", "end"});
  Game(9, PlayingGame("ANN LEE", "BOB", "BOB", "10/1/1992"));
  Game(2, FinishedGame("ANN LEE", "BOB", "1/1/1992"));
  Game(5, WaitingGame("BOB", "8/1/1992"));
  Game(1, WaitingGame("BOB", "10/10/1992"));
  RunOn(Date{1992, 10, 20});
  EXPECT_EQ(IndexNow(), (Lines{"12", "9", "1", "end"}));
  EXPECT_FALSE(HasGame(2));
  EXPECT_FALSE(HasGame(5));
  EXPECT_TRUE(HasGame(9));
  EXPECT_TRUE(HasGame(1));
}

TEST_F(MaintenanceTest, MaxDays0DeletesEveryGameButThoseDatedLater) {
  // An age of 0 already reaches this limit. The games dated later have ages of -30 and -1 and stay
  // below it.
  t.session.MaxDays = 0;
  Index({"0", "1", "2", "3", "end"});
  Game(1, WaitingGame("BOB", "9/14/1992"));
  Game(2, WaitingGame("BOB", "10/14/1992"));
  Game(3, WaitingGame("BOB", "9/15/1992"));
  RunOn(Date{1992, 9, 14});
  EXPECT_EQ(IndexNow(), (Lines{"0", "2", "3", "end"}));
  EXPECT_FALSE(HasGame(1));
}

TEST_F(MaintenanceTest, AListedGameWithoutItsFileIsDroppedAndThePassGoesOn) {
  // Game 6 has no file, which is an error for RemoveGameFiles. The pass must drop it and still
  // reach game 2, which is too old. The x ends the list.
  Index({"0", "1", "6", "2", "x", "end"});
  Game(1, WaitingGame("BOB", "9/1/1992"));
  Game(2, WaitingGame("BOB", "1/1/1990"));
  RunOn(Date{1992, 9, 14});
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "end"}));
  EXPECT_FALSE(HasGame(2));
}

TEST_F(MaintenanceTest, AnIndexWithoutEndGetsItBack) {
  Index({"0", "1"});
  Game(1, WaitingGame("BOB", "9/1/1992"));
  RunOn(Date{1992, 9, 14});
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "end"}));
}

TEST_F(MaintenanceTest, AnEmptyIndexIsRewrittenUnchangedAndOldTemporariesBlockNothing) {
  t.dir.WriteLines("VMaint.gam", {"junk"});
  Index({"7", "end"});
  RunOn(Date{1992, 9, 14});
  EXPECT_EQ(IndexNow(), (Lines{"7", "end"}));
}

TEST_F(MaintenanceTest, AGameListedTwiceIsErasedOnce) {
  // The second 3 is met when the game is already due for removal; it must neither raise an error
  // nor stay listed.
  Index({"0", "3", "3", "end"});
  Game(3, WaitingGame("BOB", "1/1/1990"));
  RunOn(Date{1992, 9, 14});
  EXPECT_EQ(IndexNow(), (Lines{"0", "end"}));
  EXPECT_FALSE(HasGame(3));
}

TEST_F(MaintenanceTest, ErasesEveryFileOfARemovedGameAndEveryFileOfAnUnlistedNumber) {
  Index({"0", "1", "2", "end"});
  Game(1, WaitingGame("BOB", "9/1/1992"));
  Game(2, WaitingGame("BOB", "1/1/1990"));
  Game(7, WaitingGame("BOB", "9/1/1992"));  // listed by no index: left by an older door
  const Lines side = {"junk"};
  for (const char* name : {"Vgame1.his", "Vgame2.his", "VGAME2.ROL", "Vgame5.rol"}) t.dir.WriteLines(name, side);
  // None of these names is Vgame, a number and one of the extensions gam, his or rol, so the pass
  // must leave them alone.
  for (const char* name : {"Vgame.gam", "Vgamex.his", "Vgame1.bak", "Vellgame.sco"}) t.dir.WriteLines(name, side);
  t.session.Today = Date{1992, 9, 14};
  const MaintenanceResult result = MaintainGameFiles(t.files, t.session.Today, t.session.MaxDays);
  // Game 1 is kept; game 2 goes by age and game 7 as unlisted. The three side files are
  // Vgame2.his, VGAME2.ROL and Vgame5.rol.
  EXPECT_EQ(result, (MaintenanceResult{1, 2, 3}));
  EXPECT_EQ(IndexNow(), (Lines{"0", "1", "end"}));
  for (const char* name : {"Vgame2.gam", "Vgame2.his", "VGAME2.ROL", "Vgame5.rol", "Vgame7.gam", "Vellgame.jnl"}) {
    EXPECT_FALSE(t.dir.Has(name)) << name;
  }
  for (const char* name : {"Vgame1.gam", "Vgame1.his", "Vgame.gam", "Vgamex.his", "Vgame1.bak", "Vellgame.sco"}) {
    EXPECT_TRUE(t.dir.Has(name)) << name;
  }
}

TEST(MaintenanceSummary, CountsWhatThePassDid) {
  // The counts stand for games kept, games removed and side files removed, in that order. Only 1
  // takes the singular.
  EXPECT_EQ(MaintenanceSummary({3, 1, 2}), "Maintenance: 3 games kept, 1 game removed, 2 side files removed");
  EXPECT_EQ(MaintenanceSummary({1, 0, 1}), "Maintenance: 1 game kept, 0 games removed, 1 side file removed");
}

TEST_F(MaintenanceTest, ShowsItsScreenOnTheLocalScreenOnly) {
  Index({"0", "end"});
  RunOn(Date{1992, 9, 14});
  std::string expected = kCallerClear + Fg(14);
  for (const auto& line : HeadingLines("")) expected += std::string(line) + "\r\n";
  expected += "\r\n\r\n" + Fg(15) + "                       Performing Game Maintenance\r\n";
  expected += "Maintenance: 0 games kept, 0 games removed, 0 side files removed\r\n";
  EXPECT_EQ(t.caller.local_only, expected);
  EXPECT_EQ(t.caller.sent, "");
  EXPECT_TRUE(t.caller.status_hidden);
}

TEST_F(MaintenanceTest, MissingIndexOrBadTotalEndWithARunTimeError) {
  // No index has been written yet, so this run fails on the missing file and the next one on the
  // count.
  EXPECT_EQ(RunTimeNumber([&] { RunOn(Date{1992, 9, 14}); }), 2);
  Index({"many", "end"});
  EXPECT_EQ(RunTimeNumber([&] { RunOn(Date{1992, 9, 14}); }), 106);
  EXPECT_EQ(IndexNow(), (Lines{"many", "end"}));
}

}  // namespace
