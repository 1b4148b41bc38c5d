// Writing every byte to a descriptor: a data file, or a connection that may
// be slow or stop reading (the caller's pipe, socket or serial line, the
// sysop's terminal). The waits for room are poll()s with limits.
#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

struct WriteLimits {
  // A socket is written with send() that never waits and raises no SIGPIPE.
  bool socket = false;
  // A hang-up signal (see hangup.h) ends the write.
  bool stop_on_hangup = false;
  // The write never waits past this moment.
  std::optional<std::chrono::steady_clock::time_point> give_up;
  // The write ends when the descriptor has taken no byte for this long.
  std::optional<std::chrono::milliseconds> stall;
  // Most bytes handed to one write() (a pipe or a terminal that polls
  // writable takes a page without blocking). Never 0.
  std::size_t chunk = std::numeric_limits<std::size_t>::max();
};

enum class WriteEnd {
  Written,  // every byte
  Failed,   // an error, or the end of the line; errno says which
  HungUp,   // a hang-up signal arrived
  GaveUp,   // the give-up moment came
  Stalled,  // nothing was taken for the stall time
};

// Writes bytes to fd within the limits. writes, when given, counts the write
// calls made.
[[nodiscard]] WriteEnd WriteAll(int fd, std::string_view bytes, const WriteLimits& limits = {},
                                std::size_t* writes = nullptr);
