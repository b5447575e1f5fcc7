/*
 * Checks how a text's code and line ends are guessed from its bytes, and the conversions among
 * Shift_JIS, JIS and EUC. Detection is tested as a whole through its reported names, then in its
 * parts: the byte rules, the choice between EUC and Shift_JIS when both fit, and the first line
 * break. The conversion tests start with the arithmetic on single pairs and half-width kana, then
 * go on to whole strings, including the cases where a round trip gives back the same bytes.
 */
#include "core/document/kanjicode.h"

#include <gtest/gtest.h>

#include "bytes.h"
#include <unicode/normalizer2.h>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

using testing_support::Bytes;

std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// Passes the length of the bytes themselves as the size, so each case stands for a complete file.
TDetection Detect(const std::string& bytes) { return DetectBytes(bytes, bytes.size()); }

TEST(DetectFile, EdgeCases) {
  // Long enough to push the Japanese text after it beyond the stretch searched for UTF-8; that
  // case is then reported as SJIS although its bytes are UTF-8.
  const std::string ascii512(600, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    const char* code;
    const char* lineEnd;
  } cases[] = {
      {"empty file", "", "ASCII", "CRLF"},
      {"UTF-16 BOM wins", Bytes({0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0}), "Unicode", "CRLF"},
      {"UTF-16 BOM with anything after", Bytes({0xFF, 0xFE, 0x00, 0x00, 0x00}), "Unicode", "CRLF"},
      {"UTF-8 BOM", "\xEF\xBB\xBF" "abc\n", "UTF", "LF"},
      {"UTF-8 without BOM", "abc " "日本語のテキスト\r\n", "UTF", "CRLF"},
      {"UTF-8 starting with a Japanese character", "日本語\n", "UTF", "LF"},
      {"UTF-8 with an emoji", "ok 😀 日本\n", "UTF", "LF"},
      {"UTF-8 with only an emoji", "ok 😀 fine\n", "UTF", "LF"},
      {"pure ASCII in the window is not UTF-8", ascii512 + "日本語", "SJIS", "CRLF"},
      {"pure ASCII file", ascii512, "ASCII", "CRLF"},
      {"a two-byte sequence rejects UTF-8", "caf\xC3\xA9 日本語\n", "SJIS", "LF"},
      {"UTF-16 without BOM is binary", Bytes({'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0}), "BINARY", "CRLF"},
      {"control byte is not binary", "abc\x01" "def\r\n", "UnKnown(SJIS?)", "CRLF"},
      {"JIS83", "abc\x1b$B$\"\x1b(B\r\n", "JIS83", "CRLF"},
      {"JIS78", "abc\x1b$@$\"\x1b(J\n", "JIS78", "LF"},
      {"Shift_JIS", Sjis("これは日本語です。\r\n"), "SJIS", "CRLF"},
      {"EUC", "\xA4\xB3\xA4\xEC\xA4\xCF\xC6\xFC\xCB\xDC\xB8\xEC\r", "EUC", "CR"},
      // undecided: read as EUC, B1 B2 is a kanji, so the EUC reading wins
      {"two half-width kana then a break", Bytes({0xB1, 0xB2, 0x0D, 0x0A}), "EUC", "CRLF"},
      {"one half-width kana then a break is Shift_JIS", Bytes({'x', 0xB1, 0x0D, 0x0A}), "SJIS", "CRLF"},
  };
  // A sample with no line break is reported as CRLF, the default name, even when it is empty or
  // binary. For the single half-width kana, B1 followed by CR is no EUC pair, which leaves
  // Shift_JIS; B1 B2 does form one.
  for (const auto& c : cases) {
    const TDetection d = Detect(c.bytes);
    EXPECT_EQ(d.codeName, c.code) << c.what;
    EXPECT_EQ(d.lineEndName, c.lineEnd) << c.what;
  }
}

TEST(DetectFile, CrAtTheEndOfTheSample) {
  // Leaves exactly one place in the sample, which the CR takes. With no LF in view it counts as a
  // lone CR, although the file really holds CR LF.
  std::string bytes(kSampleSize - 1, 'a');
  bytes += "\r\n";  // CR is byte 2049, LF falls outside the sample
  EXPECT_EQ(Detect(bytes).lineEndName, "CR");
}

// One byte seldom decides; the second often does. After E0, 40 is possible only in Shift_JIS and
// FD only in EUC, while A1 fits both and leaves the answer open.
TEST(DetectCode, Rules) {
  struct Case {
    std::string sample;
    TCodeKind kind;
  } cases[] = {
      {"plain", TCodeKind::Ascii},
      {Bytes({' ', 0x88, 0x9F, ' '}), TCodeKind::Sjis},
      {Bytes({' ', 0xF0, 0xA1, ' '}), TCodeKind::Euc},
      {Bytes({' ', 0x8E, 0xB1, ' '}), TCodeKind::EucOrSjis},   // EUC half-width kana, or SJIS
      {Bytes({' ', 0x8E, 0x40, ' '}), TCodeKind::Sjis},
      {Bytes({' ', 0xB1, 0xF0, ' '}), TCodeKind::Euc},
      {Bytes({' ', 0xB1, 0x9F, ' '}), TCodeKind::Sjis},
      {Bytes({' ', 0xE0, 0x40, ' '}), TCodeKind::Sjis},
      {Bytes({' ', 0xE0, 0xFD, ' '}), TCodeKind::Euc},
      {Bytes({' ', 0xE0, 0xA1, ' '}), TCodeKind::EucOrSjis},
      // the undecided run after 0xA1–0xDF + 0xE0–0xEF looks on until a byte decides
      {Bytes({' ', 0xB1, 0xE0, 0xA1, 0x9C, ' '}), TCodeKind::Sjis},
      {Bytes({' ', 0xB1, 0xE0, 0xA1, 0x9D, ' '}), TCodeKind::EucOrSjis},  // 0x9D is not in the run's range
      {Bytes({' ', 0xB1, 0xE0, 0xA1, 0xFD, ' '}), TCodeKind::Euc},
      {Bytes({' ', 0xB1, 0xE0, 0x20, 0xFD, ' '}), TCodeKind::Euc},  // run ended by the blank; main scan then sees 0xFD
      // the ESC rule: the last byte of the sample is never examined as a lead
      {Bytes({' ', 0x1B, '$', 'B'}), TCodeKind::Jis83},
      {Bytes({' ', 0x88}), TCodeKind::Ascii},
      {Bytes({' ', 0x07, ' '}), TCodeKind::Binary},
      {std::string(600, ' ') + Bytes({0xFF, ' '}), TCodeKind::Binary},  // past the pre-scan, the main scan
  };
  // The samples hold unprintable bytes, so a failure prints them in escaped form.
  for (const auto& c : cases) EXPECT_EQ(DetectCode(c.sample), c.kind) << testing::PrintToString(c.sample);
}

TEST(PreferEuc, MoreKanjiAndKanaInTheEucReading) {
  // 日本語 in EUC-JP read as Shift_JIS is mostly half-width katakana.
  EXPECT_TRUE(PreferEuc("\xC6\xFC\xCB\xDC\xB8\xEC"));
  // 日 is 93 FA in Shift_JIS, and 93 lies below A1, where the lead bytes of EUC kanji and kana
  // begin, so the EUC reading gains nothing from it.
  EXPECT_FALSE(PreferEuc(Sjis("日本語です")));
  EXPECT_FALSE(PreferEuc("ascii only"));  // a tie is Shift_JIS
}

// The first break decides for the whole text, even if later ones differ: LF before CR LF gives Lf,
// and the reverse gives CrLf. A CR at the very end, with nothing to pair with, is Cr.
TEST(LineEnds, DetectAndConvert) {
  EXPECT_EQ(DetectLineEnd("abc"), TLineEndKind::None);
  EXPECT_EQ(DetectLineEnd("a\nb\r\n"), TLineEndKind::Lf);
  EXPECT_EQ(DetectLineEnd("a\r\nb\n"), TLineEndKind::CrLf);
  EXPECT_EQ(DetectLineEnd("a\rb"), TLineEndKind::Cr);
  EXPECT_EQ(DetectLineEnd("a\r"), TLineEndKind::Cr);
  EXPECT_EQ(ConvertLineEnds("a\r\nb\r\n", TLineEndKind::Lf), "a\nb\n");
  EXPECT_EQ(ConvertLineEnds("a\r\nb", TLineEndKind::Cr), "a\rb");
  EXPECT_EQ(ConvertLineEnds("a\r\nb", TLineEndKind::CrLf), "a\r\nb");
  EXPECT_EQ(ConvertLineEnds("no break", TLineEndKind::Lf), "no break");
  // A lone LF gains its CR, while a CR LF already there is not doubled, as the CrLf case above
  // shows.
  EXPECT_EQ(ConvertLineEnds("a\nb", TLineEndKind::CrLf), "a\r\nb");
}

// Walks all 94 x 94 = 8836 cells. Each must give a valid Shift_JIS lead byte and come back as the
// same pair; the assertions stop at the first bad cell instead of reporting thousands.
TEST(JisArithmetic, PairsAreInverse) {
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      unsigned char s1, s2, k1, k2;
      JisPairToSjis(static_cast<unsigned char>(j1), static_cast<unsigned char>(j2), s1, s2);
      ASSERT_TRUE(cp932::IsLeadByte(s1));
      SjisPairToJis(s1, s2, k1, k2);
      ASSERT_EQ(k1, j1);
      ASSERT_EQ(k2, j2);
    }
  }
  unsigned char s1, s2;
  // The round trip alone would also pass if both functions were wrong in matching ways, so one
  // known character ties the arithmetic to the real code: 30 21 must become 88 9F.
  JisPairToSjis(0x30, 0x21, s1, s2);  // 亜
  EXPECT_EQ(Bytes({s1, s2}), Sjis("亜"));
}

TEST(JisArithmetic, HalfWidthKanaBecomeTheirFullWidthForms) {
  // Checked against Unicode's compatibility mapping of every half-width katakana.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (int k = 0xA1; k <= 0xDF; ++k) {
    const std::string half = Bytes({k});
    // The position is read and then advanced by the bytes consumed: one for a kana alone, two when
    // a sound mark is merged into it.
    std::size_t pos = 0;
    unsigned char j1, j2;
    HalfKanaToJis(half, pos, j1, j2);
    EXPECT_EQ(pos, 1u);
    icu::UnicodeString u(static_cast<UChar32>(cp932::DecodeSingle(static_cast<unsigned char>(k))));
    icu::UnicodeString full = nfkc->normalize(u, status);
    if (k == 0xDE) full = icu::UnicodeString(static_cast<UChar32>(0x309B));  // ﾞ → ゛ (NFKC gives the combining mark)
    if (k == 0xDF) full = icu::UnicodeString(static_cast<UChar32>(0x309C));
    unsigned char s1, s2;
    JisPairToSjis(j1, j2, s1, s2);
    // The JIS pair is taken through Shift_JIS to Unicode, because ICU's answer is a Unicode
    // character.
    EXPECT_EQ(cp932::DecodePair(s1, s2), static_cast<std::uint32_t>(full.char32At(0))) << std::hex << k;
  }
  struct Case {
    const char* half;
    const char* full;
    std::size_t consumed;
  } voiced[] = {{"ｶﾞ", "ガ", 2}, {"ｳﾞ", "ヴ", 2}, {"ﾊﾟ", "パ", 2}, {"ﾎﾞ", "ボ", 2}, {"ｱﾞ", "ア", 1}, {"ﾏﾟ", "マ", 1}};
  // A mark is consumed only if the kana has a form with it: ｶﾞ becomes ガ and moves on by 2, but ｱﾞ
  // gives ア and moves on by 1, leaving the mark for the next call.
  for (const auto& v : voiced) {
    const std::string s = Sjis(v.half);
    std::size_t pos = 0;
    unsigned char j1, j2, s1, s2;
    HalfKanaToJis(s, pos, j1, j2);
    JisPairToSjis(j1, j2, s1, s2);
    EXPECT_EQ(Bytes({s1, s2}), Sjis(v.full)) << v.half;
    EXPECT_EQ(pos, v.consumed) << v.half;
  }
}

TEST(JisConversions, SaveAndLoadShapes) {
  // Half-width kana become full-width; every double-byte run is closed before a
  // line break and at the end.
  EXPECT_EQ(SjisToJis(Sjis("ｶﾞ\r\n漢a字")), "\x1b$B%,\x1b(J\r\n\x1b$B4A\x1b(Ja\x1b$B;z\x1b(J");
  // ESC ( B is accepted as the end of a kanji run too, although SjisToJis itself writes ESC ( J.
  EXPECT_EQ(JisToSjis("\x1b$B4A;z\x1b(Bab\r\n"), Sjis("漢字ab\r\n"));
  EXPECT_EQ(JisToSjis("\x1b$B4A\x1b(J" "x\0y"), Sjis("漢x"));  // ends at its first NUL
  EXPECT_EQ(JisToSjis("\x1b$B4"), "");                          // a pair cut off is dropped
  // Unlike JIS, EUC keeps half-width kana as they are, each behind an 8E byte, so ｶ and ﾞ stay two
  // characters. 漢 is 34 41 in JIS, and setting the high bits gives B4 C1.
  EXPECT_EQ(SjisToEuc(Sjis("ｶﾞ漢a")), Bytes({0x8E, 0xB6, 0x8E, 0xDE, 0xB4, 0xC1, 'a'}));
  // The B4 at the end has no second byte and is dropped.
  EXPECT_EQ(EucToSjis(Bytes({0x8E, 0xB6, 0xB4, 0xC1, 'a', 0xB4})), Sjis("ｶ漢a"));
  const std::string prose = Sjis("春の朝、駅前の小さな書店で古い辞書を手に取った。\r\n「言葉」");
  // This holds because the prose has no half-width kana; through JIS those would come back
  // full-width.
  EXPECT_EQ(JisToSjis(SjisToJis(prose)), prose);
  EXPECT_EQ(EucToSjis(SjisToEuc(prose)), prose);
}

}  // namespace
}  // namespace lumora
