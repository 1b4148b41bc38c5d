// Turns the bytes that a terminal sends for the keyboard into keys: Enter,
// Backspace, code page 437 characters (from UTF-8 when the terminal speaks
// it), and one kNoCharacter for each cursor or function key sequence. Fed
// byte by byte, so a sequence split across reads decodes the same.
#pragma once

#include <deque>
#include <optional>
#include <string>

class ConsoleKeyDecoder {
 public:
  explicit ConsoleKeyDecoder(bool utf8) : utf8_(utf8) {}

  void Feed(unsigned char byte);
  // No byte came for a while: a lone ESC is the Escape key, and a sequence cut
  // short is one key without a character.
  void Timeout();
  // True while a sequence is incomplete (wait briefly, then call Timeout).
  bool Pending() const { return state_ != State::kGround; }

  [[nodiscard]] std::optional<char> Next();

 private:
  enum class State { kGround, kEscape, kControlSequence, kSingleShift, kUtf8 };

  void Emit(char key) { keys_.push_back(key); }
  void Ground(unsigned char byte);

  bool utf8_;
  State state_ = State::kGround;
  bool after_cr_ = false;
  char32_t code_point_ = 0;
  int continuation_left_ = 0;
  std::deque<char> keys_;
};

// The code page 437 byte of a Unicode code point, if it has one.
[[nodiscard]] std::optional<char> Cp437FromCodePoint(char32_t code_point);
