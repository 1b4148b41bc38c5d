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
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "common/data_dir.h"
#include "common/hangup.h"
#include "common/run_time_error.h"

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

// The lock file opened for reading and writing, created when missing.
int OpenLockFile(const DataDir& files) {
  const auto path = files.Resolve(kLockFileName);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    // A link in the lock file's place is damage, as for every data file.
    if (errno == ELOOP) throw RunTimeError(RunTimeCode::AccessDenied, kLockFileName, "a link is not a lock file");
    ThrowFileError(kLockFileName, errno, true);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RunTimeError(RunTimeCode::AccessDenied, kLockFileName, "not a regular file");
  }
  return fd;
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
  const int fd = OpenLockFile(*this);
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
    if (::fcntl(fd, F_OFD_SETLK, &wanted) == 0) return DataDirLock(fd);
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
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
