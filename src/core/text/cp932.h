// Code page 932 (Microsoft's Shift_JIS): the codec every Japanese file code goes
// through, and the byte widths that the user sees as counts and columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace lumora {

// Bytes that do not decode in a file's code are kept in the text as code points
// U+10FD00 + byte (Supplementary Private Use Area-B) and written back as the
// very byte on save, so a file survives a load and save unchanged. A file that
// itself holds one of these code points has it kept the same way, byte by byte.
constexpr char32_t kRawByteBase = 0x10FD00;
inline bool IsRawByte(char32_t c) { return (c & ~char32_t{0xFF}) == kRawByteBase; }
inline char32_t RawByteChar(unsigned char b) { return kRawByteBase + b; }
inline unsigned char RawByteValue(char32_t c) { return static_cast<unsigned char>(c & 0xFF); }

// Where text cannot be put into a code as it stands: how many characters are
// lost and which, and how many only change their form (JIS has no half-width
// katakana, so they are written full-width).
struct TEncodeReport {
  static constexpr std::size_t kNamed = 8;
  std::size_t count = 0;                            // characters that cannot be encoded
  std::size_t firstOffset = std::string::npos;      // UTF-8 offset of the first one
  char32_t firstChar = 0;
  std::vector<char32_t> named;                      // the first kNamed different ones lost
  bool moreNamed = false;                           // further different ones were lost
  std::size_t widened = 0;                          // half-width katakana written full-width
  void Add(std::size_t offset, char32_t c) {
    if (count++ == 0) {
      firstOffset = offset;
      firstChar = c;
    }
    Name(c);
  }
  void Name(char32_t c) {
    for (char32_t n : named) {
      if (n == c) return;
    }
    if (named.size() < kNamed) named.push_back(c); else moreNamed = true;
  }
  // A report of a later part of the same text, whose offsets start at base.
  void Merge(const TEncodeReport& part, std::size_t base) {
    if (count == 0 && part.count > 0) {
      firstOffset = base + part.firstOffset;
      firstChar = part.firstChar;
    }
    count += part.count;
    for (char32_t c : part.named) Name(c);
    moreNamed = moreNamed || part.moreNamed;
    widened += part.widened;
  }
  bool lossless() const { return count == 0; }
  bool ok() const { return count == 0 && widened == 0; }
};

namespace cp932 {

constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;

inline bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The character of a single byte, or kNoCode (0x80, 0xA0, 0xFD–0xFF and lead bytes).
std::uint32_t DecodeSingle(unsigned char b);
// The character of a two-byte code, or kNoCode when code page 932 assigns none.
std::uint32_t DecodePair(unsigned char lead, unsigned char trail);
// The code that code page 932 writes for c: 0x00–0xFF for one byte, 0x8140–0xFCFC
// for two; kNoCode when c has none. Where several codes decode to c (NEC and IBM
// duplicates), this is the one Windows writes.
std::uint32_t Encode(char32_t c);
// As Encode, and also the characters that JIS X 0208 tables map differently from
// Microsoft's (WAVE DASH and the like) go to the same code.
std::uint32_t EncodeCompat(char32_t c);
// For a character whose code lies in the IBM extension rows (0xFA–0xFC), the NEC
// selected code (0xED–0xEE) of the same character, which JIS and EUC can carry.
std::uint32_t NecSelectedCode(char32_t c);

}  // namespace cp932

// Shift_JIS bytes to UTF-8, keeping bytes that do not decode (see kRawByteBase).
// Decoding the result with Utf8ToSjis gives back the same bytes.
std::string SjisToUtf8(std::string_view bytes);
// SjisToUtf8 into out, which has room for 4 * bytes.size() + 16 bytes (every
// byte takes at most four, and a run of ASCII is stored 16 bytes at a time);
// returns the length.
std::size_t SjisToUtf8Into(std::string_view bytes, char* out);

// Decodes the way a converter that knows nothing of raw bytes would: undecodable
// units become U+30FB. For heuristics that count characters.
std::u32string SjisToU32Plain(std::string_view bytes);

// UTF-8 text to Shift_JIS bytes. Raw-byte characters become their byte (or, with
// keepRawBytes false, count as characters that cannot be written); characters
// that code page 932 cannot hold become '?' and are counted in the report.
std::string Utf8ToSjis(std::string_view text, TEncodeReport* report = nullptr, bool keepRawBytes = true);
// Utf8ToSjis into out, which has room for text.size() + 16 bytes; returns the length.
std::size_t Utf8ToSjisInto(std::string_view text, char* out, TEncodeReport* report = nullptr,
                           bool keepRawBytes = true);

// The code page 932 byte width of a character: 1 when code page 932 holds it in
// one byte, 2 when in two; otherwise 2 for East Asian Wide or Fullwidth, else 1.
// A raw byte counts 1. Display columns use the same figure.
int Cp932Width(char32_t c);
// Sum of Cp932Width over the code points of a UTF-8 text.
std::size_t Cp932Width(std::string_view text);

}  // namespace lumora
