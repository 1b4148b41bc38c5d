// PCBOARD.SYS: a fixed binary record in two incompatible layouts. The
// PCBoard 12 record keeps its times as Microsoft Binary Format singles.
#include <cmath>
#include <cstdint>

#include "common/text.h"
#include "door/kit/caller_names.h"
#include "door/kit/drop_file_fields.h"

namespace {

constexpr std::size_t kPcBoard12Needed = 84;   // through the exit time at 80
constexpr std::size_t kPcBoard14Needed = 128;  // the block every 14.x writes
constexpr double kSecondsPerDay = 86400.0;

unsigned Byte(std::string_view content, std::size_t offset) { return static_cast<unsigned char>(content[offset]); }

std::string Field(std::string_view content, std::size_t offset, std::size_t length) {
  return std::string(content.substr(offset, length));
}

int Int16At(std::string_view content, std::size_t offset) {
  const auto value = static_cast<std::uint16_t>(Byte(content, offset) | (Byte(content, offset + 1) << 8));
  return static_cast<std::int16_t>(value);
}

void NeedSize(std::string_view content, std::string_view shown_name, std::size_t needed, std::string_view layout) {
  if (content.size() >= needed) return;
  DropFileDamaged(shown_name, "it holds " + std::to_string(content.size()) + " bytes, the " + std::string(layout) +
                                  " layout needs " + std::to_string(needed));
}

void TakePcBoardNames(DropFileCall& call, std::string_view shown_name, const std::string& full_name,
                      const std::string& first_name) {
  auto [first, last] = SplitFullName(full_name);
  if (first.empty()) first = NormalisedName(first_name);
  if (first.empty()) DropFileNamesNoCaller(shown_name);
  call.first_name = std::move(first);
  call.last_name = std::move(last);
}

}  // namespace

// Microsoft Binary Format single: byte 3 the exponent (bias 128, 0 for the
// value 0), the top bit of byte 2 the sign, the rest of bytes 2, 1, 0 the
// mantissa 0.1xxx without its leading 1.
double MbfSingle(std::string_view bytes) {
  const unsigned exponent = static_cast<unsigned char>(bytes[3]);
  if (exponent == 0) return 0.0;
  const unsigned high = static_cast<unsigned char>(bytes[2]);
  const std::uint32_t mantissa =
      ((high | 0x80u) << 16) | (static_cast<unsigned char>(bytes[1]) << 8) | static_cast<unsigned char>(bytes[0]);
  const double value = std::ldexp(static_cast<double>(mantissa), static_cast<int>(exponent) - 128 - 24);
  return (high & 0x80u) != 0 ? -value : value;
}

bool LooksLikePcBoard14(std::string_view content) {
  // 14.x: offset 11 is the graphics letter; 12.x: offset 10-13 is a baud
  // rate or "Loca", whose second character is never one of these.
  if (content.size() < 12) return false;
  const char graphics = content[11];
  return graphics == 'Y' || graphics == 'N' || graphics == '7';
}

// 12.x: 10 baud ("Loca" local), 14 full name (25), 41 first name (15),
// 56 graphics ("-1"), 72 logon, 76 allowed, 80 exit-to-door seconds.
DropFileCall ParsePcBoard12(std::string_view content, std::string_view shown_name) {
  NeedSize(content, shown_name, kPcBoard12Needed, "PCBoard 12");
  DropFileCall call;
  call.local = Field(content, 10, 4) == "Loca";
  TakePcBoardNames(call, shown_name, Field(content, 14, 25), Field(content, 41, 15));
  call.ansi = Field(content, 56, 2) == "-1";
  const double logon = MbfSingle(content.substr(72, 4));
  const double allowed = MbfSingle(content.substr(76, 4));
  const double exit = MbfSingle(content.substr(80, 4));
  double used = exit - logon;
  if (used < 0) used += kSecondsPerDay;  // the call went past midnight
  const double seconds_left = allowed - used;
  // Beyond a day (or beyond what a long can hold) the file means no limit.
  if (!(std::fabs(seconds_left) < 1e9)) return call;
  call.minutes_left = MinutesThatCanBeMeant(static_cast<long>(std::floor(seconds_left / 60.0)));
  return call;
}

// 14.x: 11 graphics (Y), 18 connect speed ("Local"), 25 first name (15),
// 84 full name (25), 109 minutes left, 111 node (255: see 146), 125 port
// digit ('0' none), 128 (14.5 and later) ANSI 1.
DropFileCall ParsePcBoard14(std::string_view content, std::string_view shown_name) {
  NeedSize(content, shown_name, kPcBoard14Needed, "PCBoard 14");
  DropFileCall call;
  const bool ansi_byte = content.size() > 128 && (Byte(content, 128) == 1 || content[128] == '1');
  call.ansi = content[11] == 'Y' || ansi_byte;
  const char port = content[125];
  if (port >= '1' && port <= '9') call.port = port - '0';
  call.local = UpperAscii(Field(content, 18, 5)) == "LOCAL" || port == '0';
  TakePcBoardNames(call, shown_name, Field(content, 84, 25), Field(content, 25, 15));
  call.minutes_left = MinutesThatCanBeMeant(Int16At(content, 109));
  int node = static_cast<int>(Byte(content, 111));
  if (node == 255 && content.size() >= 148) node = Int16At(content, 146);
  call.node = node;
  return call;
}
