/*
 * Checks how ConsoleKeyDecoder turns raw terminal bytes into one-character keys. Bytes go in
 * through Feed, finished keys queue up until Next hands them out, and Pending tells whether a
 * sequence is still open. Timeout settles an open sequence that gets no further bytes. One test
 * runs a table of inputs through Decode, the other makes the calls step by step.
 */
#include "setup/console_key_decoder.h"

#include <gtest/gtest.h>

#include "setup/console.h"

namespace {

// Feeds the bytes, split into the given pieces, with a timeout after each
// piece when the decoder waits; returns the keys.
std::string Decode(const std::vector<std::string>& pieces, bool utf8 = true) {
  ConsoleKeyDecoder decoder(utf8);
  std::string keys;
  for (const auto& piece : pieces) {
    for (const char byte : piece) decoder.Feed(static_cast<unsigned char>(byte));
    while (auto key = decoder.Next()) keys += *key;
  }
  // Reached once, after the last piece, so a sequence split between pieces stays open and is
  // joined: "\x1b", "[", "B" gives one key, while a lone "\x1b" becomes Escape only here.
  if (decoder.Pending()) decoder.Timeout();
  while (auto key = decoder.Next()) keys += *key;
  return keys;
}

const std::string kNone(1, kNoCharacter);

}  // namespace

TEST(ConsoleKeyDecoder, TurnsTerminalBytesIntoKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string keys;
    bool utf8 = true;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\xc3a" would
  // be one escape, not the byte C3 and an "a".
  const Case cases[] = {
      {"letters", {"aZ9"}, "aZ9"},
      {"CR is Enter", {"x\r"}, "x\r"},
      {"CR LF is one Enter", {"\r\n"}, "\r"},
      {"CR LF split across reads", {"\r", "\n"}, "\r"},
      {"LF alone is Enter", {"\n"}, "\r"},
      {"two Enters", {"\r\r"}, "\r\r"},
      {"Delete is Backspace", {"\x7f"}, "\b"},
      {"Ctrl-H is Backspace", {"\b"}, "\b"},
      {"NUL dropped", {std::string("a\0b", 3)}, "ab"},
      {"cursor key is one key", {"\x1b[A"}, kNone},
      {"cursor key split", {"\x1b", "[", "B"}, kNone},
      {"function key", {"\x1b[15~q"}, kNone + "q"},
      {"SS3 key", {"\x1bOP"}, kNone},
      {"lone ESC", {"\x1b"}, "\x1b"},
      {"ESC then a letter", {"\x1bq"}, "\x1bq"},
      {"cut sequence", {"\x1b[1;"}, kNone},
      {"UTF-8 box corner", {"\xe2\x95\x94"}, "\xc9"},
      {"UTF-8 e acute split", {"\xc3", "\xa9"}, "\x82"},
      {"UTF-8 without a code page character",
       {"\xe2\x82\xac"
        "a"},
       kNone + "a"},
      {"broken UTF-8",
       {"\xc3"
        "a"},
       kNone + "a"},
      {"bytes as they are without UTF-8", {"\x82\xc9"}, "\x82\xc9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.pieces, c.utf8), c.keys) << c.name;
}

TEST(ConsoleKeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
  ConsoleKeyDecoder decoder(true);
  decoder.Feed('a');
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed(0x1b);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed('[');
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed('C');
  EXPECT_FALSE(decoder.Pending());
  // Nothing was read between the feeds, so both keys come out now in the order typed, and then the
  // queue is empty.
  EXPECT_EQ(decoder.Next(), 'a');
  EXPECT_EQ(decoder.Next(), kNoCharacter);
  EXPECT_EQ(decoder.Next(), std::nullopt);
}
