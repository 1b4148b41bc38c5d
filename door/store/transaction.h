// One change of several files of the data directory, all or nothing: the
// new contents and the erasures are collected, then committed through the
// journal (journal.h). Commit writes the journal to a temporary name, flushes
// it and renames it to "Vellgame.jnl": that rename is the commit. The
// directory is flushed, the files are replaced one by one and erased, the
// directory is flushed again and the journal erased. A run stopped before
// the rename changed nothing; one stopped after it left a journal that
// ReplayJournal finishes.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"
#include "door/store/journal.h"

class Transaction {
 public:
  // The file's whole new content. A later Write or Erase of the same name
  // takes the place of this one.
  void Write(std::string_view name, std::string content);
  void WriteLines(std::string_view name, const std::vector<std::string>& lines);
  // The file is erased; a file that does not exist is no fault.
  void Erase(std::string_view name);
  // The file is erased when a regular file of that name is there now;
  // anything else in its place (a directory, a FIFO) is left alone, so that
  // it can never stop the change half applied. The caller holds the lock.
  void EraseIfThere(const DataDir& files, std::string_view name);

  bool Empty() const { return entries_.empty(); }
  const std::vector<JournalEntry>& Entries() const { return entries_; }

  // Commits and applies the change. The caller holds the lock exclusively.
  // A failure before the commit throws and leaves every file as it was; one
  // after it throws and leaves the journal for the next run to finish.
  void Commit(const DataDir& files) const;

 private:
  void Put(JournalEntry entry);

  std::vector<JournalEntry> entries_;
};

// What ReplayJournal found.
enum class Replay { NoJournal, Finished, SetAside };

// Finishes the change that a journal left behind holds: every file written
// and erased as it says, then the journal erased. Running it again after a
// stop in the middle gives the same files. A journal that is not whole is
// kept under "Vellgame.jnl.bad" (or "Vellgame.jnl.bad2", ... when that name
// is taken), reported on report, and nothing of it is applied. The caller
// holds the lock exclusively.
Replay ReplayJournal(const DataDir& files, std::ostream& report);
