/*
 * Turns terminal bytes into keys with a small state machine, then turns those keys into input
 * events for the door. Feed hands each byte to Take, which queues finished keys for Next to remove
 * in order. The state outlives a Feed call, so a sequence split between two reads still decodes.
 * Whoever owns a decoder must also report elapsed time through TimePassed, or a lone ESC stays
 * pending until another byte arrives. The two Append functions differ in whether the arrows and
 * ALT-H belong to the call or to the sysop.
 */
#include "door/kit/key_decoder.h"

namespace {

constexpr unsigned char kNul = 0;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEsc = 27;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;
// Longest parameter text of a sequence we still wait for.
constexpr std::size_t kLongestSequence = 16;

bool IsPrintable(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }
// Parameter and intermediate bytes of a control sequence.
bool IsSequenceMiddle(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsSequenceFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) Take(static_cast<unsigned char>(c));
  // The wait restarts with each Feed, so it measures silence since the last bytes and not the age
  // of the ESC. ESC, 200 ms, "[" and another 200 ms is still an open sequence.
  waited_ = std::chrono::milliseconds(0);
}

// Time adds up over calls while a sequence is open: 100 ms and then 149 ms keep waiting, and one
// more millisecond reaches the 250 and ends it.
void KeyDecoder::TimePassed(std::chrono::milliseconds elapsed) {
  if (!Waiting()) return;
  waited_ += elapsed;
  if (waited_ < kEscapeWait) return;
  GiveUpSequence();
}

// Zero also means that nothing is pending, so check Waiting() before using this as a timeout.
std::chrono::milliseconds KeyDecoder::WaitLeft() const {
  if (!Waiting() || waited_ >= kEscapeWait) return std::chrono::milliseconds(0);
  return kEscapeWait - waited_;
}

bool KeyDecoder::Next(DecodedKey& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

// The ESC is not part of sequence_, so it is emitted separately first: a stalled ESC "[1" becomes
// the three keys 27, '[' and '1'.
void KeyDecoder::GiveUpSequence() {
  Emit(DecodedKey::Kind::Char, kEsc);
  for (const char c : sequence_) Emit(DecodedKey::Kind::Char, static_cast<unsigned char>(c));
  sequence_.clear();
  state_ = State::Ground;
}

void KeyDecoder::Ground(unsigned char byte) {
  switch (byte) {
    case kNul: return;
    case kEnter:
      Emit(DecodedKey::Kind::Char, kEnter);
      state_ = State::AfterCr;
      return;
    // A line feed gets here only when no CR came just before it; after a CR, Take swallows it.
    case kLineFeed: Emit(DecodedKey::Kind::Char, kEnter); return;
    // The Backspace key of a Linux terminal or telnet client sends DEL.
    case kDelete: Emit(DecodedKey::Kind::Char, kBackspace); return;
    case kEsc:
      state_ = State::Escape;
      sequence_.clear();
      return;
    default: Emit(DecodedKey::Kind::Char, byte);
  }
}

void KeyDecoder::Take(unsigned char byte) {
  switch (state_) {
    case State::Ground: Ground(byte); return;
    case State::AfterCr:
      // CR LF and CR NUL are one Enter.
      state_ = State::Ground;
      if (byte == kLineFeed || byte == kNul) return;
      // The state is back to Ground before this call because Ground may change it again: in CR CR
      // the second CR is an Enter of its own and sets AfterCr anew.
      Ground(byte);
      return;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        sequence_.assign(1, '[');
      } else if (byte == 'O') {
        state_ = State::Ss3;
        sequence_.assign(1, 'O');
      } else if (IsPrintable(byte)) {
        state_ = State::Ground;
        Emit(DecodedKey::Kind::Alt, byte);
      } else {
        // ESC before a control byte (another ESC, Enter) is the ESC key.
        GiveUpSequence();
        Ground(byte);
      }
      return;
    case State::Csi:
    case State::Ss3: {
      const bool csi = state_ == State::Csi;
      // Only a "[" sequence may carry parameters. The limit of 16 includes the '[', so after 15
      // such bytes the next one ends the sequence and everything held becomes plain keys.
      if (csi && IsSequenceMiddle(byte) && sequence_.size() < kLongestSequence) {
        sequence_ += static_cast<char>(byte);
        return;
      }
      if (!IsSequenceFinal(byte)) {
        GiveUpSequence();
        Ground(byte);
        return;
      }
      // From here the sequence counts as understood and its parameters are forgotten, so ESC "[A",
      // ESC "[1;5A" and ESC "OA" all give Up.
      sequence_.clear();
      state_ = State::Ground;
      // Cursor keys, also with modifier parameters ("[1;5A"); other
      // function keys mean nothing to the door and are dropped.
      switch (byte) {
        case 'A': Emit(DecodedKey::Kind::Up); break;
        case 'B': Emit(DecodedKey::Kind::Down); break;
        case 'C': Emit(DecodedKey::Kind::Right); break;
        case 'D': Emit(DecodedKey::Kind::Left); break;
        default: break;
      }
      return;
    }
  }
}

void AppendCallerKeys(const DecodedKey& key, std::deque<InputEvent>& events) {
  const auto key_event = [&events](unsigned char byte) { events.push_back(InputEvent{InputEvent::Kind::Key, byte}); };
  switch (key.kind) {
    case DecodedKey::Kind::Char: key_event(key.byte); break;
    case DecodedKey::Kind::Up: key_event(kCursorUp); break;
    case DecodedKey::Kind::Down: key_event(kCursorDown); break;
    case DecodedKey::Kind::Right: key_event(kCursorRight); break;
    case DecodedKey::Kind::Left: key_event(kCursorLeft); break;
    case DecodedKey::Kind::Alt:
      key_event(kEsc);
      key_event(key.byte);
      break;
  }
}

void AppendSysopKeys(const DecodedKey& key, std::deque<InputEvent>& events) {
  switch (key.kind) {
    case DecodedKey::Kind::Up: events.push_back(InputEvent{InputEvent::Kind::MoreTime}); return;
    case DecodedKey::Kind::Down: events.push_back(InputEvent{InputEvent::Kind::LessTime}); return;
    case DecodedKey::Kind::Alt:
      if (key.byte == 'h' || key.byte == 'H') {
        events.push_back(InputEvent{InputEvent::Kind::HotKeyHelp});
        return;
      }
      break;
    default: break;
  }
  // Whatever the sysop cases did not take goes the caller's way: Left becomes 19, and ALT with a
  // letter other than H becomes ESC and that letter.
  AppendCallerKeys(key, events);
}

std::deque<DecodedKey> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  // Passing exactly kEscapeWait is enough, as TimePassed gives up once the wait is reached.
  decoder.TimePassed(KeyDecoder::kEscapeWait);
  std::deque<DecodedKey> keys;
  DecodedKey key;
  while (decoder.Next(key)) keys.push_back(key);
  return keys;
}
