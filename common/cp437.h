// Code page 437, the PC character set that callers and data files carry.
// Literals are written readably in UTF-8 and turned into code page 437 bytes
// at compile time: "╔═╗"_cp437.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp437_detail {

// Unicode code points of the bytes 128 to 255.
inline constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr int ByteFor(char32_t code_point) {
  if (code_point < 128) return static_cast<int>(code_point);
  for (int i = 0; i < 128; ++i) {
    if (kHigh[i] == code_point) return 128 + i;
  }
  throw "character not in code page 437";
}

// Each of the bytes 128 to 255 has its own code point above 127: none left
// out (a zero), none twice (the search would find the first).
constexpr bool EveryHighByteIsItsOwn() {
  for (int i = 0; i < 128; ++i) {
    if (kHigh[i] < 128 || ByteFor(kHigh[i]) != 128 + i) return false;
  }
  return true;
}
static_assert(EveryHighByteIsItsOwn());

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&source)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = source[i];
  }
};

// Decodes one UTF-8 sequence at text[i]; advances i.
constexpr char32_t NextCodePoint(const char* text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t code_point = lead & (0x3F >> more);
  while (more-- > 0) code_point = (code_point << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return code_point;
}

template <Utf8Literal L>
constexpr std::size_t ConvertedLength() {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < sizeof L.text;) {
    NextCodePoint(L.text, i);
    ++count;
  }
  return count;
}

template <Utf8Literal L>
struct Converted {
  static constexpr std::array<char, ConvertedLength<L>()> bytes = [] {
    std::array<char, ConvertedLength<L>()> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof L.text;) {
      out[n++] = static_cast<char>(ByteFor(NextCodePoint(L.text, i)));
    }
    return out;
  }();
};

}  // namespace cp437_detail

template <cp437_detail::Utf8Literal L>
constexpr std::string_view operator""_cp437() {
  return {cp437_detail::Converted<L>::bytes.data(), cp437_detail::Converted<L>::bytes.size()};
}

// The UTF-8 form of code page 437 text, for a terminal that expects UTF-8.
// Bytes below 128 pass unchanged.
[[nodiscard]] std::string Cp437ToUtf8(std::string_view text);

// The UTF-8 form of one code page 437 byte.
[[nodiscard]] std::string_view Cp437CharToUtf8(unsigned char byte);
