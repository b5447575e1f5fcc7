#include "core/text/charfold.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"

namespace lumora {
namespace {

// The delimiter bytes of a whole-word search: everything but digits, Latin
// letters, half-width katakana and the lead bytes of two-byte characters.
bool DelimiterByte(unsigned b) {
  return b <= 0x2F || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x80) ||
         (b >= 0xA0 && b <= 0xA5) || b >= 0xFD;
}

TEST(CharFold, WordDelimitersFollowTheSingleByteCodes) {
  for (unsigned b = 0; b < 0x100; ++b) {
    SCOPED_TRACE(b);
    // Each single byte as the character it decodes to, or as a kept raw byte.
    const std::uint32_t decoded = cp932::DecodeSingle(static_cast<unsigned char>(b));
    const char32_t c = decoded == cp932::kNoCode ? RawByteChar(static_cast<unsigned char>(b)) : decoded;
    EXPECT_EQ(IsWordDelimiter(c), DelimiterByte(b));
  }
  EXPECT_FALSE(IsWordDelimiter(U'、'));      // two bytes in code page 932
  EXPECT_FALSE(IsWordDelimiter(U'Ａ'));
  EXPECT_FALSE(IsWordDelimiter(0x1F600));  // outside code page 932
}

TEST(CharFold, CaseWidthAndVoicing) {
  EXPECT_EQ(FoldLetterCase(U'Q'), U'q');
  EXPECT_EQ(FoldLetterCase(U'Ｑ'), U'ｑ');
  EXPECT_EQ(FoldLetterCase(U'Ω'), U'ω');
  EXPECT_EQ(FoldLetterCase(0x03A2), char32_t{0x03A2});  // no capital final sigma
  EXPECT_EQ(FoldLetterCase(U'Ё'), U'ё');
  EXPECT_EQ(FoldLetterCase(U'Ⅹ'), U'ⅹ');
  // Every script with case, not only the alphabets above.
  EXPECT_EQ(FoldLetterCase(U'É'), U'é');
  EXPECT_EQ(FoldLetterCase(U'Ŋ'), U'ŋ');
  EXPECT_EQ(FoldLetterCase(U'Ա'), U'ա');   // Armenian
  EXPECT_EQ(FoldLetterCase(U'Ѐ'), U'ѐ');   // Cyrillic beyond А–Я
  EXPECT_EQ(FoldLetterCase(U'ς'), U'σ');   // the final sigma folds with the others
  EXPECT_EQ(FoldLetterCase(U'𐐀'), U'𐐨');  // Deseret, beyond the BMP
  EXPECT_EQ(FoldLetterCase(U'漢'), U'漢');
  EXPECT_EQ(FoldLetterCase(U'ア'), U'ア');
  EXPECT_EQ(WidenHalfWidth(U'7'), U'７');
  EXPECT_EQ(WidenHalfWidth(U'?'), U'？');
  EXPECT_EQ(WidenHalfWidth(U'~'), U'￣');  // 0x8150, as code page 932 decodes it
  EXPECT_EQ(WidenHalfWidth(U'ｦ'), U'ヲ');
  EXPECT_EQ(WidenHalfWidth(U'ｯ'), U'ッ');
  EXPECT_EQ(WidenHalfWidth(U'ﾞ'), U'゛');
  EXPECT_EQ(WidenHalfWidth(U'あ'), U'あ');
  EXPECT_EQ(VoicedKana(U'カ', 0xFF9E), U'ガ');
  EXPECT_EQ(VoicedKana(U'ウ', 0xFF9E), U'ヴ');
  EXPECT_EQ(VoicedKana(U'ハ', 0xFF9F), U'パ');
  EXPECT_EQ(VoicedKana(U'カ', 0xFF9F), char32_t{0});
  EXPECT_EQ(VoicedKana(U'ン', 0xFF9E), char32_t{0});
}

}  // namespace
}  // namespace lumora
