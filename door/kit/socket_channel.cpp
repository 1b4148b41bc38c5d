/*
 * Checks that an inherited descriptor is open and is a socket, then wraps it as both directions of
 * a caller channel.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "door/kit/channels.h"

std::unique_ptr<CallerChannel> OpenSocketChannel(int socket, bool telnet, bool utf8_caller, const LocalLink& local) {
  struct stat info {};
  // fstat fails on a closed descriptor, so it serves as the open test and fills in the type tested
  // next.
  if (socket < 0 || fstat(socket, &info) != 0) {
    throw ChannelError("Socket handle " + std::to_string(socket) + " is not open: " + std::strerror(errno));
  }
  if (!S_ISSOCK(info.st_mode)) {
    throw ChannelError("Handle " + std::to_string(socket) + " is not a socket; check the /H switch");
  }
  RemoteLink link;
  link.input = socket;
  link.output = socket;
  link.socket = true;
  link.telnet = telnet;
  link.blank_iac = !telnet;
  link.utf8 = utf8_caller;
  return std::make_unique<CallerChannel>(link, local);
}
