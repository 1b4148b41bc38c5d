#include "door/computer/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A descriptor that becomes readable when the process ends, or -1 where the
// kernel has none (the wait then looks again every few milliseconds).
int ProcessEndDescriptor(pid_t child) { return static_cast<int>(::syscall(SYS_pidfd_open, child, 0)); }

// True once the process has ended; it is left to be reaped.
bool HasEnded(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// The program's output as it comes, kept within a limit.
class Output {
 public:
  Output(int fd, std::size_t limit) : fd_(fd), limit_(limit) {}

  bool Closed() const { return closed_; }
  bool TooLong() const { return too_long_; }
  std::string Take() && { return std::move(text_); }

  // One read; false when it would block.
  bool ReadSome() {
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR;
    if (n == 0) {
      closed_ = true;
      return false;
    }
    if (text_.size() + static_cast<std::size_t>(n) > limit_) {
      too_long_ = true;
      return false;
    }
    text_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  // What is left in the pipe once the program has ended (a child of it may
  // still hold the pipe open, so nothing more is waited for).
  void ReadWhatIsThere() {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    while (!closed_ && !too_long_ && ReadSome()) {
    }
  }

 private:
  int fd_;
  std::size_t limit_;
  std::string text_;
  bool closed_ = false;
  bool too_long_ = false;
};

// Reads the output until the program ends, the output is too long or the
// time is up; true when the program ended by itself.
bool ReadUntilEnded(pid_t child, Output& output, int output_fd, Clock::time_point deadline) {
  const int ended_fd = ProcessEndDescriptor(child);
  bool ended = false;
  while (!ended && !output.TooLong()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd waiting[2] = {{output.Closed() ? -1 : output_fd, POLLIN, 0}, {ended_fd, POLLIN, 0}};
    const int ready = ::poll(waiting, 2, static_cast<int>(ended_fd >= 0 ? left : std::min<long long>(left, 10)));
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && waiting[0].revents != 0) output.ReadSome();
    ended = HasEnded(child);
  }
  if (ended_fd >= 0) ::close(ended_fd);
  if (ended) output.ReadWhatIsThere();
  return ended;
}

}  // namespace

std::optional<std::string> RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::string& input, ProgramLimits limits) {
  const Clock::time_point deadline = Clock::now() + limits.time;
  Pipe to_program;
  Pipe from_program;
  if (!to_program.Ok() || !from_program.Ok()) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_program.End(0), 0);
  posix_spawn_file_actions_adddup2(&actions, from_program.End(1), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A process group of its own, led by the program: one kill ends it and
  // every process it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;

  to_program.Close(0);
  from_program.Close(1);
  WriteInput(to_program.End(1), input);
  to_program.Close(1);
  Output output(from_program.End(0), limits.output_bytes);
  const bool ended = ReadUntilEnded(child, output, from_program.End(0), deadline);
  // The group keeps the program's id while the program is not reaped, so
  // the kill reaches only its own processes.
  ::kill(-child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ended || output.TooLong() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return std::move(output).Take();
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
