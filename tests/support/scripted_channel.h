// A caller for tests: keys typed in advance, every byte sent recorded.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

#include "door/kit/channel.h"

class FakeClock final : public CallClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
};

class ScriptedChannel final : public Channel {
 public:
  explicit ScriptedChannel(FakeClock& clock) : clock_(clock) {}

  // Keys the caller will type, in order, each when the door waits for a key.
  void Type(std::string_view keys);
  // Keys already waiting: a door that only looks for a waiting key (the file
  // display does, between lines) takes them too.
  void TypeAhead(std::string_view keys);
  // The caller waits this long (the clock moves on) before the next key.
  void Wait(std::chrono::milliseconds how_long);
  // A sysop hot key from the local keyboard.
  void Sysop(InputEvent::Kind kind);
  bool AllTyped() const { return script_.empty(); }

  void Send(std::string_view bytes) override {
    sent += bytes;
    pending_ += bytes.size();
  }
  void SendLocal(std::string_view bytes) override { local_only += bytes; }
  void Flush() override;
  std::optional<InputEvent> Read(std::chrono::milliseconds timeout) override;
  void ShowStatus(const StatusLine& status) override { last_status = status; }
  void HideStatus() override { status_hidden = true; }

  // Everything sent to the caller since the start (or the last Take).
  std::string sent;
  // Everything sent to the local screen only.
  std::string local_only;
  // Flushes that had bytes to send: the write calls a real channel would make.
  int writes = 0;
  StatusLine last_status;
  bool status_hidden = false;

  // Returns what was sent so far and forgets it.
  std::string Take();

 private:
  struct Step {
    InputEvent event;
    std::chrono::milliseconds wait{0};
    bool is_wait = false;
    bool ahead = false;
  };
  FakeClock& clock_;
  std::deque<Step> script_;
  std::size_t pending_ = 0;
};
