/*
 * Folds single characters for comparison: to lower case, from a single-byte to a full-width form,
 * and from a katakana plus its sound mark to one character. Widening looks characters up in a
 * table built once from code page 932 codes, while case and voicing mostly follow from fixed
 * distances between Unicode code points. The delimiter test instead works on the character's code
 * page 932 byte.
 */
#include "core/text/charfold.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

// Full-width forms (code page 932 codes) of the ASCII characters that are not
// digits or letters.
struct WidePunct {
  char ascii;
  std::uint16_t code;
};
constexpr WidePunct kWidePunct[] = {
    {' ', 0x8140}, {'!', 0x8149}, {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190}, {'%', 0x8193},
    {'&', 0x8195}, {'\'', 0x8166}, {'(', 0x8169}, {')', 0x816A}, {'*', 0x8196}, {'+', 0x817B},
    {',', 0x8143}, {'-', 0x817C}, {'.', 0x8144}, {'/', 0x815E}, {':', 0x8146}, {';', 0x8147},
    {'<', 0x8183}, {'=', 0x8181}, {'>', 0x8184}, {'?', 0x8148}, {'@', 0x8197}, {'[', 0x816D},
    {'\\', 0x818F}, {']', 0x816E}, {'^', 0x814F}, {'_', 0x8151}, {'`', 0x814D}, {'{', 0x816F},
    {'|', 0x8162}, {'}', 0x8170}, {'~', 0x8150},
};
// Half-width U+FF61..U+FF65 and U+FF70, U+FF9E, U+FF9F by their codes.
constexpr std::uint16_t kWideKanaPunct[] = {0x8142, 0x8175, 0x8176, 0x8141, 0x8145};
// Half-width katakana U+FF66..U+FF9D in order.
constexpr const char* kWideKana =
    "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

// The kana runs fill all 63 entries: 5 punctuation marks, 56 characters from kWideKana, then the 2
// sound marks at 0x3D and 0x3E.
struct WidenTable {
  char32_t ascii[0x80] = {};
  char32_t kana[0x3F] = {};  // U+FF61..U+FF9F
  WidenTable() {
    auto dec = [](std::uint16_t code) {
      return static_cast<char32_t>(cp932::DecodePair(static_cast<unsigned char>(code >> 8),
                                                     static_cast<unsigned char>(code & 0xFF)));
    };
    // Identity goes in first, so control characters and DEL, which no later step overwrites, widen
    // to themselves.
    for (char32_t c = 0; c < 0x80; ++c) ascii[c] = c;
    for (char32_t c = '0'; c <= '9'; ++c) ascii[c] = 0xFF10 + (c - '0');
    for (char32_t c = 'A'; c <= 'Z'; ++c) ascii[c] = 0xFF21 + (c - 'A');
    for (char32_t c = 'a'; c <= 'z'; ++c) ascii[c] = 0xFF41 + (c - 'a');
    for (const auto& p : kWidePunct) ascii[static_cast<unsigned char>(p.ascii)] = dec(p.code);
    for (int k = 0; k < 5; ++k) kana[k] = dec(kWideKanaPunct[k]);
    const std::u32string wk = ToU32(kWideKana);
    for (std::size_t k = 0; k < wk.size(); ++k) kana[5 + k] = wk[k];
    kana[0x3D] = dec(0x814A);  // voiced mark
    kana[0x3E] = dec(0x814B);  // semi-voiced mark
  }
};

const WidenTable& Widen() {
  static const WidenTable t;
  return t;
}

}  // namespace

char32_t FoldLetterCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;        // full-width Latin
  // U+03A2 is unassigned; adding 0x20 to it would give the final sigma U+03C2.
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 0x20;  // Greek
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;        // Cyrillic
  if (c == 0x0401) return 0x0451;                         // Ё
  if (c >= 0x2160 && c <= 0x2169) return c + 0x10;        // roman numerals
  if (c < 0x80) return c;
  // Every other script by Unicode's simple case folding (É, Ŋ, Ա, Ꭰ…); kana,
  // kanji and symbols have no case and stay as they are.
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

char32_t WidenHalfWidth(char32_t c) {
  if (c < 0x80) return Widen().ascii[c];
  // U+FF71 gives index 16, which is kWideKana[11] after the 5 punctuation marks: ア.
  if (c >= 0xFF61 && c <= 0xFF9F) return Widen().kana[c - 0xFF61];
  return c;
}

char32_t VoicedKana(char32_t k, char32_t mark) {
  auto in = [&](std::u32string_view set) { return set.find(k) != std::u32string_view::npos; };
  if (mark == 0xFF9E) {
    // The voiced form directly follows the plain kana and the semi-voiced one comes next (ハ
    // U+30CF, バ U+30D0, パ U+30D1), but ヴ lies far from ウ and needs its own case.
    if (k == U'ウ') return U'ヴ';
    if (in(U"カキクケコサシスセソタチツテトハヒフヘホ")) return k + 1;
  } else if (mark == 0xFF9F) {
    if (in(U"ハヒフヘホ")) return k + 2;
  }
  return 0;
}

bool IsWordDelimiter(char32_t c) {
  // A raw byte is judged by its own value, so it must be recognized before Encode, which has no
  // code for it.
  std::uint32_t code = IsRawByte(c) ? RawByteValue(c) : cp932::Encode(c);
  if (code == cp932::kNoCode || code > 0xFF) return false;
  const std::uint32_t b = code;
  // The underscore (0x5F) and half-width punctuation (0xA1 to 0xA5) delimit words; half-width
  // katakana from 0xA6 do not.
  return b <= 0x2F || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x80) ||
         (b >= 0xA0 && b <= 0xA5) || b >= 0xFD;
}

}  // namespace lumora
