/*
 * Checks string reversal, delimited list splitting and joining, and character classification
 * against literal inputs and expected results. Reversal has to keep line breaks and grapheme
 * clusters in one piece. The splitter and joiner are tested apart and then chained, so a change to
 * the quoting of one must be matched in the other. Classification works on a single decoded code
 * point.
 */
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include "core/text/charclass.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

TEST(ReverseString, KeepsCharactersAndCrLfWhole) {
  EXPECT_EQ(ReverseString("a\r\nあい"), "いあ\r\na");
  EXPECT_EQ(ReverseString("run"), "nur");
  EXPECT_EQ(ReverseString("𠮷野家"), "家野𠮷");
  // Read from the left this is CR, CR LF, LF, so only the middle two characters form a pair;
  // reversed it gives LF, CR LF, CR.
  EXPECT_EQ(ReverseString("\r\r\n\n"), "\n\r\n\r");
  EXPECT_EQ(ReverseString(""), "");
  // By grapheme cluster: an emoji keeps its skin tone, a base its combining
  // mark, a flag its two letters, a family its joiners.
  EXPECT_EQ(ReverseString("👍🏽x"), "x👍🏽");
  EXPECT_EQ(ReverseString("ae\u0301o"), "oe\u0301a");
  EXPECT_EQ(ReverseString("か\u3099き"), "きか\u3099");
  EXPECT_EQ(ReverseString("🇯🇵と🇫🇷"), "🇫🇷と🇯🇵");
  EXPECT_EQ(ReverseString("👨\u200D👩\u200D👧!"), "!👨\u200D👩\u200D👧");
}

// Blanks next to a delimiter belong to it, so a quoted field, a blank and a comma end one field,
// not two. A delimiter at either end yields an empty field there, while an empty or all-blank line
// yields no fields.
TEST(SplitCommaList, Fields) {
  using V = std::vector<std::string>;
  struct Case {
    std::string line;
    char delimiter;
    V fields;
  } cases[] = {
      {"a,b", ',', {"a", "b"}},
      {"  \"x, y\" ,\tz", ',', {"x, y", "z"}},
      {"a,", ',', {"a", ""}},
      {",a", ',', {"", "a"}},
      {"a,,b", ',', {"a", "", "b"}},
      {"a b", ',', {"a", "b"}},  // an unquoted blank ends a field
      {"\"a\"\"b\"", ',', {"a\"b"}},
      {"\"open", ',', {"open"}},
      {"", ',', {}},
      {"   ", ',', {}},
      {"東京,\"大阪 府\",名古屋", ',', {"東京", "大阪 府", "名古屋"}},
      {"*.txt;*.htm \"my *.c\"", ';', {"*.txt", "*.htm", "my *.c"}},
      {"*.txt;", ';', {"*.txt", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommaList(c.line, c.delimiter), c.fields) << c.line;
}

TEST(CommaText, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(JoinCommaText({"NO", "WORD", "漢字"}), "NO,WORD,漢字");
  EXPECT_EQ(JoinCommaText({"a b", "x\"y", "1,000", "tab\there"}), "\"a b\",\"x\"\"y\",\"1,000\",\"tab\there\"");
  // The trailing blank in the first field comes back only because the joiner quotes it, as the
  // splitter drops unquoted blanks. Quote marks are doubled on the way out and halved on the way
  // in.
  const std::vector<std::string> fields{"New York ", "don't", "\"q\"", "", "末尾"};
  EXPECT_EQ(SplitCommaList(JoinCommaText(fields)), fields);
}

TEST(CharClass, ByCodePoint) {
  struct Case {
    const char* ch;
    TCharClass cls;
  } cases[] = {
      {"a", ccLower},      {"Z", ccUpper},      {"7", ccDigit},         {" ", ccSpace},
      {"-", ccHyphen},     {",", ccComma},      {":", ccColon},         {"'", ccApostrophe},
      {".", ccPeriod},     {"\t", ccSymbol},    {"\"", ccSymbol},       {"ｱ", ccKatakana},
      {"ｦ", ccKatakana},   {"ﾞ", ccKatakana},   {"ｰ", ccKatakana},      {"･", ccMiddleDot},
      {"｡", ccSymbol},     {"ア", ccKatakana},  {"ヺ", ccKatakana},     {"ー", ccLongMark},
      {"あ", ccHiragana},  {"ゞ", ccHiragana},  {"ヽ", ccHiragana},     {"漢", ccKanji},
      {"々", ccKanji},     {"〆", ccKanji},     {"　", ccSpace},        {"‐", ccHyphen},
      {"・", ccMiddleDot}, {"，", ccComma},     {"：", ccColon},        {"Ａ", ccSymbol},
      {"１", ccSymbol},    {"。", ccSymbol},
      // Beyond code page 932 by Unicode property: every Han ideograph is a
      // kanji (Extension A, B, compatibility ideographs), Hangul is a letter.
      {"𠮷", ccKanji},     {"㐀", ccKanji},     {"䶵", ccKanji},        {"﨑", ccKanji},
      {"丽", ccKanji},    {"𰀀", ccKanji},     {"한", ccLower},        {"ㄱ", ccLower},
      {"ꀀ", ccSymbol},
  };
  // Width matters for some characters: half-width ｰ is katakana but full-width ー is the long mark,
  // and Ａ and １ are symbols although ， and ： share the class of their ASCII forms.
  for (const auto& c : cases) EXPECT_EQ(CharClassOf(CodePointAt(c.ch, 0)), c.cls) << c.ch;
}

}  // namespace
}  // namespace lumora
