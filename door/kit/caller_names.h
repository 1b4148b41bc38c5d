// The caller's first and last name as the door receives them: upper case,
// no control characters (a name must never break a line of a data file),
// each at most 30 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

inline constexpr std::size_t kCallerNameLimit = 30;

// Control characters (0-31 and 127) removed, the blanks around the name
// trimmed, a to z upper-cased, cut to 30 characters. Code page 437 letters
// (128-255) are kept as they are.
[[nodiscard]] std::string NormalisedName(std::string_view name);

// A full name split as the kit splits every one-line name: the first name is
// the text before the first blank, the last name everything after it
// (trimmed), empty for a one-word name. Both normalised.
[[nodiscard]] std::pair<std::string, std::string> SplitFullName(std::string_view full_name);

// The text without its control characters and without the blanks around it.
[[nodiscard]] std::string CleanedText(std::string_view text);
