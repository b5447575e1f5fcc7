#include "core/analysis/docinfo.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(DocumentInfo, MessageForKanjiAndKanaWithNothingSelected) {
  EXPECT_EQ(DocumentInfoMessage("漢字とカナ", "", 1),
            "【文章情報】\r総文字数=5文字\rバイト数（半角文字数）=10バイト（文字）\r改行数（本文）=1\r"
            "改行数（ワードラップしたエディタ上）=1\r漢字=2\rひらがな=1\r全角カタカナ=2\r\r"
            "【選択範囲の情報】：\r総文字数=0文字\rバイト数（半角文字数）=0バイト（文字）\r"
            "漢字=0\rひらがな=0\r全角カタカナ=0\r全体に対する割合=0.00％");
}

TEST(DocumentInfo, Counts) {
  struct Case {
    const char* text;
    std::size_t chars, bytes, kanji, hiragana, katakana, lines;
  };
  for (const Case& c : {
           Case{"ab\r\nc", 5, 5, 0, 0, 0, 2},
           Case{"ー・々", 3, 6, 1, 0, 0, 1},     // neither mark is kana; 々 is kanji
           Case{"ｶﾅゝゞヽ", 5, 8, 0, 2, 0, 1},  // half-width kana is not counted; ヽ is not hiragana here
           Case{"ab\r\n", 4, 4, 0, 0, 0, 1},     // a final break opens no line
           Case{"", 0, 0, 0, 0, 0, 0},
           Case{"𠮷", 1, 2, 1, 0, 0, 1},          // outside the BMP: one character, one kanji
           Case{"𠮷野家 한국", 6, 11, 3, 0, 0, 1},  // Hangul is no kanji
       }) {
    const TTextCounts t = CountText(c.text);
    EXPECT_EQ(t.Characters, c.chars) << c.text;
    EXPECT_EQ(t.Bytes, c.bytes) << c.text;
    EXPECT_EQ(t.Kanji, c.kanji) << c.text;
    EXPECT_EQ(t.Hiragana, c.hiragana) << c.text;
    EXPECT_EQ(t.Katakana, c.katakana) << c.text;
    EXPECT_EQ(DocumentLineCount(c.text), c.lines) << c.text;
  }
}

TEST(DocumentInfo, Share) {
  const std::string whole = DocumentInfoMessage("abcd", "abcd", 3);
  EXPECT_NE(whole.find("改行数（ワードラップしたエディタ上）=3\r"), std::string::npos);
  EXPECT_TRUE(whole.ends_with("全角カタカナ=0\r全体に対する割合=100.00％")) << whole;
  EXPECT_TRUE(DocumentInfoMessage("abc", "a", 1).ends_with("=33.33％"));
  // An empty document has no share line; the message ends after the counts.
  EXPECT_TRUE(DocumentInfoMessage("", "", 1).ends_with("全角カタカナ=0\r"));
}

}  // namespace
}  // namespace lumora
