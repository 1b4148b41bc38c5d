/*
 * Opens a serial device and wraps its one descriptor, used for both input and output, in a
 * CallerChannel.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "door/kit/channels.h"

std::string SerialDevicePath(int port) {
  assert(port >= 1);
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::unique_ptr<CallerChannel> OpenSerialChannel(const std::string& device, bool utf8_caller, const LocalLink& local) {
  // O_NONBLOCK keeps open from waiting for carrier; O_NOCTTY keeps the port from becoming the
  // controlling terminal.
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ChannelError("Cannot open the serial port " + device + ": " + std::strerror(errno));
  if (!isatty(fd)) {
    close(fd);
    throw ChannelError(device + " is not a serial port");
  }
  RemoteLink link;
  link.input = fd;
  link.output = fd;
  link.serial = true;
  link.owned = true;
  link.utf8 = utf8_caller;
  return std::make_unique<CallerChannel>(link, local);
}
