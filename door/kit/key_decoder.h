// Key decoding: bytes from a caller's terminal or the local keyboard in,
// keys out. Pure and incremental: feed bytes as they arrive (split anywhere)
// and tell it how much time passed, so that a lone ESC becomes the ESC key.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

#include "door/kit/channel.h"

struct DecodedKey {
  enum class Kind {
    Char,   // byte holds the key (Enter is always 13)
    Up,     // ESC "[A"
    Down,   // ESC "[B"
    Right,  // ESC "[C"
    Left,   // ESC "[D"
    Alt,    // ESC followed at once by the printable byte
  };
  Kind kind = Kind::Char;
  unsigned char byte = 0;

  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
 public:
  // How long an ESC waits for the rest of a sequence before it is the ESC key.
  static constexpr std::chrono::milliseconds kEscapeWait{250};

  void Feed(std::string_view bytes);
  // Time passed since the previous Feed or TimePassed call.
  void TimePassed(std::chrono::milliseconds elapsed);

  // The next decoded key, in order; false when none is ready.
  [[nodiscard]] bool Next(DecodedKey& key);
  bool Ready() const { return !keys_.empty(); }
  // True while an unfinished ESC sequence waits for more bytes.
  bool Waiting() const { return state_ == State::Escape || state_ == State::Csi || state_ == State::Ss3; }
  // How much longer the unfinished sequence waits.
  [[nodiscard]] std::chrono::milliseconds WaitLeft() const;

 private:
  enum class State { Ground, AfterCr, Escape, Csi, Ss3 };

  void Take(unsigned char byte);
  void Ground(unsigned char byte);
  // An unfinished sequence ends without meaning: its bytes become plain keys.
  void GiveUpSequence();
  void Emit(DecodedKey::Kind kind, unsigned char byte = 0) { keys_.push_back(DecodedKey{kind, byte}); }

  State state_ = State::Ground;
  // Bytes of an unfinished sequence after ESC.
  std::string sequence_;
  std::chrono::milliseconds waited_{0};
  std::deque<DecodedKey> keys_;
};

// The caller's cursor keys as the door reads them.
inline constexpr unsigned char kCursorUp = 5;
inline constexpr unsigned char kCursorDown = 24;
inline constexpr unsigned char kCursorRight = 4;
inline constexpr unsigned char kCursorLeft = 19;

// A key from the caller: cursor keys as 5, 24, 4, 19; ESC followed at once by
// a character is the ESC key and that character.
void AppendCallerKeys(const DecodedKey& key, std::deque<InputEvent>& events);
// A key from the sysop's keyboard: Up and Down arrows give or take time,
// ALT-H asks for the hot-key help; any other key is a key of the call.
void AppendSysopKeys(const DecodedKey& key, std::deque<InputEvent>& events);

// Every key of a byte stream, with the pending ESC (if any) timed out: for
// tests and for a stream that has ended.
[[nodiscard]] std::deque<DecodedKey> DecodeAll(std::string_view bytes);
