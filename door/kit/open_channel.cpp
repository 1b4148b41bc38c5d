/*
 * OpenChannel picks the opener for the requested kind and gives it the descriptors, the caller's
 * settings and, for a socket or serial caller, a link to the sysop's own terminal. Openers report
 * failure as ChannelError, which is caught here and becomes a message and CallEnded.
 */
#include "door/kit/open_channel.h"

#include <unistd.h>

#include <iostream>

#include "common/locale_charset.h"
#include "door/kit/channels.h"

LocalScreenOptions ScreenOptions(const ChannelRequest& request, bool utf8_terminal) {
  LocalScreenOptions options;
  options.utf8 = utf8_terminal;
  options.colour = request.local_colour;
  options.quiet = request.quiet;
  options.status_line = request.status_line;
  options.status_foreground = request.status_foreground;
  options.status_background = request.status_background;
  return options;
}

// Standard output decides: when it is no terminal the link stays at its defaults, even if a
// keyboard is there.
LocalLink SysopTerminal(const ChannelRequest& request) {
  LocalLink local;
  if (!isatty(STDOUT_FILENO)) return local;
  local.screen = STDOUT_FILENO;
  if (isatty(STDIN_FILENO)) local.keyboard = STDIN_FILENO;
  local.options = ScreenOptions(request, LocaleIsUtf8());
  return local;
}

std::unique_ptr<Channel> OpenChannel(const ChannelRequest& request) {
  try {
    switch (request.kind) {
      case ChannelRequest::Kind::Local:
        // A descriptor of -1 stands for no screen, so the character set is not looked up.
        if (request.screen_only_at_terminal && !isatty(STDOUT_FILENO))
          return OpenLocalChannel(STDIN_FILENO, -1, ScreenOptions(request, false));
        return OpenLocalChannel(STDIN_FILENO, STDOUT_FILENO,
                                ScreenOptions(request, isatty(STDOUT_FILENO) && LocaleIsUtf8()));
      case ChannelRequest::Kind::Stdio: return OpenStdioChannel(STDIN_FILENO, STDOUT_FILENO, request.utf8_caller);
      case ChannelRequest::Kind::Socket:
        return OpenSocketChannel(request.descriptor, request.telnet, request.utf8_caller, SysopTerminal(request));
      case ChannelRequest::Kind::Serial:
        // Checked before SerialDevicePath, which would turn port 0 into "/dev/ttyS-1".
        if (request.serial_port < 1) throw ChannelError("No serial port given for the kit's own serial routines");
        return OpenSerialChannel(SerialDevicePath(request.serial_port), request.utf8_caller, SysopTerminal(request));
    }
  } catch (const ChannelError& error) {
    std::cerr << error.what() << "\n";
    throw CallEnded(CallEnded::Reason::CarrierLost);
  }
  // Reached only when the kind holds a value outside the enumeration.
  throw CallEnded(CallEnded::Reason::CarrierLost);
}
