// Kanji facts from kanjidic: the line form, the real file of the kanjidic
// package, and a missing or foreign file.
#include "core/langtools/kanjidic.h"

#include <gtest/gtest.h>

#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;
using V = std::vector<std::string>;

TEST(KanjidicLine, Fields) {
  const auto f = ParseKanjidicLine(
      "字 3B7A U5b57 B40 C39 G1 S6 S7 F485 J3 N1281 DB2.17 I3m2.1 Q3040.7 ZSP2-3-2 Yzi4 Wja ジ あざ あざな -な T1 な "
      "T2 じ {character} {letter} {section of village}");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->kanji, "字");
  EXPECT_EQ(f->unicode, U'\u5b57');
  EXPECT_EQ(f->jis, "3B7A");
  EXPECT_EQ(f->on, V{"ジ"});
  EXPECT_EQ(f->kun, (V{"あざ", "あざな", "-な"}));
  // Name readings after T1; the radical's name after T2 is no reading.
  EXPECT_EQ(f->nanori, V{"な"});
  EXPECT_EQ(f->meanings, (V{"character", "letter", "section of village"}));
  EXPECT_EQ(f->strokes, 6);  // the second S is a miscount
  EXPECT_EQ(f->grade, 1);
  EXPECT_EQ(JisKuten(f->jis), "区点 27-90");

  for (const char* other : {"# KANJIDIC JIS X 0208 Kanji Information File", "", "abc 3021 U4e9c", "亜"}) {
    EXPECT_FALSE(ParseKanjidicLine(other)) << other;
  }
  // A kanji without grade, meanings or on readings.
  const auto bare = ParseKanjidicLine("〆 3046 U3006 S2 しめ");
  ASSERT_TRUE(bare);
  EXPECT_EQ(KanjiFactsText(*bare),
            "〆　音: —　訓: しめ\r\n　意味: —\r\n　画数 2　学年 —\r\n　JIS 3046（区点 16-38）　Unicode U+3006");
}

class KanjidicTest : public TempFolderTest {};

TEST_F(KanjidicTest, FactsFromTheRealKanjidic) {
  std::string error;
  auto dic = TKanjidic::Open(kDefaultKanjidicPath, &error);
  if (!dic) GTEST_SKIP() << error;
  EXPECT_GT(dic->Size(), 6000u);
  struct TCase {
    const char* kanji;
    const char* jis;
    char32_t unicode;
    const char* on;
    const char* kun;
    const char* meaning;
    int strokes, grade;
  };
  const TCase cases[] = {
      {"漢", "3441", U'\u6f22', "カン", nullptr, "China", 13, 3},
      {"字", "3B7A", U'\u5b57', "ジ", "あざ", "character", 6, 1},
      {"語", "386C", U'\u8a9e', "ゴ", "かた.る", "word", 14, 2},
      {"亜", "3021", U'\u4e9c', "ア", "つ.ぐ", "Asia", 7, 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kanji);
    const TKanjiFacts* f = dic->Find(c.kanji);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->jis, c.jis);
    EXPECT_EQ(f->unicode, c.unicode);
    EXPECT_NE(std::find(f->on.begin(), f->on.end(), c.on), f->on.end());
    if (c.kun) {
      EXPECT_NE(std::find(f->kun.begin(), f->kun.end(), c.kun), f->kun.end());
    }
    EXPECT_NE(std::find(f->meanings.begin(), f->meanings.end(), c.meaning), f->meanings.end());
    EXPECT_EQ(f->strokes, c.strokes);
    EXPECT_EQ(f->grade, c.grade);
  }
  // Each kanji of a word once, in order; kana and Latin letters are passed over.
  const auto facts = dic->FactsOfText("漢字の字a語");
  ASSERT_EQ(facts.size(), 3u);
  EXPECT_EQ(facts[0]->kanji, "漢");
  EXPECT_EQ(facts[1]->kanji, "字");
  EXPECT_EQ(facts[2]->kanji, "語");
  EXPECT_TRUE(KanjiFactsText(*facts[0]).starts_with("漢　音: カン"));
  // In another interface language every word of the facts is the window's.
  const TKanjiFactLabels english{"On", "Kun", "Names", "Meanings", "Strokes", "Grade", "primary", "jouyou", "names"};
  const std::string shown = KanjiFactsText(*facts[2], english);
  EXPECT_TRUE(shown.starts_with("語　On: ゴ　Kun: ")) << shown;
  EXPECT_NE(shown.find("\r\n　Meanings: word"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r\n　Strokes 14　Grade 2（primary）"), std::string::npos) << shown;
  for (const char* japanese : {"音", "訓", "意味", "画数", "学年", "小学校"}) {
    EXPECT_EQ(shown.find(japanese), std::string::npos) << japanese;
  }
}

TEST_F(KanjidicTest, MissingOrForeignFileIsNamedWithThePackage) {
  std::string error;
  EXPECT_FALSE(TKanjidic::Open(Path("kanjidic"), &error));
  EXPECT_TRUE(error.starts_with(Path("kanjidic") + "\rが見つかりません。")) << error;
  EXPECT_NE(error.find("kanjidic パッケージを入れてください"), std::string::npos);
  EXPECT_FALSE(TKanjidic::Open(Write("prose", "吾輩は猫である。\n"), &error));
  EXPECT_NE(error.find("kanjidic の形式ではありません"), std::string::npos);
  EXPECT_FALSE(TKanjidic::Open(dir_.string(), &error));
  EXPECT_NE(error.find("ファイルではありません"), std::string::npos);
}

}  // namespace
}  // namespace lumora
