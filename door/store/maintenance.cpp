#include "door/store/maintenance.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <vector>

#include "common/text.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/store_lock.h"
#include "door/store/transaction.h"

namespace {

// 30 days to every month, and one more in odd years.
std::int64_t DayNumber(std::int64_t month, std::int64_t day, std::int64_t year) { return 30 * month + day + year % 2; }

// Month and day from 1 to 255.
std::chrono::year_month_day CalendarDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  return {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
          std::chrono::day(static_cast<unsigned>(day))};
}

// The day that month, day and year name when they are a day of the calendar
// (years 1 to 9999), else nullopt.
std::optional<std::chrono::sys_days> RealDate(std::string_view month_text, std::string_view day_text,
                                              std::string_view year_text) {
  const std::int32_t month = DecimalNumber32(month_text);
  const std::int32_t day = DecimalNumber32(day_text);
  const std::int32_t year = DecimalNumber32(year_text);
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::chrono::year_month_day date = CalendarDate(year, month, day);
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The file of a game, kept roll or history: "vgame" + digits + ".gam",
// ".rol" or ".his", in lower case.
bool IsGameFileOfSomeNumber(const std::string& lower) {
  if (lower.size() < 10 || !lower.starts_with("vgame")) return false;
  const std::string_view suffix = std::string_view(lower).substr(lower.size() - 4);
  if (suffix != ".gam" && suffix != ".rol" && suffix != ".his") return false;
  return IsDecimalDigits(std::string_view(lower).substr(5, lower.size() - 9));
}

std::string Counted(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::int32_t DaysSince(std::string_view date, const Date& today) {
  const auto [month_text, rest] = SplitAt('/', date);
  const auto [day_text, year_text] = SplitAt('/', rest);
  if (const std::optional<std::chrono::sys_days> played = RealDate(month_text, day_text, year_text)) {
    return (std::chrono::sys_days(CalendarDate(today.year, today.month, today.day)) - *played).count();
  }
  const std::int64_t month = DecimalNumber16(month_text);
  const std::int64_t day = DecimalNumber16(day_text);
  const std::int64_t year = DecimalNumber16(year_text);
  const std::int64_t age =
      (today.year - year) * 365 + DayNumber(today.month, today.day, today.year) - DayNumber(month, day, year);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(age)));
}

std::string MaintenanceSummary(const MaintenanceResult& result) {
  return "Maintenance: " + Counted(result.games_kept, "game kept", "games kept") + ", " +
         Counted(result.games_removed, "game removed", "games removed") + ", " +
         Counted(result.side_files_removed, "side file removed", "side files removed");
}

MaintenanceResult MaintainGameFiles(const DataDir& files, const Date& today, std::int16_t max_days) {
  MaintenanceResult result;
  {
    const auto lock = LockForChange(files);
    const auto index = files.ReadLines(kGameIndexName, kGameIndexLimits);
    std::vector<std::string> kept{std::to_string(GamesFinishedOf(index))};
    // The files of the kept games, in lower case: every other file of a game
    // goes.
    std::set<std::string> kept_files;
    // A listed game whose file is missing is left out, so the index stays
    // whole; the list ends at "end" or at the end of the file.
    for (const auto& number : ListGames(index).numbers) {
      const auto head = ReadGameHeadIfExists(files, number);
      if (!head || DaysSince(head->LastPlayed, today) >= max_days) continue;
      kept.push_back(number);
      for (const auto& name : GameFileNames(number)) kept_files.insert(Lower(name));
    }
    result.games_kept = static_cast<int>(kept.size()) - 1;
    kept.push_back(kIndexEnd);

    Transaction change;
    change.WriteLines(kGameIndexName, kept);
    std::vector<std::string> names = files.Names();
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      const std::string lower = Lower(name);
      if (!IsGameFileOfSomeNumber(lower) || kept_files.count(lower) != 0 || !files.Exists(name)) continue;
      change.Erase(name);
      if (lower.ends_with(".gam")) {
        ++result.games_removed;
      } else {
        ++result.side_files_removed;
      }
    }
    change.Commit(files);
  }
  // A node stopped in the middle of a write leaves its temporary file behind.
  files.RemoveStaleTemporaries(std::chrono::hours(1));
  return result;
}
