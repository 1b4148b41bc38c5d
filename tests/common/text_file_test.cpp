/*
 * Checks the splitting of text into lines, the joining back, and LineCollector, which does the
 * splitting piece by piece within limits. SplitLines is pinned down by examples first, then
 * CutLines builds on it to work out what the collector must give, so a change to SplitLines moves
 * the expected results of the collector as well.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>

using Lines = std::vector<std::string>;

TEST(SplitLines, ReadsEveryLineEnd) {
  EXPECT_EQ(SplitLines("0\r\nend\r\n"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\nend\n"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\r\nend"), (Lines{"0", "end"}));
  EXPECT_EQ(SplitLines("0\r\nend\r\n\x1a"), (Lines{"0", "end"}));
  // The literal is broken in two because a hex escape takes every hex digit that follows: written
  // in one, the d would become part of the escape.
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

// What LineCollector must give: every line of SplitLines of the first
// MostBytes() bytes cut to the line length, the first `lines` of them.
Lines CutLines(std::string_view content, LineLimits limits) {
  // The byte limit comes before the splitting. With 100 x and limits {3, 4} only the first bytes
  // count, all of one line, so the result is "xxxx" and the "end" after it is never reached.
  Lines lines = SplitLines(content.substr(0, std::min(content.size(), limits.MostBytes())));
  if (lines.size() > limits.lines) lines.resize(limits.lines);
  for (auto& line : lines) line = line.substr(0, std::min(line.size(), limits.line_length));
  return lines;
}

TEST(LineCollector, KeepsWhatSplitLinesKeepsWithinTheLimitsWhereverTheBytesAreCut) {
  struct Case {
    const char* name;
    std::string content;
    LineLimits limits;
  };
  const std::vector<Case> cases = {
      {"crlf lines", "0\r\nend\r\n", {5, 10}},
      {"lf and a last line without end", "0\nend", {5, 10}},
      {"ctrl-z ends the content",
       "0\r\nen\x1a"
       "d\r\n",
       {5, 10}},
      {"empty lines", "\r\n\r\n", {5, 10}},
      {"cut at the line length", "abcdefgh\r\nxy\r\n", {5, 3}},
      {"a cr just past the length", "abc\r\nabcd\r\n", {5, 3}},
      {"a cr inside a line", "ab\rcd\r\n", {5, 10}},
      {"a last line that is only cr", "a\r\n\r", {5, 10}},
      {"only the first lines", "1\r\n2\r\n3\r\n4\r\n", {2, 10}},
      {"no lines wanted", "1\r\n2\r\n", {0, 10}},
      {"a long line then more", std::string(10, 'x') + "\r\nend\r\n", {3, 4}},
      {"lines up to the byte limit", "abcd\r\nefgh\r\nijkl\r\n", {3, 4}},
      {"a long line ends the bytes", std::string(100, 'x') + "\r\nend\r\n", {3, 4}},
      {"empty", "", {3, 4}},
  };
  for (const auto& c : cases) {
    const Lines expected = CutLines(c.content, c.limits);
    // Pieces of one byte part each CR from its LF; the largest size hands over the content whole.
    // Empty content makes no Take call at all, so Finish alone must give no lines.
    for (std::size_t piece = 1; piece <= c.content.size() + 1; ++piece) {
      LineCollector collector(c.limits);
      for (std::size_t at = 0; at < c.content.size(); at += piece) {
        if (!collector.Take(std::string_view(c.content).substr(at, piece))) break;
      }
      EXPECT_EQ(std::move(collector).Finish(), expected) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(LineCollector, WantsNoMoreOnceItsLinesAreThere) {
  LineCollector collector(LineLimits{2, 255});
  EXPECT_TRUE(collector.Take("1\r\n"));
  EXPECT_FALSE(collector.Take("2\r\n3\r\n"));
  LineCollector ended(LineLimits{2, 255});
  EXPECT_FALSE(ended.Take("1\x1a"));
  // No more bytes than two full lines with their line ends.
  LineCollector endless(LineLimits{2, 4});
  // Two lines of 4 with two bytes of line end each make 12 bytes, so after 11 one more is still
  // wanted.
  EXPECT_TRUE(endless.Take(std::string(11, '\0')));
  EXPECT_FALSE(endless.Take(std::string(4096, '\0')));
  EXPECT_EQ(std::move(endless).Finish(), Lines{std::string(4, '\0')});
}
