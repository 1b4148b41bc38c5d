/*
 * Reads, credits and sorts score entries held as alternating name and score lines. CreditWin works
 * on the raw lines and parses just the scores of the credited player, so an unreadable score
 * elsewhere does not stop it. SortScoreLines parses every score first and throws on one that is no
 * number, then sorts, trims and formats the table again.
 */
#include "door/store/score_file.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "common/run_time_error.h"
#include "common/text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A sum of scores held in the signed 32-bit range instead of wrapping.
std::int32_t ClampedSum(std::int32_t score, std::int32_t points) {
  // Added in 64 bits, where two 32-bit values cannot overflow: 2147483600 + 100 is held at
  // 2147483647.
  const std::int64_t sum = std::int64_t{score} + points;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::optional<std::int32_t> ReadScoreNumber(std::string_view line) {
  // Both this check and the stricter parse below must accept the line.
  if (!ReadLeadingNumber(line)) return std::nullopt;
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size()) return 0;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view number = line.substr(start, end - start);
  // from_chars takes a "-" but no "+".
  if (number.front() == '+') number.remove_prefix(1);
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole word must be digits after its sign, so "12abc" gives nullopt while "  +12 abc" gives
  // 12. A value beyond 32 bits ends here too.
  if (error != std::errc() || stop != number.data() + number.size()) return std::nullopt;
  return value;
}

// Rounds up, so 5 lines make 3 entries and no lines make none.
std::size_t ScoreEntryCount(const std::vector<std::string>& lines) { return (lines.size() + 1) / 2; }

ScoreEntry ReadScoreEntry(const std::vector<std::string>& lines, std::size_t index, std::string_view file_name) {
  const std::size_t name_line = 2 * index;
  const std::size_t score_line = name_line + 1;
  // An index past the last entry makes at() throw std::out_of_range.
  ScoreEntry entry{Truncated(lines.at(name_line), kScoreNameLength)};
  if (score_line < lines.size()) {
    const auto score = ReadScoreNumber(lines[score_line]);
    if (!score) {
      throw RunTimeError(RunTimeCode::InvalidNumericFormat, std::string(file_name),
                         "score line " + std::to_string(score_line + 1) + " is not a number");
    }
    entry.Score = *score;
  }
  return entry;
}

std::vector<ScoreEntry> ReadScoreEntries(const std::vector<std::string>& lines, std::string_view file_name) {
  std::vector<ScoreEntry> entries;
  const std::size_t count = ScoreEntryCount(lines);
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back(ReadScoreEntry(lines, i, file_name));
  return entries;
}

std::vector<std::string> ScoreLines(const std::vector<ScoreEntry>& entries) {
  std::vector<std::string> lines;
  lines.reserve(2 * entries.size());
  for (const auto& entry : entries) {
    lines.push_back(entry.Name);
    lines.push_back(std::to_string(entry.Score));
  }
  return lines;
}

// Names are compared after being cut to 30 characters, so a longer player_name matches no entry
// and is appended each time.
CreditedWin CreditWin(const std::vector<std::string>& lines, std::string_view player_name, std::int32_t points) {
  CreditedWin credited;
  std::vector<std::size_t> own_score_lines;
  std::int32_t own_score = 0;
  const std::size_t count = ScoreEntryCount(lines);
  credited.lines.reserve(2 * count + 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = Truncated(lines[2 * i], kScoreNameLength);
    // An odd last line has no score line: it is copied as an empty one.
    const std::string score_text = 2 * i + 1 < lines.size() ? Truncated(lines[2 * i + 1], kScoreTextLength) : "";
    credited.lines.push_back(name);
    if (name == player_name) {
      // Overwritten at each match, so the last entry decides: scores 5 and then 8, credited with
      // 3, both become 11.
      own_score = ReadScoreNumber(score_text).value_or(0);
      // The size before the push below is the position the score line is about to take.
      own_score_lines.push_back(credited.lines.size());
    }
    credited.lines.push_back(score_text);
  }
  if (own_score_lines.empty()) {
    credited.lines.emplace_back(player_name);
    credited.lines.push_back(std::to_string(points));
    return credited;
  }
  // Written back only after the loop, because an earlier entry of the name needs the score found
  // in the last one.
  const std::int32_t new_score = ClampedSum(own_score, points);
  for (const std::size_t line : own_score_lines) credited.lines[line] = std::to_string(new_score);
  credited.new_score = new_score;
  return credited;
}

std::vector<ScoreEntry> SortScoreTable(const std::vector<ScoreEntry>& entries) {
  std::vector<ScoreEntry> table;
  table.reserve(std::min(entries.size(), kScoreTableSlots));
  for (const auto& entry : entries) {
    // Slots are counted in named entries, so blank names use none up. Entries beyond the limit are
    // dropped in file order, before sorting, however high their score.
    if (table.size() == kScoreTableSlots) break;
    // An empty name (a blank line left by an editor) holds no player.
    if (!entry.Name.empty()) table.push_back(entry);
  }
  std::stable_sort(table.begin(), table.end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.Score > b.Score; });
  return table;
}

std::vector<std::string> SortScoreLines(const std::vector<std::string>& lines, std::string_view file_name) {
  auto table = SortScoreTable(ReadScoreEntries(lines, file_name));
  // Already in descending order, so a full table of 1000 loses its lowest entry, and among equals
  // the one that came last.
  if (table.size() > kScoreFileEntries) table.resize(kScoreFileEntries);
  return ScoreLines(table);
}
