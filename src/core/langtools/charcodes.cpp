/*
 * Lists the characters of a text with their codes, for display in a table. ListCharCodes cuts a
 * long text first, then decodes it code point by code point and derives the JIS code
 * arithmetically from the Shift_JIS one. The count covers the text passed in, not just the listed
 * part, unless the caller supplies it.
 */
#include "core/langtools/charcodes.h"

#include <cstdio>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

std::string Hex(std::uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

std::string DisplayOf(char32_t c) {
  if (c < 0x20) return Utf8Of(0x2400 + c);
  if (c == 0x7F) return Utf8Of(0x2421);
  if (IsRawByte(c)) return Utf8Of(0xFFFD);  // a byte that did not decode
  return Utf8Of(c);
}

}  // namespace

std::uint32_t JisOfSjis(std::uint32_t sjis) {
  const std::uint32_t s1 = sjis >> 8, s2 = sjis & 0xFF;
  std::uint32_t j1 = (s1 < 0xA0 ? s1 - 0x70 : s1 - 0xB0) * 2;
  // Each lead byte covers two JIS rows, and trail bytes below 0x9F belong to the first. 0x82A0
  // gives 0x2422; 0x8340 gives 0x2521.
  if (s2 < 0x9F) --j1;
  // Trail byte 0x7F is unused, so the offset grows by one after 0x7E to keep the columns
  // continuous.
  const std::uint32_t j2 = s2 <= 0x7E ? s2 - 0x1F : s2 > 0x9E ? s2 - 0x7E : s2 - 0x20;
  return j1 << 8 | j2;
}

TCharCodeListing ListCharCodes(std::string_view text, std::size_t wholeCount) {
  TCharCodeListing l = ListCharCodes(text);
  l.count = wholeCount;
  return l;
}

TCharCodeListing ListCharCodes(std::string_view text) {
  TCharCodeListing l;
  l.count = CodePointCount(text);
  // The limit is in bytes but the cut is in characters: 60 two-byte characters exceed 100 bytes
  // and are still all listed.
  l.listed = Cp932Width(text) > kCodeListMaxBytes ? std::string(TakeCodePoints(text, kCodeListKeptChars))
                                                  : std::string(text);
  std::size_t i = 0;
  while (i < l.listed.size()) {
    const char32_t c = NextCodePoint(l.listed, i);
    const std::uint32_t code = IsRawByte(c) ? RawByteValue(c) : cp932::Encode(c);
    TCharCodeRow row;
    row.character = DisplayOf(c);
    if (code > 0xFF && code != cp932::kNoCode) {
      row.sjis = Hex(code, 4);
      row.jis = Hex(JisOfSjis(code), 4);
    } else if (code <= 0xFF) {
      row.sjis = Hex(code, 2);
      row.jis = code >= 0xA1 && code <= 0xDF ? "*" : Hex(code, 2);
    }
    if (c < 0x10000) {
      row.unicode = Hex(c, 4);
      l.rows.push_back(std::move(row));
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00 in the
      // row after it.
      row.unicode = Hex(0xD800 + ((c - 0x10000) >> 10), 4);
      l.rows.push_back(std::move(row));
      l.rows.push_back({"", "", Hex(0xDC00 + ((c - 0x10000) & 0x3FF), 4), ""});
    }
  }
  return l;
}

}  // namespace lumora
