#include "core/langtools/readings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;
using V = std::vector<std::string>;

bool Has(const V& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(KanjiReader, ReadingsFromMeCab) {
  std::string error;
  auto reader = TKanjiReader::Open(&error);
  ASSERT_TRUE(reader) << error;
  // A clear word has one reading; guesses far below the best analysis are left out.
  EXPECT_EQ(reader->Readings("勉強"), V{"べんきょう"});
  // Only the best reading is fixed; further ones may follow it.
  EXPECT_EQ(reader->Readings("東京都").front(), "とうきょうと");
  // A kanji with several readings lists several.
  const V kado = reader->Readings("角");
  EXPECT_GE(kado.size(), 2u);
  EXPECT_TRUE(Has(kado, "かく") && Has(kado, "かど"));
  const V ashita = reader->Readings("明日");
  EXPECT_EQ(ashita.front(), "あした");
  EXPECT_TRUE(Has(ashita, "あす"));
  // Katakana words and other text keep their letters.
  EXPECT_EQ(reader->Readings("パソコンとPC").front(), "ぱそこんとPC");
  EXPECT_TRUE(reader->Readings("").empty());
  EXPECT_TRUE(reader->Readings("\xE3\x81").empty());  // cut UTF-8
  // However long the text, the number of readings stays within the limit.
  EXPECT_LE(reader->Readings(std::string(100000, 'a')).size(), TKanjiReader::kMaxReadings);
}

TEST(KanjiReader, MissingDictionary) {
  std::string error;
  EXPECT_FALSE(TKanjiReader::Open(&error, "/nonexistent/mecab-dictionary"));
  EXPECT_NE(error.find("mecab-ipadic-utf8"), std::string::npos);
}

TEST(Kana, KatakanaToHiragana) {
  // Half-width katakana, the long vowel mark and punctuation pass through unchanged.
  EXPECT_EQ(KatakanaToHiragana("ヴァイオリンとカタカナー、ｶﾅ"), "ゔぁいおりんとかたかなー、ｶﾅ");
  EXPECT_EQ(KatakanaToHiragana("ヵヶ"), "ゕゖ");
}

class SkkTest : public TempFolderTest {};

TEST_F(SkkTest, CandidatesOfAReading) {
  std::string error;
  auto skk = TSkkDictionary::Open(Fixture("skk-sample"), &error);
  ASSERT_TRUE(skk) << error;
  EXPECT_EQ(skk->Candidates("かんじ"), (V{"漢字", "幹事", "感じ"}));
  EXPECT_EQ(skk->Candidates("カンジ"), (V{"漢字", "幹事", "感じ"}));
  // Okurigana: "かく" is also 書く and 描く (the bracketed group adds nothing new).
  EXPECT_EQ(skk->Candidates("かく"), (V{"各", "角", "格", "書く", "描く"}));
  EXPECT_EQ(skk->Candidates(" たべる "), V{"食べる"});
  // A one-character stem with more than one kana after it is no word when the
  // reading has words of its own: not 兼んじ, 噛んじ, 似ほん, 煮ほん.
  EXPECT_EQ(skk->Candidates("にほん"), V{"日本"});
  EXPECT_EQ(skk->Candidates("にる"), (V{"似る", "煮る"}));
  EXPECT_EQ(skk->Candidates("あんどおあ"), V{"and/or"});
  EXPECT_EQ(skk->Candidates("/"), V{"スラッシュ"});
  EXPECT_TRUE(skk->Candidates("ない").empty());
  EXPECT_TRUE(skk->Candidates("").empty());
  EXPECT_TRUE(skk->Candidates(std::string(1000, 'a')).empty());
}

TEST_F(SkkTest, RealDictionaryWhenInstalled) {
  std::string error;
  auto skk = TSkkDictionary::Open(kDefaultSkkPath, &error);
  if (!skk) GTEST_SKIP() << error;
  const V kanji = skk->Candidates("かんじ");
  EXPECT_TRUE(Has(kanji, "漢字"));
  EXPECT_TRUE(Has(kanji, "感じ"));
  EXPECT_FALSE(Has(kanji, "兼んじ"));
  EXPECT_FALSE(Has(skk->Candidates("にほん"), "似ほん"));
  EXPECT_TRUE(Has(skk->Candidates("かく"), "書く"));
}

TEST_F(SkkTest, Failures) {
  std::string error;
  EXPECT_FALSE(TSkkDictionary::Open(Path("missing"), &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  // A file that opens but holds no entries is a failure too, with an error that names the format.
  EXPECT_FALSE(TSkkDictionary::Open(Write("empty", ";; only comments\n"), &error));
  EXPECT_NE(error.find("SKK"), std::string::npos);
}

}  // namespace
}  // namespace lumora
