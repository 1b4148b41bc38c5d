/*
 * Reads numbers from text and makes cleaned, cut or upper-cased copies of strings. Both number
 * readers share ReadDigits, which stops at the first character that is no digit and leaves it to
 * the caller to judge what follows. ParseNumber demands that nothing follows, while
 * ReadLeadingNumber accepts a blank and ignores the rest. The fixed-width readers build on
 * ParseNumber and turn its failures into 0.
 */
#include "common/text.h"

#include <cctype>

std::pair<std::string, std::string> SplitAt(char separator, std::string_view text) {
  const auto at = text.find(separator);
  // A separator at the very end also gives an empty tail, so the result alone does not tell "a/"
  // from "a" when splitting at '/'.
  if (at == std::string_view::npos) return {std::string(text), std::string()};
  return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  // One test covers both failures: 'A' is 10, which base 10 rejects, and a character that is no
  // digit stays -1.
  return value < base ? value : -1;
}

// Reads digits of the base from text[pos...]; keeps the low 64 bits.
// Returns the number of digits read.
std::size_t ReadDigits(std::string_view text, std::size_t pos, int base, std::uint64_t& value) {
  std::size_t count = 0;
  value = 0;
  while (pos + count < text.size()) {
    const int digit = DigitValue(text[pos + count], base);
    if (digit < 0) break;
    // Unsigned arithmetic wraps on overflow, so a number that is too long loses its high bits and
    // is not reported as an error.
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    ++count;
  }
  return count;
}

}  // namespace

std::optional<std::int64_t> ParseNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  std::uint64_t magnitude = 0;
  const std::size_t digits = ReadDigits(text, pos, base, magnitude);
  // Rejects a bare sign or "$" as well as leftovers: "12 " reads two digits but has three
  // characters.
  if (digits == 0 || pos + digits != text.size()) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

std::int16_t ReadNumber16(std::string_view text) {
  // The cut wraps and does not clamp: "70000" gives 70000 - 65536 = 4464, and "$FFFF" gives -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ParseNumber(text).value_or(0)));
}

std::int32_t ReadNumber32(std::string_view text) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseNumber(text).value_or(0)));
}

bool IsDecimalDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<std::int64_t> ReadLeadingNumber(std::string_view line) {
  std::size_t pos = 0;
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  // Only blanks, or nothing at all, counts as 0; a lone "-" gets past this test and fails below
  // for want of digits.
  if (pos == line.size()) return 0;
  bool negative = false;
  if (line[pos] == '+' || line[pos] == '-') {
    negative = line[pos] == '-';
    ++pos;
  }
  std::uint64_t magnitude = 0;
  const std::size_t digits = ReadDigits(line, pos, 10, magnitude);
  if (digits == 0) return std::nullopt;
  pos += digits;
  // "12 abc" is 12, but "12abc" is no number.
  if (pos < line.size() && !is_blank(line[pos])) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 128 up are negative and would fail the >= 32 test without
    // this conversion.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) kept += c;
  }
  return kept;
}

std::string Truncated(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}
