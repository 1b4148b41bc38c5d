// The score file "Vellgame.sco": two lines per player (name, score), highest
// score first. Everything here works on the file's lines in memory; the
// callers read and replace the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"

// The score file's name as the door creates and finds it.
inline constexpr const char* kScoreFile = "Vellgame.sco";

// A name line keeps its first 30 characters; a score line copied as text its
// first 255.
constexpr std::size_t kScoreNameLength = 30;
constexpr std::size_t kScoreTextLength = 255;
// The sort holds at most 1000 entries and writes back at most 999, so one
// win can add an entry before the next sort.
constexpr std::size_t kScoreTableSlots = 1000;
constexpr std::size_t kScoreFileEntries = 999;
// What the readers take of the score file: the entries of the sort's table,
// two lines each, each line up to 255 characters.
inline constexpr LineLimits kScoreFileLimits{2 * kScoreTableSlots, kScoreTextLength};

struct ScoreEntry {
  std::string Name;  // empty: a free slot
  std::int32_t Score = 0;

  bool operator==(const ScoreEntry&) const = default;
};

// A score line read as a number: blanks skipped, an optional sign, decimal
// digits ended by a blank or the line's end (the rest of the line is
// skipped). A blank line reads 0. nullopt when the line holds no number or
// one outside the signed 32-bit range.
[[nodiscard]] std::optional<std::int32_t> ReadScoreNumber(std::string_view line);

// The number of entries in the lines: an odd last line is an entry whose
// score line is missing.
[[nodiscard]] std::size_t ScoreEntryCount(const std::vector<std::string>& lines);

// Entry `index` (from 0) of the lines: the name cut to 30 characters, the
// score by ReadScoreNumber, 0 when the score line is missing. A score line
// that is no number is run-time error 106, reported against file_name.
[[nodiscard]] ScoreEntry ReadScoreEntry(const std::vector<std::string>& lines, std::size_t index, std::string_view file_name);

// Every entry of the lines, in file order; an empty name line gives an entry
// with an empty name.
[[nodiscard]] std::vector<ScoreEntry> ReadScoreEntries(const std::vector<std::string>& lines, std::string_view file_name);

// The lines of the entries: the name, then the score in decimal.
[[nodiscard]] std::vector<std::string> ScoreLines(const std::vector<ScoreEntry>& entries);

// The result of crediting a win to the lines of the score file.
struct CreditedWin {
  std::vector<std::string> lines;
  // The caller's new score when the caller had an entry; nullopt when a new
  // entry was appended.
  std::optional<std::int32_t> new_score;
};

// Credits player_name with points. Every name line is kept cut to 30
// characters and every other entry's score line is copied as text (cut to
// 255), unread. When the caller has an entry, its score becomes the score
// it holds in these lines plus points (the last entry counts when the name
// stands twice; a score that is no number counts as 0), written into every
// entry of that name. Otherwise the entry player_name, points is appended.
[[nodiscard]] CreditedWin CreditWin(const std::vector<std::string>& lines, std::string_view player_name, std::int32_t points);

// The score table of one sort: the entries with a name, at most the first
// 1000 of them, in descending order of score. The sort is stable: equal
// scores keep their order, so an appended entry stays behind every entry
// with the same score.
[[nodiscard]] std::vector<ScoreEntry> SortScoreTable(const std::vector<ScoreEntry>& entries);

// The lines of the sorted file: SortScoreTable of the lines' entries, of
// which the first 999 are written back. A score line that is no number is
// run-time error 106, reported against file_name.
[[nodiscard]] std::vector<std::string> SortScoreLines(const std::vector<std::string>& lines, std::string_view file_name);
