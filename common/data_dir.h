// The data directory that every node of the BBS shares: file names matched
// without regard to letter case, files read up to what their readers keep,
// replaced whole (temporary file, flush, rename), and an exclusive lock for
// read-modify-write sections. Every failure throws RunTimeError.
//
// Only regular files are read: a directory, FIFO, device or socket in a
// file's place is run-time error 5, and so is a symbolic link unless the
// reader follows links (Links::Followed). Nothing is read beyond its limit.
#pragma once

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/regular_file.h"
#include "common/text_file.h"

class DataDirLock;

// The lock file of the data directory. Every node, on this machine or on
// another one that shares the directory over NFSv4 or SMB3, locks it with an
// open-file-description lock (fcntl F_OFD_SETLK, tried again after short
// naps so that the wait can be reported, given up and cut short by a
// hang-up), which those clients pass to the server.
inline constexpr const char* kLockFileName = "Vellgame.lck";

// The mode the data files are made with (less what the umask takes away).
inline constexpr unsigned kDataFileMode = 0644;

// Whether a new file's content is flushed to disk before its rename.
enum class Durability { Flushed, Unflushed };

// Exclusive for a change (read, modify, write); shared for reading several
// files as one picture.
enum class LockMode { Shared, Exclusive };

// How a wait for the lock is kept in bounds: a lock held longer than
// report_after is reported on report (standard error when null) with the
// holder's process id, again every report_every, and one held longer than
// give_up_after is run-time error 5.
struct LockWaitLimits {
  std::chrono::milliseconds report_after{std::chrono::minutes(1)};
  std::chrono::milliseconds report_every{std::chrono::minutes(1)};
  std::chrono::milliseconds give_up_after{std::chrono::minutes(10)};
  std::ostream* report = nullptr;
};

// Thrown when SIGHUP or SIGTERM (common/hangup.h) arrives while the lock is
// awaited: the call ends as at any other wait.
class LockWaitHungUp : public std::runtime_error {
 public:
  LockWaitHungUp() : std::runtime_error("hang-up while waiting for the lock") {}
};

// The most bytes Read and ReadIfExists take of a file, and the lines that
// ReadLines keeps when its reader names no limits of its own.
inline constexpr std::size_t kWholeFileLimit = std::size_t{1} << 20;
inline constexpr LineLimits kTextFileLimits{4096, 255};

class DataDir {
 public:
  explicit DataDir(std::filesystem::path root = ".");

  const std::filesystem::path& Root() const { return root_; }

  // The path of the file that name means: an existing file whose name matches
  // ignoring letter case, else name as spelled (for a file still to be made).
  [[nodiscard]] std::filesystem::path Resolve(std::string_view name) const;

  // True when name is not empty and names a regular file (also through a
  // link) that can be opened for reading. Never waits.
  [[nodiscard]] bool Exists(std::string_view name) const;

  // The file opened for reading, or nullopt when it does not exist.
  [[nodiscard]] std::optional<RegularFile> OpenIfExists(std::string_view name, Links links) const;

  // The content up to its first kWholeFileLimit bytes; a missing file is
  // run-time error 2. A link is refused.
  [[nodiscard]] std::string Read(std::string_view name) const;
  // The content up to its first kWholeFileLimit bytes, or nullopt when the
  // file does not exist. A link is refused.
  [[nodiscard]] std::optional<std::string> ReadIfExists(std::string_view name) const;
  // The content up to its first max_bytes bytes, or nullopt.
  [[nodiscard]] std::optional<std::string> ReadIfExists(std::string_view name, std::size_t max_bytes,
                                                        Links links) const;

  // The lines of the file (see SplitLines) within kTextFileLimits; a
  // missing file is run-time error 2. A link is refused.
  [[nodiscard]] std::vector<std::string> ReadLines(std::string_view name) const;
  // The lines within the reader's limits (see LineCollector).
  [[nodiscard]] std::vector<std::string> ReadLines(std::string_view name, LineLimits limits,
                                                   Links links = Links::Refused) const;
  // The same, or nullopt when the file does not exist.
  [[nodiscard]] std::optional<std::vector<std::string>> ReadLinesIfExists(std::string_view name, LineLimits limits,
                                                                          Links links = Links::Refused) const;

  // Replaces the file whole, or creates it: the content goes to a temporary
  // file in the directory, is flushed to disk and renamed over the old file,
  // so a reader sees the old content or the new, never a mix. Unflushed, the
  // content is not flushed first: a reader still sees the old or the new,
  // whole, but after a power loss the file may be cut short or empty (for a
  // file whose readers take that as no file).
  void Replace(std::string_view name, std::string_view content, Durability durability = Durability::Flushed) const;
  void ReplaceLines(std::string_view name, const std::vector<std::string>& lines) const;

  // A new empty file under a temporary name of the directory (one that no
  // other file has), open for writing, with the data files' mode: its path
  // is set, its descriptor returned. A failure is run-time error naming
  // shown_name.
  int CreateTemporary(std::filesystem::path& path, std::string_view shown_name) const;
  // A new symbolic link to target under a temporary name; returns its path.
  std::filesystem::path LinkTemporary(const std::string& target, std::string_view shown_name) const;

  // Creates the file whole when no file of that name exists; false (and
  // nothing written) when one does.
  [[nodiscard]] bool CreateNew(std::string_view name, std::string_view content) const;

  // Erases the file; a missing file is run-time error 2.
  void Remove(std::string_view name) const;

  // The names of the directory's entries, in no order.
  [[nodiscard]] std::vector<std::string> Names() const;

  // Erases the file when it exists; false when there was none.
  bool RemoveIfExists(std::string_view name) const;

  // Gives the file another name, replacing a file of that name.
  void Rename(std::string_view from, std::string_view to) const;

  // Flushes the directory itself to disk, so that the renames and erasures
  // made in it so far survive a power loss.
  void SyncDirectory() const;

  // Erases the temporary files that a run stopped in the middle of a write
  // left behind, when they are older than age. Returns how many it erased.
  int RemoveStaleTemporaries(std::chrono::seconds age) const;

  // Holds the lock on "Vellgame.lck" until destroyed. The file is created
  // when missing (its mode from the umask; made by root, it belongs to the
  // directory's owner and group and has the data files' mode) and never
  // followed through a link; anything but a regular file in its place is
  // run-time error 5. A lock taken is on the file the directory names now:
  // a lock file erased or replaced meanwhile is opened again. A shared lock
  // needs no write: a lock file that this user cannot write is locked
  // through a read-only open, and in a directory where none can be made
  // (read-only to this user) readers go on without one. A change there is
  // run-time error 5 naming the lock file's owner.
  [[nodiscard]] DataDirLock Lock(LockMode mode = LockMode::Exclusive, const LockWaitLimits& limits = {}) const;

 private:
  std::filesystem::path root_;
};

// A lock that is not kept is released at once: a call that drops it took no lock.
class [[nodiscard]] DataDirLock {
 public:
  // fd is the locked lock file, or -1 for a reading where none can exist.
  explicit DataDirLock(int fd) : fd_(fd) {}
  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&&) = delete;
  DataDirLock(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  int fd_;
};
