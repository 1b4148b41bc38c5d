/*
 * Checks both directions: UTF-8 literals become single bytes, one of them at compile time through
 * constexpr, and bytes become UTF-8.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, LiteralsBecomeSingleBytes) {
  constexpr std::string_view box = "╔═╗ ■"_cp437;
  EXPECT_EQ(box, "\xC9\xCD\xBB \xFE");
  EXPECT_EQ("██▀▄"_cp437, "\xDB\xDB\xDF\xDC");
  EXPECT_EQ("plain"_cp437, "plain");
}

TEST(Cp437, ConvertsToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB A \xFE"), "╔═╗ A ■");
  EXPECT_EQ(Cp437ToUtf8("\x82"), "é");
}
