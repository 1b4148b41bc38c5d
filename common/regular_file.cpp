/*
 * Opens a path and checks the kind with fstat on the descriptor just opened, so the file checked
 * is the file read even if the path changes meanwhile. Until that check passes OpenIfExists closes
 * the descriptor itself; afterwards the returned object owns it, Read draws from it and the
 * destructor closes it.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/run_time_error.h"

namespace {

[[noreturn]] void NotARegularFile(std::string_view shown_name, const std::string& what) {
  throw RunTimeError(RunTimeCode::AccessDenied, std::string(shown_name), "not a regular file: " + what);
}

}  // namespace

std::string KindOfFile(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "of an unknown kind";
}

std::optional<RegularFile> RegularFile::OpenIfExists(const std::filesystem::path& path, std::string_view shown_name,
                                                     Links links) {
  // O_NONBLOCK: opening a FIFO or a device never waits; a regular file
  // ignores it.
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (links == Links::Refused) flags |= O_NOFOLLOW;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, since the lstat and string building below may change errno.
    const int error = errno;
    if (error == ENOENT) return std::nullopt;
    // ELOOP also comes from too many links in the directories before the last name, so lstat
    // confirms that the name itself is a link.
    if (error == ELOOP && links == Links::Refused) {
      struct stat info {};
      if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) NotARegularFile(shown_name, "a symbolic link");
    }
    ThrowFileError(std::string(shown_name), error, false);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowFileError(std::string(shown_name), error, false);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    NotARegularFile(shown_name, KindOfFile(info.st_mode));
  }
  // The mask drops the kind bits: 0100644 is kept as 0644.
  return RegularFile(fd, std::string(shown_name), static_cast<unsigned>(info.st_mode & 07777));
}

RegularFile::~RegularFile() {
  // A moved-from object holds -1 and closes nothing.
  if (fd_ >= 0) ::close(fd_);
}

// May return fewer bytes than asked before the end, so callers repeat until 0.
std::size_t RegularFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowFileError(shown_name_, errno, false);
  }
}
