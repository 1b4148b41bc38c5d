// A pseudo-terminal pair for the channel tests, and small helpers.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

// What came on fd, collected until nothing more comes for a moment.
inline std::string ReadAvailable(int fd) {
  std::string bytes;
  char buffer[4096];
  pollfd watch{fd, POLLIN, 0};
  while (poll(&watch, 1, 100) > 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// A pseudo-terminal as a BBS gives it to a door: cooked, the slave for the
// door, the master for the caller's side.
struct PseudoTerminal {
  PseudoTerminal() {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "openpty failed";
  }
  ~PseudoTerminal() {
    if (master >= 0) close(master);
    close(slave);
  }
  void CloseMaster() {
    close(master);
    master = -1;
  }
  void Type(std::string_view bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string SlavePath() const { return ptsname(master); }
  // What the door sent, collected until nothing more comes for a moment.
  std::string Received() const { return ReadAvailable(master); }
  termios Mode() const {
    termios mode{};
    tcgetattr(slave, &mode);
    return mode;
  }
  int master = -1;
  int slave = -1;
};

// A literal with its NUL bytes.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}
