// The maintenance pass: deletes every game whose file has not been written
// for MaxDays days or more, and its index entry.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/data_dir.h"
#include "common/date.h"

// The age of a month/day/year date seen on today: every month counts as 30
// days, every year as 365, and odd years one day more; the result is kept to
// its low 16 bits, read as signed. Parts that are no number count as 0.
std::int16_t DaysSince(std::string_view date, const Date& today);

// What one pass did.
struct MaintenanceResult {
  int games_kept = 0;
  int games_removed = 0;
};

// Rewrites the index without the games that are too old (and without listed
// games whose file is missing), erasing their files, and erases the
// temporary files that stopped runs left behind. Takes the lock.
MaintenanceResult MaintainGameFiles(const DataDir& files, const Date& today, std::int16_t max_days);
