/*
 * Starts a child process with its standard input and output tied to two pipes, feeds it the whole
 * input, then gathers its output until end of file or the deadline. RunProgram keeps a fixed
 * order: spawn, drop the child's ends, write, close the write end, read, reap. FindProgram stands
 * apart and turns a bare name into a path, since posix_spawn does not search directories itself.
 */
#include "door/computer/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Owns both ends, 0 for reading and 1 for writing. An end at -1 is closed already, so a second
// Close does nothing and the destructor closes only what is left.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(ends_, O_CLOEXEC) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Pipe() {
    Close(0);
    Close(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool Ok() const { return ends_[0] >= 0; }
  int End(int k) const { return ends_[k]; }
  void Close(int k) {
    if (ends_[k] >= 0) ::close(ends_[k]);
    ends_[k] = -1;
  }

 private:
  int ends_[2];
};

// Writes to the program's input without the door dying of SIGPIPE when the
// program has gone: the signal is blocked for the write and a pending one
// taken back.
void WriteInput(int fd, const std::string& input) {
  sigset_t pipe_signal, old;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old);
  std::size_t done = 0;
  // A write may take only part of the input, so done advances by what was taken. On an error the
  // rest is dropped.
  while (done < input.size()) {
    const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const timespec no_wait{0, 0};
  // This has to come before the old mask returns, or a pending SIGPIPE would be delivered at that
  // moment.
  while (sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

bool ReadUntilClosed(int fd, std::string& output, Clock::time_point deadline) {
  char buffer[4096];
  for (;;) {
    // The time left is worked out anew each round, so the limit covers the whole exchange and not
    // each read.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file, the one successful way out; a read error makes RunProgram kill the
    // child.
    if (n <= 0) return n == 0;
    output.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::optional<std::string> RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::string& input, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  Pipe to_program;
  Pipe from_program;
  if (!to_program.Ok() || !from_program.Ok()) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_program.End(0), 0);
  posix_spawn_file_actions_adddup2(&actions, from_program.End(1), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Must follow the dup2 steps, because it closes the pipes' original ends in the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;

  to_program.Close(0);
  // While the door still held this write end, reading would never meet end of file.
  from_program.Close(1);
  WriteInput(to_program.End(1), input);
  // Closing gives the program end of file on its input.
  to_program.Close(1);
  std::string output;
  const bool closed = ReadUntilClosed(from_program.End(0), output, deadline);
  if (!closed) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!closed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

std::string FindProgram(const std::string& name, const std::string& path_list,
                        const std::vector<std::string>& further_directories) {
  std::vector<std::string> directories;
  std::string::size_type start = 0;
  // Empty entries are skipped: "/a::/b" yields "/a" and "/b".
  while (start <= path_list.size()) {
    const auto colon = path_list.find(':', start);
    const auto end = colon == std::string::npos ? path_list.size() : colon;
    if (end > start) directories.push_back(path_list.substr(start, end - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  directories.insert(directories.end(), further_directories.begin(), further_directories.end());
  for (const std::string& directory : directories) {
    const std::string candidate = directory + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}
