#include "core/text/cp932.h"

#include <unicode/uchar.h>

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

std::string SjisToUtf8(std::string_view bytes) {
  const Tables& t = T();
  const std::size_t n = bytes.size();
  const char* in = bytes.data();
  TByteWriter w(n + n / 2);
  std::size_t i = 0;
  while (i < n) {
    if (PutPlainAscii8(w, in, i, n)) continue;
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      w.Put(static_cast<char>(b));
      ++i;
      continue;
    }
    if (cp932::IsLeadByte(b) && i + 1 < n) {
      const auto trail = static_cast<unsigned char>(in[i + 1]);
      if (cp932::IsTrailByte(trail)) {
        // A duplicate that Windows would write differently is kept as bytes,
        // so that saving reproduces the file.
        const std::uint32_t packed = t.pairUtf8[(b - 0x80) * 256 + trail];
        if (packed) {
          w.PutPacked(packed & 0xFFFFFF, packed >> 24);
        } else {
          PutUtf8(w, RawByteChar(b));
          PutUtf8(w, RawByteChar(trail));
        }
        i += 2;
        continue;
      }
    }
    const std::uint32_t packed = t.singleUtf8[b];
    if (packed) {
      w.PutPacked(packed & 0xFFFFFF, packed >> 24);
    } else {
      PutUtf8(w, RawByteChar(b));
    }
    ++i;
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

std::string Utf8ToSjis(std::string_view text, TEncodeReport* report, bool keepRawBytes) {
  const Tables& t = T();
  const std::size_t n = text.size();
  const char* in = text.data();
  // No character takes more bytes in Shift_JIS than in UTF-8, so the output
  // fits in the input's size and needs no checks while it is written.
  std::string out = BigBuffer(n + 8);
  out.resize(n + 8);
  char* o = out.data();
  char* const o0 = o;
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n && (Load8(in + i) & kHighs8) == 0) {
      std::memcpy(o, in + i, 8);
      o += 8;
      i += 8;
      continue;
    }
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const std::size_t at = i;
    char32_t c;
    if (b >= 0xE0 && b < 0xF0 && i + 2 < n) {  // the usual Japanese character
      c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6 |
          (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
      i += 3;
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
  out.resize(static_cast<std::size_t>(o - o0));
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
