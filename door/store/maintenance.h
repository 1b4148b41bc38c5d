// The maintenance pass: deletes every game whose file has not been written
// for MaxDays days or more, with its index entry and its side files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/data_dir.h"
#include "common/date.h"

// The age in days of a game's month/day/year date seen on today: the
// calendar days between them when the text is a real date (negative when it
// lies after today). A text that names no date keeps the door's old count:
// every month 30 days, every year 365 and odd years one day more, parts
// that are no number counting as 0, the result kept to its low 16 bits and
// read as signed.
[[nodiscard]] std::int32_t DaysSince(std::string_view date, const Date& today);

// What one pass did.
struct MaintenanceResult {
  int games_kept = 0;
  int games_removed = 0;
  int side_files_removed = 0;

  bool operator==(const MaintenanceResult&) const = default;
};

// The line that the pass prints for the sysop, without its line end:
// "Maintenance: 3 games kept, 1 game removed, 2 side files removed".
[[nodiscard]] std::string MaintenanceSummary(const MaintenanceResult& result);

// In one transaction under the lock for a change: rewrites the index without
// the games that are too old (and without listed games whose file is
// missing) and erases every file of those games, and every game file, kept
// roll and history whose number the index does not list (left by a run of
// an older door). Then erases the temporary files that stopped runs left
// behind.
[[nodiscard]] MaintenanceResult MaintainGameFiles(const DataDir& files, const Date& today, std::int16_t max_days);
