/*
 * Runs the serial channel over a pseudo-terminal, with the slave opened by its path as the port
 * and the master as the modem. The fixture tests look at the line's mode, at the bytes on each
 * side, or at what a closed master does to a waiting Read. The others cover device names and the
 * errors for ports that cannot be opened.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "common/hangup.h"
#include "door/kit/channels.h"
#include "tests/kit/pseudo_terminal.h"
#include "tests/support/waits.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal's slave stands in for the serial port, its master for
// the modem's side.
class SerialChannel : public testing::Test {
 protected:
  void TearDown() override { ForgetHangup(); }
  PseudoTerminal line;
};

// Port numbers count from 1 and device names from 0, so port 4 is ttyS3.
TEST(SerialPort, PortOneIsTheFirstDevice) {
  EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(SerialDevicePath(4), "/dev/ttyS3");
}

TEST(SerialPort, AMissingDeviceIsReported) {
  try {
    (void)OpenSerialChannel("/dev/no-such-port", false, LocalLink{});
    FAIL() << "opened a missing port";
  } catch (const ChannelError& error) {
    // The 47 characters end after the colon and blank; the reason that follows is not compared.
    EXPECT_EQ(std::string(error.what()).substr(0, 47), "Cannot open the serial port /dev/no-such-port: ");
  }
}

TEST(SerialPort, AFileThatIsNoLineIsRefused) {
  EXPECT_THROW(OpenSerialChannel("/dev/null", false, LocalLink{}), ChannelError);
}

TEST_F(SerialChannel, OpensTheLineRaw8N1AndPutsItBack) {
  const termios before = line.Mode();
  {
    auto channel = OpenSerialChannel(line.SlavePath(), false, LocalLink{});
    const termios mode = line.Mode();
    EXPECT_EQ(mode.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // With CLOCAL set the driver would ignore the modem's carrier, and a hang-up would go unseen.
    EXPECT_FALSE(mode.c_cflag & (PARENB | CSTOPB | CLOCAL));
    EXPECT_TRUE(mode.c_cflag & CREAD);
    EXPECT_FALSE(mode.c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_FALSE(mode.c_oflag & OPOST);
    EXPECT_FALSE(mode.c_iflag & (ICRNL | IXON));
  }
  // The channel ended with the block above, which is what puts the line back.
  const termios after = line.Mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(SerialChannel, BytesGoBothWaysUnchanged) {
  auto channel = OpenSerialChannel(line.SlavePath(), false, LocalLink{});
  channel->Send("\f\xff\xdb\r\n");
  channel->Flush();
  EXPECT_EQ(line.Received(), "\f\xff\xdb\r\n");
  line.Type("7\r\n\x1b[B");
  EXPECT_EQ(channel->Read(1s)->key, '7');
  EXPECT_EQ(channel->Read(1s)->key, 13);
  // CR LF gave one Enter, 13, and the three bytes of the Down arrow give one key, 24.
  EXPECT_EQ(channel->Read(1s)->key, 24);
  EXPECT_FALSE(channel->Read(50ms));
}

TEST_F(SerialChannel, ALineThatHangsUpIsCarrierLoss) {
  auto channel = OpenSerialChannel(line.SlavePath(), false, LocalLink{});
  line.CloseMaster();
  const auto start = Clock::now();
  try {
    channel->Read(kLongWait);
    FAIL() << "no carrier loss";
  } catch (const CallEnded& ended) {
    EXPECT_EQ(ended.WhyEnded(), CallEnded::Reason::CarrierLost);
  }
  EXPECT_LT(Clock::now() - start, kAtOnce);
}

TEST_F(SerialChannel, OpenChannelReportsAPortThatCannotBeOpened) {
  ChannelRequest request;
  request.kind = ChannelRequest::Kind::Serial;
  request.serial_port = 0;
  testing::internal::CaptureStderr();
  EXPECT_THROW(OpenChannel(request), CallEnded);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
