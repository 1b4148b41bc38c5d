/*
 * Compares the main menu byte for byte with a text built here from the same status and score,
 * colours and line ends included. RunMainMenu draws the menu, takes one key, acts on it and draws
 * again until 8 is pressed, so the expected output is a chain of menus with the output of the
 * chosen commands in between.
 */
#include "door/shell/main_menu.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "tests/support/test_door.h"

namespace {

const std::string kEsc = "\x1b";
std::string Fg(const char* code) { return kEsc + "[" + code + "m"; }

std::string Heading() {
  // The drawing is written as UTF-8 in the source, while the caller gets one CP437 byte for each
  // character, so those lines need the conversion before they can be compared.
  return Fg("1;33") + std::string("                              Hollerwick BBS\r\n") +
         std::string("                  ╖─╖         ╥\r\n"_cp437) +
         std::string("                  ║─╢ ╓─╖ ╓── ║/ ╓─╥ ╓─╖ ╥╥╥ ╥╥╥ ╓─╖ ╖─╖\r\n"_cp437) +
         std::string("                  ╜─╜ ╙─╙ ╙── ╨└ ╙─╢ ╙─╙ ╜ ╜ ╜ ╜ ╙─╜ ╜ ╜\r\n"_cp437) +
         std::string("                                  ─╜\r\n"_cp437);
}

std::string Row(const std::string& label, const std::string& value) {
  return Fg("1;32") + label + Fg("1;36") + value + "\r\n";
}

// The labels are of two lengths on purpose. A number or the finished list follows a label of 29
// characters; the other lists bring two leading blanks of their own and follow one of 27, so both
// kinds of value start in column 30.
std::string Menu(const StatusSummary& s, int score) {
  return kCallerClear + Heading() + Fg("1;37") + "\r\n" +
         Row("Total Games Finished:        ", std::to_string(s.GamesFinishedTotal)) +
         Row("Finished Games:              ", s.FinishedList) + Row("Active Games:              ", s.ActiveList) +
         Row("Games Needing More Players:", s.NeedPlayersList) + Row("You Are In Games:          ", s.MyGamesList) +
         Row("It Is Your Turn In:        ", s.MyTurnList) +
         Row("Your Score is:               ", std::to_string(score)) + " \r\n" + Fg("1;34") +
         "     1...Select A Game                   5...See Instructions\r\n"
         "     2...Start A New Game                6...BackGammon Rules\r\n"
         "     3...Kill A Game                     7...View Scores\r\n"
         "     4...Join A Game                     8...Quit Back To BBS\r\n"
         " \r\n" +
         Fg("1;35") + "Command: ";
}

TEST(MainMenu, ShowsTheStatusSummaryWithValuesInColumnThirty) {
  TestDoor t;
  t.session.status = StatusSummary{7, "1 ", "  2  3", "  3", "  1  2", "  2"};
  t.session.PlayerScore = 55;
  ShowMainMenu(t.session);
  const std::string sent = t.caller.Take();
  EXPECT_EQ(sent, Menu(t.session.status, 55));
  // Every status value starts in column 30 (counting from 1).
  EXPECT_NE(sent.find("Total Games Finished:        " + Fg("1;36") + "7"), std::string::npos);
  EXPECT_EQ(std::string("Active Games:              ").size() + 2, 29u);
}

TEST(MainMenu, OtherKeysRedrawAndEightClearsAndEnds) {
  TestDoor t;
  // Four keys, four menus: 9, a and Enter do nothing but redraw, without an echo, and 8 clears the
  // screen and returns.
  t.caller.Type("9a\r8");
  RunMainMenu(t.session);
  const std::string menu = Menu(t.session.status, 0);
  EXPECT_EQ(t.caller.Take(), menu + menu + menu + menu + kCallerClear);
}

TEST(MainMenu, InstructionsEchoWithoutALineEnd) {
  TestDoor t;
  t.dir.WriteBytes("VNstruct.txt", "How to play.\r\n");
  // The k ends the pause after the text. Without it that pause would take the 8, and the menu
  // would have no key left to end on.
  t.caller.Type("5k8");
  RunMainMenu(t.session);
  const std::string menu = Menu(t.session.status, 0);
  EXPECT_EQ(t.caller.Take(), menu + "See Instructions" + kCallerClear + Fg("1;37") + "How to play.\r\n \r\n \r\n" + menu +
                                 kCallerClear);
}

}  // namespace
