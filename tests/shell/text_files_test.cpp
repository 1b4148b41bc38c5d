/*
 * Shows VRules.txt through ShowRules and compares the exact bytes sent: the text, or a notice that
 * it is missing, then two blank lines and a wait for a key.
 */
#include "door/shell/text_files.h"

#include <gtest/gtest.h>

#include "tests/support/test_door.h"

namespace {

const std::string kWhite = "\x1b[1;37m";

TEST(TextFiles, AMissingFileIsReportedAndTheKeyWaitFollows) {
  TestDoor t;
  t.caller.Type("k");
  ShowRules(t.door);
  EXPECT_EQ(t.caller.Take(), kCallerClear + kWhite + "File VRules.txt missing - please inform sysop\r\n \r\n \r\n");
  EXPECT_TRUE(t.caller.AllTyped());
}

TEST(TextFiles, AnEmptyFileShowsOnlyTheTwoBlankLines) {
  TestDoor t;
  t.dir.WriteBytes("VRules.txt", "");
  t.caller.Type("k");
  ShowRules(t.door);
  EXPECT_EQ(t.caller.Take(), kCallerClear + kWhite + " \r\n \r\n");
}

TEST(TextFiles, StopEndsTheFileEarlyThenTheBlankLinesAndTheKey) {
  TestDoor t;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "rule\r\n";
  // The name on disk differs in case from the one in the notice and must still be found.
  t.dir.WriteBytes("vrules.TXT", text);
  t.caller.Type("Sk");
  ShowRules(t.door);
  std::string expected = kCallerClear + kWhite;
  // The S answers the pause after 23 lines, so the other 17 of the 40 are not sent.
  for (int i = 0; i < 23; ++i) expected += "rule\r\n";
  expected += "Continue,Stop,Non-stop ? " + std::string(26, '\b') + " \r\n \r\n";
  EXPECT_EQ(t.caller.Take(), expected);
  EXPECT_TRUE(t.caller.AllTyped());
}

}  // namespace
