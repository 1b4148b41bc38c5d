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
#include "common/run_time_error.h"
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

// A damaged journal that cannot be set aside (no right to rename in the
// directory): no change can go on, but the files hold no half change,
// since nothing of a damaged journal is ever applied, so readings can.
class JournalStuck : public RunTimeError {
 public:
  using RunTimeError::RunTimeError;
};

// Finishes the change that a journal left behind holds: every file written
// and erased as it says, then the journal erased. Running it again after a
// stop in the middle gives the same files. The journal is the one file whose
// name is "Vellgame.jnl" in any letter case; when several are there (copied
// in from elsewhere), the one of that exact spelling, which is the one that
// Commit writes, else the newest, is the journal, and the others are set
// aside unread. A journal that is not whole is kept under
// "Vellgame.jnl.bad" (or the first free one of "Vellgame.jnl.bad2", ...),
// reported on report, and nothing of it is applied; one that cannot be set
// aside is JournalStuck. The caller holds the lock exclusively.
Replay ReplayJournal(const DataDir& files, std::ostream& report);
