/*
 * Reads, creates, replaces and removes files of one directory by name, whatever the case of the
 * letters on disk. Names pass through Resolve first; contents are then read in chunks up to a
 * limit. New content goes to a temporary file in the same directory and gets its final name by
 * rename or link, so that name never shows a half-written file. Failures are thrown through
 * ThrowFileError, with errno saved before any clean-up call can change it. The temporaries share a
 * prefix and a suffix, by which RemoveStaleTemporaries finds those that a stopped run left.
 */
#include "common/data_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "common/write_all.h"

namespace {

std::string Display(const std::filesystem::path& path) { return path.filename().string(); }

constexpr std::size_t kReadChunk = 65536;

constexpr std::string_view kTemporaryPrefix = ".vell-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// A temporary name in the directory that no other process uses.
std::filesystem::path TemporaryPath(const std::filesystem::path& root) {
  // The counter is atomic and shared by the threads of the process, the process id separates
  // processes: process 4711 makes ".vell-4711-0.tmp", then ".vell-4711-1.tmp".
  static std::atomic<unsigned> counter{0};
  return root / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 std::string(kTemporarySuffix));
}

bool IsTemporaryName(std::string_view name) {
  // The name must be longer than both parts together, 10 characters, so ".vell-.tmp" with nothing
  // between them does not count.
  return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() && name.starts_with(kTemporaryPrefix) &&
         name.ends_with(kTemporarySuffix);
}

// A run stopped in the middle of a write leaves its temporary behind, and a
// later run may get the same process id: a name that is taken is never this
// run's own, so the next one is tried.
constexpr int kNamesToTry = 100;

// Writes content to a new temporary file, flushed to disk; returns its path.
std::filesystem::path WriteTemporary(const DataDir& dir, std::string_view shown_name, std::string_view content,
                                     Durability durability = Durability::Flushed) {
  std::filesystem::path temporary;
  const int fd = dir.CreateTemporary(temporary, shown_name);
  // The content is flushed before the caller gives the file its final name; otherwise a power loss
  // could leave that name on an empty or partial file.
  if (WriteAll(fd, content) != WriteEnd::Written || (durability == Durability::Flushed && ::fsync(fd) != 0)) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    ThrowFileError(std::string(shown_name), error, true);
  }
  // Some file systems report a failed write only at close, so this result counts as well.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ThrowFileError(std::string(shown_name), error, true);
  }
  return temporary;
}

}  // namespace

DataDir::DataDir(std::filesystem::path root) : root_(std::move(root)) {}

int DataDir::CreateTemporary(std::filesystem::path& path, std::string_view shown_name) const {
  int fd = -1;
  for (int tried = 0; fd < 0 && tried < kNamesToTry; ++tried) {
    path = TemporaryPath(root_);
    // O_EXCL makes open fail with EEXIST on a taken name instead of writing into another run's
    // file. Only that error leads to the next name; another one, such as a full disk, ends the
    // loop at once and is reported. The caller owns the descriptor and the file at path.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kDataFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) ThrowFileError(std::string(shown_name), errno, true);
  return fd;
}

// Makes a symbolic link under a temporary name, with the same retries as CreateTemporary. The
// target is stored as given, without a check that it exists; the caller has to rename or remove
// the link.
std::filesystem::path DataDir::LinkTemporary(const std::string& target, std::string_view shown_name) const {
  for (int tried = 0; tried < kNamesToTry; ++tried) {
    auto path = TemporaryPath(root_);
    if (::symlink(target.c_str(), path.c_str()) == 0) return path;
    if (errno != EEXIST) break;
  }
  ThrowFileError(std::string(shown_name), errno, true);
}

// The exact spelling wins; otherwise the first entry that differs only in case is taken, so
// "Vellgame.ctl" finds "VELLGAME.CTL". If nothing matches or the directory cannot be opened, the
// exact path is returned: a new file gets the caller's spelling, and the later call reports the
// error.
std::filesystem::path DataDir::Resolve(std::string_view name) const {
  const std::string wanted(name);
  auto exact = root_ / wanted;
  struct stat info {};
  // lstat looks at the entry itself, so a link whose target is gone still counts as found.
  if (::lstat(exact.c_str(), &info) == 0) return exact;
  DIR* dir = ::opendir(root_.c_str());
  if (dir == nullptr) return exact;
  std::filesystem::path found = exact;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, wanted.c_str()) == 0) {
      found = root_ / entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

bool DataDir::Exists(std::string_view name) const {
  // An empty name would resolve to the directory itself.
  if (name.empty()) return false;
  try {
    return OpenIfExists(name, Links::Followed).has_value();
  } catch (const RunTimeError&) {
    return false;
  }
}

std::optional<RegularFile> DataDir::OpenIfExists(std::string_view name, Links links) const {
  return RegularFile::OpenIfExists(Resolve(name), name, links);
}

std::optional<std::string> DataDir::ReadIfExists(std::string_view name, std::size_t max_bytes, Links links) const {
  auto file = OpenIfExists(name, links);
  if (!file) return std::nullopt;
  std::string content;
  char buffer[kReadChunk];
  while (content.size() < max_bytes) {
    // Never asks for more than is left: with a limit of 100,000 and a full first chunk of 65,536,
    // the second read asks for 34,464. A longer file is cut at the limit without an error.
    const std::size_t got = file->Read(buffer, std::min(sizeof buffer, max_bytes - content.size()));
    if (got == 0) break;
    content.append(buffer, got);
  }
  return content;
}

std::optional<std::string> DataDir::ReadIfExists(std::string_view name) const {
  return ReadIfExists(name, kWholeFileLimit, Links::Refused);
}

std::string DataDir::Read(std::string_view name) const {
  auto content = ReadIfExists(name);
  if (!content) ThrowFileError(std::string(name), ENOENT, false);
  return std::move(*content);
}

std::optional<std::vector<std::string>> DataDir::ReadLinesIfExists(std::string_view name, LineLimits limits,
                                                                   Links links) const {
  auto file = OpenIfExists(name, links);
  if (!file) return std::nullopt;
  LineCollector lines(limits);
  char buffer[kReadChunk];
  for (;;) {
    const std::size_t got = file->Read(buffer, sizeof buffer);
    // Stops at the end of the file or as soon as the collector wants no more, so the rest of a
    // huge file is not read.
    if (got == 0 || !lines.Take(std::string_view(buffer, got))) break;
  }
  return std::move(lines).Finish();
}

std::vector<std::string> DataDir::ReadLines(std::string_view name, LineLimits limits, Links links) const {
  auto lines = ReadLinesIfExists(name, limits, links);
  if (!lines) ThrowFileError(std::string(name), ENOENT, false);
  return std::move(*lines);
}

std::vector<std::string> DataDir::ReadLines(std::string_view name) const { return ReadLines(name, kTextFileLimits); }

void DataDir::Replace(std::string_view name, std::string_view content, Durability durability) const {
  // Resolved first, so an existing file keeps its spelling on disk instead of getting a twin in
  // other letters. If the target is a link, rename replaces the link and not the file it points
  // to.
  const auto target = Resolve(name);
  const auto temporary = WriteTemporary(*this, name, content, durability);
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ThrowFileError(std::string(name), error, true);
  }
}

void DataDir::ReplaceLines(std::string_view name, const std::vector<std::string>& lines) const {
  Replace(name, JoinLines(lines));
}

// Returns false if the name is taken, also in another case, since Resolve then gives the existing
// file. The content is complete before link makes it visible; removing the temporary name
// afterwards leaves the new one in place.
bool DataDir::CreateNew(std::string_view name, std::string_view content) const {
  const auto target = Resolve(name);
  const auto temporary = WriteTemporary(*this, name, content);
  // link() fails when the target exists, so a file made meanwhile is kept.
  const int linked = ::link(temporary.c_str(), target.c_str());
  const int error = errno;
  ::unlink(temporary.c_str());
  if (linked == 0) return true;
  if (error == EEXIST) return false;
  ThrowFileError(std::string(name), error, true);
}

void DataDir::Remove(std::string_view name) const {
  if (::unlink(Resolve(name).c_str()) != 0) ThrowFileError(std::string(name), errno, true);
}

// Lists the entries in directory order, unsorted, with subdirectories and temporaries of writes
// under way among them.
std::vector<std::string> DataDir::Names() const {
  std::vector<std::string> names;
  DIR* dir = ::opendir(root_.c_str());
  if (dir == nullptr) ThrowFileError(Display(root_), errno, false);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

bool DataDir::RemoveIfExists(std::string_view name) const {
  if (::unlink(Resolve(name).c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowFileError(std::string(name), errno, true);
}

void DataDir::Rename(std::string_view from, std::string_view to) const {
  if (::rename(Resolve(from).c_str(), Resolve(to).c_str()) != 0) ThrowFileError(std::string(from), errno, true);
}

// A rename changes the directory, which the flush of the file in WriteTemporary does not cover.
// Replace, CreateNew and Rename do not call this; a caller whose new names must survive a power
// loss does so after them.
void DataDir::SyncDirectory() const {
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(Display(root_), errno, true);
  // Some file systems cannot flush a directory (EINVAL): their renames are
  // as durable as they get.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int error = errno;
    ::close(fd);
    ThrowFileError(Display(root_), error, true);
  }
  ::close(fd);
}

int DataDir::RemoveStaleTemporaries(std::chrono::seconds age) const {
  DIR* dir = ::opendir(root_.c_str());
  if (dir == nullptr) return 0;
  const auto now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const auto path = root_ / entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A young temporary may belong to a write still under way in another process: with an age of
    // 3,600 seconds, one changed 600 seconds ago stays.
    if (now - info.st_mtime < age.count()) continue;
    // A file that cannot be removed is passed over without an error and not counted.
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}
