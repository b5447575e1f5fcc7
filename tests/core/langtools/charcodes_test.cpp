#include "core/langtools/charcodes.h"

#include <gtest/gtest.h>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

TEST(CharCodes, RowsOfAMixedText) {
  // ASCII, hiragana, half-width katakana, a kanji whose trail byte is below
  // 0x9F, one from the second lead-byte range, a character outside code page
  // 932 and one outside the Basic Multilingual Plane.
  const std::string kanjiE0 = Utf8Of(cp932::DecodePair(0xE0, 0x40));
  const auto l = ListCharCodes("Aあｱア" + kanjiE0 + "é😀\r");
  const std::vector<TCharCodeRow> want{
      {"A", "41", "0041", "41"},
      {"あ", "82A0", "3042", "2422"},
      {"ｱ", "B1", "FF71", "*"},
      {"ア", "8341", "30A2", "2522"},
      {kanjiE0, "E040", "6F3E", "5F21"},
      {"é", "", "00E9", ""},
      {"😀", "", "D83D", ""},
      {"", "", "DE00", ""},
      {"\xe2\x90\x8d", "0D", "000D", "0D"},  // a control character shows as its picture
  };
  EXPECT_EQ(l.rows, want);
  EXPECT_EQ(l.count, 8u);
}

TEST(CharCodes, JisFromShiftJis) {
  struct Case {
    std::uint32_t sjis, jis;
  } cases[] = {
      {0x8140, 0x2121}, {0x829F, 0x2421}, {0x8380, 0x2560}, {0x889F, 0x3021},
      {0x8ABF, 0x3441}, {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426},
  };
  for (const Case& c : cases) EXPECT_EQ(JisOfSjis(c.sjis), c.jis) << std::hex << c.sjis;
}

TEST(CharCodes, LongTextsListTheirFirstHundredCharacters) {
  // Over 100 bytes, the first 100 characters are listed; every character counts.
  auto repeat = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  struct Case {
    std::string text;
    std::size_t count, rows;
  } cases[] = {
      {repeat("あ", 150), 150, 100},      // 300 bytes
      {repeat("a", 100), 100, 100},       // 100 bytes: whole
      {repeat("a", 101), 101, 100},
      {repeat("あ", 60), 60, 60},         // 120 bytes, but only 60 characters
      {repeat("a\r\n", 40), 120, 100},  // a line break is two characters
  };
  for (const Case& c : cases) {
    const auto l = ListCharCodes(c.text);
    EXPECT_EQ(l.count, c.count) << c.text;
    EXPECT_EQ(l.rows.size(), c.rows) << c.text;
    EXPECT_EQ(CodePointCount(l.listed), c.rows) << c.text;
  }
}

}  // namespace
}  // namespace lumora
