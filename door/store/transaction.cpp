#include "door/store/transaction.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "common/run_time_error.h"
#include "common/text_file.h"

namespace {

// A journal holds a few game files, the index, the score file and a game's
// history: far less than this. A longer one is cut here and so reads as
// damaged.
constexpr std::size_t kLongestJournal = std::size_t{16} << 20;

void Apply(const DataDir& files, const std::string& journal, const std::vector<JournalEntry>& entries) {
  for (const auto& entry : entries) {
    if (entry.kind == JournalEntry::Kind::Write) {
      files.Replace(entry.name, entry.content);
    } else {
      files.RemoveIfExists(entry.name);
    }
  }
  // The files are on disk before the journal that would redo them goes.
  files.SyncDirectory();
  // The erasure need not be flushed: the next change of several files
  // flushes the directory when it commits, before it replaces a file; until
  // then a journal brought back by a power loss only writes again what its
  // files already hold.
  files.Remove(journal);
}

bool SameLetters(std::string_view one, std::string_view other) {
  return one.size() == other.size() && ::strncasecmp(one.data(), other.data(), one.size()) == 0;
}

// Every name of the directory that is the journal's in some letter case, the
// journal itself (the exact spelling, else the newest) first.
std::vector<std::string> JournalNames(const DataDir& files) {
  std::vector<std::pair<std::string, std::int64_t>> found;
  for (std::string& name : files.Names()) {
    if (!SameLetters(name, kJournalName)) continue;
    struct stat info {};
    const bool known = ::lstat((files.Root() / name).c_str(), &info) == 0;
    const std::int64_t age = name == kJournalName ? INT64_MAX : known ? static_cast<std::int64_t>(info.st_mtime) : 0;
    found.emplace_back(std::move(name), age);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> names;
  for (auto& [name, age] : found) names.push_back(std::move(name));
  return names;
}

// Gives the journal the first free name of "Vellgame.jnl.bad",
// "Vellgame.jnl.bad2", ..., free in every letter case, and never one taken
// meanwhile (RENAME_NOREPLACE where the file system has it). Returns it.
std::string MoveAside(const DataDir& files, const std::string& journal, const std::string& what) {
  const std::string base = std::string(kJournalName) + ".bad";
  const auto from = files.Root() / journal;
  for (long n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + std::to_string(n);
    const auto to = files.Resolve(name);
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) continue;
    int moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EEXIST) continue;
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) moved = ::rename(from.c_str(), to.c_str());
    if (moved == 0) return name;
    const int error = errno;
    throw JournalStuck(CodeForErrno(error, true), journal,
                       what + " and cannot be set aside: " + std::strerror(error));
  }
}

Replay SetAside(const DataDir& files, const std::string& journal, const std::string& what, std::ostream& report) {
  const std::string name = MoveAside(files, journal, what);
  files.SyncDirectory();
  report << journal << ": " << what << "; kept as " << name << ", nothing of it applied\n";
  report.flush();
  return Replay::SetAside;
}

Replay SetAsideDamaged(const DataDir& files, const std::string& journal, const std::string& damage,
                       std::ostream& report) {
  return SetAside(files, journal, "damaged (" + damage + ")", report);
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
  Apply(files, kJournalName, entries_);
}

Replay ReplayJournal(const DataDir& files, std::ostream& report) {
  const std::vector<std::string> names = JournalNames(files);
  if (names.empty()) return Replay::NoJournal;
  const std::string& journal = names.front();
  for (std::size_t other = 1; other < names.size(); ++other) {
    SetAside(files, names[other], "another journal under the same name", report);
  }
  std::optional<std::string> bytes;
  try {
    bytes = files.ReadIfExists(journal, kLongestJournal, Links::Refused);
  } catch (const RunTimeError& error) {
    // A directory, FIFO or link in the journal's place is no journal.
    if (error.Number() != static_cast<int>(RunTimeCode::AccessDenied)) throw;
    return SetAsideDamaged(files, journal, "not a regular file", report);
  }
  if (!bytes) return Replay::NoJournal;
  std::string damage;
  const auto entries = DecodeJournal(*bytes, damage);
  if (!entries) return SetAsideDamaged(files, journal, damage, report);
  Apply(files, journal, *entries);
  return Replay::Finished;
}
