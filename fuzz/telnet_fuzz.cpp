// Bytes from a caller's telnet client, split anywhere across reads, through
// the telnet protocol and the key decoder. The split never changes what the
// door gets: the same data, the same answers, the same keys. Answers are
// whole option replies; data holds a 255 byte only where the client sent
// IAC IAC; and escaped output reads back as itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "door/kit/key_decoder.h"
#include "door/kit/telnet.h"
#include "fuzz/fuzz_check.h"

namespace {

std::vector<DecodedKey> KeysOf(KeyDecoder& decoder) {
  std::vector<DecodedKey> keys;
  DecodedKey key;
  while (decoder.Next(key)) keys.push_back(key);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto split_seed = input.ConsumeIntegral<std::uint64_t>();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  TelnetProtocol whole;
  std::string data_whole;
  std::string reply_whole;
  whole.Receive(bytes, data_whole, reply_whole);

  TelnetProtocol split;
  std::string data_split;
  std::string reply_split;
  KeyDecoder decoder;
  std::vector<DecodedKey> keys_split;
  std::uint64_t seed = split_seed;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = 1 + seed % 7;
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string chunk_data;
    split.Receive(std::string_view(bytes).substr(at, length), chunk_data, reply_split);
    data_split += chunk_data;
    decoder.Feed(chunk_data);
    for (const auto& key : KeysOf(decoder)) keys_split.push_back(key);
    at += length;
  }
  decoder.TimePassed(KeyDecoder::kEscapeWait);
  for (const auto& key : KeysOf(decoder)) keys_split.push_back(key);

  FUZZ_REQUIRE(data_split == data_whole && reply_split == reply_whole);
  const std::deque<DecodedKey> keys_whole = DecodeAll(data_whole);
  FUZZ_REQUIRE(std::vector<DecodedKey>(keys_whole.begin(), keys_whole.end()) == keys_split);

  // Every answer is IAC, a verb, an option.
  FUZZ_REQUIRE(reply_whole.size() % 3 == 0);
  for (std::size_t i = 0; i < reply_whole.size(); i += 3) {
    const auto verb = static_cast<unsigned char>(reply_whole[i + 1]);
    FUZZ_REQUIRE(static_cast<unsigned char>(reply_whole[i]) == telnet::kIac);
    FUZZ_REQUIRE(verb >= telnet::kWill && verb <= telnet::kDont);
  }
  FUZZ_REQUIRE(data_whole.size() <= bytes.size());

  // What the door sends, escaped, reads back unchanged on a fresh protocol.
  TelnetProtocol reader;
  std::string data_back;
  std::string reply_back;
  reader.Receive(TelnetProtocol::Escape(bytes), data_back, reply_back);
  FUZZ_REQUIRE(data_back == bytes && reply_back.empty());
  return 0;
}
