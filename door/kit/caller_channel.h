// The kit's channel on descriptors: the caller's connection (standard
// input/output, a socket, a serial line) and the sysop's local screen and
// keyboard, in any combination a call needs.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "common/write_all.h"
#include "door/kit/channel.h"
#include "door/kit/key_decoder.h"
#include "door/kit/local_screen.h"
#include "door/kit/telnet.h"
#include "door/kit/terminal_mode.h"

// The caller's connection.
struct RemoteLink {
  int input = -1;
  int output = -1;
  bool socket = false;     // a socket: send() and recv() that never wait
  bool telnet = false;     // the socket carries telnet ("/I")
  bool blank_iac = false;  // a 255 byte goes out as a blank (relays eat it)
  bool utf8 = false;       // "/U": code page 437 goes out as UTF-8
  bool serial = false;     // a serial line: raw 8N1, carrier watched
  bool owned = false;      // the kit opened it: closed at the end
};

// The sysop's side.
struct LocalLink {
  int screen = -1;    // -1: no local screen; its bytes are dropped
  int keyboard = -1;  // -1: no local keyboard
  LocalScreenOptions options;
};

class CallerChannel final : public Channel {
 public:
  // Without a remote link the sysop at the local keyboard is the caller.
  // Terminals among the descriptors are put in raw mode until the end.
  CallerChannel(std::optional<RemoteLink> remote, LocalLink local);
  ~CallerChannel() override;
  CallerChannel(const CallerChannel&) = delete;
  CallerChannel& operator=(const CallerChannel&) = delete;

  void Send(std::string_view bytes) override;
  void SendLocal(std::string_view bytes) override;
  bool ReportsPlain() const override { return !remote_ && !screen_; }
  void Flush() override;
  void LimitSending(const SendLimits& limits) override;
  std::optional<InputEvent> Read(std::chrono::milliseconds timeout) override;
  void ShowStatus(const StatusLine& status) override;
  void HideStatus() override;

  // The write calls made to the caller's connection so far.
  std::size_t CallerWrites() const { return caller_writes_; }

 private:
  using Clock = std::chrono::steady_clock;

  [[noreturn]] void Lose();
  // Ends the call as time up: the caller did not take the bytes in time.
  [[noreturn]] void TimeRanOut();
  void FlushLocal();
  [[nodiscard]] WriteEnd WriteCaller(std::string_view bytes, std::optional<Clock::time_point> give_up,
                                     std::optional<std::chrono::milliseconds> stall = std::nullopt);
  // Sends bytes to the caller within the limits of the call, or ends it.
  void SendToCaller(std::string_view bytes);
  // Reads what the descriptor has; false at its end (EOF or an error).
  [[nodiscard]] bool ReadInto(int fd, bool socket, std::string& bytes);
  void TakeRemote(std::string_view bytes);
  void TakeKeyboard(std::string_view bytes);
  void TimePasses(Clock::time_point now);
  void DrainDecoders();
  bool InputEnded() const { return remote_ ? remote_ended_ : keyboard_ended_; }

  std::optional<RemoteLink> remote_;
  LocalLink local_;
  TerminalModes modes_;
  std::optional<LocalScreen> screen_;
  TelnetProtocol telnet_;
  KeyDecoder remote_keys_;
  KeyDecoder keyboard_keys_;
  Clock::time_point remote_tick_;
  Clock::time_point keyboard_tick_;
  std::deque<InputEvent> events_;
  std::string remote_out_;
  std::string local_out_;
  bool remote_ended_ = false;
  bool keyboard_ended_ = false;
  bool lost_ = false;
  std::size_t caller_writes_ = 0;
  // The end of the call for the writes, and how long a caller may take no byte.
  std::optional<Clock::time_point> call_end_;
  std::chrono::milliseconds write_idle_ = SendLimits{}.idle;
  // Descriptors of the channel's own on the caller's output and the local
  // screen, that never block; -1 when the given ones are used.
  int own_output_ = -1;
  int own_screen_ = -1;
  // The local terminal's erase key (its Backspace, often 127), read as the
  // PC's Backspace (8); -1 when it has none.
  int keyboard_erase_ = -1;
};
