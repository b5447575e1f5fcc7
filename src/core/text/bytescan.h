// Byte scans over text held in memory, sixteen bytes at a time where the
// machine allows: the readers of big pages and files spend most of their time
// looking for a few marker bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumora {

// How often the byte c occurs in s.
inline std::size_t CountByte(std::string_view s, char c) {
  std::size_t count = 0, i = 0;
#if defined(__SSE2__)
  // Each byte lane counts its own hits (a hit compares as -1), for at most
  // 255 blocks before the lanes are summed.
  const __m128i want = _mm_set1_epi8(c);
  while (i + 16 <= s.size()) {
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && i + 16 <= s.size(); ++k, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, want));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < s.size(); ++i) count += s[i] == c;
  return count;
}

// How many line ends s[from, to) holds, as the editor counts them: LF, and a
// CR that no LF follows (a CR at to - 1 looks on at s[to]). CR LF counts once,
// at its LF.
inline std::size_t CountLineEnds(std::string_view s, std::size_t from, std::size_t to) {
  std::size_t count = 0, i = from;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  // The byte after each of the sixteen must be readable: i + 17 <= s.size().
  while (i + 16 <= to && i + 17 <= s.size()) {
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && i + 16 <= to && i + 17 <= s.size(); ++k, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + 1));
      const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(v, cr));
      lanes = _mm_sub_epi8(_mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf)), loneCr);
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < to; ++i) count += s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'));
  return count;
}

// The first index at or after from whose byte is a or b; s.size() when none is.
inline std::size_t FindEitherByte(std::string_view s, std::size_t from, char a, char b) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const int hit = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
    if (hit) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hit)));
  }
#endif
  for (; i < s.size(); ++i)
    if (s[i] == a || s[i] == b) return i;
  return s.size();
}

// The first index at or after from whose byte is at most limit (unsigned),
// such as a control character or a blank; s.size() when none is.
inline std::size_t FindByteAtMost(std::string_view s, std::size_t from, unsigned char limit) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi8(static_cast<char>(limit));
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    // min(v, limit) == v exactly where v <= limit.
    const int hit = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, top), v));
    if (hit) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hit)));
  }
#endif
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) <= limit) return i;
  return s.size();
}

// The first index at or after from whose byte is at least limit (unsigned),
// such as the first byte that is no ASCII; s.size() when none is.
inline std::size_t FindByteAtLeast(std::string_view s, std::size_t from, unsigned char limit) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i bottom = _mm_set1_epi8(static_cast<char>(limit));
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    // max(v, limit) == v exactly where v >= limit.
    const int hit = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, bottom), v));
    if (hit) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hit)));
  }
#endif
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= limit) return i;
  return s.size();
}

// The first index at or after from where needle stands in s, or npos. Sixteen
// places are tested at once on two of the needle's bytes, and only the places
// where both agree are compared in full: its last byte and the last byte of
// its first character, far apart and, in Japanese UTF-8, the bytes that vary
// most (lead bytes and the middle bytes of kana repeat everywhere).
inline std::size_t FindBytes(std::string_view s, std::string_view needle, std::size_t from = 0) {
  const std::size_t n = needle.size();
  if (n == 0) return from <= s.size() ? from : std::string_view::npos;
  if (from > s.size() || s.size() - from < n) return std::string_view::npos;
  if (n == 1) {
    const void* at = std::memchr(s.data() + from, needle[0], s.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - s.data()) : std::string_view::npos;
  }
  const std::size_t last = n - 1;
  std::size_t other = last;
  for (std::size_t k = 0; k < last && other == last; ++k)
    if (needle[k] != needle[last] && (static_cast<unsigned char>(needle[k + 1]) & 0xC0) != 0x80) other = k;
  // One character, or every character ending alike: a byte inside it that differs.
  for (std::size_t k = last; other == last && k-- > 0;)
    if (needle[k] != needle[last]) other = k;
  if (other == last) other = 0;
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8(needle[other]), b = _mm_set1_epi8(needle[last]);
  for (; i + last + 16 <= s.size(); i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + other));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + last));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(va, a), _mm_cmpeq_epi8(vb, b))));
    while (hits) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits));
      if (std::memcmp(s.data() + at, needle.data(), last) == 0) return at;
      hits &= hits - 1;
    }
  }
#endif
  for (; i + n <= s.size(); ++i)
    if (s[i + last] == needle[last] && std::memcmp(s.data() + i, needle.data(), last) == 0) return i;
  return std::string_view::npos;
}

}  // namespace lumora
