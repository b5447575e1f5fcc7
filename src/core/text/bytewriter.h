// Word-at-a-time helpers and an output buffer for the conversion loops, which
// run over whole files and must keep up with the system's own converters.
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/bytescan.h"

namespace lumora {

inline std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline constexpr std::uint64_t kOnes8 = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs8 = 0x8080808080808080ull;

// True when some byte of v is zero.
inline bool HasZeroByte(std::uint64_t v) { return ((v - kOnes8) & ~v & kHighs8) != 0; }
// True when some byte of v equals b.
inline bool HasByte(std::uint64_t v, unsigned char b) { return HasZeroByte(v ^ (kOnes8 * b)); }
// True when the eight bytes at p are all in 0x01–0x7F.
inline bool IsPlainAscii8(const char* p) {
  const std::uint64_t v = Load8(p);
  return (v & kHighs8) == 0 && !HasZeroByte(v);
}

// Whole files pass through these buffers. Backing a big buffer with huge pages
// before it is first touched saves most of the page faults, which otherwise
// cost more than the conversion itself.
inline void AdviseHugePages(const char* p, std::size_t n) {
  constexpr std::uintptr_t kHuge = 2u << 20;
  if (n < 2 * kHuge) return;
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t begin = (a + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (a + n) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// An empty string with room for n bytes, advised as above.
inline std::string BigBuffer(std::size_t n) {
  std::string s;
  s.reserve(n);
  AdviseHugePages(s.data(), s.capacity());
  return s;
}

// First position in [p, end) holding a or b, or end.
inline const char* FindEither(const char* p, const char* end, unsigned char a, unsigned char b) {
  return p + FindEitherByte(std::string_view(p, static_cast<std::size_t>(end - p)), 0, static_cast<char>(a),
                            static_cast<char>(b));
}

// Appends without a capacity check per byte: callers reserve room for what the
// next step may write (Need), and the buffer grows in large steps.
class TByteWriter {
 public:
  // The buffer is sized up a megabyte at a time within its reserved room, so
  // pages the output never reaches are never touched.
  explicit TByteWriter(std::size_t expected) : buf_(BigBuffer(expected + 64)) {
    buf_.resize(std::min(buf_.capacity(), kStep));
  }
  void Need(std::size_t n) {
    if (pos_ + n > buf_.size()) Grow(n);
  }
  char* Here() { return buf_.data() + pos_; }
  void Advance(std::size_t n) { pos_ += n; }
  void Put(char c) {
    Need(1);
    buf_[pos_++] = c;
  }
  void Put(std::string_view s) {
    Need(s.size());
    std::memcpy(buf_.data() + pos_, s.data(), s.size());
    pos_ += s.size();
  }
  // Writes up to four bytes packed little-end first in v, of which n count.
  void PutPacked(std::uint32_t v, std::size_t n) {
    Need(4);
    std::memcpy(buf_.data() + pos_, &v, 4);
    pos_ += n;
  }
  std::size_t size() const { return pos_; }
  std::string Take() {
    buf_.resize(pos_);
    return std::move(buf_);
  }

 private:
  static constexpr std::size_t kStep = 1u << 20;
  void Grow(std::size_t n) {
    if (pos_ + n <= buf_.capacity()) {
      buf_.resize(std::min(buf_.capacity(), pos_ + n + kStep));
      return;
    }
    std::string bigger = BigBuffer(buf_.capacity() * 2 + n + 64);
    bigger.assign(buf_, 0, pos_);
    bigger.resize(std::min(bigger.capacity(), pos_ + n + kStep));
    buf_ = std::move(bigger);
  }
  std::string buf_;
  std::size_t pos_ = 0;
};

// Copies eight bytes of plain ASCII from in[i] when there are; the common
// first step of every decoding loop.
inline bool PutPlainAscii8(TByteWriter& w, const char* in, std::size_t& i, std::size_t n) {
  if (i + 8 > n || !IsPlainAscii8(in + i)) return false;
  w.Need(8);
  std::memcpy(w.Here(), in + i, 8);
  w.Advance(8);
  i += 8;
  return true;
}

// Packs the UTF-8 form of cp little-end first; the length goes to n.
inline std::uint32_t PackUtf8(char32_t cp, std::size_t& n) {
  if (cp < 0x80) {
    n = 1;
    return cp;
  }
  if (cp < 0x800) {
    n = 2;
    return (0xC0 | (cp >> 6)) | (0x80 | (cp & 0x3F)) << 8;
  }
  if (cp < 0x10000) {
    n = 3;
    return (0xE0 | (cp >> 12)) | (0x80 | ((cp >> 6) & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
  }
  n = 4;
  return (0xF0 | (cp >> 18)) | (0x80 | ((cp >> 12) & 0x3F)) << 8 | (0x80 | ((cp >> 6) & 0x3F)) << 16 |
         static_cast<std::uint32_t>(0x80 | (cp & 0x3F)) << 24;
}

inline void PutUtf8(TByteWriter& w, char32_t cp) {
  std::size_t n;
  const std::uint32_t v = PackUtf8(cp, n);
  w.PutPacked(v, n);
}

}  // namespace lumora
