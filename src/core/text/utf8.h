// UTF-8 helpers. All text in core and editor is valid UTF-8; these helpers
// step through it by code point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumora {

// Number of bytes of the UTF-8 sequence that starts with lead byte b (1 for a
// stray continuation byte, so a walk always makes progress).
inline std::size_t Utf8SeqLength(unsigned char b) {
  if (b < 0x80) return 1;
  if (b < 0xC0) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return 4;
}

// Decodes the code point at s[i] and advances i past it. The text must be valid
// UTF-8; a truncated sequence yields U+FFFD and advances to the end.
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const std::size_t n = Utf8SeqLength(b0);
  if (n == 1 || i + n > s.size()) {
    i = (n == 1) ? i + 1 : s.size();
    return 0xFFFD;
  }
  char32_t cp;
  if (n == 2) {
    cp = (b0 & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
  } else if (n == 3) {
    cp = (b0 & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
         (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
  } else {
    cp = (b0 & 0x07u) << 18 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12 |
         (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 |
         (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
  }
  i += n;
  return cp;
}

inline char32_t CodePointAt(std::string_view s, std::size_t i) { return NextCodePoint(s, i); }

// Offset of the start of the code point that ends just before i (i > 0).
inline std::size_t PrevCodePointStart(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline std::string Utf8Of(char32_t cp) {
  std::string s;
  AppendUtf8(s, cp);
  return s;
}

// Length in bytes of a well-formed UTF-8 sequence at s[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF are
// not well-formed). Sets cp to the decoded value.
std::size_t WellFormedUtf8At(std::string_view s, std::size_t i, char32_t& cp);

// Checks well-formedness from s[from], ASCII and most Japanese characters
// (three bytes, no overlong or surrogate to rule out) many at a time. Returns
// s.size(), or where a character cut off by the end starts, or (illFormed
// set) where the bytes go wrong.
std::size_t SkimWellFormedUtf8(std::string_view s, std::size_t from, bool& illFormed);

bool IsValidUtf8(std::string_view s);

// Number of code points.
std::size_t CodePointCount(std::string_view s);

// The first n code points of s.
std::string_view TakeCodePoints(std::string_view s, std::size_t n);

std::u32string ToU32(std::string_view s);
std::string FromU32(std::u32string_view s);

// UTF-16 for the few library calls that want it (ICU).
std::u16string ToU16(std::string_view s);
std::string FromU16(std::u16string_view s);

}  // namespace lumora
