// The maintenance pass: deletes every game whose file has not been written
// for MaxDays days or more, and its index entry.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/session.h"

// The age of a month/day/year date seen on today: every month counts as 30
// days, every year as 365, and odd years one day more; the result is kept to
// its low 16 bits, read as signed. Parts that are no number count as 0.
std::int16_t DaysSince(std::string_view date, const Date& today);

// Shows the maintenance screen on the local screen only, switches the
// status line off and rewrites the index without the games that are too old
// (and without listed games whose file is missing), erasing their files.
void MaintainGames(Session& session);
