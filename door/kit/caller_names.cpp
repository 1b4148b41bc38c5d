/*
 * Builds clean names in passes: control characters go first, then the outer blanks, then
 * upper-casing and the length cut.
 */
#include "door/kit/caller_names.h"

#include "common/text.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string CleanedText(std::string_view text) { return std::string(TrimBlanks(WithoutControlCharacters(text))); }

std::string NormalisedName(std::string_view name) { return Truncated(UpperAscii(CleanedText(name)), kCallerNameLimit); }

std::pair<std::string, std::string> SplitFullName(std::string_view full_name) {
  // Cleaned before the split, so leading blanks cannot empty the first name: "  ann lee" gives ANN
  // and LEE.
  const std::string cleaned = CleanedText(full_name);
  const auto [first, last] = SplitAt(' ', cleaned);
  return {NormalisedName(first), NormalisedName(last)};
}
