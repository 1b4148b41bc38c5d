// For the fault runs of the door: a library preloaded into the door
// (LD_PRELOAD) that stands between it and the C library's file calls, so
// that a test can stop the door at any step of a data-file write, or make
// the disk full, without privileges. fault_test.py builds it.
//
// A step is a call that changes a data file: an open for writing, a write
// to a file so opened, an fsync of one or of a data directory, a rename, a
// link, an unlink (the terminal and /dev, /proc are never data files).
//   VELL_FAULT_LOG=path   appends "<step> <call> <name>" for every step
//   VELL_FAULT_KILL=n     SIGKILL just before step n
//   VELL_FAULT_FULL=n     from the nth write to a data file on, every such
//                         write fails with ENOSPC (a disk that is full)
//   VELL_FAULT_FSYNC=1    every fsync of a data file fails with ENOSPC

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMostDescriptors = 4096;
bool data_descriptor[kMostDescriptors];
bool directory_descriptor[kMostDescriptors];
std::atomic<long> steps{0};
std::atomic<long> data_writes{0};

long Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::atol(value);
}

bool IsDataPath(const char* path) {
  if (path == nullptr) return false;
  return std::strncmp(path, "/dev/", 5) != 0 && std::strncmp(path, "/proc/", 6) != 0 &&
         std::strncmp(path, "/sys/", 5) != 0;
}

bool IsDataDescriptor(int fd) { return fd >= 0 && fd < kMostDescriptors && data_descriptor[fd]; }

bool IsDirectoryDescriptor(int fd) { return fd >= 0 && fd < kMostDescriptors && directory_descriptor[fd]; }

void Remember(int fd, bool data, bool directory = false) {
  if (fd >= 0 && fd < kMostDescriptors) {
    data_descriptor[fd] = data;
    directory_descriptor[fd] = directory;
  }
}

// Counts the step, logs it, and ends the process when it is the chosen one.
void Step(const char* call, const char* name) {
  const long step = ++steps;
  if (const char* log = std::getenv("VELL_FAULT_LOG")) {
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%ld %s %s\n", step, call, name ? name : "-");
    using WriteCall = ssize_t (*)(int, const void*, size_t);
    static const auto real_write = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
    using OpenCall = int (*)(const char*, int, ...);
    static const auto real_open = reinterpret_cast<OpenCall>(dlsym(RTLD_NEXT, "open"));
    const int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (length > 0) (void)real_write(fd, line, static_cast<size_t>(length));
      ::close(fd);
    }
  }
  if (step == Setting("VELL_FAULT_KILL")) ::kill(::getpid(), SIGKILL);
}

template <typename Call>
Call Real(const char* name) {
  return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

bool Writing(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0; }

mode_t ModeOf(int flags, va_list& arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int Opened(const char* path, int flags, int fd) {
  Remember(fd, Writing(flags) && IsDataPath(path), (flags & O_DIRECTORY) != 0 && IsDataPath(path));
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(const char*, int, ...)>("open");
  if (Writing(flags) && IsDataPath(path)) Step("open", path);
  return Opened(path, flags, real(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(const char*, int, ...)>("open64");
  if (Writing(flags) && IsDataPath(path)) Step("open", path);
  return Opened(path, flags, real(path, flags, mode));
}

int openat(int dir, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  if (Writing(flags) && IsDataPath(path)) Step("open", path);
  return Opened(path, flags, real(dir, path, flags, mode));
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
  if (Writing(flags) && IsDataPath(path)) Step("open", path);
  return Opened(path, flags, real(dir, path, flags, mode));
}

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (IsDataDescriptor(fd)) {
    Step("write", "-");
    const long full_from = Setting("VELL_FAULT_FULL");
    if (++data_writes >= full_from && full_from > 0) {
      errno = ENOSPC;
      return -1;
    }
  }
  return real(fd, buffer, count);
}

int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  if (IsDirectoryDescriptor(fd)) Step("fsync", "directory");
  if (IsDataDescriptor(fd)) {
    Step("fsync", "-");
    if (Setting("VELL_FAULT_FSYNC") != 0) {
      errno = ENOSPC;
      return -1;
    }
  }
  return real(fd);
}

int close(int fd) {
  static const auto real = Real<int (*)(int)>("close");
  Remember(fd, false);
  return real(fd);
}

int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  if (IsDataPath(to)) Step("rename", to);
  return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  if (IsDataPath(to)) Step("rename", to);
  return real(from_dir, from, to_dir, to);
}

int link(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("link");
  if (IsDataPath(to)) Step("link", to);
  return real(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  if (IsDataPath(to)) Step("link", to);
  return real(from_dir, from, to_dir, to, flags);
}

int unlink(const char* path) {
  static const auto real = Real<int (*)(const char*)>("unlink");
  if (IsDataPath(path)) Step("unlink", path);
  return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
  static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  if (IsDataPath(path)) Step("unlink", path);
  return real(dir, path, flags);
}

}  // extern "C"
