/*
 * Receive feeds each byte through a state machine that outlives the call, so a command may be
 * split between reads. Plain bytes go to data; a finished option request goes to Negotiate, which
 * updates the option flags and appends an answer to reply. Replies hold raw command bytes and must
 * not pass through Escape, which is for data alone.
 */
#include "door/kit/telnet.h"

using namespace telnet;

namespace {

// A subnegotiation longer than this is taken as broken: what follows is data.
constexpr std::size_t kLongestSubnegotiation = 512;

void Say(std::string& reply, unsigned char verb, unsigned char option) {
  reply += static_cast<char>(kIac);
  reply += static_cast<char>(verb);
  reply += static_cast<char>(option);
}

}  // namespace

std::string TelnetProtocol::Start() {
  if (started_) return {};
  started_ = true;
  std::string offer;
  Say(offer, kWill, kEcho);
  Say(offer, kWill, kSuppressGoAhead);
  // Marks the offer as open, so that Negotiate takes the client's DO or DONT as the answer and
  // sends nothing back.
  echo_.offered = true;
  suppress_go_ahead_.offered = true;
  return offer;
}

std::string TelnetProtocol::Escape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) == kIac) out += c;
  }
  return out;
}

TelnetProtocol::OwnOption* TelnetProtocol::Own(unsigned char option) {
  if (option == kEcho) return &echo_;
  if (option == kSuppressGoAhead) return &suppress_go_ahead_;
  return nullptr;
}

// Replies to a request only when it changes something or is refused; confirming a known state
// could make both ends answer each other forever. After Start, DO ECHO just enables the option; a
// second DO ECHO changes nothing.
void TelnetProtocol::Negotiate(unsigned char verb, unsigned char option, std::string& reply) {
  OwnOption* own = Own(option);
  switch (verb) {
    case kDo:
      if (!own) {
        Say(reply, kWont, option);
      } else if (own->offered) {
        own->offered = false;
        own->enabled = true;
      } else if (!own->enabled) {
        own->enabled = true;
        Say(reply, kWill, option);
      }
      return;
    case kDont:
      if (!own) return;
      if (own->offered) {
        own->offered = false;
        own->enabled = false;
      } else if (own->enabled) {
        own->enabled = false;
        Say(reply, kWont, option);
      }
      return;
    case kWill:
      if (option != kSuppressGoAhead) {
        // The client's echo, line mode and the rest: refused.
        Say(reply, kDont, option);
      } else if (!their_suppress_go_ahead_) {
        their_suppress_go_ahead_ = true;
        Say(reply, kDo, option);
      }
      return;
    case kWont:
      if (option == kSuppressGoAhead && their_suppress_go_ahead_) {
        their_suppress_go_ahead_ = false;
        Say(reply, kDont, option);
      }
      return;
    default: return;
  }
}

void TelnetProtocol::Receive(std::string_view bytes, std::string& data, std::string& reply) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Data:
        if (byte == kIac) {
          state_ = State::Command;
        } else {
          data += c;
        }
        break;
      case State::Command:
        if (byte == kIac) {
          data += c;
          state_ = State::Data;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::Option;
        } else if (byte == kSubBegin) {
          sub_length_ = 0;
          state_ = State::Sub;
        } else {
          // NOP, go-ahead, are-you-there, interrupt, ...: nothing for the door.
          state_ = State::Data;
        }
        break;
      case State::Option:
        Negotiate(verb_, byte, reply);
        state_ = State::Data;
        break;
      case State::Sub:
        if (byte == kIac) {
          // The length is not reset when an IAC inside the block returns here, so the limit covers
          // the whole block. Byte 513 is still dropped; the one after it is data.
          state_ = State::SubCommand;
        } else if (++sub_length_ > kLongestSubnegotiation) {
          state_ = State::Data;
        }
        break;
      // Only IAC followed by the end code closes the block; a doubled IAC inside it does not.
      case State::SubCommand: state_ = byte == kSubEnd ? State::Data : State::Sub; break;
    }
  }
}
