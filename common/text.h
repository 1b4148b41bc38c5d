// Text and number reading shared by the door and the setup program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Splits text at the first occurrence of separator: the part before it and the
// part after it. Without the separator the head is the whole text, the tail empty.
[[nodiscard]] std::pair<std::string, std::string> SplitAt(char separator, std::string_view text);

// A whole text read as a number: leading blanks, an optional "+" or "-", then
// decimal digits, or "$" and hexadecimal digits. Anything else, a trailing
// blank included, is no number. The value is not cut to any width here.
[[nodiscard]] std::optional<std::int64_t> ParseNumber(std::string_view text);

// ParseNumber with every failure read as 0, cut to its low 16 bits.
[[nodiscard]] std::int16_t ReadNumber16(std::string_view text);

// ParseNumber with every failure read as 0, cut to its low 32 bits.
[[nodiscard]] std::int32_t ReadNumber32(std::string_view text);

// True when text is one or more decimal digits and nothing else.
[[nodiscard]] bool IsDecimalDigits(std::string_view text);

// The number at the start of a line, as a text-file reader takes it: blanks
// skipped, an optional sign, decimal digits, ended by a blank or the line's
// end (the rest of the line is skipped). An empty or blank line is 0;
// anything else that is no number gives nullopt (a run-time error 106 for
// the caller to raise).
[[nodiscard]] std::optional<std::int64_t> ReadLeadingNumber(std::string_view line);

// The first n bytes of text (all of it when shorter).
[[nodiscard]] std::string Truncated(std::string_view text, std::size_t n);

// The text without its control characters (0-31) and DEL (127); code page
// 437 characters (128-255) are kept. Names read from data files reach the
// caller through it, as names from drop files do.
[[nodiscard]] std::string WithoutControlCharacters(std::string_view text);

// Upper-cases a to z only.
[[nodiscard]] std::string UpperAscii(std::string_view text);
