// The caller's connection and the sysop's local screen, as the door
// operations see them. Transports (stdio, socket, serial, the local terminal,
// the scripted test caller) implement it.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Ends the call: thrown from inside a door operation, caught once in main,
// which shows the kit's message and ends the program with exit code 0.
class CallEnded : public std::runtime_error {
 public:
  enum class Reason { CarrierLost, TimeUp, Idle };
  explicit CallEnded(Reason reason) : std::runtime_error("call ended"), reason_(reason) {}
  Reason WhyEnded() const { return reason_; }

 private:
  Reason reason_;
};

// One thing read from the caller or from the local keyboard.
struct InputEvent {
  enum class Kind {
    Key,         // key holds a decoded key (cursor keys already 5, 24, 4, 19)
    MoreTime,    // sysop: caller's time plus 2 minutes
    LessTime,    // sysop: caller's time minus 2 minutes
    HotKeyHelp,  // sysop: show the hot-key help on the local screen
  };
  Kind kind = Kind::Key;
  unsigned char key = 0;
};

// How long a flush may wait for the caller to take its bytes.
struct SendLimits {
  // The time left in the call: a flush never waits past it, and one that
  // would ends the call as time up. nullopt: no limit.
  std::optional<std::chrono::milliseconds> time_left;
  // A caller who takes no byte this long while the door has bytes to send
  // is gone: the call ends as on a hang-up.
  std::chrono::milliseconds idle{std::chrono::minutes(3)};
};

// What the local status line shows.
struct StatusLine {
  std::string door_name;
  std::string caller;
  long minutes_left = 0;
};

class Channel {
 public:
  virtual ~Channel() = default;

  // Code page 437 bytes for the caller (form feed, ANSI colours, CR LF), also
  // shown on the local screen. Buffered until Flush.
  virtual void Send(std::string_view bytes) = 0;
  // Bytes for the local screen only (same byte language as Send).
  virtual void SendLocal(std::string_view bytes) = 0;
  // No caller and no local screen (the maintenance pass run from cron): the
  // sysop's report lines go plain to standard output.
  virtual bool ReportsPlain() const { return false; }
  // Sends everything buffered. Throws CallEnded when the caller is gone
  // (also one who stopped reading, see SendLimits) or the time is up.
  virtual void Flush() = 0;
  // The limits of the waits in the next flushes (and in the answers the
  // channel sends on its own while it reads).
  virtual void LimitSending(const SendLimits& limits) { (void)limits; }
  // Waits up to timeout for input; nullopt when none came. Throws CallEnded
  // on carrier loss (end of input, a read error, a hang-up signal).
  virtual std::optional<InputEvent> Read(std::chrono::milliseconds timeout) = 0;
  // Refreshes the local status line; a channel without one ignores it.
  virtual void ShowStatus(const StatusLine& status) { (void)status; }
  // Turns the local status line off (the maintenance pass does).
  virtual void HideStatus() {}
};

// The time source of the call's limits; tests give their own.
class CallClock {
 public:
  virtual ~CallClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
};

class SteadyCallClock final : public CallClock {
 public:
  std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::now(); }
};
