/*
 * Builds the bytes a screen should send from readable markup, and reduces sent bytes to text that
 * a test can compare. ExpandLines joins its lines before it calls Expand, so both treat codes
 * alike. No state is kept between calls.
 */
#include "tests/turn/screen_markup.h"

#include "common/cp437.h"
#include "door/kit/door.h"
#include "tests/support/screen_bytes.h"

std::string Expand(std::string_view markup) {
  std::string out;
  for (std::size_t i = 0; i < markup.size(); ++i) {
    if (markup[i] != '{') {
      out += markup[i];
      continue;
    }
    // Every '{' needs its '}' with a code between them, so a literal brace cannot be written. For
    // "{b1}" the code is "b1" and the number 1.
    const std::size_t close = markup.find('}', i);
    std::string_view code = markup.substr(i + 1, close - i - 1);
    if (code == "clear") {
      out += kCallerClear;
    } else if (code.front() == 'b') {
      out += BackgroundSequence(std::stoi(std::string(code.substr(1))));
    } else {
      out += ForegroundSequence(std::stoi(std::string(code)));
    }
    i = close;
  }
  return out;
}

std::string ExpandLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return Expand(joined);
}

std::string Repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

std::string SentAsUtf8(std::string_view sent) { return Cp437ToUtf8(sent); }

std::vector<std::string> ScreenLines(std::string_view sent) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const char c = sent[i];
    if (c == '\x1b') {
      // The result is taken as the last byte of the sequence, since ++i then steps past it.
      i = EscapeEnd(sent, i);
    } else if (c == '\f' || c == '\r') {
      continue;
    } else if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  // Drops one line at most: "a\r\n\r\n" gives "a" and a blank line.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}
