// The game index "Vellgame.gam" as the door reads and rewrites it, from any
// bytes. Reading gives the list or the run-time error 106 of a first line
// that holds no number; every rewrite is a whole index ending in "end" that
// says what the operation promises.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "fuzz/fuzz_check.h"

namespace {

// The list lines read as the index reads them (decimal only).
std::vector<int> ListedNumbers(const IndexLines& index) {
  std::vector<int> numbers;
  for (const auto& line : ListGames(index).numbers) numbers.push_back(DecimalNumber16(line));
  return numbers;
}

bool EndsTheList(const IndexLines& index) { return !index.empty() && index.back() == kIndexEnd; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int game_number = input.ConsumeIntegralInRange(1, 99);
  const IndexLines index = SplitLines(input.ConsumeRemainingBytesAsString());

  const int free_number = LowestFreeGameNumber(index);
  const std::vector<int> listed = ListedNumbers(index);
  FUZZ_REQUIRE(free_number >= 1 && std::find(listed.begin(), listed.end(), free_number) == listed.end());

  const IndexLines with_game = IndexWithGame(index, game_number);
  FUZZ_REQUIRE(EndsTheList(with_game) && ListGames(with_game).has_end);
  FUZZ_REQUIRE(ListedNumbers(with_game).back() == game_number);

  const IndexLines without_game = IndexWithoutGame(index, game_number);
  const std::vector<int> left = ListedNumbers(without_game);
  FUZZ_REQUIRE(EndsTheList(without_game) && std::find(left.begin(), left.end(), game_number) == left.end());

  const IndexLines counted = IndexWithFinishedGame(index);
  FUZZ_REQUIRE(counted.size() == std::max<std::size_t>(index.size(), 1));
  FUZZ_REQUIRE(std::equal(counted.begin() + 1, counted.end(), index.begin() + (index.empty() ? 0 : 1)));

  try {
    (void)GamesFinishedOf(index);
  } catch (const RunTimeError& error) {
    FUZZ_REQUIRE(error.Number() == 106);
  }
  try {
    const IndexLines sorted = SortedIndex(index);
    const std::vector<int> numbers = ListedNumbers(sorted);
    FUZZ_REQUIRE(EndsTheList(sorted) && ListGames(sorted).numbers.size() + 2 == sorted.size());
    FUZZ_REQUIRE(std::is_sorted(numbers.begin(), numbers.end()));
    FUZZ_REQUIRE(std::find(numbers.begin(), numbers.end(), 0) == numbers.end());
    FUZZ_REQUIRE(SortedIndex(sorted) == sorted);
  } catch (const RunTimeError& error) {
    FUZZ_REQUIRE(error.Number() == 106);
  }
  return 0;
}
