/*
 * Stores the screen before looking for a key, so even the wait that ends in ConsoleClosed is kept.
 */
#include "tests/setup/scripted_console.h"

char ScriptedConsole::ReadKey() {
  waits_.push_back(screen_);
  if (next_ >= keys_.size()) throw ConsoleClosed(1);
  return keys_[next_++];
}
