/*
 * Drives the socket channel from the caller's end of a local socket pair, as plain bytes and as
 * telnet. Output waits in the channel until Flush, while telnet's opening offer and its answers go
 * out without one. Read serves both the caller and, when a LocalLink names a terminal, the sysop's
 * keyboard. A lost caller ends the call with CallEnded, but a lost local screen does not.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "common/hangup.h"
#include "door/kit/channels.h"
#include "door/kit/telnet.h"
#include "tests/kit/pseudo_terminal.h"
#include "tests/support/waits.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace telnet;

std::string Cmd(unsigned char verb, unsigned char option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

// The door's end and the caller's end of a connection.
struct Connection {
  Connection() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
  ~Connection() {
    CloseCaller();
    close(ends[0]);
  }
  void CloseCaller() {
    // The -1 left behind keeps the destructor from closing the descriptor a second time after a
    // test has hung up.
    if (ends[1] >= 0) close(ends[1]);
    ends[1] = -1;
  }
  void Type(std::string_view bytes) const {
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Received() const { return ReadAvailable(ends[1]); }
  int Door() const { return ends[0]; }
  int ends[2] = {-1, -1};
};

// Collects keys until 300 ms pass without one, when Read returns an empty optional.
std::string Keys(Channel& channel) {
  std::string keys;
  while (const auto event = channel.Read(300ms)) keys += static_cast<char>(event->key);
  return keys;
}

class SocketChannel : public testing::Test {
 protected:
  void TearDown() override { ForgetHangup(); }
  Connection connection;
};

TEST_F(SocketChannel, RefusesADescriptorThatIsNoSocket) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  try {
    (void)OpenSocketChannel(pipe_ends[0], false, false, LocalLink{});
    FAIL() << "a pipe was taken as a socket";
  } catch (const ChannelError& error) {
    // A pipe is an open descriptor but no socket, so the message names the handle and the switch
    // to check.
    EXPECT_STREQ(error.what(),
                 ("Handle " + std::to_string(pipe_ends[0]) + " is not a socket; check the /H switch").c_str());
  }
  EXPECT_THROW(OpenSocketChannel(-1, false, false, LocalLink{}), ChannelError);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

TEST_F(SocketChannel, OpenChannelReportsTheRefusalOnStandardErrorAndEndsTheCall) {
  ChannelRequest request;
  request.kind = ChannelRequest::Kind::Socket;
  request.descriptor = 999;
  testing::internal::CaptureStderr();
  EXPECT_THROW(OpenChannel(request), CallEnded);
  EXPECT_EQ(testing::internal::GetCapturedStderr().substr(0, 26), "Socket handle 999 is not o");
}

TEST_F(SocketChannel, PlainBytesBothWays) {
  auto channel = OpenSocketChannel(connection.Door(), false, false, LocalLink{});
  EXPECT_EQ(connection.Received(), "");
  // The literal is split because "\xffb" would be read as one hex escape. Without telnet the 0xFF
  // reaches the caller as a blank.
  channel->Send(
      "a\xff"
      "b\xdb\r\n");
  channel->Flush();
  EXPECT_EQ(connection.Received(), "a b\xdb\r\n");
  connection.Type(
      Bytes("12\r\0"
            "x\r\n\xff"));
  // CR NUL and CR LF each come out as one Enter, and a plain caller's 0xFF is an ordinary key.
  EXPECT_EQ(Keys(*channel), "12\rx\r\xff");
}

TEST_F(SocketChannel, TelnetOffersEchoAndAnswersWhileTheDoorWaits) {
  auto channel = OpenSocketChannel(connection.Door(), true, false, LocalLink{});
  EXPECT_EQ(connection.Received(), Cmd(kWill, kEcho) + Cmd(kWill, kSuppressGoAhead));
  // The two DOs accept the door's offer and get no reply; the WILL for option 31 is refused with
  // DONT.
  connection.Type(Cmd(kDo, kEcho) + Cmd(kDo, kSuppressGoAhead) + Cmd(kWill, 31) + "1");
  EXPECT_EQ(channel->Read(1s)->key, '1');
  EXPECT_EQ(connection.Received(), Cmd(kDont, 31));
  // A subnegotiation split across reads, then Enter as CR NUL.
  connection.Type(
      Bytes("\xff\xfa\x18\x00"
            "VT"));
  // The subnegotiation is still open, so "VT" must not show up as keys. It closes with 0xFF 0xF0
  // in the next write, which drops "100" as well.
  EXPECT_FALSE(channel->Read(100ms));
  connection.Type(
      Bytes("100\xff\xf0"
            "2\r\0"
            "\xff\xff"));
  EXPECT_EQ(Keys(*channel), "2\r\xff");
  channel->Send("\xff\xdb");
  channel->Flush();
  // Over telnet 0xFF is doubled, not blanked, so the caller's client reads it as data.
  EXPECT_EQ(connection.Received(), "\xff\xff\xdb");
}

TEST_F(SocketChannel, Utf8CallerOverTelnet) {
  auto channel = OpenSocketChannel(connection.Door(), true, true, LocalLink{});
  // Takes the opening offer off the socket, so that the next Received holds the text alone.
  connection.Received();
  channel->Send("\xc9\xcd\xbb");
  channel->Flush();
  EXPECT_EQ(connection.Received(), "╔═╗");
}

TEST_F(SocketChannel, ACallerWhoHangsUpIsCarrierLoss) {
  auto channel = OpenSocketChannel(connection.Door(), true, false, LocalLink{});
  connection.CloseCaller();
  const auto start = Clock::now();
  EXPECT_THROW(channel->Read(kLongWait), CallEnded);
  EXPECT_LT(Clock::now() - start, kAtOnce);
  // The loss lasts: a Flush after the failed Read throws too, though nothing was sent.
  EXPECT_THROW(channel->Flush(), CallEnded);
}

TEST_F(SocketChannel, WritingToACallerWhoHungUpIsCarrierLoss) {
  auto channel = OpenSocketChannel(connection.Door(), false, false, LocalLink{});
  connection.CloseCaller();
  // Send only stores the byte; the closed socket is noticed when Flush writes it.
  channel->Send("x");
  EXPECT_THROW(channel->Flush(), CallEnded);
}

TEST_F(SocketChannel, TheLocalScreenMirrorsTheCallerAndTakesTheSysopsKeys) {
  // Declared before the channel, so it is destroyed after it and the descriptors in the link
  // outlive their user.
  PseudoTerminal terminal;
  LocalLink local{terminal.slave, terminal.slave, LocalScreenOptions{.utf8 = true, .status_line = false}};
  auto channel = OpenSocketChannel(connection.Door(), false, false, local);
  channel->Send("\f\xdb\a");
  channel->SendLocal("sysop only\r\n");
  channel->Flush();
  EXPECT_EQ(connection.Received(), "\f\xdb\a");
  // The local screen gets its own form of the output: form feed becomes cursor home and clear, and
  // 0xDB becomes a UTF-8 block. The caller's copy keeps the raw bytes and lacks the sysop's line.
  EXPECT_EQ(terminal.Received(), "\x1b[H\x1b[J█\asysop only\r\n");
  terminal.Type("\x1b[Ak");
  const auto more = channel->Read(1s);
  ASSERT_TRUE(more);
  // Up arrow on the sysop's keyboard asks for more time; the same bytes from the caller are key 5.
  EXPECT_EQ(more->kind, InputEvent::Kind::MoreTime);
  EXPECT_EQ(channel->Read(1s)->key, 'k');
  // The caller's Up arrow is the caller's key.
  connection.Type("\x1b[A");
  EXPECT_EQ(channel->Read(1s)->key, 5);
}

TEST_F(SocketChannel, ALocalScreenThatGoesAwayLeavesTheCallGoing) {
  auto terminal = std::make_unique<PseudoTerminal>();
  LocalLink local{terminal->slave, -1, LocalScreenOptions{.status_line = false}};
  auto channel = OpenSocketChannel(connection.Door(), false, false, local);
  terminal->CloseMaster();
  channel->Send("still here");
  channel->Flush();
  EXPECT_EQ(connection.Received(), "still here");
}

}  // namespace
