// A console for tests: the keys typed are a script, the screen a ScreenBuffer
// kept at every key wait.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/console.h"

class ScriptedConsole final : public ScreenConsole {
 public:
  explicit ScriptedConsole(std::string_view keys = {}) : keys_(keys) {}

  // More keys, after those not read yet.
  void Type(std::string_view keys) { keys_ += keys; }

  // The next key; with no key left the console closes (ConsoleClosed 1).
  char ReadKey() override;

  std::size_t KeysLeft() const { return keys_.size() - next_; }
  // The screen as it stood when each key was awaited.
  const std::vector<ScreenBuffer>& Waits() const { return waits_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::vector<ScreenBuffer> waits_;
};
