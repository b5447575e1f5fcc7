#include "core/commands/charconvert.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

constexpr char32_t kHalfVoiced = 0xFF9E;      // ﾞ
constexpr char32_t kHalfSemiVoiced = 0xFF9F;  // ﾟ
constexpr char32_t kVoiced = 0x309B;          // ゛
constexpr char32_t kSemiVoiced = 0x309C;      // ゜
constexpr char32_t kCombiningVoiced = 0x3099;
constexpr char32_t kCombiningSemiVoiced = 0x309A;

bool InCp932(char32_t c) { return cp932::Encode(c) != cp932::kNoCode; }

// A mapping may not take a character out of code page 932.
bool Keeps932(char32_t from, char32_t to, char32_t to2 = 0) {
  return !InCp932(from) || (InCp932(to) && (to2 == 0 || InCp932(to2)));
}

// One entry per BMP code point: 0 when the character stays, else the first
// character of its replacement in the low 16 bits and a second one (or 0) in
// the high 16 bits. Every replacement lies in the BMP.
using TMap = std::vector<std::uint32_t>;

struct TTables {
  std::array<TMap, 6> map;
  // Full width of a half-width kana (index c − 0xFF00) followed by ﾞ or ﾟ; 0 when
  // the pair does not become one character.
  std::array<char16_t, 0x100> voiced{}, semiVoiced{};
};

void Set(TMap& m, char32_t from, char32_t to, char32_t to2 = 0) {
  if (from == to && to2 == 0) return;
  if (!Keeps932(from, to, to2)) return;
  m[from] = static_cast<std::uint32_t>(to) | static_cast<std::uint32_t>(to2) << 16;
}

TTables BuildTables() {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU normalizer: ") + u_errorName(status));

  TTables t;
  for (auto& m : t.map) m.assign(0x10000, 0);
  TMap& full = t.map[static_cast<int>(TCharConversion::FullWidth)];
  TMap& half = t.map[static_cast<int>(TCharConversion::HalfWidth)];

  // The single-character <wide> and <narrow> decompositions give both
  // directions; narrowOf remembers the half-width form of a full-width kana
  // for the voiced kana below.
  std::vector<char16_t> narrowOf(0x10000, 0);
  for (char32_t c = 0; c < 0x10000; ++c) {
    const int type = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE);
    if (type != U_DT_WIDE && type != U_DT_NARROW) continue;
    UChar d[4];
    status = U_ZERO_ERROR;
    const int32_t len = unorm2_getRawDecomposition(nfkc, static_cast<UChar32>(c), d, 4, &status);
    if (U_FAILURE(status) || len != 1) continue;
    if (type == U_DT_WIDE) {
      Set(full, d[0], c);
      Set(half, c, d[0]);
    } else {
      Set(full, c, d[0]);
      Set(half, d[0], c);
      narrowOf[d[0]] = static_cast<char16_t>(c);
    }
  }
  // On their own the half-width marks become the spacing marks ゛ and ゜ (the
  // combining ones are not Japanese text characters), and both kinds narrow.
  Set(full, kHalfVoiced, kVoiced);
  Set(full, kHalfSemiVoiced, kSemiVoiced);
  Set(half, kVoiced, kHalfVoiced);
  Set(half, kSemiVoiced, kHalfSemiVoiced);

  for (char32_t c = 0; c < 0x10000; ++c) {
    // A voiced kana whose base has a half-width form splits into base and mark.
    UChar d[4];
    status = U_ZERO_ERROR;
    const int32_t len = unorm2_getRawDecomposition(nfc, static_cast<UChar32>(c), d, 4, &status);
    if (U_SUCCESS(status) && len == 2 && narrowOf[d[0]] != 0 &&
        (d[1] == kCombiningVoiced || d[1] == kCombiningSemiVoiced)) {
      Set(half, c, narrowOf[d[0]], d[1] == kCombiningVoiced ? kHalfVoiced : kHalfSemiVoiced);
    }
  }
  for (char32_t c = 0xFF00; c < 0x10000; ++c) {
    const char32_t base = full[c] & 0xFFFF;
    if (base == 0 || (full[c] >> 16) != 0) continue;
    for (const bool semi : {false, true}) {
      const UChar32 joined = unorm2_composePair(nfc, static_cast<UChar32>(base),
                                                semi ? kCombiningSemiVoiced : kCombiningVoiced);
      // ﾜﾞ would make ヷ, which code page 932 lacks: it stays two characters.
      if (joined < 0 || joined >= 0x10000 || !Keeps932(c, static_cast<char32_t>(joined))) continue;
      (semi ? t.semiVoiced : t.voiced)[c - 0xFF00] = static_cast<char16_t>(joined);
    }
  }

  TMap& hira = t.map[static_cast<int>(TCharConversion::Hiragana)];
  TMap& kata = t.map[static_cast<int>(TCharConversion::Katakana)];
  for (char32_t c = 0x30A1; c <= 0x30F6; ++c) {
    Set(hira, c, c - 0x60);
    Set(kata, c - 0x60, c);
  }
  // The iteration marks ヽヾ and ゝゞ.
  for (char32_t c = 0x30FD; c <= 0x30FE; ++c) {
    Set(hira, c, c - 0x60);
    Set(kata, c - 0x60, c);
  }

  TMap& lower = t.map[static_cast<int>(TCharConversion::LowerCase)];
  TMap& upper = t.map[static_cast<int>(TCharConversion::UpperCase)];
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    Set(lower, c, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
    Set(upper, c, static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))));
  }
  return t;
}

const TTables& Tables() {
  static const TTables tables = BuildTables();
  return tables;
}

void AppendMapped(std::string& out, std::uint32_t m) {
  AppendUtf8(out, m & 0xFFFF);
  if (m >> 16) AppendUtf8(out, m >> 16);
}

}  // namespace

TCharConversion CharConversionOfTag(int tag) {
  switch (tag) {
    case 1: return TCharConversion::HalfWidth;
    case 2: return TCharConversion::Hiragana;
    case 3: return TCharConversion::Katakana;
    case 4: return TCharConversion::LowerCase;
    case 5: return TCharConversion::UpperCase;
    default: return TCharConversion::FullWidth;
  }
}

std::string ConvertCharacters(std::string_view text, TCharConversion kind) {
  const TTables& t = Tables();
  const std::uint32_t* map = t.map[static_cast<int>(kind)].data();
  const bool caseKind = kind == TCharConversion::LowerCase || kind == TCharConversion::UpperCase;
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 16);
  const std::size_t n = text.size();
  std::size_t copied = 0;  // text[copied, start) is still to be copied unchanged
  std::size_t i = 0;
  while (i < n) {
    const std::size_t start = i;
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      if (map[b] == 0) continue;
      out.append(text.substr(copied, start - copied));
      AppendMapped(out, map[b]);
      copied = i;
      continue;
    }
    const char32_t c = NextCodePoint(text, i);
    if (c >= 0x10000) {
      if (!caseKind) continue;
      const auto m = static_cast<char32_t>(kind == TCharConversion::UpperCase ? u_toupper(static_cast<UChar32>(c))
                                                                               : u_tolower(static_cast<UChar32>(c)));
      if (m == c) continue;
      out.append(text.substr(copied, start - copied));
      AppendUtf8(out, m);
      copied = i;
      continue;
    }
    if (kind == TCharConversion::FullWidth && c >= 0xFF00 && i < n) {
      std::size_t j = i;
      const char32_t next = NextCodePoint(text, j);
      char16_t joined = 0;
      if (next == kHalfVoiced) joined = t.voiced[c - 0xFF00];
      if (next == kHalfSemiVoiced) joined = t.semiVoiced[c - 0xFF00];
      if (joined != 0) {
        out.append(text.substr(copied, start - copied));
        AppendUtf8(out, joined);
        i = j;
        copied = i;
        continue;
      }
    }
    if (map[c] == 0) continue;
    out.append(text.substr(copied, start - copied));
    AppendMapped(out, map[c]);
    copied = i;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace lumora
