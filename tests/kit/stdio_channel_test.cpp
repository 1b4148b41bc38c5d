/*
 * Tests the channel on a pair of descriptors, mostly a pseudo-terminal's slave and sometimes
 * pipes, and OpenChannel on the program's own standard streams. Opening the channel puts the
 * terminal in raw mode, and its end, by scope, reset or a signal, must bring the cooked mode back.
 * Send gathers output and Flush writes it, while Read turns bytes into key events. Hang-ups come
 * as closed descriptors or as signals, and the signal's mark outlives a channel, so ForgetHangup
 * clears it between calls.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/hangup.h"
#include "door/kit/channels.h"
#include "tests/kit/pseudo_terminal.h"
#include "tests/support/waits.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Needs every flag on, while Raw needs every flag off, so a mode that is only partly changed or
// partly restored passes neither check.
bool Cooked(const termios& mode) {
  return (mode.c_lflag & ECHO) && (mode.c_lflag & ICANON) && (mode.c_lflag & ISIG) && (mode.c_iflag & ICRNL) &&
         (mode.c_oflag & OPOST);
}

bool Raw(const termios& mode) {
  return !(mode.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) && !(mode.c_iflag & (ICRNL | INLCR | IGNCR | IXON)) &&
         !(mode.c_oflag & OPOST);
}

// Keys read until none comes within the wait.
std::string Keys(Channel& channel, std::chrono::milliseconds wait = 400ms) {
  std::string keys;
  // An empty optional means that the wait ran out, which ends the loop; a lost caller throws
  // instead.
  while (const auto event = channel.Read(wait)) {
    EXPECT_EQ(event->kind, InputEvent::Kind::Key);
    keys += static_cast<char>(event->key);
  }
  return keys;
}

class StdioChannel : public testing::Test {
 protected:
  void TearDown() override { ForgetHangup(); }
  PseudoTerminal pty;
};

TEST_F(StdioChannel, PutsThePseudoTerminalInRawModeAndBack) {
  // The test means something only if the terminal starts out cooked.
  ASSERT_TRUE(Cooked(pty.Mode()));
  {
    auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
    EXPECT_TRUE(Raw(pty.Mode()));
    // The descriptor the door was given keeps its flags (others share it).
    EXPECT_FALSE(fcntl(pty.slave, F_GETFL) & O_NONBLOCK);
  }
  EXPECT_TRUE(Cooked(pty.Mode()));
}

TEST_F(StdioChannel, RestoresTheModeWhenTheCallEndsByAHangUp) {
  {
    auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
    // The signal comes before the Read, so it has to be remembered. By now the channel must have a
    // handler in place, as SIGHUP would otherwise end the test program.
    raise(SIGHUP);
    EXPECT_THROW(channel->Read(5s), CallEnded);
  }
  EXPECT_TRUE(Cooked(pty.Mode()));
}

TEST_F(StdioChannel, EveryEnterFormIsOneEnter) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  pty.Type(Bytes("a\r\nb\r\0c\nd\re\x1b[A\x1b[D"));
  // CR LF, CR NUL, a lone LF and a lone CR each give one 13. Up becomes 5 and Left becomes 19
  // (0x13).
  EXPECT_EQ(Keys(*channel), "a\rb\rc\rd\re\x05\x13");
}

TEST_F(StdioChannel, ALoneEscIsTheEscKeyAfterAMoment) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  pty.Type("\x1b");
  // An ESC may be the start of an arrow key, so it is held back for a moment; with nothing after
  // it, it counts as key 27.
  const auto event = channel->Read(2s);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->key, 27);
}

TEST_F(StdioChannel, ALoneEscTimesOutAlsoWhileTheDoorOnlyLooksForKeys) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  pty.Type("\x1b");
  // The file display looks for a waiting key between lines, many times a
  // millisecond.
  const auto give_up = Clock::now() + 2s;
  // Each Read here waits 0 ms, so the time since the ESC has to be counted across calls. A timer
  // started afresh by each Read would never run out.
  std::optional<InputEvent> event;
  while (!event && Clock::now() < give_up) event = channel->Read(0ms);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->key, 27);
}

TEST_F(StdioChannel, SendsTheBytesAsTheyAreWithIacAsBlank) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  channel->Send("\f\x1b[1;33mX\xff\xdbY\r\n");
  // Nothing reaches the caller before Flush.
  EXPECT_EQ(pty.Received(), "");
  channel->Flush();
  EXPECT_EQ(pty.Received(), "\f\x1b[1;33mX \xdbY\r\n");
}

TEST_F(StdioChannel, Utf8CallerGetsUtf8) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, true);
  // For a UTF-8 caller 0xFF is translated to a no-break space, not replaced by a blank. The
  // literal is split so that the "a" is not taken into the hex escape.
  channel->Send(
      "\xdb\xfe\xff"
      "a\r\n");
  channel->Flush();
  EXPECT_EQ(pty.Received(), "█■\u00a0a\r\n");
}

TEST_F(StdioChannel, AScreenGoesOutInAFewWrites) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  std::string expected;
  // Each piece is 9 bytes, so a row is 20 * 9 + 2 = 182 bytes and the screen 24 * 182 = 4368,
  // handed over in 504 calls to Send.
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 20; ++column) {
      const std::string piece = "\x1b[0;3" + std::to_string(column % 8) + "m\xdb\xdb";
      channel->Send(piece);
      expected += piece;
    }
    channel->Send("\r\n");
    expected += "\r\n";
  }
  ASSERT_GT(expected.size(), 4000u);
  // The master is read while Flush writes; with no reader, a full terminal buffer could hold Flush
  // up.
  std::thread reader([&] { EXPECT_EQ(pty.Received(), expected); });
  channel->Flush();
  reader.join();
  // The 504 pieces must have been joined, since one write for each would be far over this limit.
  EXPECT_LE(channel->CallerWrites(), 3u);
  // A small message sent ten times at one flush is one write.
  const std::size_t before = channel->CallerWrites();
  for (int i = 0; i < 10; ++i) channel->Send("ab");
  channel->Flush();
  EXPECT_EQ(channel->CallerWrites(), before + 1);
}

TEST_F(StdioChannel, ClosingTheCallersSideIsCarrierLoss) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  pty.CloseMaster();
  const auto start = Clock::now();
  try {
    channel->Read(kLongWait);
    FAIL() << "no carrier loss";
  } catch (const CallEnded& ended) {
    EXPECT_EQ(ended.WhyEnded(), CallEnded::Reason::CarrierLost);
  }
  // The loss has to cut the wait short; a Read that throws only after kLongWait fails here.
  EXPECT_LT(Clock::now() - start, kAtOnce);
  EXPECT_THROW(channel->Flush(), CallEnded);
}

TEST_F(StdioChannel, HangUpSignalEndsAWaitWhoseInputStaysOpen) {
  for (const int signal_number : {SIGHUP, SIGTERM}) {
    // The mark left by SIGHUP would otherwise end the SIGTERM round's Read before its signal was
    // sent.
    ForgetHangup();
    auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
    std::thread bbs([signal_number] {
      std::this_thread::sleep_for(100ms);
      // The signal is sent to the process, not to a thread, so Read must wake up whichever thread
      // runs the handler.
      kill(getpid(), signal_number);
    });
    const auto start = Clock::now();
    EXPECT_THROW(channel->Read(kLongWait), CallEnded);
    bbs.join();
    EXPECT_LT(Clock::now() - start, kAtOnce) << "signal " << signal_number;
    channel->Send("more");
    EXPECT_THROW(channel->Flush(), CallEnded);
  }
}

TEST_F(StdioChannel, AWriteThatNobodyReadsEndsOnAHangUp) {
  auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
  // Nobody reads the master: the output fills the terminal's buffer.
  channel->Send(std::string(1 << 20, 'x'));
  // The signal comes 200 ms later, when Flush is already waiting for room that nobody will make.
  // It has to break that wait, not only stop a later one.
  std::thread bbs([] {
    std::this_thread::sleep_for(200ms);
    kill(getpid(), SIGHUP);
  });
  const auto start = Clock::now();
  EXPECT_THROW(channel->Flush(), CallEnded);
  bbs.join();
  EXPECT_LT(Clock::now() - start, kAtOnce);
}

// The input ends right after four bytes. Keys already in the pipe are still delivered, and the
// call ends only when Read finds nothing behind the Enter; from then on Flush fails as well.
TEST(StdioChannelPipe, KeysBeforeTheEndOfInputStillCount) {
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  {
    auto channel = OpenStdioChannel(input[0], output[1], false);
    ASSERT_EQ(write(input[1], "18\r\n", 4), 4);
    close(input[1]);
    EXPECT_EQ(channel->Read(1s)->key, '1');
    EXPECT_EQ(channel->Read(1s)->key, '8');
    // The caller's input has ended, but output still goes out until the
    // door reads past the last key.
    channel->Send("bye\r\n");
    channel->Flush();
    EXPECT_EQ(channel->Read(1s)->key, 13);
    EXPECT_THROW(channel->Read(1s), CallEnded);
    channel->Send("lost");
    EXPECT_THROW(channel->Flush(), CallEnded);
  }
  char buffer[16] = {};
  // Just the 5 bytes of "bye\r\n" are there although 16 are asked for, so "lost" never went out.
  // The zeroed buffer ends the text for the comparison below.
  EXPECT_EQ(read(output[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "bye\r\n");
  close(input[0]);
  close(output[0]);
  close(output[1]);
}

TEST(StdioChannelPipe, AReaderThatIsGoneIsCarrierLoss) {
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  // With the read end closed, a write fails with EPIPE and raises SIGPIPE, which must not end the
  // program.
  close(output[0]);
  auto channel = OpenStdioChannel(input[0], output[1], false);
  channel->Send("x");
  EXPECT_THROW(channel->Flush(), CallEnded);
  // The channel goes first, while the descriptors it was given are still open.
  channel.reset();
  close(input[0]);
  close(input[1]);
  close(output[1]);
}

// The door in a child process on the pseudo-terminal, ended by a signal.
void EndChildBy(PseudoTerminal& pty, int signal_number, bool expect_signal_end) {
  // The child writes one byte once its channel is open. Without this pipe the parent could look at
  // the mode, or send the signal, too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // SIGQUIT and SIGABRT would otherwise be able to leave a core file behind.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    auto channel = OpenStdioChannel(pty.slave, pty.slave, false);
    [[maybe_unused]] const auto written = write(ready[1], "r", 1);
    try {
      channel->Read(std::chrono::milliseconds(20'000));
    } catch (const CallEnded&) {
      // _exit runs no destructors, so the channel has to be ended by hand to restore the terminal.
      // Status 0 means that the call ended by CallEnded, and 3 that Read returned.
      channel.reset();
      _exit(0);
    }
    _exit(3);
  }
  // With the parent's copy closed, a child that dies early gives end of file on the read below
  // instead of a wait without end.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  EXPECT_TRUE(Raw(pty.Mode()));
  kill(child, signal_number);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Here the child must die of the very signal it got, not exit with a code, and still leave the
  // terminal cooked.
  if (expect_signal_end) {
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
  } else {
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_TRUE(Cooked(pty.Mode())) << "signal " << signal_number;
}

// SIGTERM and SIGHUP end the call through CallEnded and a normal exit, while SIGINT, SIGQUIT and
// SIGABRT kill the child. Each round gets a new terminal, so one that was left raw cannot spoil
// the next.
TEST(StdioChannelEnds, TheTerminalIsRestoredWhateverEndsTheDoor) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    PseudoTerminal pty;
    EndChildBy(pty, signal_number, false);
  }
  for (const int signal_number : {SIGINT, SIGQUIT, SIGABRT}) {
    PseudoTerminal pty;
    EndChildBy(pty, signal_number, true);
  }
}

}  // namespace

// OpenChannel on the program's own standard input and output.
namespace {

// Puts a descriptor in place of standard input and output for a while.
class StandardStreamsOn {
 public:
  explicit StandardStreamsOn(int fd) : input_(dup(STDIN_FILENO)), output_(dup(STDOUT_FILENO)) {
    // Text still buffered belongs to the old output and must go out before the descriptor is
    // replaced. The copies made by dup are what the destructor puts back.
    fflush(stdout);
    dup2(fd, STDIN_FILENO);
    dup2(fd, STDOUT_FILENO);
  }
  ~StandardStreamsOn() {
    fflush(stdout);
    dup2(input_, STDIN_FILENO);
    dup2(output_, STDOUT_FILENO);
    close(input_);
    close(output_);
  }

 private:
  int input_;
  int output_;
};

struct Seen {
  bool raw = false;
  std::string received;
  std::optional<InputEvent> event;
};

// Opens the channel on the terminal, sends to the caller and to the local
// screen, and reads one key typed on the terminal.
Seen OpenOnTerminal(const ChannelRequest& request, PseudoTerminal& pty) {
  Seen seen;
  {
    StandardStreamsOn streams(pty.slave);
    auto channel = OpenChannel(request);
    seen.raw = Raw(pty.Mode());
    channel->Send("caller ");
    channel->SendLocal("local");
    channel->Flush();
    pty.Type("\x1b[A");
    seen.event = channel->Read(1s);
    // The channel ends while the terminal is still on the standard streams, so that its closing
    // output is part of what is received below.
    channel.reset();
  }
  seen.received = pty.Received();
  return seen;
}

TEST(OpenChannel, StdioSendsTheCallersBytesOnlyAndTakesTheCallersKeys) {
  PseudoTerminal pty;
  ChannelRequest request;
  request.kind = ChannelRequest::Kind::Stdio;
  const Seen seen = OpenOnTerminal(request, pty);
  EXPECT_TRUE(seen.raw);
  // A stdio call has no local screen, so the text given to SendLocal goes nowhere.
  EXPECT_EQ(seen.received, "caller ");
  ASSERT_TRUE(seen.event);
  EXPECT_EQ(seen.event->kind, InputEvent::Kind::Key);
  EXPECT_EQ(seen.event->key, 5);
  EXPECT_TRUE(Cooked(pty.Mode()));
}

TEST(OpenChannel, LocalShowsEverythingOnTheTerminalAndTakesTheSysopsKeys) {
  PseudoTerminal pty;
  ChannelRequest request;
  request.kind = ChannelRequest::Kind::Local;
  request.status_line = false;
  const Seen seen = OpenOnTerminal(request, pty);
  EXPECT_TRUE(seen.raw);
  // Both texts share the one terminal, and the attribute reset at the end comes from closing the
  // channel. The Up arrow is the sysop's here, hence MoreTime.
  EXPECT_EQ(seen.received, "caller local\x1b[0m");
  ASSERT_TRUE(seen.event);
  EXPECT_EQ(seen.event->kind, InputEvent::Kind::MoreTime);
  EXPECT_TRUE(Cooked(pty.Mode()));
}

TEST(OpenChannel, ASocketCallMirrorsOnTheTerminalOnStandardOutput) {
  PseudoTerminal pty;
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  ChannelRequest request;
  request.kind = ChannelRequest::Kind::Socket;
  request.descriptor = ends[0];
  request.status_line = false;
  const Seen seen = OpenOnTerminal(request, pty);
  EXPECT_EQ(seen.received, "caller local\x1b[0m");
  // The caller's socket gets neither the local text nor the attribute reset.
  EXPECT_EQ(ReadAvailable(ends[1]), "caller ");
  ASSERT_TRUE(seen.event);
  EXPECT_EQ(seen.event->kind, InputEvent::Kind::MoreTime);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
