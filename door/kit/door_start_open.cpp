// Opens the call: the plan, then the channel.
#include <unistd.h>

#include <iostream>

#include "common/exit_codes.h"
#include "door/kit/door_start.h"

namespace {

constexpr std::size_t kLongestTypedName = 255;

// Asks on the terminal before the channel takes it over (still in its
// ordinary line mode, so the sysop can edit the answer). Reads byte by byte
// so that nothing typed after the line is taken from the call.
std::string AskOnTerminal(std::string_view prompt) {
  std::cout << prompt << std::flush;
  std::string answer;
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n' || c == '\r') break;
    if (answer.size() < kLongestTypedName) answer += c;
  }
  return answer;
}

}  // namespace

std::unique_ptr<KitCall> DoorStart(std::string_view control_file, const std::vector<std::string>& arguments,
                                   const DataDir& files, bool no_local_screen) {
  StartEnvironment environment;
  environment.input_is_terminal = ::isatty(STDIN_FILENO) == 1;
  environment.ask_local_name = AskOnTerminal;
  CallPlan plan = PlanCall(control_file, arguments, files, environment);
  if (no_local_screen && plan.channel.kind == ChannelRequest::Kind::Local) {
    plan.channel.kind = ChannelRequest::Kind::Stdio;
  }

  auto call = std::make_unique<KitCall>();
  try {
    call->channel = OpenChannel(plan.channel);
  } catch (const CallEnded&) {
    // OpenChannel has said why on standard error.
    throw KitStartError("ERROR: The caller's channel could not be opened", kExitBadStart, false);
  }
  call->settings = plan.settings;
  call->first_name = std::move(plan.first_name);
  call->last_name = std::move(plan.last_name);
  call->node = plan.node;
  return call;
}
