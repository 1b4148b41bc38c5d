/*
 * Checks a directory by stat and then by access, returning at the first obstacle found, and
 * compares paths by what they resolve to, links followed.
 */
#include "common/output_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/user_name.h"

std::string OutputDirectoryFault(const std::string& directory) {
  if (directory.empty()) return "no directory given";
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    if (errno == ENOENT) return directory + " does not exist";
    return directory + ": " + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return directory + " is not a directory";
  // AT_EACCESS tests the effective user, the one named below; making a file needs search
  // permission besides write.
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    if (errno == EROFS) return directory + " is on a read-only file system";
    return directory + " is not writable by " + UserName(::geteuid());
  }
  return {};
}

// A path that stat fails on gives false, so false alone does not prove two distinct directories.
bool SameDirectory(const std::filesystem::path& one, const std::filesystem::path& other) {
  struct stat first {};
  struct stat second {};
  return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}
