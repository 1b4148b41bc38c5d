#include "setup/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "common/exit_codes.h"
#include "common/hangup.h"
#include "setup/ansi.h"

namespace {

// The signal that ends the program, and the pipe that wakes a key wait for it.
volatile sig_atomic_t g_signal = 0;
int g_wake_pipe[2] = {-1, -1};

// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenceWaitMs = 50;

// Wakes a key wait; safe in a signal handler.
void WakeKeyWait() {
  if (g_wake_pipe[1] >= 0) {
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_wake_pipe[1], &byte, 1);
    errno = saved_errno;
  }
}

extern "C" void OnEndSignal(int number) {
  g_signal = number;
  // A wait for the data directory's lock ends too.
  NoteHangup();
  WakeKeyWait();
}

// A change of the terminal's size wakes a key wait, so that it is looked at again.
extern "C" void OnResize(int) { WakeKeyWait(); }

// Empties the wake pipe of a signal handled before.
void DrainWakePipe() {
  char bytes[16];
  while (g_wake_pipe[0] >= 0 && ::read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void Catch(int number, struct sigaction& saved, void (*handler)(int) = OnEndSignal) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A resize, caught for the program's whole run, goes unnoticed by the
  // calls it interrupts (the key wait's poll is woken all the same).
  action.sa_flags = handler == OnResize ? SA_RESTART : 0;
  ::sigaction(number, &action, &saved);
}

}  // namespace

std::string TooSmallText(int columns, int rows) {
  return "vellsetup needs a terminal of at least\r\n"
         "80 columns and 25 rows; this one has\r\n" +
         std::to_string(columns) + " columns and " + std::to_string(rows) +
         " rows.\r\n"
         "Make it larger, or press Q to leave.\r\n";
}

TerminalConsole::TerminalConsole(int input_fd, int output_fd, bool utf8)
    : input_fd_(input_fd), output_fd_(output_fd), decoder_(utf8), painter_(utf8) {
  if (g_wake_pipe[0] < 0 && ::pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  DrainWakePipe();
  g_signal = 0;
  ForgetHangup();
  Catch(SIGINT, saved_int_);
  Catch(SIGTERM, saved_term_);
  Catch(SIGHUP, saved_hup_);
  Catch(SIGWINCH, saved_winch_, OnResize);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &saved_pipe_);

  termios mode{};
  if (::isatty(input_fd_) && ::tcgetattr(input_fd_, &mode) == 0) {
    saved_mode_ = mode;
    // Keys one by one, unechoed and unmapped. Ctrl-C still ends the program
    // (through the handler, which puts the terminal back); Ctrl-Z and the quit
    // key are plain keys, so that no stop or core dump leaves the terminal raw.
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    mode.c_cc[VQUIT] = _POSIX_VDISABLE;
    ::tcsetattr(input_fd_, TCSAFLUSH, &mode);
  }
}

TerminalConsole::~TerminalConsole() { Restore(); }

int TerminalConsole::SignalExitCode() const { return ExitForSignal(g_signal); }

void TerminalConsole::Restore() {
  if (restored_) return;
  restored_ = true;
  if (!left_too_small_) {
    Present();
    Send(std::string(ansi::kResetAttributes) + ansi::kShowCursor + "\r\n");
  }
  if (saved_mode_) ::tcsetattr(input_fd_, TCSAFLUSH, &*saved_mode_);
  ::sigaction(SIGINT, &saved_int_, nullptr);
  ::sigaction(SIGTERM, &saved_term_, nullptr);
  ::sigaction(SIGHUP, &saved_hup_, nullptr);
  ::sigaction(SIGPIPE, &saved_pipe_, nullptr);
  ::sigaction(SIGWINCH, &saved_winch_, nullptr);
}

void TerminalConsole::Present() { Send(painter_.Paint(screen_)); }

void TerminalConsole::Send(const std::string& bytes) const {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = ::write(output_fd_, bytes.data() + sent, bytes.size() - sent);
    if (written < 0) {
      if (errno == EINTR) continue;
      // The terminal is gone; there is nobody left to show anything to.
      return;
    }
    sent += static_cast<std::size_t>(written);
  }
}

std::optional<std::pair<int, int>> TerminalConsole::Size() const {
  winsize size{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
  return std::pair<int, int>{size.ws_col, size.ws_row};
}

void TerminalConsole::WaitForFullScreen() {
  const auto too_small = [](const std::optional<std::pair<int, int>>& size) {
    return size && (size->first < ScreenBuffer::kColumns || size->second < ScreenBuffer::kRows);
  };
  if (!too_small(Size())) return;
  painter_.Restart();
  std::pair<int, int> shown{0, 0};
  for (auto size = Size(); too_small(size); size = Size()) {
    if (*size != shown) {
      shown = *size;
      Send(std::string(ansi::kClearScreen) + ansi::MoveTo(1, 1) + TooSmallText(shown.first, shown.second));
    }
    if (auto key = decoder_.Next()) {
      if (*key == 'q' || *key == 'Q' || *key == 'x' || *key == 'X') {
        left_too_small_ = true;
        throw ConsoleClosed(kExitOk);
      }
      continue;
    }
    WaitAndFeed(decoder_.Pending() ? kSequenceWaitMs : -1);
  }
}

char TerminalConsole::ReadKey() {
  for (;;) {
    // A resize wakes the wait below and is looked at here.
    WaitForFullScreen();
    Present();
    if (auto key = decoder_.Next()) return *key;
    WaitAndFeed(decoder_.Pending() ? kSequenceWaitMs : -1);
  }
}

void TerminalConsole::WaitAndFeed(int timeout_ms) {
  if (g_signal != 0) throw ConsoleClosed(ExitForSignal(g_signal));
  pollfd waits[2] = {{input_fd_, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
  const int ready = ::poll(waits, g_wake_pipe[0] >= 0 ? 2 : 1, timeout_ms);
  if (g_signal != 0) throw ConsoleClosed(ExitForSignal(g_signal));
  if (ready < 0) {
    if (errno == EINTR) return;
    throw ConsoleClosed(kExitConsoleGone);
  }
  if (ready == 0) {
    decoder_.Timeout();
    return;
  }
  if (waits[1].revents != 0) DrainWakePipe();
  if (waits[0].revents == 0) return;
  unsigned char bytes[64];
  const ssize_t got = ::read(input_fd_, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input, or the terminal hung up.
  if (got <= 0) throw ConsoleClosed(kExitConsoleGone);
  for (ssize_t i = 0; i < got; ++i) decoder_.Feed(bytes[i]);
}
