#include "common/text_file.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(SplitLines, ReadsEveryLineEnd) {
  EXPECT_EQ(SplitLines("0\r\nend\r\n"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\nend\n"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\r\nend"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\r\nend\r\n\x1a"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\r\nen\x1a"
                       "d\r\n"),
            (Lines{"0", "en"}));
  EXPECT_EQ(SplitLines(""), Lines{});
  EXPECT_EQ(SplitLines("\r\n\r\n"), (Lines{"", ""}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
}

TEST(JoinLines, EndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinLines({"0", "end"}), "0\r\nend\r\n");
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(SplitLines(JoinLines({"", "x", ""})), (Lines{"", "x", ""}));
}
