// How long tests wait for what must happen at once (a hang-up ending a
// read, a closed line seen, a lock wait cut short): far above what a loaded
// machine takes, which is milliseconds, and far below the waits that a
// fault would show, which the tests make a minute or longer. The times
// themselves are measured by scripts/perf.
#pragma once

#include <chrono>

inline constexpr std::chrono::seconds kAtOnce{20};
// The wait of a read or a lock that a fault would leave running to its end.
inline constexpr std::chrono::seconds kLongWait{120};
