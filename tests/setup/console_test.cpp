/*
 * Tests ReadLine by scripting the keys and looking at both the returned line and the echo on the
 * screen. Each script ends its line with "\r"; without it ReadKey would run out of keys and throw
 * ConsoleClosed.
 */
#include "setup/console.h"

#include <gtest/gtest.h>

#include "tests/setup/scripted_console.h"

TEST(ReadLine, EchoesTheLineAndEndsAtEnter) {
  ScriptedConsole console("Mary Ann\rnext");
  console.Write("Name: ");
  EXPECT_EQ(console.ReadLine(), "Mary Ann");
  EXPECT_EQ(console.Screen().Text(1, 1, 15), "Name: Mary Ann ");
  EXPECT_EQ(console.Screen().CursorRow(), 2) << "Enter echoes a line end";
  EXPECT_EQ(console.KeysLeft(), 4u);
}

// "ab" loses b, gains c, then four backspaces follow: two empty the line and two find nothing to
// remove. The blanks after "xy" show that the echo was erased too.
TEST(ReadLine, BackspaceRemovesTheLastCharacter) {
  ScriptedConsole console("ab\bc\b\b\b\bxy\r");
  EXPECT_EQ(console.ReadLine(), "xy");
  EXPECT_EQ(console.Screen().Text(1, 1, 4), "xy  ");
}

TEST(ReadLine, IgnoresControlKeys) {
  // Escape, Tab, Ctrl-Z, a line feed and a key without a character: none may
  // reach a line of the control file.
  ScriptedConsole console(std::string("a\x1b\t\x1a\n\0b\r", 8));
  // The length of 8 given above carries the script past its NUL, so b and Enter are still typed.
  EXPECT_EQ(console.ReadLine(), "ab");
}

// The 45 keys past the limit are dropped, not held back: the backspace takes the 255th n, leaving
// 254, and "!" fills the place again.
TEST(ReadLine, KeepsAtMost255Characters) {
  ScriptedConsole console(std::string(300, 'n') + "\b!\r");
  const auto line = console.ReadLine();
  EXPECT_EQ(line, std::string(254, 'n') + "!");
}

// 0x82 is negative where char is signed, so a plain "below blank" test for control keys would lose
// it.
TEST(ReadLine, KeepsCodePage437Characters) {
  ScriptedConsole console("\x82t\x82\r");
  EXPECT_EQ(console.ReadLine(), "\x82t\x82");
}

TEST(ReadLine, AnEmptyLineIsEmpty) {
  ScriptedConsole console("\r");
  EXPECT_EQ(console.ReadLine(), "");
}
