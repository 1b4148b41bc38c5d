/*
 * Tests the telnet layer without a connection: Receive takes raw input and appends the caller's
 * data to one string and the answers to another. The session keeps its state between calls, so
 * input cut at any byte must give the same result as input in one piece. The tables cover what is
 * stripped and how options are negotiated. The last test passes the data on to KeyDecoder, which
 * folds the forms of Enter.
 */
#include "door/kit/telnet.h"

#include <gtest/gtest.h>

#include "door/kit/key_decoder.h"

namespace {

using namespace telnet;

// Builds a three-byte command. The string carries its own length, so option 0 is kept as a NUL
// byte.
std::string Cmd(unsigned char verb, unsigned char option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}
// As a string of its own it can be joined with text without the next letters being read as part of
// a hex escape.
const std::string kIacByte(1, static_cast<char>(kIac));
constexpr unsigned char kLinemode = 34;
constexpr unsigned char kWindowSize = 31;
constexpr unsigned char kBinary = 0;

struct Received {
  std::string data;
  std::string reply;
};

// A started session fed the bytes in pieces of the given size.
Received Feed(std::string_view bytes, std::size_t piece = 0) {
  // The offer has to be made before any input, since the right answer to a DO depends on it. Its
  // bytes are dropped, so reply holds only what the input caused.
  TelnetProtocol telnet;
  (void)telnet.Start();
  Received out;
  // Size 0 stands for everything at once. With empty input the size stays 0, but then the loop
  // below does not run at all.
  if (piece == 0) piece = bytes.size();
  // The last piece may be shorter: 7 bytes in pieces of 3 go in as 3, 3 and 1.
  for (std::size_t at = 0; at < bytes.size(); at += piece) telnet.Receive(bytes.substr(at, piece), out.data, out.reply);
  return out;
}

TEST(TelnetStart, OffersEchoAndSuppressGoAheadOnce) {
  TelnetProtocol telnet;
  EXPECT_EQ(telnet.Start(), Cmd(kWill, kEcho) + Cmd(kWill, kSuppressGoAhead));
  // A second Start offers nothing, as the first offer still stands.
  EXPECT_EQ(telnet.Start(), "");
}

TEST(TelnetOutput, DoublesTheIacByte) {
  // Each 0xFF becomes two, so these 5 bytes go out as 8; a client would take a single one for the
  // start of a command.
  EXPECT_EQ(TelnetProtocol::Escape("a\xff"
                                   "b\xff\xff"),
            "a\xff\xff"
            "b\xff\xff\xff\xff");
  EXPECT_EQ(TelnetProtocol::Escape("\r\n\x1b[0;32m\xdb"), "\r\n\x1b[0;32m\xdb");
}

// The name also becomes part of the test's name, so it may hold only letters and digits and must
// not repeat within the table.
struct StripCase {
  const char* name;
  std::string input;
  std::string data;
};

// A failing case is reported by its name.
void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

class TelnetStripping : public testing::TestWithParam<StripCase> {};

TEST_P(TelnetStripping, LeavesOnlyTheCallersData) {
  const StripCase& c = GetParam();
  // Size 1 cuts between all bytes and the last size makes no cut, so commands are split in many
  // different places.
  for (std::size_t piece = 1; piece <= c.input.size(); ++piece) {
    EXPECT_EQ(Feed(c.input, piece).data, c.data) << "in pieces of " << piece;
  }
}

// Two IAC bytes in a row are one data byte, 0xFF, and they do not end a subnegotiation; only IAC
// with 0xF0 does. CR NUL passes through whole, because joining it into one Enter is the key
// decoder's work. Its strings are given with their length, 4, to keep the NUL.
INSTANTIATE_TEST_SUITE_P(
    Input, TelnetStripping,
    testing::Values(StripCase{"PlainText", "12-4\r", "12-4\r"},
                    StripCase{"EscapedIac", std::string("a") + kIacByte + kIacByte + "b",
                              "a\xff"
                              "b"},
                    StripCase{"NopAndGoAhead",
                              std::string("a") + kIacByte + "\xf1" + kIacByte +
                                  "\xf9"
                                  "b",
                              "ab"},
                    StripCase{"Negotiation", std::string("x") + Cmd(kDo, kEcho) + Cmd(kWill, kWindowSize) + "y", "xy"},
                    StripCase{"Subnegotiation",
                              std::string("a") + kIacByte + "\xfa\x1f\x00\x50\x00\x18" + kIacByte + "\xf0" + "b",
                              "ab"},
                    StripCase{"SubnegotiationWithEscapedIac",
                              std::string("a") + kIacByte + "\xfa\x18" + kIacByte + kIacByte + "z" + kIacByte +
                                  "\xf0" + "b",
                              "ab"},
                    StripCase{"CrNulKept",
                              std::string("1\r\0"
                                          "2",
                                          4),
                              std::string("1\r\0"
                                          "2",
                                          4)}),
    [](const testing::TestParamInfo<StripCase>& info) { return info.param.name; });

struct NegotiationCase {
  const char* name;
  std::string input;
  std::string reply;
};

// A failing case is reported by its name.
void PrintTo(const NegotiationCase& c, std::ostream* out) { *out << c.name; }

class TelnetNegotiation : public testing::TestWithParam<NegotiationCase> {};

TEST_P(TelnetNegotiation, KeepsCharacterModeWithRemoteEcho) {
  EXPECT_EQ(Feed(GetParam().input).reply, GetParam().reply);
}

// An answer goes out only when a request changes something or has to be refused, so that two ends
// cannot answer each other for ever. DONT after the bare offer is silent, but a later DO is news
// and gets WILL. DONT after an agreed DO gets WONT. Echo and suppress-go-ahead are the only
// options the door agrees to perform.
INSTANTIATE_TEST_SUITE_P(
    Requests, TelnetNegotiation,
    testing::Values(
        // Answers to the door's own offer need no answer back.
        NegotiationCase{"DoEchoAgreesToTheOffer", Cmd(kDo, kEcho) + Cmd(kDo, kSuppressGoAhead), ""},
        NegotiationCase{"RepeatedDoIsNotAnsweredAgain", Cmd(kDo, kEcho) + Cmd(kDo, kEcho), ""},
        NegotiationCase{"DoAfterARefusedOfferIsAccepted", Cmd(kDont, kEcho) + Cmd(kDo, kEcho), Cmd(kWill, kEcho)},
        NegotiationCase{"DontAfterAgreementIsAcknowledged", Cmd(kDo, kEcho) + Cmd(kDont, kEcho), Cmd(kWont, kEcho)},
        NegotiationCase{"DoOtherIsRefused", Cmd(kDo, kBinary) + Cmd(kDo, kLinemode),
                        Cmd(kWont, kBinary) + Cmd(kWont, kLinemode)},
        NegotiationCase{"DontOtherNeedsNoAnswer", Cmd(kDont, kLinemode), ""},
        NegotiationCase{"ClientEchoIsRefused", Cmd(kWill, kEcho), Cmd(kDont, kEcho)},
        NegotiationCase{"ClientLinemodeAndWindowSizeAreRefused", Cmd(kWill, kLinemode) + Cmd(kWill, kWindowSize),
                        Cmd(kDont, kLinemode) + Cmd(kDont, kWindowSize)},
        NegotiationCase{"ClientSuppressGoAheadIsWelcomeOnce",
                        Cmd(kWill, kSuppressGoAhead) + Cmd(kWill, kSuppressGoAhead), Cmd(kDo, kSuppressGoAhead)},
        NegotiationCase{"ClientStopsSuppressingGoAhead", Cmd(kWill, kSuppressGoAhead) + Cmd(kWont, kSuppressGoAhead),
                        Cmd(kDo, kSuppressGoAhead) + Cmd(kDont, kSuppressGoAhead)},
        NegotiationCase{"WontOtherNeedsNoAnswer", Cmd(kWont, kEcho) + Cmd(kWont, kLinemode), ""}),
    [](const testing::TestParamInfo<NegotiationCase>& info) { return info.param.name; });

// With pieces of 3 the input arrives as "a", IAC, DO and then the option with "b", so the verb has
// to be remembered until the option comes.
TEST(TelnetNegotiation, ARequestSplitAcrossReadsIsAnsweredOnce) {
  const std::string request = Cmd(kDo, kLinemode);
  for (std::size_t piece = 1; piece <= request.size(); ++piece) {
    EXPECT_EQ(Feed("a" + request + "b", piece).reply, Cmd(kWont, kLinemode));
  }
}

TEST(TelnetInput, CrNulAndCrLfAreOneEnterEach) {
  TelnetProtocol telnet;
  (void)telnet.Start();
  KeyDecoder decoder;
  std::string data, reply;
  telnet.Receive(std::string("12\r\0", 4), data, reply);
  decoder.Feed(data);
  // Receive appends, so without this the decoder would be fed the same bytes again.
  data.clear();
  telnet.Receive("3\r", data, reply);
  decoder.Feed(data);
  data.clear();
  // The CR came with the previous piece and its LF comes now; the decoder must remember the CR, or
  // this would count as another Enter.
  telnet.Receive("\n" + kIacByte + kIacByte, data, reply);
  decoder.Feed(data);
  std::string keys;
  DecodedKey key;
  while (decoder.Next(key)) keys += static_cast<char>(key.byte);
  EXPECT_EQ(keys, "12\r3\r\xff");
}

}  // namespace
