#include "door/kit/terminal_mode.h"

#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// What a signal handler restores; plain data, touched only with the
// process's signals blocked while it changes.
struct SavedMode {
  bool used = false;
  int fd = -1;
  dev_t device = 0;
  termios mode{};
};
constexpr int kSlots = 4;
SavedMode saved_modes[kSlots];

int farewell_fd = -1;
char farewell[32];
std::size_t farewell_length = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kHighestSignal = 64;
// What each of those signals did before (the default, or a handler such as a
// sanitizer's), done once the terminal is restored.
struct sigaction before_us[kHighestSignal + 1];

void RestoreAll() {
  if (farewell_fd >= 0 && farewell_length > 0) {
    [[maybe_unused]] const auto written = write(farewell_fd, farewell, farewell_length);
  }
  for (auto& slot : saved_modes) {
    if (slot.used) tcsetattr(slot.fd, TCSANOW, &slot.mode);
  }
}

extern "C" void OnEndingSignal(int signal_number) {
  const int saved_errno = errno;
  RestoreAll();
  errno = saved_errno;
  // Raised again under its earlier action, the signal ends the program as it
  // would have.
  sigaction(signal_number, &before_us[signal_number], nullptr);
  raise(signal_number);
}

extern "C" void RestoreAtExit() { RestoreAll(); }

void InstallEndHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (const int signal_number : kEndingSignals) {
    struct sigaction& old = before_us[signal_number];
    sigaction(signal_number, nullptr, &old);
    // A signal the program was told to ignore stays ignored.
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
  std::atexit(RestoreAtExit);
}

// Blocks every signal while the saved modes change.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

TerminalModes::~TerminalModes() { Restore(); }

bool TerminalModes::MakeRaw(int fd, bool serial_line) {
  if (!isatty(fd)) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  InstallEndHandlers();
  {
    SignalsHeld held;
    for (const auto& slot : saved_modes) {
      // The same terminal on two descriptors (standard input and output):
      // its first, cooked mode is the one to put back.
      if (slot.used && slot.device == info.st_rdev) return true;
    }
    int free_slot = -1;
    for (int i = 0; i < kSlots; ++i) {
      if (!saved_modes[i].used) {
        free_slot = i;
        break;
      }
    }
    if (free_slot < 0) return false;
    saved_modes[free_slot] = SavedMode{true, fd, info.st_rdev, mode};
    slots_.push_back(free_slot);
  }
  termios raw = mode;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (serial_line) {
    raw.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | CLOCAL | HUPCL);
    raw.c_cflag |= CREAD;
  }
  tcsetattr(fd, TCSANOW, &raw);
  return true;
}

void TerminalModes::Restore() {
  SignalsHeld held;
  for (const int i : slots_) {
    SavedMode& slot = saved_modes[i];
    if (!slot.used) continue;
    // TCSANOW: output to a caller who is gone must not hold the end.
    tcsetattr(slot.fd, TCSANOW, &slot.mode);
    slot.used = false;
  }
  slots_.clear();
}

void SetScreenFarewell(int fd, std::string_view bytes) {
  SignalsHeld held;
  farewell_length = std::min(bytes.size(), sizeof farewell);
  if (farewell_length > 0) std::memcpy(farewell, bytes.data(), farewell_length);
  farewell_fd = farewell_length > 0 ? fd : -1;
}
