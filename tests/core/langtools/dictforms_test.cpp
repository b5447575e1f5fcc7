// The translators' own dictionary files: EIJIRO text and PDIC one-line text,
// each in Shift_JIS and UTF-8, several dictionaries asked in order, and files
// that are refused.
#include "core/langtools/dictforms.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/langtools/batchlookup.h"
#include "core/langtools/dictlink.h"
#include "core/langtools/edict.h"
#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;

// A parser returns nothing for a line that lacks its form. An EIJIRO line needs the ■ mark and a
// headword before the colon, a PDIC line text on both sides of ///.
TEST(DictLines, EijiroAndPdicForms) {
  struct TCase {
    const char* line;
    bool eijiro;
    const char* headword;  // nullptr: not a line of the form
    const char* translation;
    std::vector<std::string> examples;
  };
  // A label before the colon moves in front of the translation, so "{他動-1} : 〔計画を〕断念する" gives
  // "{他動-1} 〔計画を〕断念する". Text after each ■・ becomes one example, which makes two in the ability
  // row.
  const TCase cases[] = {
      {"■abandon  {他動-1} : 〔計画を〕断念する■・They abandoned it.  断念した。", true, "abandon",
       "{他動-1} 〔計画を〕断念する", {"They abandoned it.  断念した。"}},
      {"■able : できる", true, "able", "できる", {}},
      {"■ability {名} : 能力■・a man of ability■・the ability to read", true, "ability", "{名} 能力",
       {"a man of ability", "the ability to read"}},
      {"■空 ｛名｝ : sky", true, "空", "｛名｝ sky", {}},
      {"■・an example line alone", true, nullptr, "", {}},
      {"abandon : no mark", true, nullptr, "", {}},
      {"■ : 見出しなし", true, nullptr, "", {}},
      {"apple /// りんご", false, "apple", "りんご", {}},
      {"  big apple   ///   ニューヨーク ", false, "big apple", "ニューヨーク", {}},
      {"apple ///", false, nullptr, "", {}},
      {"/// りんご", false, nullptr, "", {}},
      {"apple // りんご", false, nullptr, "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = c.eijiro ? ParseEijiroLine(c.line) : ParsePdicLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.headword != nullptr);
    // A refused line has no fields to compare, and its headword in the table is a null pointer, so
    // the checks below must not run for it.
    if (!parsed) continue;
    EXPECT_EQ(parsed->headword, c.headword);
    EXPECT_EQ(parsed->translation, c.translation);
    EXPECT_EQ(parsed->examples, c.examples);
  }
}

TEST(DictLines, FormOfAFile) {
  // Blank and stray lines do not spoil the choice: two ■ lines among three with text are enough.
  // In the next case two /// lines outweigh one ■ line.
  EXPECT_EQ(DetectDictForm({"■a : あ", "■b : び", "", "stray line"}), TDictForm::Eijiro);
  EXPECT_EQ(DetectDictForm({"a /// あ", "b /// び", "■c : し"}), TDictForm::PdicLine);
  EXPECT_EQ(DetectDictForm({"　？？？ /EDICT/", "語 [ご] /word/", "単語 [たんご] /word/"}), TDictForm::Edict);
  EXPECT_EQ(DetectDictForm({"just text", "", "more text"}), std::nullopt);
}

TEST(DictLines, ListSettingKeepsPathsWithSeparatorsAndBlanks) {
  const std::vector<std::string> paths{"/usr/share/edict/edict", "/home/me/辞書 フォルダ/EIJIRO.TXT", "/tmp/a;b",
                                       "/tmp/q\"uote"};
  // The third path holds the separator itself and the fourth a quotation mark, so joining has to
  // mark them in a way that splitting undoes.
  EXPECT_EQ(SplitDictionaryList(JoinDictionaryList(paths)), paths);
  EXPECT_EQ(SplitDictionaryList("/a;/b ; /c"), (std::vector<std::string>{"/a", "/b", "/c"}));
  EXPECT_TRUE(SplitDictionaryList("  ").empty());
}

class DictFormsTest : public TempFolderTest {};

// Each fixture holds the same kind of entries in its own form and code.
TEST_F(DictFormsTest, TextFormsInEveryCode) {
  struct TCase {
    const char* fixture;
    TDictForm form;
    const char* key;
    const char* answer;  // "$w|$j|$x"
  };
  // The abandon and apple rows ask a Shift_JIS and a UTF-8 fixture for the same word and expect
  // the same UTF-8 text, so a slip in decoding shows in one of them.
  const TCase cases[] = {
      {"eijiro-sjis.txt", TDictForm::Eijiro, "abandon",
       "abandon|{他動-1} 〔計画・活動などを〕断念する、中止する◆【類】give up\r\n"
       "{他動-2} 〔人・場所などを〕見捨てる、置き去りにする\r\n{名} 奔放、気まま|They abandoned the plan.  彼らはその計画を断念した。"},
      {"eijiro-utf8.txt", TDictForm::Eijiro, "abandon",
       "abandon|{他動-1} 〔計画・活動などを〕断念する、中止する◆【類】give up\r\n"
       "{他動-2} 〔人・場所などを〕見捨てる、置き去りにする\r\n{名} 奔放、気まま|They abandoned the plan.  彼らはその計画を断念した。"},
      // Characters only code page 932 holds, and the wave dash it maps to U+FF5E.
      {"eijiro-sjis.txt", TDictForm::Eijiro, "髙島屋", "髙島屋|Takashimaya〔百貨店〕|"},
      {"eijiro-sjis.txt", TDictForm::Eijiro, "～は言うまでもなく",
       "～は言うまでもなく|not to mention ～、～はもちろん|"},
      {"eijiro-utf8.txt", TDictForm::Eijiro, "コンピューター", "コンピューター|{名} computer|"},
      {"pdic-sjis.txt", TDictForm::PdicLine, "apple",
       "apple|りんご、リンゴ\r\n〔ニューヨーク市の俗称〕ビッグ・アップル|"},
      {"pdic-utf8.txt", TDictForm::PdicLine, "apple",
       "apple|りんご、リンゴ\r\n〔ニューヨーク市の俗称〕ビッグ・アップル|"},
      {"pdic-sjis.txt", TDictForm::PdicLine, "髙い", "髙い|high（「高い」の異体字）|"},
      {"pdic-utf8.txt", TDictForm::PdicLine, "コンピューター", "コンピューター|computer|"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fixture + std::string(" ") + c.key);
    // The rows share one index folder, so a fixture that comes up again, such as eijiro-sjis.txt
    // in the third row, is opened with its index already in place.
    const auto r = TEdictDictionary::Open(Fixture(c.fixture), Path("index"));
    ASSERT_TRUE(r.dictionary) << r.error;
    EXPECT_EQ(r.dictionary->Form(), c.form);
    // False asks for the whole headword, true, as further down, for a beginning. A field without
    // content leaves its place in the format empty, which is why several answers end in |.
    EXPECT_EQ(r.dictionary->Answer(c.key, false, "$w|$j|$x"), c.answer);
  }
  // Lines of one headword in a row are one entry; a prefix finds the headwords after it in order.
  const auto eijiro = TEdictDictionary::Open(Fixture("eijiro-utf8.txt"), Path("index")).dictionary;
  ASSERT_TRUE(eijiro);
  EXPECT_EQ(eijiro->EntryCount(), 7u);
  EXPECT_EQ(eijiro->Answer("ab", true, "$w"), "abandon\r\nabandoned\r\nability");
  EXPECT_EQ(eijiro->Answer("abandone", false, "$w"), "");
  // The kept index is mapped again and answers the same.
  const auto again = TEdictDictionary::Open(Fixture("eijiro-utf8.txt"), Path("index"));
  EXPECT_FALSE(again.rebuilt);
  EXPECT_EQ(again.dictionary->Answer("fly", false, "$j"), "{自動-1} 飛ぶ\r\n{名-1} ハエ");
}

TEST_F(DictFormsTest, DamagedOrForeignFilesAreRefusedWithAMessage) {
  struct TCase {
    std::string name, bytes;  // bytes empty: the damaged fixture
    const char* says;
  };
  // The explicit length in the nul.txt row is needed because a string built from the bare literal
  // would end at the first NUL byte.
  const TCase cases[] = {
      {"eijiro-damaged.txt", "", "は辞書として読めません。ファイルが壊れていないか確かめてください。\r英辞郎テキストとして読めない行 12/15，最初の読めない行 4"},
      {"nul.txt", std::string("■a : \0\0\0\x01\x02 b\n■c : d\n", 18), "壊れているか，テキストの辞書ではありません"},
      {"prose.txt", "吾輩は猫である。\n名前はまだ無い。\n", "どの形式でもありません"},
      {"empty.txt", "", "どの形式でもありません"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The name decides here, not the empty bytes: empty.txt has none either, yet it must be
    // written as a real, empty file.
    const std::string path = c.name == "eijiro-damaged.txt" ? Fixture(c.name) : Write(c.name, c.bytes);
    const auto r = TEdictDictionary::Open(path, Path("index"));
    EXPECT_FALSE(r.dictionary);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_TRUE(r.error.starts_with(path + "\r")) << r.error;
    // A refused file must leave no index behind, or a later open could find one for a dictionary
    // that was never readable.
    EXPECT_FALSE(std::filesystem::exists(Path("index/" + EdictIndexFileName(path))));
  }
}

TEST_F(DictFormsTest, SeveralDictionariesAnswerInTheirOrderUnderTheirNames) {
  TDictLinkOptions o;
  o.indexFolder = Path("index");
  o.dictionaryPaths = {Fixture("pdic-sjis.txt"), Fixture("eijiro-utf8.txt")};
  TDictionaryLink link(o);
  TLookupResult r = link.Lookup({"fly", "$w:$j", false, false});
  // The heading is the file name without its folder, and the blocks follow the order of
  // dictionaryPaths. Two translations of one headword are separate lines inside one block.
  EXPECT_EQ(r.answer, "【pdic-sjis.txt】\r\nfly:飛ぶ、ハエ\r\n【eijiro-utf8.txt】\r\nfly:{自動-1} 飛ぶ\r\n{名-1} ハエ");
  // Only the dictionaries that know the word speak.
  EXPECT_EQ(link.Lookup({"apple", "$w", false, false}).answer, "【pdic-sjis.txt】\r\napple");

  // Another order, set later, is asked the other way round.
  link.SetDictionaries({Fixture("eijiro-utf8.txt"), Fixture("pdic-sjis.txt")});
  // Setting a list drops the opened dictionaries; the next lookup opens the new ones by itself.
  EXPECT_FALSE(link.BuiltinReady());
  r = link.Lookup({"fly", "$w", false, false});
  EXPECT_EQ(r.answer, "【eijiro-utf8.txt】\r\nfly\r\n【pdic-sjis.txt】\r\nfly");

  // One dictionary alone answers without a name.
  link.SetDictionaries({Fixture("eijiro-sjis.txt")});
  EXPECT_EQ(link.Lookup({"fly", "$w", false, false}).answer, "fly");

  // A damaged one among them is told once; the others go on answering, still named.
  link.SetDictionaries({Fixture("eijiro-damaged.txt"), Fixture("pdic-utf8.txt")});
  r = link.Lookup({"banana", "$j", false, false});
  EXPECT_EQ(r.status, TLookupStatus::Answered);
  // The heading depends on the two configured paths, not on how many of them could be opened.
  EXPECT_EQ(r.answer, "【pdic-utf8.txt】\r\nバナナ");
  EXPECT_NE(r.notice.find("eijiro-damaged.txt\r"), std::string::npos) << r.notice;
  r = link.Lookup({"banana", "$j", false, false});
  EXPECT_EQ(r.notice, "");
  EXPECT_EQ(r.answer, "【pdic-utf8.txt】\r\nバナナ");
}

TEST_F(DictFormsTest, BatchLookupAsksTheSameList) {
  TDictLinkOptions o;
  o.indexFolder = Path("index");
  o.dictionaryPaths = {Fixture("eijiro-sjis.txt"), Fixture("pdic-sjis.txt")};
  TDictionaryLink link(o);
  // The blank line and the unknown word none add nothing, so four lines give two answers. The one
  // for fly holds the blocks of both dictionaries, the one for banana a single block.
  const TBatchResult r = RunBatchLookup(link, "fly\n\nbanana\nnone", "$w", false);
  EXPECT_EQ(r.status, TBatchStatus::Finished);
  EXPECT_EQ(r.AnswerText(), "【eijiro-sjis.txt】\r\nfly\r\n【pdic-sjis.txt】\r\nfly\r\n【pdic-sjis.txt】\r\nbanana\r\n");
  EXPECT_EQ(r.notice, "");

  // A damaged dictionary met first by a batch is told by the batch.
  link.SetDictionaries({Fixture("eijiro-damaged.txt"), Fixture("pdic-sjis.txt")});
  const TBatchResult damaged = RunBatchLookup(link, "banana\napple", "$w", false);
  EXPECT_EQ(damaged.AnswerText(), "【pdic-sjis.txt】\r\nbanana\r\n【pdic-sjis.txt】\r\napple\r\n");
  EXPECT_NE(damaged.notice.find("eijiro-damaged.txt"), std::string::npos);
}

TEST_F(DictFormsTest, IndexingIsNeededOnlyForNewOrChangedFiles) {
  // The test works on a copy in the temp folder because it appends to the file below.
  const std::string file = Write("my.txt", Read(Fixture("pdic-utf8.txt")));
  TDictLinkOptions o;
  o.indexFolder = Path("index");
  o.dictionaryPaths = {file};
  // A new link has nothing opened yet, so the reply rests on the index folder on disk. Asking does
  // not build the index; OpenBuiltin on the next line does, and returns an empty text on success.
  EXPECT_TRUE(TDictionaryLink(o).NeedsIndexing());
  EXPECT_EQ(TDictionaryLink(o).OpenBuiltin(), "");
  TDictionaryLink kept(o);
  EXPECT_FALSE(kept.NeedsIndexing());
  // The added line makes the kept index out of date. The link that is already open notices this,
  // and the lookup below brings the index up to date before it answers.
  Write("my.txt", Read(Fixture("pdic-utf8.txt")) + "cherry /// さくらんぼ\n");
  EXPECT_TRUE(kept.NeedsIndexing());
  EXPECT_EQ(kept.Lookup({"cherry", "$j", false, false}).answer, "さくらんぼ");
  EXPECT_FALSE(kept.NeedsIndexing());
}

TEST_F(DictFormsTest, DefaultListFromTheSettings) {
  const std::string ini = Write("lumora.ini", "[Setting]\r\nDictionaryFile=/old/edict\r\n");
  EXPECT_EQ(ConfiguredDictionaries(ini), std::vector<std::string>{"/old/edict"});
  WriteDictionaryList(ini, {"/d/EIJIRO.TXT", "/d/my dict.txt"});
  EXPECT_EQ(ConfiguredDictionaries(ini), (std::vector<std::string>{"/d/EIJIRO.TXT", "/d/my dict.txt"}));
  const std::vector<std::string> fallback = ConfiguredDictionaries(Write("empty.ini", ""));
  // With nothing configured the result depends on the machine: the default EDICT path is listed if
  // that file exists, and otherwise the list is empty.
  if (std::filesystem::exists(kDefaultEdictPath)) {
    EXPECT_EQ(fallback, std::vector<std::string>{kDefaultEdictPath});
  } else {
    EXPECT_TRUE(fallback.empty());
  }
}

}  // namespace
}  // namespace lumora
