// A check run as a user who does not own the test's files, for the
// behaviours that depend on permissions.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs check in a child process: as "nobody" when the tests run as root,
// else as this user (the test then makes its files read-only, which binds
// their owner too). Returns the child's exit code, check's result; 100 to
// 102 when the child could not run it.
inline int AsAnotherUser(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(100);
    }
    int result = 101;
    try {
      result = check();
    } catch (...) {
      result = 102;
    }
    ::_exit(result);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
