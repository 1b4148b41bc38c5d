// The lock of the data directory as the door and the setup program take
// it: every change and every reading of several files as one picture starts
// here, and finishes first a change that a stopped run left in the journal.
#pragma once

#include <iosfwd>

#include "common/data_dir.h"

// The exclusive lock for a change (a read-modify-write of one or more
// files), after a leftover journal has been finished (ReplayJournal; a
// damaged journal and a long wait are reported on report).
[[nodiscard]] DataDirLock LockForChange(const DataDir& files, std::ostream& report);
[[nodiscard]] DataDirLock LockForChange(const DataDir& files);

// The shared lock for reading several files as one picture, so never half
// of a change; when a stopped run left a journal, the exclusive lock after
// the journal has been finished.
[[nodiscard]] DataDirLock LockForReading(const DataDir& files, std::ostream& report);
[[nodiscard]] DataDirLock LockForReading(const DataDir& files);
