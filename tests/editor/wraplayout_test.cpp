#include "editor/model/wraplayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/model/columnindex.h"

namespace lumora::editor {
namespace {

LayoutSettings Settings(int width, bool leading, bool follow = false, bool wordBreak = false) {
  LayoutSettings s;
  s.wrapWidth = width;
  s.tabWidth = 4;
  s.WrapOption.Leading = leading;
  s.WrapOption.FollowPunctuation = follow;
  s.WrapOption.WordBreak = wordBreak;
  return s;
}

std::vector<std::string> Rows(std::string_view line, const LayoutSettings& s, bool endsWithBreak = false) {
  std::vector<std::uint32_t> br;
  BreakLine(line, endsWithBreak, s, br);
  std::vector<std::string> rows;
  std::size_t a = 0;
  for (std::uint32_t b : br) {
    rows.emplace_back(line.substr(a, b - a));
    a = b;
  }
  rows.emplace_back(line.substr(a));
  return rows;
}

using Rs = std::vector<std::string>;

// The line-breaking characters every editor of the program uses, as the
// program's users know them; the defaults must hold exactly these.
constexpr const char* kNoBegin = "、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ";
constexpr const char* kNoEnd = "（［｛「『([{｢";
constexpr const char* kHanging = "、。，．,.｡､";
// Characters near those of the lists, checked against the lists too.
constexpr const char* kOthers = "あぁッ〜…」〔a";

TEST(BreakLine, NoBeginCharacterNeverStartsARow) {
  // "あい" fills four columns; the next character would start row two.
  const std::u32string listed = ToU32(kNoBegin);
  for (char32_t c : ToU32(std::string(kNoBegin) + kOthers)) {
    const bool noBegin = listed.find(c) != std::u32string::npos;
    const std::string line = "あい" + Utf8Of(c) + "う";
    SCOPED_TRACE(Utf8Of(c));
    const Rs on = Rows(line, Settings(4, true));
    EXPECT_EQ(on[0], noBegin ? "あ" : "あい");
    const Rs off = Rows(line, Settings(4, false));
    EXPECT_EQ(off[0], "あい");
    EXPECT_EQ(off[1].substr(0, Utf8Of(c).size()), Utf8Of(c));
  }
}

TEST(BreakLine, NoEndCharacterNeverEndsARow) {
  const std::u32string listed = ToU32(kNoEnd);
  for (char32_t c : ToU32(std::string(kNoEnd) + kOthers)) {
    const bool noEnd = listed.find(c) != std::u32string::npos;
    // "あ" and c fill the row when c is narrow and "い" does not fit.
    const std::string line = "あ" + Utf8Of(c) + "いう";
    const int width = 2 + Cp932Width(c) + 1;
    SCOPED_TRACE(Utf8Of(c));
    const Rs on = Rows(line, Settings(width, true));
    EXPECT_EQ(on[0], noEnd ? "あ" : "あ" + Utf8Of(c));
    EXPECT_EQ(Rows(line, Settings(width, false))[0], "あ" + Utf8Of(c));
  }
}

TEST(BreakLine, HangingPunctuationStandsPastTheWidth) {
  const std::u32string listed = ToU32(kHanging);
  for (char32_t c : ToU32(std::string(kHanging) + "・!ー")) {
    const bool hangs = listed.find(c) != std::u32string::npos;
    const std::string p = Utf8Of(c);
    SCOPED_TRACE(p);
    // "あいう" fills six columns exactly.
    EXPECT_EQ(Rows("あいう" + p + "え", Settings(6, true, true)),
              hangs ? (Rs{"あいう" + p, "え"}) : (Rs{"あい", "う" + p + "え"}));
    EXPECT_EQ(Rows("あいう" + p + "え", Settings(6, true, false)), (Rs{"あい", "う" + p + "え"}));
    EXPECT_EQ(Rows("あいう" + p + "え", Settings(6, false, false)), (Rs{"あいう", p + "え"}));
    // The last character of the line hangs without a row of its own.
    if (hangs) {
      EXPECT_EQ(Rows("あいう" + p, Settings(6, true, true)), (Rs{"あいう" + p}));
    }
  }
  // A closing bracket after the hanging mark may not begin a row: no hanging then.
  EXPECT_EQ(Rows("あいう。」え", Settings(6, true, true)), (Rs{"あい", "う。」", "え"}));
}

TEST(BreakLine, WideCharactersAtTheEdgeMoveToTheNextRow) {
  struct Case {
    const char* line;
    int width;
    Rs rows;
  } cases[] = {
      {"abcdあ", 5, {"abcd", "あ"}},
      {"abcdあ", 6, {"abcdあ"}},
      {"あいう", 5, {"あい", "う"}},
      {"あい", 1, {"あ", "い"}},  // narrower than one character: one per row
      {"ｱｲｳｴｵ", 2, {"ｱｲ", "ｳｴ", "ｵ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Rows(c.line, Settings(c.width, true)), c.rows);
  }
}

TEST(BreakLine, TabsReachTheNextStop) {
  // Tab width 4: a(1) tab(3) b(1) tab(3) fills eight columns.
  EXPECT_EQ(Rows("a\tb\tc", Settings(8, false)), (Rs{"a\tb\t", "c"}));
  EXPECT_EQ(Rows("\t\t\t", Settings(6, false)), (Rs{"\t", "\t", "\t"}));
  EXPECT_EQ(ColumnOf("a\tb", 2, 4), 4);
  EXPECT_EQ(ColumnOf("あ\t", 3, 4), 2);
  EXPECT_EQ(RowWidth("あ\t", 4), 4);
  EXPECT_EQ(OffsetOfColumn("a\tb", 2, 4), 1u);  // inside the tab: its start
  EXPECT_EQ(OffsetOfColumn("aあb", 2, 4), 1u);  // inside the wide character
  int excess = 0;
  EXPECT_EQ(OffsetOfColumn("ab", 5, 4, &excess), 2u);
  EXPECT_EQ(excess, 3);
}

TEST(BreakLine, WordBreakKeepsEnglishWordsWhole) {
  struct Case {
    const char* line;
    int width;
    bool wordBreak;
    Rs rows;
  } cases[] = {
      {"hello world again", 10, true, {"hello ", "world ", "again"}},
      {"hello world again", 10, false, {"hello worl", "d again"}},
      {"abcdefghijkl", 5, true, {"abcde", "fghij", "kl"}},  // longer than a row: cut
      {"abcde fgh", 5, true, {"abcde ", "fgh"}},            // the blank hangs
      {"日本語English", 8, true, {"日本語", "English"}},
      {"don't stop", 7, true, {"don't ", "stop"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Rows(c.line, Settings(c.width, true, false, c.wordBreak)), c.rows);
  }
}

TEST(BreakLine, ReturnMarkOfAFullRowGetsARowUnlessItFollows) {
  LayoutSettings s = Settings(4, true);
  EXPECT_EQ(Rows("abcd", s, true), (Rs{"abcd", ""}));
  EXPECT_EQ(Rows("abc", s, true), (Rs{"abc"}));
  EXPECT_EQ(Rows("abcd", s, false), (Rs{"abcd"}));  // the text's last line has no return mark
  s.WrapOption.FollowRetMark = true;
  EXPECT_EQ(Rows("abcd", s, true), (Rs{"abcd"}));
}

TEST(BreakLine, NoWrapMeansOneRow) {
  LayoutSettings s = Settings(4, true);
  s.wordWrap = false;
  EXPECT_EQ(Rows("あいうえおかきくけこ", s), (Rs{"あいうえおかきくけこ"}));
}

// A caller that knows the line's width gets the rows a walk would find.
TEST(BreakLine, KnownWidthGivesTheSameRows) {
  const char* pieces[] = {"a", "あ", "\t", "ｶ", "。", " ", "word"};
  std::mt19937 rng(9);
  for (int k = 0; k < 3000; ++k) {
    std::string line;
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) line += pieces[rng() % std::size(pieces)];
    LayoutSettings s = Settings(4 + static_cast<int>(rng() % 40), true, rng() % 2, rng() % 2);
    s.WrapOption.FollowRetMark = rng() % 2;
    const bool endsWithBreak = rng() % 2;
    std::vector<std::uint32_t> walked, known;
    BreakLine(line, endsWithBreak, s, walked);
    BreakLine(line, endsWithBreak, s, known, static_cast<long>(Cp932Width(line)));
    ASSERT_EQ(known, walked) << line << " width " << s.wrapWidth;
  }
}

// The checkpoints of a long row answer as a walk from the row's start does,
// also after the text behind a checkpoint changed.
TEST(ColumnIndex, LongRowsAnswerAsAWalkFromTheStart) {
  const char* pieces[] = {"a", "あ", "\t", "ｶ", "😀", "abc def "};
  std::mt19937 rng(5);
  std::string row;
  while (row.size() < 60000) row += pieces[rng() % std::size(pieces)];
  ColumnIndex index;
  const std::size_t rowOffset = 1000;
  const int width = RowWidth(row, 4);
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 300; ++k) {
      std::size_t byte = rng() % (row.size() + 1);
      while (byte < row.size() && (static_cast<unsigned char>(row[byte]) & 0xC0) == 0x80) ++byte;
      ASSERT_EQ(index.ColumnOf(rowOffset, row, byte, 4), ColumnOf(row, byte, 4)) << byte;
      const int col = static_cast<int>(rng() % static_cast<unsigned>(width + 20));
      int e1 = -1, e2 = -1;
      ASSERT_EQ(index.OffsetOfColumn(rowOffset, row, col, 4, &e1), OffsetOfColumn(row, col, 4, &e2)) << col;
      ASSERT_EQ(e1, e2);
    }
    // An edit in the middle: a tab where there was a letter shifts what follows.
    const std::size_t at = row.find('a', row.size() / (round + 2));
    row.replace(at, 1, "\t\t");
    index.Edited(rowOffset + at);
  }
  // A row that starts where an edit happened is measured anew.
  index.Edited(rowOffset);
  row = std::string(5000, 'x');
  EXPECT_EQ(index.ColumnOf(rowOffset, row, 4000, 4), 4000);
}

}  // namespace
}  // namespace lumora::editor
