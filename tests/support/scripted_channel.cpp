/*
 * Plays a queue of steps back to the door: Type, TypeAhead, Wait and Sysop append to it, and Read
 * consumes it from the front, moving the fake clock instead of sleeping.
 */
#include "tests/support/scripted_channel.h"

void ScriptedChannel::Type(std::string_view keys) {
  for (const char c : keys) {
    script_.push_back(Step{InputEvent{InputEvent::Kind::Key, static_cast<unsigned char>(c)}, {}, false});
  }
}

void ScriptedChannel::TypeAhead(std::string_view keys) {
  for (const char c : keys) {
    script_.push_back(Step{InputEvent{InputEvent::Kind::Key, static_cast<unsigned char>(c)}, {}, false, true});
  }
}

void ScriptedChannel::Wait(std::chrono::milliseconds how_long) {
  script_.push_back(Step{InputEvent{}, how_long, true});
}

void ScriptedChannel::Sysop(InputEvent::Kind kind) { script_.push_back(Step{InputEvent{kind, 0}, {}, false}); }

void ScriptedChannel::Flush() {
  if (pending_ > 0) ++writes;
  pending_ = 0;
}

std::optional<InputEvent> ScriptedChannel::Read(std::chrono::milliseconds timeout) {
  if (script_.empty()) {
    if (timeout.count() == 0) return std::nullopt;
    // A door that waits with the script used up would wait forever; it gets a hang-up instead.
    throw CallEnded(CallEnded::Reason::CarrierLost);
  }
  Step& step = script_.front();
  if (timeout.count() == 0 && !step.ahead) return std::nullopt;
  if (step.is_wait) {
    if (timeout.count() == 0) return std::nullopt;
    // A wait of 5000 ms met by reads of 2000 ms takes three of them: 2000, 2000 and 1000 pass on
    // the clock, each returns no key, and the third drops the step.
    const auto slice = std::min(step.wait, timeout);
    clock_.now += slice;
    step.wait -= slice;
    if (step.wait.count() <= 0) script_.pop_front();
    return std::nullopt;
  }
  const InputEvent event = step.event;
  script_.pop_front();
  return event;
}

std::string ScriptedChannel::Take() {
  std::string taken;
  taken.swap(sent);
  return taken;
}
