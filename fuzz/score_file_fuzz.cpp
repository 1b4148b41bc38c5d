// The score file "Vellgame.sco" from any bytes: the caller's win credited
// and the file sorted as a win does it. Reading either works or is the
// run-time error 106 of a score line that holds no number; the sorted file
// is at most 999 entries with names, highest score first, and sorting it
// again changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "door/store/score_file.h"
#include "fuzz/fuzz_check.h"

namespace {

void RequireSortedFile(const std::vector<std::string>& lines) {
  FUZZ_REQUIRE(lines.size() % 2 == 0 && lines.size() <= 2 * kScoreFileEntries);
  const std::vector<ScoreEntry> entries = ReadScoreEntries(lines, kScoreFile);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    FUZZ_REQUIRE(!entries[i].Name.empty() && entries[i].Name.size() <= kScoreNameLength);
    if (i > 0) FUZZ_REQUIRE(entries[i - 1].Score >= entries[i].Score);
  }
  FUZZ_REQUIRE(SortScoreLines(lines, kScoreFile) == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string player = input.ConsumeRandomLengthString(kScoreNameLength);
  // A player name as the kit builds it: no control characters, never empty.
  for (char& c : player) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = 'A';
  }
  if (player.empty()) player = "ANN LEE";
  const std::int32_t points = input.ConsumeIntegralInRange<std::int32_t>(1, 192);
  const std::vector<std::string> lines = SplitLines(input.ConsumeRemainingBytesAsString());

  try {
    RequireSortedFile(SortScoreLines(lines, kScoreFile));
  } catch (const RunTimeError& error) {
    FUZZ_REQUIRE(error.Number() == 106);
  }

  const CreditedWin credited = CreditWin(lines, player, points);
  if (credited.new_score) {
    bool found = false;
    for (std::size_t i = 0; i + 1 < credited.lines.size(); i += 2) {
      if (credited.lines[i] == player) found = credited.lines[i + 1] == std::to_string(*credited.new_score);
    }
    FUZZ_REQUIRE(found);
  } else {
    FUZZ_REQUIRE(credited.lines.size() >= 2 && credited.lines[credited.lines.size() - 2] == player &&
                 credited.lines.back() == std::to_string(points));
  }
  try {
    RequireSortedFile(SortScoreLines(credited.lines, kScoreFile));
  } catch (const RunTimeError& error) {
    FUZZ_REQUIRE(error.Number() == 106);
  }
  return 0;
}
