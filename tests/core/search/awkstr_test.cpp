/*
 * Pins down the expression dialect of TAWKStr: which matches it finds, how line ends and offsets
 * count, which expressions it rejects, and how it replaces. An object is given an expression with
 * SetExpression and then used for Match or the Replace methods, and it can be given another one
 * later. The last test covers the literals that a match must contain, which let a search pass over
 * text without them.
 */
#include "core/search/awkstr.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumora {
namespace {

// Every match of the expression in text, as the search loops take them: after
// an empty match the scan moves on one character.
std::vector<std::string> AllMatches(const TAWKStr& re, std::string_view text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  TMatch m;
  // The end position itself is searched too, since an empty match can stand there. With A* on
  // "xAAy" the scan goes 0 (empty), 1 ("AA"), 3 (empty), 4 (empty) and stops at 5.
  while (pos <= text.size() && re.Match(text, m, pos)) {
    out.emplace_back(text.substr(m.start, m.length));
    // Without the extra step an empty match would be found again at the same place for ever.
    pos = m.length ? m.end() : m.end() + 1;
  }
  return out;
}

struct Case {
  const char* expr;
  const char* text;
  std::vector<std::string> matches;
};

TEST(AWKStr, TipsDialectFindsLeftmostLongestMatches) {
  const Case cases[] = {
      {"abc", "xabcabc", {"abc", "abc"}},
      {"a\\tb", "a\tb ab", {"a\tb"}},
      {"た.ご", "たまご たんご", {"たまご", "たんご"}},
      {"た[^ま]ご", "たまご たんご", {"たんご"}},
      {"[0-9０-９]+", "第１２章 3節", {"１２", "3"}},
      {"^第", "第一 第二", {"第"}},          // only at the start, not again after a hit
      {"章$", "章の終章", {"章"}},
      {"犬|猫", "猫と犬", {"猫", "犬"}},
      {"A*B", "AAAB B", {"AAAB", "B"}},
      {"A+", "xAAx", {"AA"}},
      {"colou?r", "color colour", {"color", "colour"}},
      {"(abc)+", "abcabcab", {"abcabc"}},
      {"x(ab|)y", "xy xaby", {"xy", "xaby"}},
      {"a|ab|abc", "abcd", {"abc"}},          // longest at the leftmost start, not the first branch
      {"a{2}", "aa a{2}", {"a{2}"}},          // braces are plain characters
      {"\\.\\*", "a.*b", {".*"}},
  };
  for (const Case& c : cases) {
    TAWKStr re;
    ASSERT_TRUE(re.SetExpression(c.expr)) << c.expr << ": " << re.ErrorText();
    EXPECT_EQ(AllMatches(re, c.text), c.matches) << c.expr;
  }
}

// In an expression \n stands for the pair CR LF; a lone LF in the text does not match it.
TEST(AWKStr, LineSeparatorIsCrLf) {
  TAWKStr re;
  ASSERT_TRUE(re.SetExpression("終わり\\n始"));
  EXPECT_EQ(AllMatches(re, "の終わり\r\n始め"), std::vector<std::string>{"終わり\r\n始"});
  EXPECT_TRUE(AllMatches(re, "の終わり\n始め").empty());

  ASSERT_TRUE(re.SetExpression("b$"));
  EXPECT_EQ(AllMatches(re, "ab\r\ncb\r\nbx"), (std::vector<std::string>{"b", "b"}));  // CR not taken
  ASSERT_TRUE(re.SetExpression("^c"));
  EXPECT_EQ(AllMatches(re, "ab\r\ncb\r\nc"), (std::vector<std::string>{"c", "c"}));
  ASSERT_TRUE(re.SetExpression("b.*"));
  EXPECT_EQ(AllMatches(re, "ab\r\ncb"), (std::vector<std::string>{"b", "b"}));      // "." stops at the line end
  // A negated class does not take the line end either, although CR and LF are not in its list.
  ASSERT_TRUE(re.SetExpression("b[^x]"));
  EXPECT_TRUE(AllMatches(re, "ab\r\n").empty());
  // "$" takes up no text, so the \n after it still has the whole CR LF to match.
  ASSERT_TRUE(re.SetExpression("b$\\nc"));
  EXPECT_EQ(AllMatches(re, "ab\r\ncb"), std::vector<std::string>{"b\r\nc"});
}

TEST(AWKStr, SearchFromAnOffsetKeepsItsContext) {
  TAWKStr re;
  ASSERT_TRUE(re.SetExpression("^a"));
  TMatch m;
  // The scan starts at 1, but the "a" at 0 still counts as standing before it, so "^" does not
  // hold there.
  EXPECT_FALSE(re.Match("aaa", m, 1));
  ASSERT_TRUE(re.SetExpression("a$"));
  EXPECT_FALSE(re.Match("aaa", m, 0, 2)) << "the end of a range is not the end of the text";
  ASSERT_TRUE(re.Match("aaa", m, 1));
  EXPECT_EQ(m.start, 2u);
}

TEST(AWKStr, InvalidExpressionsGiveJapaneseErrors) {
  for (const char* bad : {"(abc", "abc)", "*a", "a**", "[abc", "[z-a]", "a|*", "(?x)"}) {
    TAWKStr re;
    EXPECT_FALSE(re.SetExpression(bad)) << bad;
    EXPECT_FALSE(re.ErrorText().empty()) << bad;
    // A failed SetExpression leaves the object without an expression.
    EXPECT_FALSE(re.IsSet());
    EXPECT_NE(re.ErrorText().find("が"), std::string::npos) << re.ErrorText();
  }
}

TEST(AWKStr, EmptyMatchesMoveOnAndAreKnown) {
  TAWKStr re;
  ASSERT_TRUE(re.SetExpression("A*"));
  EXPECT_TRUE(re.CanMatchEmpty());
  EXPECT_EQ(AllMatches(re, "xAAy"), (std::vector<std::string>{"", "AA", "", ""}));
  for (const char* e : {"", "(X|)", "^", "$", "a?"}) {
    ASSERT_TRUE(re.SetExpression(e));
    EXPECT_TRUE(re.CanMatchEmpty()) << e;
  }
  // One character that must appear is enough: "(X|)Y" has an empty branch but still needs its Y.
  for (const char* e : {"a", "^a", "a*b", "(X|)Y"}) {
    ASSERT_TRUE(re.SetExpression(e));
    EXPECT_FALSE(re.CanMatchEmpty()) << e;
  }
}

TEST(AWKStr, ReplaceUsesAmpersandForTheMatch) {
  TAWKStr re;
  ASSERT_TRUE(re.SetExpression("猫"));
  EXPECT_EQ(re.ReplaceFirst("猫と猫", "[&]"), "[猫]と猫");
  EXPECT_EQ(re.ReplaceAll("猫と猫", "[&]"), "[猫]と[猫]");
  // An escaped "&" is a plain one, a bare "&" is the match, and a backslash at the very end is
  // kept.
  EXPECT_EQ(re.ReplaceAll("猫と猫", "\\&&\\"), "&猫\\と&猫\\");
  EXPECT_EQ(re.ReplaceAll("犬", "x"), "犬");
  ASSERT_TRUE(re.SetExpression("a*"));
  // The empty places before "b" and at the end are replaced, and so is "aa". The empty place right
  // after "aa" is not, or the result would be "-b--c-".
  EXPECT_EQ(re.ReplaceAll("baac", "-"), "-b-c-");
}

// The longest run of characters that must appear is wanted, and the first of equal ones: "^第.章$"
// gives 第. An optional character breaks a run, so "ab?cd" gives "cd".
TEST(AWKStr, RequiredLiteralIsInEveryMatch) {
  const struct {
    const char* expr;
    const char* literal;
  } cases[] = {
      {"レイヤー", "レイヤー"},       {"[0-9]+ピクセル", "ピクセル"}, {"ab+c", "ab"},
      {"abc*d", "ab"},                {"x(ab|cd)yz", "yz"},           {"a|b", ""},
      {"(a|b)c", "c"},                {"終わり\\n始", "終わり"},      {"\\.txt", ".txt"},
      {"^第.章$", "第"},              {"[(]abc", "abc"},              {"ab?cd", "cd"},
  };
  for (const auto& c : cases) EXPECT_EQ(RequiredAwkLiteral(c.expr), c.literal) << c.expr;
  EXPECT_EQ(RequiredAwkLiterals("パッケージ|[0-9]ファイル"), (std::vector<std::string>{"パッケージ", "ファイル"}));
  EXPECT_EQ(RequiredAwkLiterals("(a|b)cd|[|]ef"), (std::vector<std::string>{"cd", "ef"}));
  // One branch without a literal empties the whole list, because a text holding no "abc" could
  // still match ".".
  EXPECT_TRUE(RequiredAwkLiterals("abc|.").empty());
}

}  // namespace
}  // namespace lumora
