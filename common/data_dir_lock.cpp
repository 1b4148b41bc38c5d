// The lock of the data directory: an open-file-description lock on the lock
// file, awaited in short naps that a hang-up cuts short.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "common/data_dir.h"
#include "common/hangup.h"
#include "common/run_time_error.h"
#include "common/user_name.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest nap between two tries: a lock given up is taken within it.
constexpr std::chrono::milliseconds kLongestNap{20};

struct flock WholeFile(short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  whole.l_pid = 0;
  return whole;
}

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The change's error when the lock file cannot be opened for writing: whose
// file it is, or why none can be made.
[[noreturn]] void NotWritable(const DataDir& files, const std::filesystem::path& path, int error) {
  const std::string user = UserName(::geteuid());
  struct stat info {};
  std::string reason;
  if (error == EROFS) {
    reason = "the data directory is on a read-only file system";
  } else if (::lstat(path.c_str(), &info) == 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    reason = "not writable by " + user + ": owned by " + UserName(info.st_uid) + ", mode " + mode;
  } else if (::stat(files.Root().c_str(), &info) == 0) {
    reason = "cannot be made: the data directory is not writable by " + user + " (owned by " +
             UserName(info.st_uid) + ")";
  } else {
    reason = std::strerror(error);
  }
  throw RunTimeError(RunTimeCode::AccessDenied, kLockFileName, reason);
}

// A lock file made by root belongs to the data directory's owner and group
// and has the data files' mode, so that the BBS's own user can lock it.
void GiveToDirectoryOwner(int fd, const DataDir& files) {
  struct stat directory {};
  struct stat made {};
  if (::geteuid() != 0 || ::stat(files.Root().c_str(), &directory) != 0 || ::fstat(fd, &made) != 0) return;
  if (::fchown(fd, directory.st_uid, directory.st_gid) == 0) ::fchmod(fd, made.st_mode & kDataFileMode);
}

// The lock file opened for reading and writing, created when missing. For
// a shared lock, one that this user cannot write is opened for reading;
// -1 when there is none and none can be made.
int OpenLockFile(const DataDir& files, LockMode mode) {
  constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  constexpr int kTries = 100;
  const auto path = files.Resolve(kLockFileName);
  int fd = -1;
  bool made = false;
  for (int tried = 0; fd < 0 && tried < kTries; ++tried) {
    fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd >= 0 || errno != ENOENT) break;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    made = fd >= 0;
    // EEXIST: another node made it meanwhile; open that one.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0 && IsRefusal(errno) && mode == LockMode::Shared) {
    const int refused = errno;
    fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == ENOENT) return -1;
    if (fd < 0 && IsRefusal(errno)) errno = refused;
  }
  if (fd < 0) {
    const int error = errno;
    // A link in the lock file's place is damage, as for every data file.
    if (error == ELOOP) throw RunTimeError(RunTimeCode::AccessDenied, kLockFileName, "a link is not a lock file");
    if (IsRefusal(error)) NotWritable(files, path, error);
    ThrowFileError(kLockFileName, error, true);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RunTimeError(RunTimeCode::AccessDenied, kLockFileName, "not a regular file");
  }
  if (made) GiveToDirectoryOwner(fd, files);
  return fd;
}

// True when the locked file is still the one the directory names: a lock
// file erased (or replaced) while a node held it is no lock any more, since
// the next node makes and locks a new one.
bool StillNamed(int fd, const DataDir& files) {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0 || held.st_nlink == 0) return false;
  if (::lstat(files.Resolve(kLockFileName).c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// " fe:00:10952757 ": the device and inode of the file as the kernel lists
// its locks, with the blanks around them.
std::string LockListingKey(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  char key[64];
  std::snprintf(key, sizeof key, " %02x:%02x:%lu ", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long>(info.st_ino));
  return key;
}

// The process of this machine that holds an open-file-description lock on
// the file: the kernel tells no pid for such locks (l_pid is -1), but lists
// them in the fdinfo of the descriptor that holds them.
std::optional<long> LocalHolder(int fd) {
  const std::string key = LockListingKey(fd);
  if (key.empty()) return std::nullopt;
  const long own = static_cast<long>(::getpid());
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid_text = process.path().filename().string();
    if (pid_text.empty() || pid_text.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::stol(pid_text);
    if (pid == own) continue;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(process.path() / "fdinfo", unreadable)) {
      std::ifstream info(entry.path());
      std::string line;
      while (std::getline(info, line)) {
        if (line.starts_with("lock:") && line.find("OFDLCK") != std::string::npos &&
            line.find(key) != std::string::npos) {
          return pid;
        }
      }
    }
  }
  return std::nullopt;
}

// The process that holds a lock in the way, when the system tells it.
std::string Holder(int fd, short type) {
  struct flock probe = WholeFile(type);
  if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK && probe.l_pid > 0) {
    return "process " + std::to_string(probe.l_pid);
  }
  if (const auto pid = LocalHolder(fd)) return "process " + std::to_string(*pid);
  return "another process";
}

long Seconds(Clock::duration waited) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

// Naps until the time is up or a hang-up arrives.
void Nap(std::chrono::milliseconds nap) {
  struct pollfd wake {
    HangupWakeDescriptor(), POLLIN, 0
  };
  ::poll(&wake, wake.fd >= 0 ? 1 : 0, static_cast<int>(nap.count()));
}

}  // namespace

DataDirLock DataDir::Lock(LockMode mode, const LockWaitLimits& limits) const {
  int fd = OpenLockFile(*this, mode);
  if (fd < 0) return DataDirLock(-1);
  const short type = mode == LockMode::Exclusive ? F_WRLCK : F_RDLCK;
  std::ostream& report = limits.report != nullptr ? *limits.report : std::cerr;
  const auto start = Clock::now();
  auto next_report = start + limits.report_after;
  std::chrono::milliseconds nap{1};
  for (;;) {
    if (HangupArrived()) {
      ::close(fd);
      throw LockWaitHungUp();
    }
    struct flock wanted = WholeFile(type);
    if (::fcntl(fd, F_OFD_SETLK, &wanted) == 0) {
      if (StillNamed(fd, *this)) return DataDirLock(fd);
      ::close(fd);
      fd = OpenLockFile(*this, mode);
      if (fd < 0) return DataDirLock(-1);
    } else if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      // ENOLCK: a shared directory whose server keeps no locks (NFSv3
      // without lockd).
      const int error = errno;
      ::close(fd);
      ThrowFileError(kLockFileName, error, false);
    }
    const auto now = Clock::now();
    if (now - start >= limits.give_up_after) {
      const std::string holder = Holder(fd, type);
      ::close(fd);
      throw RunTimeError(RunTimeCode::AccessDenied, kLockFileName,
                         "held by " + holder + " for " + std::to_string(Seconds(now - start)) + " seconds");
    }
    if (now >= next_report) {
      report << kLockFileName << ": waiting " << Seconds(now - start) << " seconds for the lock that "
             << Holder(fd, type) << " holds\n";
      report.flush();
      next_report += limits.report_every;
    }
    Nap(nap);
    nap = std::min(nap * 2, kLongestNap);
  }
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}
