#include "core/text/cp932.h"

#include <iconv.h>
#include <unicode/uchar.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/text/utf8.h"

namespace lumora {
namespace {

constexpr std::uint16_t kNone16 = 0xFFFF;

// The tables are built once from the system's code page 932 converter (glibc
// iconv), which follows Microsoft's mapping. Lookups are then plain indexing,
// which is what lets whole files convert faster than iconv itself.
struct Tables {
  std::array<std::uint32_t, 256> single{};
  std::vector<std::uint16_t> pair;    // index (lead - 0x80) * 256 + trail; 0 = none
  std::vector<std::uint16_t> encode;  // BMP code point -> code; kNone16 = none
  std::vector<std::uint8_t> width;    // BMP code point -> 1 or 2
  std::map<char32_t, std::uint16_t> necSelected;

  Tables() : pair(128 * 256, 0), encode(0x10000, kNone16), width(0x10000, 1) {
    iconv_t dec = iconv_open("UTF-32LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-32LE");
    if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("code page 932 converter (iconv CP932) is not available");
    }
    auto decode = [&](const unsigned char* in, std::size_t n) -> std::uint32_t {
      iconv(dec, nullptr, nullptr, nullptr, nullptr);
      char inbuf[2] = {static_cast<char>(in[0]), n > 1 ? static_cast<char>(in[1]) : '\0'};
      char outbuf[16];
      char* ip = inbuf;
      char* op = outbuf;
      std::size_t il = n, ol = sizeof outbuf;
      if (iconv(dec, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return cp932::kNoCode;
      if (sizeof outbuf - ol != 4) return cp932::kNoCode;
      std::uint32_t cp = 0;
      for (int k = 3; k >= 0; --k) cp = cp << 8 | static_cast<unsigned char>(outbuf[k]);
      return cp;
    };
    std::map<char32_t, std::vector<std::uint16_t>> byChar;
    for (unsigned b = 0; b < 256; ++b) {
      single[b] = cp932::kNoCode;
      if (cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
      const unsigned char in = static_cast<unsigned char>(b);
      const std::uint32_t cp = decode(&in, 1);
      single[b] = cp;
      if (cp != cp932::kNoCode && cp < 0x10000) byChar[cp].push_back(static_cast<std::uint16_t>(b));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        const std::uint32_t cp = decode(in, 2);
        if (cp == cp932::kNoCode || cp == 0 || cp >= 0x10000) continue;
        pair[(lead - 0x80) * 256 + trail] = static_cast<std::uint16_t>(cp);
        byChar[cp].push_back(static_cast<std::uint16_t>(lead << 8 | trail));
      }
    }
    for (const auto& [cp, codes] : byChar) {
      std::uint16_t chosen = codes.front();
      if (codes.size() > 1) {
        // Ask the converter which of the duplicates it writes.
        iconv(enc, nullptr, nullptr, nullptr, nullptr);
        char inbuf[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF), 0, 0};
        char outbuf[8];
        char* ip = inbuf;
        char* op = outbuf;
        std::size_t il = 4, ol = sizeof outbuf;
        if (iconv(enc, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1)) {
          const std::size_t len = sizeof outbuf - ol;
          std::uint16_t code = len == 1 ? static_cast<unsigned char>(outbuf[0])
                                        : static_cast<std::uint16_t>(static_cast<unsigned char>(outbuf[0]) << 8 |
                                                                     static_cast<unsigned char>(outbuf[1]));
          for (auto c : codes) {
            if (c == code) chosen = code;
          }
        }
        const std::uint16_t canonicalLead = chosen >> 8;
        if (canonicalLead >= 0xFA) {
          for (auto c : codes) {
            if ((c >> 8) == 0xED || (c >> 8) == 0xEE) necSelected[cp] = c;
          }
        }
      }
      encode[cp] = chosen;
    }
    iconv_close(dec);
    iconv_close(enc);

    for (char32_t c = 0; c < 0x10000; ++c) {
      if (c < 0x80) continue;
      if (encode[c] != kNone16) {
        width[c] = encode[c] > 0xFF ? 2 : 1;
      } else {
        const int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
        width[c] = (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
      }
    }
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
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
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 && b != 0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    if (cp932::IsLeadByte(b) && i + 1 < n) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      if (cp932::IsTrailByte(trail)) {
        const std::uint16_t cp = t.pair[(b - 0x80) * 256 + trail];
        // A duplicate that Windows would write differently is kept as bytes,
        // so that saving reproduces the file.
        if (cp != 0 && t.encode[cp] == (b << 8 | trail)) {
          AppendUtf8(out, cp);
        } else {
          AppendUtf8(out, RawByteChar(b));
          AppendUtf8(out, RawByteChar(trail));
        }
        i += 2;
        continue;
      }
    }
    const std::uint32_t cp = b == 0 ? cp932::kNoCode : t.single[b];
    if (cp != cp932::kNoCode && t.encode[cp] == b) {
      AppendUtf8(out, cp);
    } else {
      AppendUtf8(out, RawByteChar(b));
    }
    ++i;
  }
  return out;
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

std::string Utf8ToSjis(std::string_view text, TEncodeReport* report) {
  const Tables& t = T();
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    if (IsRawByte(c)) {
      out.push_back(static_cast<char>(RawByteValue(c)));
      continue;
    }
    std::uint32_t code = c < 0x10000 ? t.encode[c] : kNone16;
    if (code == kNone16) code = CompatCode(c);
    if (code == cp932::kNoCode || code == kNone16) {
      if (report) report->Add(at, c);
      out.push_back('?');
    } else if (code > 0xFF) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else {
      out.push_back(static_cast<char>(code));
    }
  }
  return out;
}

int Cp932Width(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x10000) return T().width[c];
  if (IsRawByte(c)) return 1;
  const int eaw = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

std::size_t Cp932Width(std::string_view text) {
  const Tables& t = T();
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
    w += c < 0x10000 ? t.width[c] : static_cast<std::size_t>(Cp932Width(c));
  }
  return w;
}

}  // namespace lumora
