/*
 * Writes in rounds: each checks the hang-up and the time limits, polls for room, then offers one
 * chunk and drops from bytes what was taken. Interruptions, timeouts and a full descriptor start a
 * new round, so the limits are checked again before any further wait.
 */
#include "common/write_all.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>

#include "common/hangup.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The wait for room: up to the nearer of the two limits, a minute at most
// (the loop then looks again).
int PollMilliseconds(std::optional<Clock::time_point> until) {
  if (!until) return 60'000;
  // Rounded up, since 0.4 ms cut to 0 would make poll return at once and the loop spin until the
  // limit. A moment already past gives 0, and 90 s gives 60000.
  const auto left = std::chrono::ceil<milliseconds>(*until - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

WriteEnd WriteAll(int fd, std::string_view bytes, const WriteLimits& limits, std::size_t* writes) {
  // A chunk of 0 bytes would never write one.
  assert(limits.chunk > 0);
  auto last_taken = Clock::now();
  while (!bytes.empty()) {
    if (limits.stop_on_hangup && HangupArrived()) return WriteEnd::HungUp;
    const auto now = Clock::now();
    if (limits.give_up && now >= *limits.give_up) {
      // A descriptor with room still takes what it can at once.
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, 0) != 1 || !(ready.revents & POLLOUT)) return WriteEnd::GaveUp;
    }
    std::optional<Clock::time_point> until = limits.give_up;
    if (limits.stall) {
      const auto stalled_at = last_taken + *limits.stall;
      if (now >= stalled_at) return WriteEnd::Stalled;
      // The nearer limit sets the wait: give_up in 5 s and a stall due in 2 s wait 2 s.
      until = until ? std::min(*until, stalled_at) : stalled_at;
    }
    pollfd watch[2] = {{fd, POLLOUT, 0}, {HangupWakeDescriptor(), POLLIN, 0}};
    // Without a wake descriptor only fd is polled.
    const nfds_t count = limits.stop_on_hangup && watch[1].fd >= 0 ? 2 : 1;
    const int ready = poll(watch, count, PollMilliseconds(until));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return WriteEnd::Failed;
    }
    if (ready == 0) continue;
    if (count == 2 && (watch[1].revents & POLLIN)) {
      DrainHangupWake();
      continue;
    }
    // Tested before POLLOUT, so a descriptor reporting both an error and room is not written to.
    if (watch[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return WriteEnd::Failed;
    if (!(watch[0].revents & POLLOUT)) continue;
    const std::size_t size = std::min(bytes.size(), limits.chunk);
    const ssize_t written =
        limits.socket ? send(fd, bytes.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL) : write(fd, bytes.data(), size);
    if (writes) ++*writes;
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return WriteEnd::Failed;
    }
    // Only bytes taken restart the stall time; a refused write leaves it running.
    if (written > 0) last_taken = Clock::now();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return WriteEnd::Written;
}
