#include "door/store/maintenance.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"

namespace {

// 30 days to every month, and one more in odd years.
std::int64_t DayNumber(std::int64_t month, std::int64_t day, std::int64_t year) { return 30 * month + day + year % 2; }

}  // namespace

std::int16_t DaysSince(std::string_view date, const Date& today) {
  const auto [month_text, rest] = SplitAt('/', date);
  const auto [day_text, year_text] = SplitAt('/', rest);
  const std::int64_t month = DecimalNumber16(month_text);
  const std::int64_t day = DecimalNumber16(day_text);
  const std::int64_t year = DecimalNumber16(year_text);
  const std::int64_t age =
      (today.year - year) * 365 + DayNumber(today.month, today.day, today.year) - DayNumber(month, day, year);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(age)));
}

MaintenanceResult MaintainGameFiles(const DataDir& files, const Date& today, std::int16_t max_days) {
  const auto lock = files.Lock();
  const auto index = files.ReadLines(kGameIndexName, kGameIndexLimits);
  std::vector<std::string> kept{std::to_string(GamesFinishedOf(index))};
  std::vector<std::string> too_old;
  // A listed game whose file is missing is left out, so the index stays
  // whole; the list ends at "end" or at the end of the file.
  for (const auto& number : ListGames(index).numbers) {
    const auto head = ReadGameHeadIfExists(files, number);
    if (!head) continue;
    if (DaysSince(head->LastPlayed, today) < max_days) {
      kept.push_back(number);
    } else {
      // A number listed twice names one file, erased once.
      if (std::find(too_old.begin(), too_old.end(), number) == too_old.end()) too_old.push_back(number);
    }
  }
  MaintenanceResult result;
  result.games_kept = static_cast<int>(kept.size()) - 1;
  result.games_removed = static_cast<int>(too_old.size());
  kept.push_back(kIndexEnd);
  // The index goes first: a pass stopped in between leaves unlisted files,
  // never listed games without a file.
  files.ReplaceLines(kGameIndexName, kept);
  for (const auto& number : too_old) files.Remove(GameFileName(number));
  // A node stopped in the middle of a write leaves its temporary file behind.
  files.RemoveStaleTemporaries(std::chrono::hours(1));
  return result;
}
