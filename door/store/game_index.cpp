/*
 * Edits the game index as lines in memory: the total of finished games, then the listed numbers,
 * then the end line. The Index functions return a new index and leave their input alone.
 * RemoveGameFiles and CountFinishedGame read the stored index and put the result into a
 * transaction, so one lock must span the read and the commit, or another node's change could be
 * lost.
 */
#include "door/store/game_index.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/run_time_error.h"
#include "common/text.h"
#include "door/store/game_file.h"

namespace {

// Line 1, or empty text for an empty file.
std::string FirstLine(const IndexLines& index) { return index.empty() ? std::string() : index.front(); }

// Appends the list lines up to "end" for which keep(line) holds.
template <typename Keep>
void CopyList(const IndexLines& index, IndexLines& into, Keep keep) {
  for (const auto& line : ListGames(index).numbers) {
    if (keep(line)) into.push_back(line);
  }
}

}  // namespace

ListedGames ListGames(const IndexLines& index) {
  ListedGames listed;
  for (std::size_t i = 1; i < index.size(); ++i) {
    if (index[i] == kIndexEnd) {
      listed.has_end = true;
      break;
    }
    listed.numbers.push_back(index[i]);
  }
  return listed;
}

std::int32_t GamesFinishedOf(const IndexLines& index) {
  const auto total = ReadLeadingNumber(FirstLine(index));
  if (!total) throw RunTimeError(RunTimeCode::InvalidNumericFormat, kGameIndexName, "line 1 is not a number");
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*total));
}

int LowestFreeGameNumber(const IndexLines& index) {
  std::set<int> used;
  // A line that is no number adds 0, which cannot matter to a search from 1. Listed 1, 2 and 4
  // give 3; a full list of 1 to 99 gives 100, which AddNewGame refuses.
  for (const auto& line : ListGames(index).numbers) used.insert(DecimalNumber16(line));
  int number = 1;
  while (used.count(number) != 0) ++number;
  return number;
}

IndexLines IndexWithGame(const IndexLines& index, int game_number) {
  IndexLines result{FirstLine(index)};
  CopyList(index, result, [](const std::string&) { return true; });
  result.push_back(std::to_string(game_number));
  result.push_back(kIndexEnd);
  return result;
}

IndexLines IndexWithoutGame(const IndexLines& index, int game_number) {
  IndexLines result{FirstLine(index)};
  // Compared as numbers, so for game 7 the line "07" goes as well as "7", duplicates included.
  CopyList(index, result, [game_number](const std::string& line) { return DecimalNumber16(line) != game_number; });
  result.push_back(kIndexEnd);
  return result;
}

IndexLines SortedIndex(const IndexLines& index) {
  const std::int32_t total = GamesFinishedOf(index);
  std::vector<std::int16_t> numbers;
  for (const auto& line : ListGames(index).numbers) {
    const std::int16_t number = DecimalNumber16(line);
    // The first line that reads as 0 ends the list: of 3, x, 1 only 3 is kept.
    if (number == 0) break;
    numbers.push_back(number);
  }
  // Neighbours change places only when the later one is smaller.
  const std::size_t n = numbers.size();
  for (std::size_t pass = 0; pass < n; ++pass) {
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (numbers[j + 1] < numbers[j]) std::swap(numbers[j], numbers[j + 1]);
    }
  }
  IndexLines result{std::to_string(total)};
  for (const auto number : numbers) result.push_back(std::to_string(number));
  result.push_back(kIndexEnd);
  return result;
}

IndexLines IndexWithFinishedGame(const IndexLines& index) {
  // A first line that is no number counts as 0, so the total becomes 1.
  const auto total = static_cast<std::int16_t>(static_cast<std::uint16_t>(DecimalNumber16(FirstLine(index)) + 1));
  IndexLines result{std::to_string(total)};
  // The test is needed because an empty index has no begin() + 1.
  if (!index.empty()) result.insert(result.end(), index.begin() + 1, index.end());
  return result;
}

void RemoveGameFiles(const DataDir& files, int game_number) {
  const std::string name = GameFileName(game_number);
  // Tested before the change is built, so an absent game leaves the index untouched.
  if (!files.Exists(name)) throw RunTimeError(RunTimeCode::FileNotFound, name, "game file not found");
  Transaction change;
  change.WriteLines(kGameIndexName,
                    SortedIndex(IndexWithoutGame(files.ReadLines(kGameIndexName, kGameIndexLimits), game_number)));
  for (const auto& file : GameFileNames(game_number)) change.EraseIfThere(files, file);
  change.Commit(files);
}

// Leaves the commit to the caller, so that the count changes together with the rest of the
// transaction.
void CountFinishedGame(const DataDir& files, Transaction& change) {
  change.WriteLines(kGameIndexName, IndexWithFinishedGame(files.ReadLines(kGameIndexName, kGameIndexLimits)));
}
