// The telnet protocol on a caller's socket, as a byte-fed state machine
// between the socket and the key decoder. The door offers to echo and to
// suppress go-ahead, so that the caller's client sends every key at once and
// shows only what the door echoes; every other option is refused.
#pragma once

#include <string>
#include <string_view>

namespace telnet {
inline constexpr unsigned char kIac = 255;
inline constexpr unsigned char kDont = 254;
inline constexpr unsigned char kDo = 253;
inline constexpr unsigned char kWont = 252;
inline constexpr unsigned char kWill = 251;
inline constexpr unsigned char kSubBegin = 250;
inline constexpr unsigned char kSubEnd = 240;
inline constexpr unsigned char kEcho = 1;
inline constexpr unsigned char kSuppressGoAhead = 3;
}  // namespace telnet

class TelnetProtocol {
 public:
  // What the door sends first: WILL ECHO, WILL SUPPRESS-GO-AHEAD. Once.
  [[nodiscard]] std::string Start();

  // Bytes from the socket, split anywhere. The caller's data bytes (IAC IAC
  // as one 255) are appended to data, the answers to option requests to reply;
  // commands and subnegotiations are removed.
  void Receive(std::string_view bytes, std::string& data, std::string& reply);

  // Data for the socket: a 255 byte doubled, everything else unchanged.
  [[nodiscard]] static std::string Escape(std::string_view bytes);

 private:
  enum class State { Data, Command, Option, Sub, SubCommand };
  // An option the door itself may enable (ECHO, SGA).
  struct OwnOption {
    bool enabled = false;
    bool offered = false;  // WILL sent, no answer yet
  };

  void Negotiate(unsigned char verb, unsigned char option, std::string& reply);
  OwnOption* Own(unsigned char option);

  State state_ = State::Data;
  unsigned char verb_ = 0;
  std::size_t sub_length_ = 0;
  bool started_ = false;
  OwnOption echo_;
  OwnOption suppress_go_ahead_;
  // The client suppresses go-ahead.
  bool their_suppress_go_ahead_ = false;
};
