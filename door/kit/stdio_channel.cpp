/*
 * Builds channels on descriptors that are already open: one with a caller and no local screen, one
 * with a local screen and no caller.
 */
#include "door/kit/channels.h"

std::unique_ptr<CallerChannel> OpenStdioChannel(int input, int output, bool utf8_caller) {
  RemoteLink link;
  link.input = input;
  link.output = output;
  link.blank_iac = true;
  link.utf8 = utf8_caller;
  return std::make_unique<CallerChannel>(link, LocalLink{});
}

std::unique_ptr<CallerChannel> OpenLocalChannel(int keyboard, int screen, const LocalScreenOptions& options) {
  // LocalLink takes the screen first, the reverse of this function's parameters.
  return std::make_unique<CallerChannel>(std::nullopt, LocalLink{screen, keyboard, options});
}
