#include "setup/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/data_dir.h"
#include "setup/setup_program.h"
#include "tests/support/test_door.h"
#include "tests/support/waits.h"

namespace {

// A pseudo-terminal: the program's side (the console's input and output) and
// the side where the sysop's keys come from and the screen goes to.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    if (::openpty(&controller_, &terminal_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
  }
  ~PseudoTerminal() {
    ::close(controller_);
    ::close(terminal_);
  }
  int Terminal() const { return terminal_; }
  void Type(std::string_view keys) const {
    ASSERT_EQ(::write(controller_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // What the program sent so far.
  std::string Shown() const {
    std::string shown;
    char buffer[4096];
    for (;;) {
      // The terminal side stays open in this object, so a bare read would block once the output is
      // used up. A silence of 100 ms counts as the end. What was read is gone, so a second call
      // returns just the newer output.
      pollfd wait{controller_, POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) break;
      const ssize_t got = ::read(controller_, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    return shown;
  }
  termios Mode() const {
    termios mode{};
    ::tcgetattr(terminal_, &mode);
    return mode;
  }

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

bool Echoes(const termios& mode) { return (mode.c_lflag & ECHO) != 0; }
bool Canonical(const termios& mode) { return (mode.c_lflag & ICANON) != 0; }

}  // namespace

TEST(TerminalConsole, ReadsKeysUnechoedAndRestoresTheTerminal) {
  PseudoTerminal pty;
  // Without echo and line mode on at the start, finding them on at the end would prove nothing.
  ASSERT_TRUE(Echoes(pty.Mode()) && Canonical(pty.Mode()));
  {
    // The block ends the console while the pseudo-terminal is still open, so the checks after it
    // see what the destructor left.
    TerminalConsole console(pty.Terminal(), pty.Terminal(), true);
    EXPECT_FALSE(Echoes(pty.Mode()));
    EXPECT_FALSE(Canonical(pty.Mode()));
    console.Write("Selection: ");
    // Typed after the console is set up: in the terminal's first mode these bytes would be echoed,
    // and the control keys acted on.
    pty.Type("\x1a\x1cq\x1b[Ax\r");
    EXPECT_EQ(console.ReadKey(), '\x1a') << "Ctrl-Z is a key, no stop";
    EXPECT_EQ(console.ReadKey(), '\x1c') << "Ctrl-\\ is a key, no core dump";
    EXPECT_EQ(console.ReadKey(), 'q');
    // ESC [ A, the up arrow, is three bytes but one key without a character. Reading x next shows
    // that the whole sequence was used up.
    EXPECT_EQ(console.ReadKey(), kNoCharacter);
    EXPECT_EQ(console.ReadKey(), 'x');
    EXPECT_EQ(console.ReadKey(), kEnter) << "CR arrives as CR, not mapped to LF";
    const auto shown = pty.Shown();
    EXPECT_NE(shown.find("Selection:"), std::string::npos);
    EXPECT_EQ(shown.find("qx"), std::string::npos) << "keys are not echoed";
  }
  EXPECT_TRUE(Echoes(pty.Mode()));
  EXPECT_TRUE(Canonical(pty.Mode()));
  const auto end = pty.Shown();
  // Attributes reset and the cursor on the row below; the screen is not cleared.
  EXPECT_NE(end.find("\x1b[0m"), std::string::npos);
  EXPECT_EQ(end.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(end.substr(end.size() - 2), "\r\n");
}

TEST(TerminalConsole, ALoneEscapeIsAKeyAfterAShortWait) {
  PseudoTerminal pty;
  TerminalConsole console(pty.Terminal(), pty.Terminal(), true);
  pty.Type("\x1b");
  EXPECT_EQ(console.ReadKey(), '\x1b');
}

TEST(TerminalConsole, AnEndSignalDuringAKeyWaitClosesTheConsole) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    PseudoTerminal pty;
    {
      TerminalConsole console(pty.Terminal(), pty.Terminal(), true);
      // The signal arrives while the console waits: raised from a second
      // thread, it lands in the handler and wakes the wait.
      std::thread raiser([number] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(::getpid(), number);
      });
      try {
        console.ReadKey();
        // ADD_FAILURE goes on where FAIL would return: the thread must still be joined, as
        // destroying a joinable std::thread ends the process.
        ADD_FAILURE() << "no close for signal " << number;
      } catch (const ConsoleClosed& closed) {
        // SIGTERM is 15, for example, and gives 143.
        EXPECT_EQ(closed.ExitCode(), 128 + number);
      }
      raiser.join();
    }
    EXPECT_TRUE(Echoes(pty.Mode())) << number;
  }
}

// The setup program waits for the data directory's lock (a door holds it)
// when it makes the data files: an end signal ends that wait as it ends a
// key wait, with the signal's exit code.
TEST(TerminalConsole, AnEndSignalEndsAWaitForTheLock) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    PseudoTerminal pty;
    TerminalConsole console(pty.Terminal(), pty.Terminal(), true);
    TempDir dir;
    const DataDir files(dir.Path());
    const DataDirLock held = files.Lock(LockMode::Exclusive);
    std::thread raiser([number] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::kill(::getpid(), number);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(CreateDataFiles(files), LockWaitHungUp) << number;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kAtOnce) << number;
    EXPECT_EQ(console.SignalExitCode(), 128 + number);
    raiser.join();
  }
}

TEST(TerminalConsole, TheEndOfInputClosesTheConsole) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ::close(pipe_fds[1]);
  PseudoTerminal pty;
  // With the writing end closed, a read from the pipe reports the end of input at once.
  TerminalConsole console(pipe_fds[0], pty.Terminal(), false);
  try {
    console.ReadKey();
    ADD_FAILURE() << "no close";
  } catch (const ConsoleClosed& closed) {
    EXPECT_EQ(closed.ExitCode(), 1);
  }
  ::close(pipe_fds[0]);
}
