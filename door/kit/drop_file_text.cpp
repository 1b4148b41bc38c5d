// The text layouts: SFDOORS.DAT, DOOR.SYS, DORINFO<n>.DEF, CHAIN.TXT,
// CALLINFO.BBS, JUMPER.DAT and DOOR32.SYS.
#include <limits>

#include "common/exit_codes.h"
#include "common/text.h"
#include "common/text_file.h"
#include "door/kit/caller_names.h"
#include "door/kit/door_start.h"
#include "door/kit/drop_file_fields.h"

namespace {

// Cap for the running value in ReadDropNumber. One more digit gives at most 1,000,000,000 * 10 +
// 9, which a 64-bit long holds, and the capped result fits a 32-bit int, so the parsers below can
// cast ports and nodes to int.
constexpr long kSaturated = 1'000'000'000;

// Strips spaces and tabs from both ends. The result is a view into the argument, so the text
// behind it must stay alive; DropLines::Maybe copies it into a string before returning it.
std::string_view TrimmedField(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Names from a first and a last name line, with a second choice for a
// file that leaves the first empty (an alias line).
void TakeNames(DropFileCall& call, std::string_view shown_name, std::string_view first, std::string_view last) {
  call.first_name = NormalisedName(first);
  call.last_name = NormalisedName(last);
  // The first name alone decides whether there is a caller; an empty last name is accepted. The
  // test follows normalising, so a line that normalises to nothing counts as empty too.
  if (call.first_name.empty()) DropFileNamesNoCaller(shown_name);
}

// The same rule for layouts that give the whole name on one line: an empty first half after the
// split ends the parse with an error.
void TakeFullName(DropFileCall& call, std::string_view shown_name, std::string_view full_name) {
  auto [first, last] = SplitFullName(full_name);
  call.first_name = std::move(first);
  call.last_name = std::move(last);
  if (call.first_name.empty()) DropFileNamesNoCaller(shown_name);
}

}  // namespace

// Accepts a sign, digits and a decimal part that is checked but dropped, which cuts toward zero:
// "1830.75" gives 1830, "-12.9" gives -12 and "12." gives 12. Other text among the digits, as in
// "12x", gives nullopt.
std::optional<long> ReadDropNumber(std::string_view text) {
  text = TrimmedField(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!IsDecimalDigits(whole)) return std::nullopt;
  if (point != std::string_view::npos && !fraction.empty() && !IsDecimalDigits(fraction)) return std::nullopt;
  long value = 0;
  for (const char digit : whole) {
    value = value * 10 + (digit - '0');
    // Capping after each digit keeps a long run from overflowing: for "99999999999" the tenth
    // digit makes 9,999,999,999, cut to 1,000,000,000, and the eleventh makes 10,000,000,009, cut
    // again.
    if (value > kSaturated) value = kSaturated;
  }
  return negative ? -value : value;
}

// Takes a bare number or the COM form in any case: "com1:" becomes "COM1:", loses the colon, then
// the prefix, and gives 1.
std::optional<int> ReadDropPort(std::string_view text) {
  std::string port = UpperAscii(TrimmedField(text));
  if (!port.empty() && port.back() == ':') port.pop_back();
  if (port.starts_with("COM")) port.erase(0, 3);
  // At most three digits, so the value stays below 1000 and std::stoi cannot run out of range.
  if (!IsDecimalDigits(port) || port.size() > 3) return std::nullopt;
  return std::stoi(port);
}

// A figure above the limit becomes nullopt instead of being capped, while a negative one becomes
// 0, so the two cases stay apart for whoever reads minutes_left. The limit itself still counts as
// a valid figure.
std::optional<long> MinutesThatCanBeMeant(long minutes) {
  if (minutes > kLongestDropFileMinutes) return std::nullopt;
  return minutes < 0 ? 0 : minutes;
}

// Damage reports end here with a throw. Code after a failed check relies on that: it goes on to
// use the value as present.
void DropFileDamaged(std::string_view shown_name, const std::string& what) {
  throw KitStartError("ERROR: Drop file " + std::string(shown_name) + " is damaged: " + what, kExitBadStart, false);
}

void DropFileNamesNoCaller(std::string_view shown_name) { DropFileDamaged(shown_name, "it names no caller"); }

DropLines::DropLines(std::string_view content, std::string_view shown_name)
    : lines_(SplitLines(content)), shown_name_(shown_name) {}

// Lines count from 1, as in the layouts. The test for n < 1 matters for 0, which would pass the
// size test and then index before the first line. A blank line gives an empty string, a line past
// the end nullopt.
std::optional<std::string> DropLines::Maybe(int n) const {
  if (n < 1 || static_cast<std::size_t>(n) > lines_.size()) return std::nullopt;
  return std::string(TrimmedField(lines_[static_cast<std::size_t>(n - 1)]));
}

void DropLines::Damaged(int n, std::string_view what, std::string_view why) const {
  DropFileDamaged(shown_name_, "line " + std::to_string(n) + " (" + std::string(what) + ") " + std::string(why));
}

std::string DropLines::Need(int n, std::string_view what) const {
  auto line = Maybe(n);
  // Only a line past the end is an error here. A blank line comes back as an empty string, and
  // each parser decides what that means.
  if (!line) Damaged(n, what, "is missing");
  return std::move(*line);
}

long DropLines::NeedNumber(int n, std::string_view what) const {
  const auto number = ReadDropNumber(Need(n, what));
  if (!number) Damaged(n, what, "is not a number");
  return *number;
}

// The lenient form of NeedNumber: a missing line and one that is not a number both give nullopt,
// so a parser can leave the field at its default.
std::optional<long> DropLines::MaybeNumber(int n) const {
  const auto line = Maybe(n);
  if (!line) return std::nullopt;
  return ReadDropNumber(*line);
}

int DropLines::NeedPort(int n, std::string_view what) const {
  const auto port = ReadDropPort(Need(n, what));
  if (!port) Damaged(n, what, "is not a port");
  return *port;
}

// The line is upper-cased before the comparison, so yes and no must be given in capitals. No
// return follows the last statement because Damaged throws.
bool DropLines::NeedWord(int n, std::string_view what, std::string_view yes, std::string_view no) const {
  const std::string word = UpperAscii(Need(n, what));
  if (word == yes) return true;
  if (word == no) return false;
  Damaged(n, what, "is neither " + std::string(yes) + " nor " + std::string(no));
}

// Spitfire: 2 full name, 4 first name, 5 baud (0 local), 6 port, 7 minutes
// left, 10 ANSI TRUE/FALSE, 24 node.
DropFileCall ParseSfDoors(std::string_view content, std::string_view shown_name) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  const std::string full_name = lines.Need(2, "caller's name");
  const std::string first_name = lines.Need(4, "caller's first name");
  auto [first, last] = SplitFullName(full_name);
  TakeNames(call, shown_name, first_name.empty() ? first : first_name, last);
  call.local = lines.NeedNumber(5, "baud rate") == 0;
  // This layout holds a plain number, so "COM1" is reported as damage here, unlike in the layouts
  // read with NeedPort.
  call.port = static_cast<int>(lines.NeedNumber(6, "port"));
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(7, "minutes left"));
  call.ansi = lines.NeedWord(10, "ANSI", "TRUE", "FALSE");
  if (const auto node = lines.MaybeNumber(24)) call.node = static_cast<int>(*node);
  return call;
}

// DOOR.SYS: 1 port (COM0: local), 4 node, 10 full name, 19 minutes left,
// 20 graphics (GR or RIP: ANSI).
DropFileCall ParseDoorSys(std::string_view content, std::string_view shown_name) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  call.port = lines.NeedPort(1, "port");
  // Local is derived from the port: "COM0:" reads as 0 and so means a local call.
  call.local = call.port == 0;
  if (const auto node = lines.MaybeNumber(4)) call.node = static_cast<int>(*node);
  TakeFullName(call, shown_name, lines.Need(10, "caller's name"));
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(19, "minutes left"));
  const std::string graphics = UpperAscii(lines.Need(20, "graphics mode"));
  call.ansi = graphics == "GR" || graphics == "RIP";
  return call;
}

// DORINFO<n>.DEF: 4 port (COM0 local), 7 first name, 8 last name,
// 10 graphics (0 none; 1 ANSI only with COLOR1; 2 and up ANSI), 12 minutes.
DropFileCall ParseDorInfo(std::string_view content, std::string_view shown_name, bool color1) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  call.port = lines.NeedPort(4, "port");
  call.local = call.port == 0;
  TakeNames(call, shown_name, lines.Need(7, "caller's first name"), lines.Need(8, "caller's last name"));
  const long graphics = lines.NeedNumber(10, "graphics");
  call.ansi = graphics >= 2 || (graphics == 1 && color1);
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(12, "minutes left"));
  return call;
}

// CHAIN.TXT: 2 alias, 3 real name, 14 ANSI 1/0, 15 remote 1 / local 0,
// 16 seconds left (may carry decimals), 21 port.
DropFileCall ParseChain(std::string_view content, std::string_view shown_name) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  const std::string alias = lines.Need(2, "caller's alias");
  const std::string real_name = lines.Need(3, "caller's name");
  // The alias stands in only when the real name line is blank, but both lines must exist.
  TakeFullName(call, shown_name, real_name.empty() ? alias : real_name);
  call.ansi = lines.NeedNumber(14, "ANSI") != 0;
  call.local = lines.NeedNumber(15, "remote") == 0;
  // Divided before the limit is applied, because the limit is in minutes. Part minutes are lost:
  // "1830.5" reads as 1830 seconds and gives 30 minutes, and 59 seconds give 0.
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(16, "seconds left") / 60);
  // A missing line keeps the default port, while a line that cannot be read as a port sets 0.
  // Neither stops the start.
  if (const auto port = lines.Maybe(21)) call.port = ReadDropPort(*port).value_or(0);
  return call;
}

// CALLINFO.BBS: 1 full name, 5 minutes left, 6 COLOR/MONO, 28 LOCAL/REMOTE,
// 29 port, 35 node.
DropFileCall ParseCallInfo(std::string_view content, std::string_view shown_name) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  TakeFullName(call, shown_name, lines.Need(1, "caller's name"));
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(5, "minutes left"));
  call.ansi = lines.NeedWord(6, "graphics", "COLOR", "MONO");
  call.local = lines.NeedWord(28, "local or remote", "LOCAL", "REMOTE");
  if (const auto port = lines.Maybe(29)) call.port = ReadDropPort(*port).value_or(0);
  if (const auto node = lines.MaybeNumber(35)) call.node = static_cast<int>(*node);
  return call;
}

// JUMPER.DAT: 3 user name, 5 first name, 6 last name, 8 minutes left,
// 9 port, 16 ANSI TRUE/FALSE. The file has no local flag and no node.
DropFileCall ParseJumper(std::string_view content, std::string_view shown_name) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  const std::string user_name = lines.Need(3, "caller's name");
  const std::string first_name = lines.Need(5, "caller's first name");
  const std::string last_name = lines.Need(6, "caller's last name");
  if (CleanedText(first_name).empty())
    TakeFullName(call, shown_name, user_name);
  else
    TakeNames(call, shown_name, first_name, last_name);
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(8, "minutes left"));
  call.port = static_cast<int>(lines.NeedNumber(9, "port"));
  call.ansi = lines.NeedWord(16, "ANSI", "TRUE", "FALSE");
  return call;
}

// DOOR32.SYS: 1 comm type (0 local, 1 serial, 2 telnet), 2 handle, 6 real
// name, 7 alias, 9 minutes left, 10 emulation (1 and up ANSI), 11 node.
DropFileCall ParseDoor32(std::string_view content, std::string_view shown_name) {
  const DropLines lines(content, shown_name);
  DropFileCall call;
  const long comm_type = lines.NeedNumber(1, "comm type");
  // Checked before the value is used, since any number other than 0 would otherwise count as a
  // remote call.
  if (comm_type < 0 || comm_type > 2) lines.Damaged(1, "comm type", "is not 0, 1 or 2");
  call.local = comm_type == 0;
  const long handle = lines.NeedNumber(2, "comm handle");
  // A negative handle, such as -1, is not an error: the call keeps its default handle.
  if (handle >= 0 && handle <= std::numeric_limits<int>::max()) call.handle = static_cast<int>(handle);
  const std::string real_name = lines.Need(6, "caller's name");
  const std::string alias = lines.Maybe(7).value_or("");
  TakeFullName(call, shown_name, CleanedText(real_name).empty() ? alias : real_name);
  call.minutes_left = MinutesThatCanBeMeant(lines.NeedNumber(9, "minutes left"));
  call.ansi = lines.NeedNumber(10, "emulation") >= 1;
  if (const auto node = lines.MaybeNumber(11)) call.node = static_cast<int>(*node);
  return call;
}
