/*
 * Checks, counts, cuts and converts UTF-8 text. WellFormedUtf8At gives the strict verdict on one
 * sequence; SkimWellFormedUtf8 walks a whole text and calls it only where its shortcuts for ASCII
 * and common three-byte characters do not apply, and IsValidUtf8 is one such skim from start to
 * end. The counting, cutting and converting functions make no strict check and take their input to
 * be valid. No state is kept between calls.
 */
#include "core/text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/bytescan.h"

namespace lumora {

// Reads s[i] unchecked, so i must be below s.size(); cp is left as it was when the result is 0.
std::size_t WellFormedUtf8At(std::string_view s, std::size_t i, char32_t& cp) {
  const std::size_t n = s.size();
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The bounds test comes first, so a sequence cut off by the end fails just like one with a wrong
  // byte.
  auto cont = [&](std::size_t k) {
    return i + k < n && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  // C0 and C1 are left out because they could only spell values below 0x80, which have a one-byte
  // form.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (!cont(1)) return 0;
    cp = (b0 & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xE0 && b1 < 0xA0) return 0;  // overlong
    if (b0 == 0xED && b1 >= 0xA0) return 0;  // surrogate
    // For E3 81 82 the parts are 0x3000, 0x40 and 0x02, giving U+3042.
    cp = (b0 & 0x0Fu) << 12 | (b1 & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xF0 && b1 < 0x90) return 0;  // overlong
    if (b0 == 0xF4 && b1 >= 0x90) return 0;  // past U+10FFFF
    cp = (b0 & 0x07u) << 18 | (b1 & 0x3Fu) << 12 |
         (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 |
         (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
    return 4;
  }
  return 0;
}

namespace {

// How many of the next five characters at p are whole three-byte ones in a
// row (leads E1–EF but ED, each followed by two continuation bytes), as
// Japanese prose mostly is; 16 bytes must be readable.
inline std::size_t JapaneseRun(const unsigned char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // SSE2 compares bytes as signed numbers: 80–BF are -128 to -65, so one comparison finds them,
  // and E1–EF are -31 to -17.
  const __m128i cont = _mm_cmplt_epi8(v, _mm_set1_epi8(-64));  // 80–BF
  __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-32)), _mm_cmplt_epi8(v, _mm_set1_epi8(-16)));  // E1–EF
  lead = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED))), lead);
  // Bits 0, 3, 6, 9 and 12 must be leads and the ten between them continuations; byte 16 is masked
  // off. If byte 7 is the first wrong one, 7 / 3 gives two whole characters.
  const unsigned wrong = ((static_cast<unsigned>(_mm_movemask_epi8(cont)) ^ 0x6DB6u) |
                          (static_cast<unsigned>(_mm_movemask_epi8(lead)) ^ 0x1249u)) & 0x7FFFu;
  return wrong == 0 ? 5 : static_cast<std::size_t>(__builtin_ctz(wrong)) / 3;
#else
  std::size_t k = 0;
  while (k < 5 && p[3 * k] >= 0xE1 && p[3 * k] <= 0xEF && p[3 * k] != 0xED && (p[3 * k + 1] & 0xC0) == 0x80 &&
         (p[3 * k + 2] & 0xC0) == 0x80)
    ++k;
  return k;
#endif
}

}  // namespace

// The caller must clear illFormed beforehand, as it is only ever set here.
std::size_t SkimWellFormedUtf8(std::string_view s, std::size_t i, bool& illFormed) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      i = FindByteAtLeast(s, i + 1, 0x80);
      continue;
    }
    // JapaneseRun loads 16 bytes though it judges 15, so near the end the single-character test
    // below takes over.
    if (c >= 0xE1 && i + 16 <= n) {
      const std::size_t run = JapaneseRun(p + i);
      if (run > 0) {
        i += 3 * run;
        continue;
      }
    }
    // Both continuation tests in one: the marks 0x80 and 0x80 >> 2 combine to 0xA0 only when both
    // bytes are 10xxxxxx. E0 and ED stay out because their second byte has a narrower range.
    if (c >= 0xE1 && c != 0xED && c <= 0xEF && i + 2 < n && ((p[i + 1] & 0xC0) | ((p[i + 2] & 0xC0) >> 2)) == 0xA0) {
      i += 3;
      continue;
    }
    const std::size_t len = Utf8SeqLength(c);
    if (len == 1) {
      illFormed = true;
      return i;
    }
    // Must come before the decoder, which would report a cut-off character as ill-formed.
    if (i + len > n) break;  // split between pieces: the general path keeps it
    char32_t cp = 0;
    if (WellFormedUtf8At(s, i, cp) == 0) {
      illFormed = true;
      return i;
    }
    i += len;
  }
  return i;
}


bool IsValidUtf8(std::string_view s) {
  bool illFormed = false;
  // Both tests are needed: a character cut off at the end leaves illFormed false but stops short
  // of s.size().
  return SkimWellFormedUtf8(s, 0, illFormed) == s.size() && !illFormed;
}

std::size_t CodePointCount(std::string_view s) {
  // Every byte but a continuation byte (10xxxxxx) starts a code point; eight
  // bytes at a time, counting the continuation bytes' marks.
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::size_t count = s.size();
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, s.data() + i, 8);
    // One bit a continuation byte, at the byte's low end; their sum lands in the top byte.
    const std::uint64_t marks = (v & ~(v << 1) & kHigh) >> 7;
    // Each block adds at most 8, so the sum fits the top byte. A block with four continuation
    // bytes lowers the count by 4.
    count -= static_cast<std::size_t>((marks * 0x0101010101010101ull) >> 56);
  }
  for (; i < s.size(); ++i) count -= (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  return count;
}

std::string_view TakeCodePoints(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (n > 0 && i < s.size()) {
    i += Utf8SeqLength(static_cast<unsigned char>(s[i]));
    --n;
  }
  // A truncated last sequence can carry i past the end, hence the limit.
  return s.substr(0, std::min(i, s.size()));
}

std::u32string ToU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) out.push_back(NextCodePoint(s, i));
  return out;
}

std::string FromU32(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

std::u16string ToU16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c = NextCodePoint(s, i);
    // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and so becomes D83D DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string FromU16(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high surrogate counts only with a low one right after it; a surrogate left alone becomes
    // U+FFFD below.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace lumora
