#include "core/langtools/urlcode.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

TEST(HttpDecode, ShiftJisBytes) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"a+b", "a b"},
      {"%82%a0%82%A2", "あい"},  // either case of hexadecimal digits
      {"%b1", "ｱ"},
      {"100%%", "100%"},
      {"%%41", "%41"},
      {"AZaz09@!$'()*-._", "AZaz09@!$'()*-._"},
      {"", ""},
      // A character in the text stands for its own Shift_JIS bytes, so it may
      // pair with an escaped byte.
      {"%82ｰ", "げ"},  // 82 and the B0 of ｰ
      // A character code page 932 cannot hold stands for itself.
      {"%82%a0😀%41", "あ😀A"},
  };
  for (const Case& c : cases) {
    const auto got = HttpDecodeSjis(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(HttpDecode, BrokenEscapesFail) {
  for (const char* text : {"%", "ab%", "%4", "a%4", "%zz", "%4g", "%g4", "%\xe3\x81\x82", "ok%2"}) {
    EXPECT_FALSE(HttpDecodeSjis(text).has_value()) << text;
  }
}

TEST(HttpDecode, BytesThatDoNotDecodeAreKept) {
  // A lone lead byte: kept as a raw byte, written back as that byte.
  const auto got = HttpDecodeSjis("%82");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, Utf8Of(RawByteChar(0x82)));
  EXPECT_EQ(Utf8ToSjis(*got), "\x82");
  EXPECT_EQ(HttpEncodeSjis(*got), "%82");
}

TEST(HttpEncode, KeepingCharactersOutsideCodePage932) {
  EXPECT_EQ(HttpEncodeSjis("😀 é", TUnmappedChars::Keep), "😀+é");
  EXPECT_EQ(HttpEncodeSjis("a b", TUnmappedChars::Keep), "a+b");
}

TEST(HttpLines, EachLineFollowedByALineBreak) {
  EXPECT_EQ(HttpEncodeLines("a b"), "a+b\r\n");
  EXPECT_EQ(HttpEncodeLines("あ\r\nx y\r\n"), "%82%a0\r\nx+y\r\n");
  EXPECT_EQ(HttpEncodeLines("a\r\n\r\nb"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(HttpEncodeLines(""), "");
  // A line that does not decode stays; the others are decoded.
  EXPECT_EQ(HttpDecodeLines("a+b\r\n100%\r\n%82%a0"), "a b\r\n100%\r\nあ\r\n");
}

// Decoding what was encoded with the characters kept gives the text back,
// whatever it holds.
TEST(HttpEncode, RoundTrip) {
  const std::u32string alphabet = U"aZ09 +%&@_-.\r\nあｱ漢ー～￥\\〜①髙😀é\u00A0";
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), len(0, 12);
  for (int n = 0; n < 3000; ++n) {
    std::string s;
    for (std::size_t k = len(rng); k > 0; --k) AppendUtf8(s, alphabet[pick(rng)]);
    const std::string encoded = HttpEncodeSjis(s, TUnmappedChars::Keep);
    const auto back = HttpDecodeSjis(encoded);
    ASSERT_TRUE(back.has_value()) << encoded;
    ASSERT_EQ(*back, s) << encoded;
  }
}

}  // namespace
}  // namespace lumora
