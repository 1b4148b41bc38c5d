#include "door/kit/caller_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/cp437.h"
#include "common/hangup.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Most bytes handed to one write(): a pipe or a pseudo-terminal that polls
// writable takes this much without blocking.
constexpr std::size_t kWriteChunk = 4096;

// A local screen: written in chunks, given up after wait.
WriteEnd WriteScreen(int fd, std::string_view bytes, milliseconds wait) {
  WriteLimits limits;
  limits.give_up = Clock::now() + wait;
  limits.chunk = kWriteChunk;
  return WriteAll(fd, bytes, limits);
}
constexpr std::size_t kReadChunk = 4096;
// How long the end of a call waits for its last bytes to go out.
constexpr milliseconds kLastWordsWait{1000};
constexpr milliseconds kLocalScreenWait{2000};

// A write descriptor of our own, opened anew on the pipe or terminal behind
// fd, that never blocks: a write to a caller who no longer reads then always
// gives way to a hang-up. The shared descriptor's flags stay untouched. -1
// when there is none to be had (a socket, a regular file, no /proc).
int OwnNonBlockingWriter(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

CallerChannel::CallerChannel(std::optional<RemoteLink> remote, LocalLink local)
    : remote_(remote), local_(local), remote_tick_(Clock::now()), keyboard_tick_(remote_tick_) {
  WatchForHangup();
  if (remote_) {
    modes_.MakeRaw(remote_->input, remote_->serial);
    if (remote_->output != remote_->input) modes_.MakeRaw(remote_->output, remote_->serial);
  }
  if (local_.keyboard >= 0) {
    termios mode{};
    if (tcgetattr(local_.keyboard, &mode) == 0 && mode.c_cc[VERASE] != _POSIX_VDISABLE) {
      keyboard_erase_ = mode.c_cc[VERASE];
    }
    modes_.MakeRaw(local_.keyboard);
  }
  if (local_.screen >= 0) modes_.MakeRaw(local_.screen);
  if (remote_ && !remote_->socket && !remote_->owned) {
    own_output_ = OwnNonBlockingWriter(remote_->output);
    if (own_output_ >= 0) remote_->output = own_output_;
  }
  if (local_.screen >= 0) {
    own_screen_ = OwnNonBlockingWriter(local_.screen);
    if (own_screen_ >= 0) local_.screen = own_screen_;
    int rows = 0;
    int columns = 0;
    TerminalSize(local_.screen, rows, columns);
    screen_.emplace(local_.options, rows, columns);
    local_out_ += screen_->Open();
    SetScreenFarewell(local_.screen, screen_->Close());
    FlushLocal();
  }
  if (remote_ && remote_->telnet) {
    if (WriteCaller(telnet_.Start(), std::nullopt, write_idle_) != WriteEnd::Written) lost_ = true;
  }
}

CallerChannel::~CallerChannel() {
  if (remote_ && !lost_ && !HangupArrived() && !remote_out_.empty()) {
    // The last words go out if the caller still takes them; the call is over either way.
    (void)WriteCaller(remote_out_, Clock::now() + kLastWordsWait);
  }
  if (screen_ && local_.screen >= 0) {
    local_out_ += screen_->Close();
    WriteScreen(local_.screen, local_out_, kLastWordsWait);
  }
  SetScreenFarewell(-1, {});
  modes_.Restore();
  if (remote_ && remote_->owned) {
    close(remote_->input);
    if (remote_->output != remote_->input) close(remote_->output);
  }
  if (own_output_ >= 0) close(own_output_);
  if (own_screen_ >= 0) close(own_screen_);
}

void CallerChannel::Lose() {
  lost_ = true;
  remote_out_.clear();
  throw CallEnded(CallEnded::Reason::CarrierLost);
}

[[noreturn]] void CallerChannel::TimeRanOut() {
  // Whatever is left would wait for a caller who does not read: dropped,
  // and nothing more is sent.
  lost_ = true;
  remote_out_.clear();
  throw CallEnded(CallEnded::Reason::TimeUp);
}

WriteEnd CallerChannel::WriteCaller(std::string_view bytes, std::optional<Clock::time_point> give_up,
                                    std::optional<milliseconds> stall) {
  WriteLimits limits;
  limits.socket = remote_->socket;
  limits.stop_on_hangup = true;
  limits.give_up = give_up;
  limits.stall = stall;
  limits.chunk = kWriteChunk;
  return WriteAll(remote_->output, bytes, limits, &caller_writes_);
}

void CallerChannel::SendToCaller(std::string_view bytes) {
  switch (WriteCaller(bytes, call_end_, write_idle_)) {
    case WriteEnd::Written: return;
    case WriteEnd::GaveUp: TimeRanOut();
    case WriteEnd::Failed:
    case WriteEnd::HungUp:
    case WriteEnd::Stalled: break;
  }
  Lose();
}

void CallerChannel::LimitSending(const SendLimits& limits) {
  call_end_.reset();
  if (limits.time_left) call_end_ = Clock::now() + *limits.time_left;
  write_idle_ = limits.idle;
}

void CallerChannel::Send(std::string_view bytes) {
  if (screen_) local_out_ += screen_->Translate(bytes);
  if (!remote_) return;
  std::string converted;
  if (remote_->utf8) {
    converted = Cp437ToUtf8(bytes);
    bytes = converted;
  }
  if (remote_->telnet) {
    remote_out_ += TelnetProtocol::Escape(bytes);
  } else if (remote_->blank_iac) {
    const std::size_t start = remote_out_.size();
    remote_out_ += bytes;
    std::replace(remote_out_.begin() + static_cast<std::ptrdiff_t>(start), remote_out_.end(), '\xff', ' ');
  } else {
    remote_out_ += bytes;
  }
}

void CallerChannel::SendLocal(std::string_view bytes) {
  if (screen_) local_out_ += screen_->Translate(bytes);
}

void CallerChannel::FlushLocal() {
  if (local_out_.empty()) return;
  if (local_.screen >= 0 && WriteScreen(local_.screen, local_out_, kLocalScreenWait) != WriteEnd::Written) {
    if (!remote_) lost_ = true;
    // A local screen that is gone is only a loss when the sysop is the caller.
    local_.screen = -1;
    screen_.reset();
    SetScreenFarewell(-1, {});
  }
  local_out_.clear();
}

void CallerChannel::Flush() {
  if (screen_ && !local_out_.empty()) {
    // A terminal window whose size changed gets its status line moved.
    int rows = 0;
    int columns = 0;
    TerminalSize(local_.screen, rows, columns);
    local_out_ += screen_->Resize(rows, columns);
  }
  FlushLocal();
  if (lost_ || HangupArrived()) Lose();
  if (!remote_ || remote_out_.empty()) return;
  SendToCaller(remote_out_);
  remote_out_.clear();
}

void CallerChannel::ShowStatus(const StatusLine& status) {
  if (!screen_) return;
  int rows = 0;
  int columns = 0;
  TerminalSize(local_.screen, rows, columns);
  local_out_ += screen_->Resize(rows, columns);
  local_out_ += screen_->ShowStatus(status);
  SetScreenFarewell(local_.screen, screen_->Close());
  FlushLocal();
}

void CallerChannel::HideStatus() {
  if (!screen_) return;
  local_out_ += screen_->HideStatus();
  SetScreenFarewell(local_.screen, screen_->Close());
  FlushLocal();
}

bool CallerChannel::ReadInto(int fd, bool socket, std::string& bytes) {
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t got = socket ? recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) : read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    // Nothing after all: a wake-up without data.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

void CallerChannel::TakeRemote(std::string_view bytes) {
  if (remote_->telnet) {
    std::string data;
    std::string reply;
    telnet_.Receive(bytes, data, reply);
    remote_keys_.Feed(data);
    // The answers go out at once, also while the door waits for a key.
    if (!reply.empty()) {
      remote_out_ += reply;
      SendToCaller(remote_out_);
      remote_out_.clear();
    }
  } else {
    remote_keys_.Feed(bytes);
  }
  remote_tick_ = Clock::now();
  DrainDecoders();
}

void CallerChannel::TakeKeyboard(std::string_view bytes) {
  std::string keys(bytes);
  if (keyboard_erase_ >= 0) std::replace(keys.begin(), keys.end(), static_cast<char>(keyboard_erase_), '\b');
  keyboard_keys_.Feed(keys);
  keyboard_tick_ = Clock::now();
  DrainDecoders();
}

void CallerChannel::DrainDecoders() {
  DecodedKey key;
  while (remote_keys_.Next(key)) AppendCallerKeys(key, events_);
  while (keyboard_keys_.Next(key)) AppendSysopKeys(key, events_);
}

void CallerChannel::TimePasses(Clock::time_point now) {
  // Whole milliseconds only: the rest counts at the next call, so that many
  // quick looks for a key still add up to the ESC wait.
  const auto remote_elapsed = std::chrono::duration_cast<milliseconds>(now - remote_tick_);
  remote_keys_.TimePassed(remote_elapsed);
  remote_tick_ += remote_elapsed;
  const auto keyboard_elapsed = std::chrono::duration_cast<milliseconds>(now - keyboard_tick_);
  keyboard_keys_.TimePassed(keyboard_elapsed);
  keyboard_tick_ += keyboard_elapsed;
  DrainDecoders();
}

std::optional<InputEvent> CallerChannel::Read(milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  for (;;) {
    if (lost_ || HangupArrived()) Lose();
    if (!events_.empty()) {
      const InputEvent event = events_.front();
      events_.pop_front();
      return event;
    }
    if (InputEnded()) {
      // Keys typed before the end still count; then the call is over.
      remote_keys_.TimePassed(KeyDecoder::kEscapeWait);
      keyboard_keys_.TimePassed(KeyDecoder::kEscapeWait);
      DrainDecoders();
      if (!events_.empty()) continue;
      Lose();
    }

    pollfd watch[3];
    nfds_t count = 0;
    const int remote_at = remote_ && !remote_ended_ ? static_cast<int>(count++) : -1;
    if (remote_at >= 0) watch[remote_at] = {remote_->input, POLLIN, 0};
    const int keyboard_at = local_.keyboard >= 0 && !keyboard_ended_ ? static_cast<int>(count++) : -1;
    if (keyboard_at >= 0) watch[keyboard_at] = {local_.keyboard, POLLIN, 0};
    const int hangup_at = HangupWakeDescriptor() >= 0 ? static_cast<int>(count++) : -1;
    if (hangup_at >= 0) watch[hangup_at] = {HangupWakeDescriptor(), POLLIN, 0};

    auto now = Clock::now();
    auto wait = std::max(milliseconds(0), std::chrono::ceil<milliseconds>(until - now));
    if (remote_keys_.Waiting()) wait = std::min(wait, remote_keys_.WaitLeft());
    if (keyboard_keys_.Waiting()) wait = std::min(wait, keyboard_keys_.WaitLeft());
    const int ready = poll(watch, count, static_cast<int>(std::min<long long>(wait.count(), 60'000)));
    if (ready < 0 && errno != EINTR) Lose();
    if (ready > 0) {
      // A wake-up: the loop's start ends the call when it was a hang-up.
      if (hangup_at >= 0 && (watch[hangup_at].revents & POLLIN)) DrainHangupWake();
      std::string bytes;
      if (remote_at >= 0 && watch[remote_at].revents) {
        if (ReadInto(remote_->input, remote_->socket, bytes)) {
          TakeRemote(bytes);
        } else {
          remote_ended_ = true;
        }
        bytes.clear();
      }
      if (keyboard_at >= 0 && watch[keyboard_at].revents) {
        if (ReadInto(local_.keyboard, false, bytes)) {
          TakeKeyboard(bytes);
        } else {
          // In a remote call the call goes on without the local keyboard.
          keyboard_ended_ = true;
        }
      }
    }
    now = Clock::now();
    TimePasses(now);
    if (HangupArrived()) Lose();
    if (events_.empty() && !InputEnded() && now >= until) return std::nullopt;
  }
}
