/*
 * Converts code page 437 bytes to UTF-8 by lookup. Bytes below 128 view a static ASCII array,
 * higher ones a table built on first use, so the returned views stay valid until the program ends.
 */
#include "common/cp437.h"

namespace {

// The UTF-8 encodings of the bytes 128 to 255, built once.
struct Utf8Table {
  std::array<std::string, 128> forms;
  Utf8Table() {
    for (int i = 0; i < 128; ++i) {
      const char32_t cp = cp437_detail::kHigh[i];
      std::string& out = forms[static_cast<std::size_t>(i)];
      // The table's code points start at 0xA0 and stay below 0x10000, so two or three bytes
      // suffice: 0xC7 becomes C3 87, and 0x2554 becomes E2 95 94.
      if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
  }
};

const Utf8Table& Table() {
  static const Utf8Table table;
  return table;
}

}  // namespace

std::string_view Cp437CharToUtf8(unsigned char byte) {
  static const std::array<char, 128> ascii = [] {
    std::array<char, 128> chars{};
    for (int i = 0; i < 128; ++i) chars[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return chars;
  }();
  if (byte < 128) return {&ascii[byte], 1};
  return Table().forms[byte - 128];
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) out += Cp437CharToUtf8(static_cast<unsigned char>(c));
  return out;
}
