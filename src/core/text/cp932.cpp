#include "core/text/cp932.h"

#include <unicode/uchar.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/text/bytewriter.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

#include "cp932_table.inc"

constexpr std::uint16_t kNone16 = 0xFFFF;

// The tables are built once from the system's code page 932 converter (glibc
// iconv), which follows Microsoft's mapping. Lookups are then plain indexing,
// which is what lets whole files convert faster than iconv itself.
struct Tables {
  std::array<std::uint32_t, 256> single{};
  std::vector<std::uint16_t> pair;    // index (lead - 0x80) * 256 + trail; 0 = none
  std::vector<std::uint16_t> encode;  // BMP code point -> code; kNone16 = none
  std::map<char32_t, std::uint16_t> necSelected;
  // UTF-8 of what a code decodes to, packed, with the length in the top byte;
  // 0 where the code is kept as raw bytes (none, or not written back the same).
  std::vector<std::uint32_t> pairUtf8;
  std::array<std::uint32_t, 256> singleUtf8{};

  Tables() : pair(128 * 256, 0), encode(0x10000, kNone16) {
    for (unsigned b = 0; b < 256; ++b) single[b] = cp932::kNoCode;
    std::map<char32_t, std::vector<std::uint16_t>> duplicates;
    for (const TCp932Entry& e : kCp932Entries) {
      if (e.code <= 0xFF) {
        single[e.code] = e.cp;
      } else {
        pair[((e.code >> 8) - 0x80) * 256 + (e.code & 0xFF)] = e.cp;
      }
      if (e.canonical) encode[e.cp] = e.code;
      else duplicates[e.cp].push_back(e.code);
    }
    // Characters written in the IBM extension rows also have an NEC selected
    // code, which is the one JIS and EUC can carry.
    for (const auto& [cp, codes] : duplicates) {
      if (encode[cp] == kNone16 || (encode[cp] >> 8) < 0xFA) continue;
      for (auto c : codes) {
        if ((c >> 8) == 0xED || (c >> 8) == 0xEE) necSelected[cp] = c;
      }
    }

    pairUtf8.assign(128 * 256, 0);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        const std::uint16_t cp = pair[(lead - 0x80) * 256 + trail];
        if (cp == 0 || encode[cp] != (lead << 8 | trail)) continue;
        std::size_t n;
        const std::uint32_t v = PackUtf8(cp, n);
        pairUtf8[(lead - 0x80) * 256 + trail] = v | static_cast<std::uint32_t>(n) << 24;
      }
    }
    for (unsigned b = 1; b < 256; ++b) {
      const std::uint32_t cp = single[b];
      if (cp == cp932::kNoCode || encode[cp] != b) continue;
      std::size_t n;
      const std::uint32_t v = PackUtf8(cp, n);
      singleUtf8[b] = v | static_cast<std::uint32_t>(n) << 24;
    }

  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

// Widths of the BMP, built on first use: code page 932's byte count where it
// has the character, else East Asian Width.
struct Widths {
  std::vector<std::uint8_t> width;
  Widths() : width(0x10000, 1) {
    const Tables& t = T();
    for (char32_t c = 0x80; c < 0x10000; ++c) {
      if (t.encode[c] != kNone16) {
        width[c] = t.encode[c] > 0xFF ? 2 : 1;
      } else {
        const int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
        width[c] = (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
      }
    }
  }
};

const std::vector<std::uint8_t>& W() {
  static const Widths widths;
  return widths.width;
}

// JIS X 0208 tables map these to other code points than Microsoft's; text from
// such converters still means the same JIS characters.
std::uint32_t CompatCode(char32_t c) {
  switch (c) {
    case 0x301C: return 0x8160;  // WAVE DASH
    case 0x2016: return 0x8161;  // DOUBLE VERTICAL LINE
    case 0x2212: return 0x817C;  // MINUS SIGN
    case 0x00A2: return 0x8191;  // CENT SIGN
    case 0x00A3: return 0x8192;  // POUND SIGN
    case 0x00AC: return 0x81CA;  // NOT SIGN
    case 0x2014: return 0x815C;  // EM DASH
    default: return cp932::kNoCode;
  }
}

}  // namespace

namespace cp932 {

std::uint32_t DecodeSingle(unsigned char b) { return T().single[b]; }

std::uint32_t DecodePair(unsigned char lead, unsigned char trail) {
  if (!IsLeadByte(lead)) return kNoCode;
  const std::uint16_t cp = T().pair[(lead - 0x80) * 256 + trail];
  return cp ? cp : kNoCode;
}

std::uint32_t Encode(char32_t c) {
  if (c >= 0x10000) return kNoCode;
  const std::uint16_t code = T().encode[c];
  return code == kNone16 ? kNoCode : code;
}

std::uint32_t EncodeCompat(char32_t c) {
  const std::uint32_t code = Encode(c);
  return code != kNoCode ? code : CompatCode(c);
}

std::uint32_t NecSelectedCode(char32_t c) {
  const auto& m = T().necSelected;
  const auto it = m.find(c);
  return it == m.end() ? kNoCode : it->second;
}

}  // namespace cp932

namespace {

// Stores the 16 bytes at in to out and tells how many of them, from the
// first, are ASCII: all 16 of a plain run are then taken at once. The caller
// has room for 16 bytes at out.
inline std::size_t CopyAsciiRun16(const char* in, char* out) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
  return high == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(high));
#else
  std::memcpy(out, in, 16);
  std::size_t k = 0;
  while (k < 16 && static_cast<unsigned char>(in[k]) < 0x80) ++k;
  return k;
#endif
}

inline char* PutPackedAt(char* o, std::uint32_t packed) {
  std::memcpy(o, &packed, 4);  // the length byte lands past the character and is overwritten
  return o + (packed >> 24);
}

inline char* PutRawAt(char* o, unsigned char b) {
  std::size_t n;
  const std::uint32_t v = PackUtf8(RawByteChar(b), n);
  std::memcpy(o, &v, 4);
  return o + n;
}

// Decodes the characters of in[0, n) that start in [i, stop) to o and
// returns where the next one starts. o needs room for 4 * (stop - i) + 24
// bytes: a character takes at most eight (two raw bytes) for two, a run of
// ASCII is stored 16 bytes at a time.
std::size_t SjisSpan(const unsigned char* in, std::size_t i, std::size_t stop, std::size_t n, char*& out) {
  const Tables& t = T();
  char* o = out;
  while (i < stop) {
    const unsigned char b = in[i];
    if (b < 0x80) {
      if (i + 16 <= n) {
        const std::size_t run = CopyAsciiRun16(reinterpret_cast<const char*>(in + i), o);
        o += run;
        i += run;
      } else {
        *o++ = static_cast<char>(b);
        ++i;
      }
      continue;
    }
    if (i + 1 < n) {
      // Only a lead byte with a trail byte that Windows writes back the same
      // has a packed character here; everything else takes the long way.
      const std::uint32_t packed = t.pairUtf8[(b - 0x80) * 256 + in[i + 1]];
      if (packed) {
        o = PutPackedAt(o, packed);
        i += 2;
        continue;
      }
      if (cp932::IsLeadByte(b) && cp932::IsTrailByte(in[i + 1])) {
        // A duplicate that Windows would write differently is kept as bytes,
        // so that saving reproduces the file.
        o = PutRawAt(o, b);
        o = PutRawAt(o, in[i + 1]);
        i += 2;
        continue;
      }
    }
    const std::uint32_t packed = t.singleUtf8[b];
    o = packed ? PutPackedAt(o, packed) : PutRawAt(o, b);
    ++i;
  }
  out = o;
  return i;
}

}  // namespace

std::size_t SjisToUtf8Into(std::string_view bytes, char* out) {
  char* o = out;
  SjisSpan(reinterpret_cast<const unsigned char*>(bytes.data()), 0, bytes.size(), bytes.size(), o);
  return static_cast<std::size_t>(o - out);
}

std::string SjisToUtf8(std::string_view bytes) {
  // A stretch at a time, so that only the room the text needs is touched.
  constexpr std::size_t kStretch = 64u << 10;
  const std::size_t n = bytes.size();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  TByteWriter w(n + n / 2);
  std::size_t i = 0;
  while (i < n) {
    const std::size_t stop = std::min(n, i + kStretch);
    w.Need(4 * (stop - i) + 24);
    char* o = w.Here();
    i = SjisSpan(in, i, stop, n, o);
    w.Advance(static_cast<std::size_t>(o - w.Here()));
  }
  return w.Take();
}

std::u32string SjisToU32Plain(std::string_view bytes) {
  const Tables& t = T();
  std::u32string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (cp932::IsLeadByte(b)) {
      if (i + 1 < n) {
        const std::uint16_t cp = t.pair[(b - 0x80) * 256 + static_cast<unsigned char>(bytes[i + 1])];
        out.push_back(cp ? cp : 0x30FB);
        ++i;
      } else {
        out.push_back(0x30FB);
      }
      continue;
    }
    const std::uint32_t cp = t.single[b];
    out.push_back(cp == cp932::kNoCode ? 0x30FB : cp);
  }
  return out;
}

std::size_t Utf8ToSjisInto(std::string_view text, char* out, TEncodeReport* report, bool keepRawBytes) {
  const Tables& t = T();
  const std::size_t n = text.size();
  const char* in = text.data();
  // No character takes more bytes in Shift_JIS than in UTF-8, so the output
  // fits in the input's size and needs no checks while it is written.
  char* o = out;
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      if (i + 16 <= n) {
        const std::size_t run = CopyAsciiRun16(in + i, o);
        o += run;
        i += run;
      } else {
        *o++ = static_cast<char>(b);
        ++i;
      }
      continue;
    }
    const std::size_t at = i;
    char32_t c;
    if (b >= 0xE0 && b < 0xF0 && i + 2 < n) {  // the usual Japanese character
      c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6 |
          (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
      i += 3;
      const std::uint16_t code = t.encode[c];
      if (code > 0xFF && code != kNone16) {
        o[0] = static_cast<char>(code >> 8);
        o[1] = static_cast<char>(code & 0xFF);
        o += 2;
        continue;
      }
    } else {
      c = NextCodePoint(text, i);
    }
    if (IsRawByte(c) && keepRawBytes) {
      *o++ = static_cast<char>(RawByteValue(c));
      continue;
    }
    std::uint32_t code = c < 0x10000 ? t.encode[c] : kNone16;
    if (code == kNone16) code = CompatCode(c);
    if (code == cp932::kNoCode || code == kNone16) {
      if (report) report->Add(at, c);
      *o++ = '?';
    } else if (code > 0xFF) {
      o[0] = static_cast<char>(code >> 8);
      o[1] = static_cast<char>(code & 0xFF);
      o += 2;
    } else {
      *o++ = static_cast<char>(code);
    }
  }
  return static_cast<std::size_t>(o - out);
}

std::string Utf8ToSjis(std::string_view text, TEncodeReport* report, bool keepRawBytes) {
  std::string out = BigBuffer(text.size() + 16);
  out.resize(text.size() + 16);
  out.resize(Utf8ToSjisInto(text, out.data(), report, keepRawBytes));
  return out;
}

int Cp932Width(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x10000) return W()[c];
  if (IsRawByte(c)) return 1;
  const int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

std::size_t Cp932Width(std::string_view text) {
  const std::vector<std::uint8_t>& width = W();
  std::size_t w = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++w;
      ++i;
      continue;
    }
    const char32_t c = NextCodePoint(text, i);
    w += c < 0x10000 ? width[c] : static_cast<std::size_t>(Cp932Width(c));
  }
  return w;
}

}  // namespace lumora
