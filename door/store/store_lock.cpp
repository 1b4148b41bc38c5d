#include "door/store/store_lock.h"

#include <iostream>

#include "door/store/journal.h"
#include "door/store/transaction.h"

DataDirLock LockForChange(const DataDir& files, std::ostream& report) {
  LockWaitLimits limits;
  limits.report = &report;
  DataDirLock lock = files.Lock(LockMode::Exclusive, limits);
  ReplayJournal(files, report);
  return lock;
}

DataDirLock LockForChange(const DataDir& files) { return LockForChange(files, std::cerr); }

DataDirLock LockForReading(const DataDir& files, std::ostream& report) {
  LockWaitLimits limits;
  limits.report = &report;
  {
    DataDirLock lock = files.Lock(LockMode::Shared, limits);
    // Under the shared lock no change is under way: a journal here was left
    // by a run that stopped, and is finished under the exclusive lock, which
    // the reader then keeps.
    if (!files.Exists(kJournalName)) return lock;
  }
  try {
    return LockForChange(files, report);
  } catch (const JournalStuck& stuck) {
    // Nothing of a damaged journal is applied: the files are whole as they
    // are, and the reading goes on; every change reports the journal.
    report << stuck.File() << ": " << stuck.Reason() << "; read as it stands\n";
    report.flush();
    return files.Lock(LockMode::Shared, limits);
  }
}

DataDirLock LockForReading(const DataDir& files) { return LockForReading(files, std::cerr); }
