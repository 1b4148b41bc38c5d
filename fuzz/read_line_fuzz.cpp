// The caller's keys as the door reads them: raw bytes from the caller's
// terminal, split into reads of any size, through the key decoder into
// DoorReadLine (and DoorReadKey in between), until the caller is gone.
// A line never holds Enter, a backspace, a NUL or a ";" (the rest of the
// line is stacked as the next answers), never exceeds 255 characters, and
// the echo sends the caller nothing but printable characters, the
// backspace and the line end: typed escape sequences never reach the
// caller's terminal.

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/data_dir.h"
#include "door/kit/channel.h"
#include "door/kit/door.h"
#include "door/kit/key_decoder.h"
#include "fuzz/fuzz_check.h"

namespace {

class StepClock final : public CallClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
};

// The caller's terminal: the bytes arrive in reads of 1 to 16 bytes, a
// millisecond apart; when they are used up the caller hangs up.
class BytesChannel final : public Channel {
 public:
  BytesChannel(FuzzedDataProvider& input, StepClock& clock) : input_(input), clock_(clock) {}

  void Send(std::string_view bytes) override { sent += bytes; }
  void SendLocal(std::string_view) override {}
  void Flush() override {}
  std::optional<InputEvent> Read(std::chrono::milliseconds) override {
    for (;;) {
      if (!events_.empty()) {
        const InputEvent event = events_.front();
        events_.pop_front();
        return event;
      }
      DecodedKey key;
      if (decoder_.Next(key)) {
        AppendCallerKeys(key, events_);
        continue;
      }
      if (input_.remaining_bytes() > 0) {
        const auto chunk = input_.ConsumeIntegralInRange<std::size_t>(1, 16);
        decoder_.Feed(input_.ConsumeBytesAsString(chunk));
        clock_.now += std::chrono::milliseconds(1);
        decoder_.TimePassed(std::chrono::milliseconds(1));
        continue;
      }
      if (decoder_.Waiting()) {
        const auto wait = decoder_.WaitLeft();
        clock_.now += wait;
        decoder_.TimePassed(wait);
        continue;
      }
      throw CallEnded(CallEnded::Reason::CarrierLost);
    }
  }

  std::string sent;

 private:
  FuzzedDataProvider& input_;
  StepClock& clock_;
  KeyDecoder decoder_;
  std::deque<InputEvent> events_;
};

// Printable characters and Tab echo as they are, every other key as ".".
bool IsEcho(unsigned char byte) {
  return (byte >= 32 && byte <= 126) || byte == 9 || byte == 8 || byte == 13 || byte == 10;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Which of the first 32 reads are single keys rather than lines.
  const auto single_keys = input.ConsumeIntegral<std::uint32_t>();
  StepClock clock;
  BytesChannel channel(input, clock);
  const DataDir files("/nonexistent");
  Door door(channel, clock, files, DoorSettings{});
  try {
    for (unsigned read = 0;; ++read) {
      if (read < 32 && (single_keys >> read & 1) != 0) {
        (void)door.DoorReadKey();
        continue;
      }
      const std::string line = door.DoorReadLine();
      FUZZ_REQUIRE(line.size() <= 255);
      FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\b;\0", 4)) == std::string::npos);
    }
  } catch (const CallEnded&) {
  }
  for (const char c : channel.sent) FUZZ_REQUIRE(IsEcho(static_cast<unsigned char>(c)));
  return 0;
}
