/*
 * Checks how raw terminal bytes become decoded keys, and how those keys become input events for a
 * caller or for the sysop. A table of byte strings goes through DecodeAll in one piece and through
 * a KeyDecoder in two, and both ways must give the same keys. The timing tests drive a decoder by
 * hand: Feed hands over bytes, TimePassed moves its time on and Next takes out finished keys, so
 * no test really sleeps. The last tests turn decoded keys into events and compare those.
 */
#include "door/kit/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::milliseconds;
using Kind = DecodedKey::Kind;

// Enter, Backspace and the Esc key have no kind of their own: they are Char keys with the bytes
// 13, 8 and 27.
DecodedKey Ch(unsigned char byte) { return {Kind::Char, byte}; }
const DecodedKey kUp{Kind::Up, 0};
const DecodedKey kDown{Kind::Down, 0};
const DecodedKey kRight{Kind::Right, 0};
const DecodedKey kLeft{Kind::Left, 0};
DecodedKey Alt(unsigned char byte) { return {Kind::Alt, byte}; }

std::vector<DecodedKey> Keys(std::string_view bytes) {
  const auto keys = DecodeAll(bytes);
  return {keys.begin(), keys.end()};
}

struct DecodeCase {
  const char* name;
  // A std::string can hold NUL bytes. Cases with a NUL must pass the length as well, because a
  // bare literal would end at the first one.
  std::string bytes;
  std::vector<DecodedKey> keys;
};

// A failing case is reported by its name.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesTheKeys) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(Keys(c.bytes), c.keys);
  // The same bytes split at every point decode the same.
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
    // A fresh decoder for each cut, so that a remembered CR or half a sequence can't reach the
    // next round.
    KeyDecoder decoder;
    decoder.Feed(std::string_view(c.bytes).substr(0, cut));
    decoder.Feed(std::string_view(c.bytes).substr(cut));
    // Plays the end of the input. An ESC that could still start a sequence is held until the wait
    // is over, so without this step "a\x1b" would lack its key 27.
    decoder.TimePassed(KeyDecoder::kEscapeWait);
    std::vector<DecodedKey> keys;
    DecodedKey key;
    while (decoder.Next(key)) keys.push_back(key);
    EXPECT_EQ(keys, c.keys) << "split after " << cut;
  }
}

// A line end is one Enter: the LF or NUL right after a CR is swallowed, but "\n\r" gives two,
// since only a CR opens a pair. A complete sequence without a key of its own, such as ESC [ 2 ~,
// vanishes. One broken off by a byte that doesn't fit comes back as plain keys: "\x1b[1\r" gives
// 27, '[', '1' and 13.
INSTANTIATE_TEST_SUITE_P(Bytes, KeyDecoding,
                         testing::Values(DecodeCase{"Plain", "ab1", {Ch('a'), Ch('b'), Ch('1')}},
                                         DecodeCase{"Cr", "a\r", {Ch('a'), Ch(13)}},
                                         DecodeCase{"CrLf", "a\r\nb", {Ch('a'), Ch(13), Ch('b')}},
                                         DecodeCase{"CrNul", std::string("a\r\0", 3), {Ch('a'), Ch(13)}},
                                         DecodeCase{"CrNulText", std::string("\r\0b", 3), {Ch(13), Ch('b')}},
                                         DecodeCase{"LfAlone", "a\nb", {Ch('a'), Ch(13), Ch('b')}},
                                         DecodeCase{"TwoCrs", "\r\r", {Ch(13), Ch(13)}},
                                         DecodeCase{"CrLfTwice", "\r\n\r\n", {Ch(13), Ch(13)}},
                                         DecodeCase{"LfCr", "\n\r", {Ch(13), Ch(13)}},
                                         DecodeCase{"NulDropped", std::string("a\0\0b", 4), {Ch('a'), Ch('b')}},
                                         DecodeCase{"DeleteIsBackspace",
                                                    "ab\x7f"
                                                    "c\b",
                                                    {Ch('a'), Ch('b'), Ch(8), Ch('c'), Ch(8)}},
                                         DecodeCase{"Arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
                                         DecodeCase{"ApplicationArrows", "\x1bOA\x1bOD", {kUp, kLeft}},
                                         DecodeCase{"ModifiedArrow", "\x1b[1;5C", {kRight}},
                                         DecodeCase{"OtherFunctionKeyDropped", "\x1b[2~x\x1bOPy", {Ch('x'), Ch('y')}},
                                         DecodeCase{"LoneEscAtEnd", "a\x1b", {Ch('a'), Ch(27)}},
                                         DecodeCase{"EscEsc", "\x1b\x1b[A", {Ch(27), kUp}},
                                         DecodeCase{"EscBeforeEnter", "\x1b\r", {Ch(27), Ch(13)}},
                                         DecodeCase{"EscLetterIsAlt", "\x1bh", {Alt('h')}},
                                         DecodeCase{"BrokenSequence", "\x1b[1\r", {Ch(27), Ch('['), Ch('1'), Ch(13)}},
                                         DecodeCase{"HighBytes", "\x80\xff", {Ch(0x80), Ch(0xFF)}}),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(KeyDecoderTiming, ALoneEscBecomesTheEscKeyAfterTheWait) {
  KeyDecoder decoder;
  DecodedKey key;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_EQ(decoder.WaitLeft(), KeyDecoder::kEscapeWait);
  decoder.TimePassed(milliseconds(100));
  EXPECT_FALSE(decoder.Next(key));
  EXPECT_EQ(decoder.WaitLeft(), KeyDecoder::kEscapeWait - milliseconds(100));
  // Both steps add up to exactly kEscapeWait, so reaching the limit is enough to release the key.
  decoder.TimePassed(KeyDecoder::kEscapeWait - milliseconds(100));
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, Ch(27));
  EXPECT_FALSE(decoder.Waiting());
}

TEST(KeyDecoderTiming, AnArrowSplitWithinTheWaitIsStillAnArrow) {
  KeyDecoder decoder;
  DecodedKey key;
  decoder.Feed("\x1b");
  decoder.TimePassed(milliseconds(200));
  decoder.Feed("[");
  decoder.TimePassed(milliseconds(200));
  decoder.Feed("A");
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, kUp);
  EXPECT_FALSE(decoder.Next(key));
}

// When the wait runs out, the held ESC and '[' are both given up as keys and no longer count as a
// beginning, so the late 'A' is a third, plain key.
TEST(KeyDecoderTiming, EscThenBracketTooLateAreTwoKeys) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[");
  decoder.TimePassed(KeyDecoder::kEscapeWait);
  decoder.Feed("A");
  std::vector<DecodedKey> keys;
  DecodedKey key;
  while (decoder.Next(key)) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<DecodedKey>{Ch(27), Ch('['), Ch('A')}));
}

TEST(KeyDecoderTiming, ACrLfSplitByAPauseIsOneEnter) {
  KeyDecoder decoder;
  decoder.Feed("\r");
  // The CR is still remembered after a full second, so the LF counts as its second half and adds
  // no Enter.
  decoder.TimePassed(milliseconds(1000));
  decoder.Feed("\n");
  DecodedKey key;
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, Ch(13));
  EXPECT_FALSE(decoder.Next(key));
}

std::vector<InputEvent> Events(std::string_view bytes, bool sysop) {
  std::deque<InputEvent> events;
  for (const auto& key : DecodeAll(bytes)) {
    if (sysop) {
      AppendSysopKeys(key, events);
    } else {
      AppendCallerKeys(key, events);
    }
  }
  return {events.begin(), events.end()};
}

std::string KeyBytes(const std::vector<InputEvent>& events) {
  std::string bytes;
  for (const auto& event : events) {
    // EXPECT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(event.kind, InputEvent::Kind::Key);
    bytes += static_cast<char>(event.key);
  }
  return bytes;
}

TEST(CallerKeys, CursorKeysArriveAsControlCharacters) {
  // Up, down, right and left become Ctrl-E, Ctrl-X, Ctrl-D and Ctrl-S. Alt with a letter has no
  // special meaning here and goes on as ESC and the letter.
  EXPECT_EQ(KeyBytes(Events("\x1b[A\x1b[B\x1b[C\x1b[D", false)), "\x05\x18\x04\x13");
  EXPECT_EQ(KeyBytes(Events("\x1bh\x1b", false)), "\x1bh\x1b");
}

TEST(SysopKeys, ArrowsChangeTheTimeAndAltHAsksForHelp) {
  const auto events = Events("\x1b[A\x1b[B\x1bH\x1bh\x1b[C\x1bxq", true);
  // Four hot keys, then one byte for the right arrow, two for Alt-x and one for q make eight.
  // ASSERT stops the test here if events are lacking, before they are indexed.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::MoreTime);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::LessTime);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::HotKeyHelp);
  EXPECT_EQ(events[3].kind, InputEvent::Kind::HotKeyHelp);
  EXPECT_EQ(KeyBytes({events.begin() + 4, events.end()}), "\x04\x1bxq");
}

}  // namespace
