#include "door/store/transaction.h"

#include <algorithm>
#include <ostream>

#include "common/run_time_error.h"
#include "common/text_file.h"

namespace {

// A journal holds a few game files, the index, the score file and a game's
// history: far less than this. A longer one is cut here and so reads as
// damaged.
constexpr std::size_t kLongestJournal = std::size_t{16} << 20;
constexpr int kSetAsideNames = 100;

void Apply(const DataDir& files, const std::vector<JournalEntry>& entries) {
  for (const auto& entry : entries) {
    if (entry.kind == JournalEntry::Kind::Write) {
      files.Replace(entry.name, entry.content);
    } else {
      files.RemoveIfExists(entry.name);
    }
  }
  // The files are on disk before the journal that would redo them goes.
  files.SyncDirectory();
  files.Remove(kJournalName);
  files.SyncDirectory();
}

// The first free name of "Vellgame.jnl.bad", "Vellgame.jnl.bad2", ...
std::string SetAsideName(const DataDir& files) {
  const std::string base = std::string(kJournalName) + ".bad";
  for (int n = 1; n < kSetAsideNames; ++n) {
    std::string name = n == 1 ? base : base + std::to_string(n);
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(files.Resolve(name), ignored))) return name;
  }
  return base;
}

Replay SetAside(const DataDir& files, const std::string& damage, std::ostream& report) {
  const std::string name = SetAsideName(files);
  files.Rename(kJournalName, name);
  files.SyncDirectory();
  report << kJournalName << ": damaged (" << damage << "); kept as " << name << ", nothing of it applied\n";
  report.flush();
  return Replay::SetAside;
}

}  // namespace

void Transaction::Put(JournalEntry entry) {
  const auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&entry](const JournalEntry& other) { return other.name == entry.name; });
  if (same != entries_.end()) {
    *same = std::move(entry);
  } else {
    entries_.push_back(std::move(entry));
  }
}

void Transaction::Write(std::string_view name, std::string content) {
  Put(JournalEntry{JournalEntry::Kind::Write, std::string(name), std::move(content)});
}

void Transaction::WriteLines(std::string_view name, const std::vector<std::string>& lines) {
  Write(name, JoinLines(lines));
}

void Transaction::Erase(std::string_view name) { Put(JournalEntry{JournalEntry::Kind::Erase, std::string(name), {}}); }

void Transaction::EraseIfThere(const DataDir& files, std::string_view name) {
  if (files.Exists(name)) Erase(name);
}

void Transaction::Commit(const DataDir& files) const {
  if (entries_.empty()) return;
  // The temporary, its flush and its rename: after the rename the change
  // stands, whatever happens next.
  files.Replace(kJournalName, EncodeJournal(entries_));
  files.SyncDirectory();
  Apply(files, entries_);
}

Replay ReplayJournal(const DataDir& files, std::ostream& report) {
  std::optional<std::string> bytes;
  try {
    bytes = files.ReadIfExists(kJournalName, kLongestJournal, Links::Refused);
  } catch (const RunTimeError& error) {
    // A directory, FIFO or link in the journal's place is no journal.
    if (error.Number() != static_cast<int>(RunTimeCode::AccessDenied)) throw;
    return SetAside(files, "not a regular file", report);
  }
  if (!bytes) return Replay::NoJournal;
  std::string damage;
  const auto entries = DecodeJournal(*bytes, damage);
  if (!entries) return SetAside(files, damage, report);
  Apply(files, *entries);
  return Replay::Finished;
}
