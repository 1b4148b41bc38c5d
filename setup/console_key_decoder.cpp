/*
 * Runs a small state machine over the terminal's bytes and queues the keys it finds. Feed looks at
 * the state first; Ground takes a byte that starts a key, and either queues the key or opens a
 * sequence. When a byte cannot continue an open sequence, that sequence gives its own key and the
 * byte goes through Ground again, so no typed key is lost. Next drains the queue in order of
 * arrival.
 */
#include "setup/console_key_decoder.h"

#include "common/cp437.h"
#include "setup/console.h"

namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned char kDelete = 127;

}  // namespace

std::optional<char> Cp437FromCodePoint(char32_t code_point) {
  if (code_point < 128) return static_cast<char>(code_point);
  for (int i = 0; i < 128; ++i) {
    if (cp437_detail::kHigh[i] == code_point) return static_cast<char>(128 + i);
  }
  return std::nullopt;
}

void ConsoleKeyDecoder::Feed(unsigned char byte) {
  switch (state_) {
    case State::kGround: Ground(byte); return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kControlSequence;
      } else if (byte == 'O') {
        state_ = State::kSingleShift;
      } else {
        // ESC and a key: the Escape key, then that key on its own.
        state_ = State::kGround;
        Emit(static_cast<char>(kEscape));
        Ground(byte);
      }
      return;
    case State::kControlSequence:
      // Parameters and intermediates until the final byte.
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        Emit(kNoCharacter);
      } else if (byte < 0x20 || byte > 0x3F) {
        // A control byte or one above 0x7E breaks the sequence off: an ESC here ends the old
        // sequence and opens a new one.
        state_ = State::kGround;
        Emit(kNoCharacter);
        Ground(byte);
      }
      return;
    case State::kSingleShift:
      state_ = State::kGround;
      Emit(kNoCharacter);
      return;
    case State::kUtf8:
      if ((byte & 0xC0) != 0x80) {
        state_ = State::kGround;
        Emit(kNoCharacter);
        Ground(byte);
        return;
      }
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      code_point_ = (code_point_ << 6) | (byte & 0x3F);
      if (--continuation_left_ == 0) {
        state_ = State::kGround;
        Emit(Cp437FromCodePoint(code_point_).value_or(kNoCharacter));
      }
      return;
  }
}

void ConsoleKeyDecoder::Ground(unsigned char byte) {
  const bool was_after_cr = after_cr_;
  // Updated before the early returns, so only a LF directly after the CR is swallowed. The CR
  // itself reaches the last Emit, where it is already kEnter.
  after_cr_ = byte == '\r';
  if (byte == '\n') {
    // CR LF is one Enter; a LF on its own is one too.
    if (!was_after_cr) Emit(kEnter);
    return;
  }
  if (byte == 0) return;
  if (byte == kEscape) {
    state_ = State::kEscape;
    return;
  }
  if (byte == kDelete) {
    Emit(kBackspace);
    return;
  }
  if (utf8_ && byte >= 0x80) {
    if (byte >= 0xC2 && byte <= 0xDF) {
      continuation_left_ = 1;
      code_point_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      continuation_left_ = 2;
      code_point_ = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      continuation_left_ = 3;
      code_point_ = byte & 0x07;
    } else {
      // A stray continuation byte or an impossible lead byte is one key without a character;
      // waiting for more bytes would swallow the next keys.
      Emit(kNoCharacter);
      return;
    }
    state_ = State::kUtf8;
    return;
  }
  Emit(static_cast<char>(byte));
}

void ConsoleKeyDecoder::Timeout() {
  switch (state_) {
    case State::kGround: return;
    case State::kEscape: Emit(static_cast<char>(kEscape)); break;
    default: Emit(kNoCharacter); break;
  }
  state_ = State::kGround;
}

std::optional<char> ConsoleKeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}
