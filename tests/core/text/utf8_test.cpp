/*
 * Checks UTF-8 decoding, counting and conversion. Decoding must refuse ill-formed sequences,
 * whereas counting is also run on random bytes that need not be valid text.
 */
#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace lumora {
namespace {

TEST(Utf8, WellFormedSequences) {
  struct Case {
    std::string bytes;
    std::size_t length;
    char32_t cp;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xC3\xA9", 2, 0xE9},
      {"\xE3\x81\x82", 3, 0x3042},
      {"\xF0\xA0\xAE\xB7", 4, 0x20BB7},
      {"\xC0\x80", 0, 0},          // overlong NUL
      {"\xE0\x80\xAF", 0, 0},      // overlong
      {"\xED\xA0\x80", 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xE3\x81", 0, 0},          // cut off
      {"\x81", 0, 0},              // stray continuation
  };
  for (const auto& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(WellFormedUtf8At(c.bytes, 0, cp), c.length) << c.bytes;
    // Length 0 means ill-formed, and the code point is then left unchecked.
    if (c.length) {
      EXPECT_EQ(cp, c.cp);
    }
  }
}

TEST(Utf8, CodePointCountCountsEveryByteButContinuationBytes) {
  // Eight bytes at a time and the rest one by one: every length, every byte.
  std::mt19937 rng(8);
  for (int round = 0; round < 2000; ++round) {
    // Lengths 0 to 39 give up to four full blocks of eight with tails of 0 to 7 bytes.
    std::string s(rng() % 40, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 3 == 0 ? 0x80 + rng() % 0x40 : rng() % 256);
    std::size_t naive = 0;
    // The top two bits decide: 0xE3 masks to 0xC0 and counts, 0x81 masks to 0x80 and does not.
    for (char c : s) naive += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    ASSERT_EQ(CodePointCount(s), naive) << round;
  }
}

TEST(Utf8, RoundTripsThroughCodePointsAndUtf16) {
  const std::string s = "aé漢字𠮷\r\n";
  EXPECT_EQ(FromU32(ToU32(s)), s);
  EXPECT_EQ(FromU16(ToU16(s)), s);
  // CR and LF count separately here, and 𠮷 counts once although UTF-16 needs two units for it.
  EXPECT_EQ(ToU32(s).size(), 7u);
  EXPECT_EQ(CodePointCount(s), 7u);
  EXPECT_EQ(TakeCodePoints(s, 3), "aé漢");
  EXPECT_EQ(PrevCodePointStart(s, 6), 3u);  // start of 漢
  EXPECT_TRUE(IsValidUtf8(s));
  EXPECT_FALSE(IsValidUtf8("a\xE3\x81"));
}

}  // namespace
}  // namespace lumora
