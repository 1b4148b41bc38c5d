// Opens the caller's channel and the local screen for one call.
#pragma once

#include <memory>

#include "door/kit/channel.h"

struct ChannelRequest {
  enum class Kind {
    Local,   // the sysop at the terminal on standard input/output; no caller
    Stdio,   // the caller on standard input/output (a pipe or a pseudo-terminal)
    Socket,  // the caller on an inherited socket descriptor
    Serial,  // the caller on a serial device the kit opens itself
  };
  Kind kind = Kind::Stdio;
  int descriptor = -1;       // Socket: the descriptor
  bool telnet = false;       // Socket: the descriptor carries telnet ("/I")
  int serial_port = 0;       // Serial: 1 for /dev/ttyS0, 2 for /dev/ttyS1, ...
  bool utf8_caller = false;  // "/U": the caller's terminal expects UTF-8
  bool local_colour = true;  // off with "MONO": the local screen shows no colours
  bool quiet = false;        // "QUIET": bells left out of the local screen's copy
  bool status_line = true;   // "STATUS": the status line on the local screen's bottom row
  int status_foreground = 0;
  int status_background = 7;
  // Local: the screen is drawn only when standard output is a terminal (the
  // maintenance pass run from cron writes nothing there but its summary).
  bool screen_only_at_terminal = false;
};

// Throws CallEnded when the channel cannot be opened (for example a
// descriptor that is not a socket), after a message on standard error.
[[nodiscard]] std::unique_ptr<Channel> OpenChannel(const ChannelRequest& request);
