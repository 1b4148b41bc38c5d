// A caller who stops reading while the door has a screen to send: the write
// ends with the call's time or the write idle limit, whichever comes first,
// and a caller who reads slowly is never taken for one who stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/hangup.h"
#include "door/kit/channels.h"
#include "door/kit/door.h"
#include "tests/support/scripted_channel.h"
#include "tests/support/waits.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The caller's side: keys in, screens out, on two pipes.
struct CallerPipes {
  CallerPipes() {
    EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
  }
  ~CallerPipes() {
    for (const int fd : {input[0], input[1], output[0], output[1]}) close(fd);
    ForgetHangup();
  }
  int input[2];
  int output[2];
};

TEST(StalledCaller, TheWriteEndsWithTheCallsTimeOrTheIdleLimit) {
  struct Case {
    const char* name;
    long minutes_allowed;
    std::chrono::seconds already_passed;  // of the call's time, on the door's clock
    std::chrono::milliseconds write_idle;
    CallEnded::Reason reason;
    std::chrono::milliseconds ends_within;
  };
  const Case cases[] = {
      {"one second of the call left", 1, 59s, 30s, CallEnded::Reason::TimeUp, 1000ms},
      {"no time limit, idle for a moment", 0, 0s, 300ms, CallEnded::Reason::CarrierLost, 300ms},
      {"idle ends it before the time", 5, 0s, 300ms, CallEnded::Reason::CarrierLost, 300ms},
  };
  for (const Case& c : cases) {
    CallerPipes caller;
    auto channel = OpenStdioChannel(caller.input[0], caller.output[1], false);
    FakeClock clock;
    DoorSettings settings;
    if (c.minutes_allowed > 0) settings.minutes_allowed = c.minutes_allowed;
    settings.write_idle_limit = c.write_idle;
    const DataDir files(".");
    Door door(*channel, clock, files, settings);
    clock.now += c.already_passed;
    // Far more than a pipe holds, and nobody reads it.
    door.DoorWrite(std::string(1 << 20, 'x'));
    const auto start = Clock::now();
    try {
      door.Flush();
      ADD_FAILURE() << c.name << ": the write ended";
    } catch (const CallEnded& ended) {
      EXPECT_EQ(ended.WhyEnded(), c.reason) << c.name;
    }
    const auto took = Clock::now() - start;
    EXPECT_GE(took, c.ends_within - 50ms) << c.name;
    EXPECT_LT(took, c.ends_within + kAtOnce) << c.name;
    // Nothing more waits for this caller, also not the end of the channel
    // (a wait for the 30 seconds of the first case shows).
    const auto closing = Clock::now();
    channel.reset();
    EXPECT_LT(Clock::now() - closing, kAtOnce) << c.name;
  }
}

TEST(StalledCaller, ACallerWhoReadsSlowlyGetsEveryByte) {
  CallerPipes caller;
  auto channel = OpenStdioChannel(caller.input[0], caller.output[1], false);
  FakeClock clock;
  DoorSettings settings;
  settings.write_idle_limit = 300ms;
  const DataDir files(".");
  Door door(*channel, clock, files, settings);
  constexpr std::size_t kScreens = 200'000;
  std::atomic<std::size_t> received{0};
  std::thread reader([&] {
    char buffer[16384];
    while (received < kScreens) {
      std::this_thread::sleep_for(100ms);
      const ssize_t got = read(caller.output[0], buffer, sizeof buffer);
      if (got <= 0) break;
      received += static_cast<std::size_t>(got);
    }
  });
  door.DoorWrite(std::string(kScreens, 'x'));
  EXPECT_NO_THROW(door.Flush());
  reader.join();
  EXPECT_EQ(received, kScreens);
}

}  // namespace
