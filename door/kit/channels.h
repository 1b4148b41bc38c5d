// The kit's transports, opened on given descriptors or devices, so that
// tests can open them on pipes, socket pairs and pseudo-terminals.
// OpenChannel (open_channel.h) chooses among them for a call.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "door/kit/caller_channel.h"
#include "door/kit/open_channel.h"

// A channel that cannot be opened; the text says why.
class ChannelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The caller on standard input/output (or the given descriptors) as raw
// bytes; no local screen.
[[nodiscard]] std::unique_ptr<CallerChannel> OpenStdioChannel(int input, int output, bool utf8_caller);

// The sysop as the caller at the terminal; no remote caller.
[[nodiscard]] std::unique_ptr<CallerChannel> OpenLocalChannel(int keyboard, int screen,
                                                              const LocalScreenOptions& options);

// The caller on an inherited socket; with telnet the kit does the protocol.
// Throws ChannelError when the descriptor is not a socket.
[[nodiscard]] std::unique_ptr<CallerChannel> OpenSocketChannel(int socket, bool telnet, bool utf8_caller,
                                                               const LocalLink& local);

// The caller on a serial device the kit opens itself, raw 8N1. Throws
// ChannelError when it cannot be opened or is no terminal line.
[[nodiscard]] std::unique_ptr<CallerChannel> OpenSerialChannel(const std::string& device, bool utf8_caller,
                                                               const LocalLink& local);

// "/dev/ttyS0" for port 1, "/dev/ttyS1" for port 2, ...; the port is 1 or more.
[[nodiscard]] std::string SerialDevicePath(int port);

// The local screen options a request asks for, on a terminal whose
// character set is (or is not) UTF-8.
[[nodiscard]] LocalScreenOptions ScreenOptions(const ChannelRequest& request, bool utf8_terminal);

// The sysop's side of a remote call: the terminal on standard output when it
// is one (its keyboard on standard input when that is a terminal too).
[[nodiscard]] LocalLink SysopTerminal(const ChannelRequest& request);
