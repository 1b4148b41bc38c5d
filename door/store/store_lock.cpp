#include "door/store/store_lock.h"

#include <iostream>

#include "door/store/transaction.h"

DataDirLock LockForChange(const DataDir& files, std::ostream& report) {
  DataDirLock lock = files.Lock();
  ReplayJournal(files, report);
  return lock;
}

DataDirLock LockForChange(const DataDir& files) { return LockForChange(files, std::cerr); }

DataDirLock LockForReading(const DataDir& files, std::ostream& report) { return LockForChange(files, report); }

DataDirLock LockForReading(const DataDir& files) { return LockForReading(files, std::cerr); }
