/*
 * Pins down the small text helpers by example: splitting at a separator, two readers of numbers
 * that treat bad input differently, a digit check and the removal of control characters.
 */
#include "common/text.h"

#include <gtest/gtest.h>

TEST(SplitAt, SplitsAtTheFirstSeparatorOnly) {
  EXPECT_EQ(SplitAt('.', "2.5"), std::make_pair(std::string("2"), std::string("5")));
  // Without a separator the whole text is the first part and the second is empty.
  EXPECT_EQ(SplitAt('.', "25"), std::make_pair(std::string("25"), std::string()));
  EXPECT_EQ(SplitAt(' ', "MAXDAYS 30"), std::make_pair(std::string("MAXDAYS"), std::string("30")));
  EXPECT_EQ(SplitAt('/', "9/14/1992"), std::make_pair(std::string("9"), std::string("14/1992")));
  EXPECT_EQ(SplitAt('-', ""), std::make_pair(std::string(), std::string()));
}

TEST(ReadNumber, FollowsTheControlFileRules) {
  struct Case {
    const char* text;
    std::int16_t value;
  };
  // Bad text gives 0, and so does a number followed by a blank. $ starts a hexadecimal number.
  // Values wrap to 16 signed bits: 65535 becomes -1, and 32768 becomes -32768.
  const Case cases[] = {
      {"30", 30},    {"  30", 30}, {"-5", -5},        {"+7", 7},  {"$1F", 31}, {"$ff", 255},
      {"30 ", 0},    {"", 0},      {"abc", 0},        {"3x", 0},  {"-", 0},    {"$", 0},
      {"65535", -1}, {"65536", 0}, {"32768", -32768}, {"- 5", 0}, {"0x10", 0}, {"007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber16(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadLeadingNumber, TakesTheNumberThatStartsALine) {
  EXPECT_EQ(ReadLeadingNumber("64"), 64);
  EXPECT_EQ(ReadLeadingNumber("  12 rest"), 12);
  EXPECT_EQ(ReadLeadingNumber("-3"), -3);
  // Empty or blank text counts as 0; std::nullopt is kept for text that is there but is no number.
  EXPECT_EQ(ReadLeadingNumber(""), 0);
  EXPECT_EQ(ReadLeadingNumber("   "), 0);
  EXPECT_EQ(ReadLeadingNumber("x1"), std::nullopt);
  EXPECT_EQ(ReadLeadingNumber("12abc"), std::nullopt);
  EXPECT_EQ(ReadLeadingNumber("-"), std::nullopt);
}

TEST(IsDecimalDigits, AcceptsOnlyDigits) {
  EXPECT_TRUE(IsDecimalDigits("05"));
  EXPECT_FALSE(IsDecimalDigits(""));
  EXPECT_FALSE(IsDecimalDigits(" 3"));
  EXPECT_FALSE(IsDecimalDigits("../1"));
  EXPECT_FALSE(IsDecimalDigits("-1"));
}

TEST(WithoutControlCharacters, DropsControlBytesAndDelKeepsTheRest) {
  EXPECT_EQ(WithoutControlCharacters("JOHN SMITH"), "JOHN SMITH");
  // ESC and BEL go, but the printable rest of the sequences stays as text.
  EXPECT_EQ(WithoutControlCharacters("\x1b[2JX\x1b]0;T\a"), "[2JX]0;T");
  // The length is given because the text holds a NUL, at which a plain literal would end.
  EXPECT_EQ(WithoutControlCharacters(std::string("A\0B\x7f\r\n\tC", 8)), "ABC");
  EXPECT_EQ(WithoutControlCharacters("  \x80\xfe\xff  "), "  \x80\xfe\xff  ");
  EXPECT_EQ(WithoutControlCharacters(""), "");
}
