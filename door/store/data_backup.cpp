#include "door/store/data_backup.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <utility>

#include "common/control_settings.h"
#include "common/output_directory.h"
#include "common/regular_file.h"
#include "common/write_all.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/score_file.h"
#include "door/store/store_lock.h"

namespace {

constexpr std::size_t kCopyChunk = 65536;

// Every name the door's files go by, as the door spells them.
std::vector<std::string> DoorFileNames() {
  std::vector<std::string> names = {std::string(kControlFileName), kGameIndexName, kScoreFile, "VNstruct.txt",
                                    "VRules.txt"};
  for (int game = 1; game <= kHighestGameNumber; ++game) {
    for (std::string& name : GameFileNames(game)) names.push_back(std::move(name));
  }
  return names;
}

bool SameLetters(std::string_view one, std::string_view other) {
  return one.size() == other.size() && ::strncasecmp(one.data(), other.data(), one.size()) == 0;
}

bool EndsLike(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && SameLetters(name.substr(name.size() - end.size()), end);
}

// The control file and the texts may be links (sysops link them).
bool MayBeALink(std::string_view name) {
  return SameLetters(name, kControlFileName) || SameLetters(name, "VNstruct.txt") || SameLetters(name, "VRules.txt");
}

// A kept roll or a history that cannot be read is none to the door.
bool IsSideFile(std::string_view name) { return EndsLike(name, ".rol") || EndsLike(name, ".his"); }

// One file of the new copy, under its temporary name in the backup.
struct Staged {
  std::string name;
  std::filesystem::path temporary;
};

[[noreturn]] void NotCopied(const std::string& name, int error) {
  throw BackupError(CodeForErrno(error, true), name, std::strerror(error));
}

// The regular file's bytes, all of them, into a new temporary of backup
// with the file's mode; not yet flushed.
std::filesystem::path CopyRegular(RegularFile& source, const std::string& name, const DataDir& backup) {
  std::filesystem::path temporary;
  int fd = -1;
  try {
    fd = backup.CreateTemporary(temporary, name);
  } catch (const RunTimeError& error) {
    throw BackupError(static_cast<RunTimeCode>(error.Number()), name, error.Reason());
  }
  const auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    NotCopied(name, error);
  };
  char buffer[kCopyChunk];
  for (;;) {
    std::size_t got = 0;
    try {
      got = source.Read(buffer, sizeof buffer);
    } catch (const RunTimeError&) {
      fail(EIO);
    }
    if (got == 0) break;
    if (WriteAll(fd, std::string_view(buffer, got)) != WriteEnd::Written) fail(errno);
  }
  if (::fchmod(fd, source.Mode() & 07777) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    NotCopied(name, error);
  }
  return temporary;
}

// The door's file of that name into the new copy: a regular file as its
// bytes, a link where sysops link as the link. Nothing when there is none,
// or when the door skips it (reported).
std::optional<Staged> Stage(const DataDir& files, const std::string& name, const DataDir& backup,
                            std::ostream& report) {
  const auto path = files.Resolve(name);
  const std::string found = path.filename().string();
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowFileError(found, errno, false);
  }
  if (S_ISLNK(info.st_mode) && MayBeALink(found)) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(path, error);
    if (error) NotCopied(found, error.value());
    try {
      return Staged{found, backup.LinkTemporary(target.string(), found)};
    } catch (const RunTimeError& failed) {
      throw BackupError(static_cast<RunTimeCode>(failed.Number()), found, failed.Reason());
    }
  }
  try {
    std::optional<RegularFile> source = RegularFile::OpenIfExists(path, found, Links::Refused);
    if (!source) return std::nullopt;
    return Staged{found, CopyRegular(*source, found, backup)};
  } catch (const BackupError&) {
    throw;
  } catch (const RunTimeError& error) {
    if (!IsSideFile(found)) throw;
    report << found << ": " << error.Reason() << "; skipped, as the door skips it\n";
    report.flush();
    return std::nullopt;
  }
}

void EraseTemporaries(const std::vector<Staged>& staged) {
  for (const Staged& file : staged) ::unlink(file.temporary.c_str());
}

// Flushes every new copy to disk and checks that each has a place in the
// backup: before any old copy is replaced.
void MakeReady(const std::vector<Staged>& staged, const DataDir& backup) {
  for (const Staged& file : staged) {
    struct stat there {};
    const auto target = backup.Resolve(file.name);
    if (::lstat(target.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
      throw BackupError(RunTimeCode::AccessDenied, file.name, "a directory stands in its place in the backup");
    }
    struct stat kind {};
    if (::lstat(file.temporary.c_str(), &kind) != 0) NotCopied(file.name, errno);
    if (S_ISLNK(kind.st_mode)) continue;
    const int fd = ::open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) NotCopied(file.name, errno);
    if (::fsync(fd) != 0) {
      const int error = errno;
      ::close(fd);
      NotCopied(file.name, error);
    }
    ::close(fd);
  }
  backup.SyncDirectory();
}

// The entries of the backup that go by a door file's name (in any letter
// case) and are files or links: the old copy.
std::vector<std::string> OldCopies(const DataDir& backup) {
  const std::vector<std::string> door_names = DoorFileNames();
  std::vector<std::string> found;
  for (const std::string& name : backup.Names()) {
    const bool door_file = std::any_of(door_names.begin(), door_names.end(),
                                       [&](const std::string& door_name) { return SameLetters(name, door_name); });
    struct stat info {};
    if (door_file && ::lstat((backup.Root() / name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      found.push_back(name);
    }
  }
  return found;
}

}  // namespace

std::vector<std::string> DataFileNames(const DataDir& files) {
  std::vector<std::string> found;
  for (const std::string& name : DoorFileNames()) {
    if (files.Exists(name)) found.push_back(files.Resolve(name).filename().string());
  }
  return found;
}

std::string BackupDirectoryFault(const DataDir& files, const std::string& directory) {
  std::string fault = OutputDirectoryFault(directory);
  if (fault.empty() && SameDirectory(directory, files.Root())) {
    fault = directory + " is the data directory; the copy goes into another one";
  }
  return fault;
}

int BackUpDataFiles(const DataDir& files, const DataDir& backup, std::ostream& report) {
  // The temporaries of a copy that was stopped part-way.
  backup.RemoveStaleTemporaries(std::chrono::hours(1));
  std::vector<Staged> staged;
  try {
    {
      const DataDirLock lock = LockForReading(files, report);
      for (const std::string& name : DoorFileNames()) {
        if (auto file = Stage(files, name, backup, report)) staged.push_back(std::move(*file));
      }
    }
    MakeReady(staged, backup);
  } catch (...) {
    EraseTemporaries(staged);
    throw;
  }
  std::vector<std::string> old = OldCopies(backup);
  for (auto file = staged.begin(); file != staged.end(); ++file) {
    if (::rename(file->temporary.c_str(), backup.Resolve(file->name).c_str()) != 0) {
      const int error = errno;
      EraseTemporaries(std::vector<Staged>(file, staged.end()));
      NotCopied(file->name, error);
    }
    std::erase_if(old, [&](const std::string& name) { return SameLetters(name, file->name); });
  }
  for (const std::string& name : old) backup.RemoveIfExists(name);
  backup.SyncDirectory();
  return static_cast<int>(staged.size());
}
