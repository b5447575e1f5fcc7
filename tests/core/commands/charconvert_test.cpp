#include "core/commands/charconvert.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

using K = TCharConversion;

TEST(ConvertCharacters, Table) {
  struct Case {
    K kind;
    const char* in;
    const char* want;
  };
  for (const Case& c : {
           // ASCII and the space go to the full-width forms and back.
           Case{K::FullWidth, "Hello, World! ~\\09", "Ｈｅｌｌｏ，　Ｗｏｒｌｄ！　～＼０９"},
           Case{K::HalfWidth, "Ｈｅｌｌｏ，　Ｗｏｒｌｄ！　～＼０９", "Hello, World! ~\\09"},
           // Voiced and semi-voiced marks join and split.
           Case{K::FullWidth, "ｶﾞｷﾞｸﾞﾊﾟﾋﾟｳﾞ", "ガギグパピヴ"},
           Case{K::HalfWidth, "ガギグパピヴ", "ｶﾞｷﾞｸﾞﾊﾟﾋﾟｳﾞ"},
           // A mark that joins nothing becomes the spacing mark; ヷ is not
           // made, code page 932 lacks it; ア takes no semi-voiced mark.
           Case{K::FullWidth, "ﾞﾟﾜﾞｱﾟ", "゛゜ワ゛ア゜"},
           Case{K::HalfWidth, "゛゜", "ﾞﾟ"},
           // The long-vowel mark and the punctuation keep in step with the kana.
           Case{K::FullWidth, "｢ｺｰﾋｰ｣､ｦ｡･ｧｯ", "「コーヒー」、ヲ。・ァッ"},
           Case{K::HalfWidth, "「コーヒー」、ヲ。・ァッ", "｢ｺｰﾋｰ｣､ｦ｡･ｧｯ"},
           // Hiragana and kanji have no half width; ヰ, ヱ and ヶ have none either.
           Case{K::HalfWidth, "ひらがな漢字ヰヱヶ", "ひらがな漢字ヰヱヶ"},
           Case{K::FullWidth, "ひらがな漢字", "ひらがな漢字"},
           // Half width of ￥ and ← would leave code page 932: they stay.
           Case{K::HalfWidth, "￥100←", "￥100←"},
           Case{K::FullWidth, "¥", "￥"},
           Case{K::Hiragana, "カタカナ・ヴァイオリンヽヾ", "かたかな・ヴぁいおりんゝゞ"},
           Case{K::Hiragana, "ヶ月ｶﾀｶﾅ", "ヶ月ｶﾀｶﾅ"},
           Case{K::Katakana, "ひらがなゝゞゔ", "ヒラガナヽヾヴ"},
           Case{K::UpperCase, "abcａｂｃαжёⅰ", "ABCＡＢＣΑЖЁⅠ"},
           Case{K::LowerCase, "ABCＡＢＣΑЖЁⅠ", "abcａｂｃαжёⅰ"},
           // Case mapping is one to one: the text keeps its characters.
           Case{K::UpperCase, "straße", "STRAßE"},
       }) {
    EXPECT_EQ(ConvertCharacters(c.in, c.kind), c.want) << static_cast<int>(c.kind) << " " << c.in;
  }
}

TEST(ConvertCharacters, RawBytesAndOtherPlanesStay) {
  const std::string raw = Utf8Of(RawByteChar(0x82)) + "a𠮷" + Utf8Of(RawByteChar(0xFF));
  EXPECT_EQ(ConvertCharacters(raw, K::FullWidth), Utf8Of(RawByteChar(0x82)) + "ａ𠮷" + Utf8Of(RawByteChar(0xFF)));
  for (const K k : {K::HalfWidth, K::Hiragana, K::Katakana, K::LowerCase})
    EXPECT_EQ(ConvertCharacters(raw, k), raw) << static_cast<int>(k);
  EXPECT_EQ(ConvertCharacters("𐐨", K::UpperCase), "𐐀");  // Deseret has case
}

TEST(ConvertCharacters, NeverLeavesCodePage932) {
  // Every character code page 932 holds converts to characters it holds, so a
  // document in a Japanese code stays saveable.
  std::string all;
  for (char32_t c = 0x20; c < 0x10000; ++c)
    if (cp932::Encode(c) != cp932::kNoCode && c != 0x7F) AppendUtf8(all, c);
  for (const K k : {K::FullWidth, K::HalfWidth, K::Hiragana, K::Katakana, K::LowerCase, K::UpperCase}) {
    const std::u32string out = ToU32(ConvertCharacters(all, k));
    for (const char32_t c : out)
      EXPECT_NE(cp932::Encode(c), cp932::kNoCode) << static_cast<int>(k) << " gives U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST(ConvertCharacters, HalfWidthRoundTrips) {
  // Whatever half width changes, full width brings back.
  for (char32_t c = 0x20; c < 0x10000; ++c) {
    if (cp932::Encode(c) == cp932::kNoCode) continue;
    const std::string one = Utf8Of(c);
    const std::string half = ConvertCharacters(one, K::HalfWidth);
    if (half != one) {
      EXPECT_EQ(ConvertCharacters(half, K::FullWidth), one) << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
}  // namespace lumora
