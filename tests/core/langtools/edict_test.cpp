/*
 * Tests the EDICT support from the bottom up: parsing one line, expanding an answer format,
 * opening a dictionary with its index, and the topic that serves it to a conversation. Open takes
 * a dictionary file and an index folder, and either reuses the index kept there or builds a new
 * one. Several tests open the same file repeatedly, so the order of their steps decides whether an
 * index already exists.
 */
#include "core/langtools/edict.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;

// Holds a backslash and an n, not line breaks; the expansion turns each pair into CR LF.
constexpr const char* kTabFormat = "$w\\n=====\\n$j\\n-----\\n$x";

TEST(EdictLine, Forms) {
  struct Case {
    const char* line;
    std::vector<std::string> headwords, readings, glosses;
    bool common;
  };
  // The (P) group sets common and is not a gloss, and the EntL group is dropped. Semicolons
  // separate headwords and readings, whose tags such as (oK) are removed. Without brackets the
  // list of readings is empty.
  const Case cases[] = {
      {"勉強 [べんきょう] /(n,vs) (1) study/(n,vs) (2) diligence/(P)/",
       {"勉強"}, {"べんきょう"}, {"(n,vs) (1) study", "(n,vs) (2) diligence"}, true},
      {"スタディ /(n) study/", {"スタディ"}, {}, {"(n) study"}, false},
      {"辞書;字書(oK) [じしょ(P);ことばてん] /(n) dictionary/lexicon/(P)/EntL1234567X/",
       {"辞書", "字書"}, {"じしょ", "ことばてん"}, {"(n) dictionary", "lexicon"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto e = ParseEdictLine(c.line);
    // Has to stop the test, since e is dereferenced below.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->headwords, c.headwords);
    EXPECT_EQ(e->readings, c.readings);
    EXPECT_EQ(e->glosses, c.glosses);
    EXPECT_EQ(e->common, c.common);
  }
  // Refused are, in order: an empty line, a line without glosses, an unclosed reading, a missing
  // headword, the title line of the dictionary and an entry whose only gloss is empty.
  for (const char* bad : {"", "a line that is not an entry", "語 [ご /(n) unclosed/", " /(n) no headword/",
                          "\u3000？？？ /EDICT title line/", "語 [ご] //"}) {
    EXPECT_FALSE(ParseEdictLine(bad)) << bad;
  }
}

TEST(EdictFormat, OnePassExpansion) {
  struct Case {
    const char* format;
    TDictFields fields;
    const char* want;
  };
  // Codes that are not known, a lone $ and a backslash at the end stay as written. An empty field
  // leaves the text around it, so ($l) becomes ().
  const Case cases[] = {
      {kTabFormat, {"勉強", "[べんきょう] study", "", ""}, "勉強\r\n=====\r\n[べんきょう] study\r\n-----\r\n"},
      // What a field brings in is not expanded again.
      {"$w|$j|$x", {"$j", "\\n", "$w", ""}, "$j|\\n|$w"},
      {"$a $$ \\t $ \\", {"w", "j", "x", "l"}, "$a $$ \\t $ \\"},
      {"($l)\\n$x", {"w", "j", "", ""}, "()\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandDictFormat(c.format, c.fields), c.want) << c.format;
}

class EdictTest : public TempFolderTest {
 protected:
  // A failed open is reported here but does not stop the caller, which has to check the pointer
  // before using it.
  std::shared_ptr<TEdictDictionary> OpenFixture(bool* rebuilt = nullptr) {
    auto r = TEdictDictionary::Open(Fixture("edict-sample"), Path("index"));
    EXPECT_TRUE(r.dictionary) << r.error;
    if (rebuilt) *rebuilt = r.rebuilt;
    return r.dictionary;
  }
  // Keeps the order in which Find returns the entries, so the tests can check ranking as well as
  // content.
  static std::vector<std::string> Headwords(const TEdictDictionary& d, std::string_view key, bool forward) {
    std::vector<std::string> out;
    for (auto e : d.Find(key, forward)) out.emplace_back(d.Headword(e));
    return out;
  }
};

TEST_F(EdictTest, KeysAndAnswers) {
  auto d = OpenFixture();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->EntryCount(), 8u);
  EXPECT_EQ(d->Answer("勉強", false, kTabFormat),
            "勉強\r\n=====\r\n[べんきょう] (n,vs) (1) study; (n,vs) (2) diligence\r\n-----\r\n");
  using V = std::vector<std::string>;
  EXPECT_EQ(Headwords(*d, "べんきょう", false), V{"勉強"});
  // With forward set, every headword that begins with the key matches, not just the equal one.
  EXPECT_EQ(Headwords(*d, "勉強", true), (V{"勉強", "勉強会"}));
  // English words find entries by their glosses, common words first; "to study" is found as study.
  EXPECT_EQ(Headwords(*d, "study", false), (V{"勉強", "学ぶ", "スタディ"}));
  EXPECT_EQ(Headwords(*d, "fly", false), (V{"飛ぶ", "蝿"}));
  // Either headword finds the entry, and Headword returns the whole field with both of them.
  EXPECT_EQ(Headwords(*d, "字書", false), V{"辞書;字書"});
  EXPECT_EQ(Headwords(*d, "ことばてん", false), V{"辞書;字書"});
  // The dictionary itself does not undo English endings; DictionarySearch does that by trying
  // other words.
  EXPECT_TRUE(d->Find("flies", false).empty());
  EXPECT_TRUE(d->Find("？？？", true).empty());
  // An empty key finds nothing, even though each headword begins with it.
  EXPECT_TRUE(d->Find("", true).empty());
  // Several entries: each through the format, a line break between them.
  EXPECT_EQ(d->Answer("勉強", true, "$w"), "勉強\r\n勉強会");
  // The $j and \n inside the gloss come out unchanged, because inserted text is not expanded. $x
  // and $l are empty here, which leaves the two bars at the end.
  EXPECT_EQ(d->Answer("ドル記号", false, "$w|$j|$x|$l"),
            "ドル記号|[ドルきごう] (n) dollar sign, as in $j; a backslash and n: \\n||");
  EXPECT_EQ(d->Answer("nothing", false, kTabFormat), "");
}

TEST_F(EdictTest, IndexIsKeptAndRebuiltWhenTheDictionaryChanges) {
  // A copy, because the test appends to the dictionary below.
  const std::string dict = EdictCopy();
  auto open = [&] { return TEdictDictionary::Open(dict, Path("index")); };
  auto first = open();
  ASSERT_TRUE(first.dictionary) << first.error;
  EXPECT_TRUE(first.rebuilt);
  ASSERT_TRUE(std::filesystem::exists(first.indexPath));
  const auto stamp = std::filesystem::last_write_time(first.indexPath);

  auto again = open();
  ASSERT_TRUE(again.dictionary);
  EXPECT_FALSE(again.rebuilt);
  // The same file time shows that the second open did not write the index again.
  EXPECT_EQ(std::filesystem::last_write_time(again.indexPath), stamp);
  EXPECT_EQ(again.dictionary->Answer("study", false, "$w"), first.dictionary->Answer("study", false, "$w"));

  // An added word is found after the change, through a new index.
  std::ofstream(dict, std::ios::app) << "\xCC\xB5\x20\x5B\xA4\xE0\xA4\xEB\x5D\x20/(n) new word/\n";  // 無 [むる] in EUC-JP
  // The stream above is a temporary, closed at the end of its statement, so the new line is in the
  // file before this open looks at it.
  auto changed = open();
  ASSERT_TRUE(changed.dictionary);
  EXPECT_TRUE(changed.rebuilt);
  EXPECT_EQ(changed.dictionary->Answer("new word", false, "$w"), "無");
  // The old dictionary object still answers from the index it mapped.
  EXPECT_EQ(again.dictionary->Answer("勉強", false, "$w"), "勉強");
}

TEST_F(EdictTest, DamagedIndexIsRebuiltOrReadSafely) {
  auto r = TEdictDictionary::Open(Fixture("edict-sample"), Path("index"));
  ASSERT_TRUE(r.dictionary);
  const std::string path = r.indexPath;
  const std::string good = Read(path);
  // Lets go of the mapped index before the file is overwritten in place. Reading a mapped page
  // beyond the end of a shortened file would raise SIGBUS.
  r = {};

  // Cut short, garbage, and a header pointing past the end: all rebuilt.
  for (const std::string& bad : {good.substr(0, 40), std::string(good.size(), '\xFF'),
                                 good.substr(0, good.size() - 8)}) {
    // Write puts the test folder in front of the name, so the absolute index path is made relative
    // to it first.
    Write(std::filesystem::relative(path, dir_).string(), bad);
    auto again = TEdictDictionary::Open(Fixture("edict-sample"), Path("index"));
    ASSERT_TRUE(again.dictionary) << again.error;
    EXPECT_TRUE(again.rebuilt);
    EXPECT_EQ(again.dictionary->Answer("勉強", false, "$w"), "勉強");
  }

  // A header that still fits but tables overwritten: answers may be wrong, but
  // every read stays inside the file.
  std::string scrambled = good;
  // Leaves the first 200 bytes alone and inverts every seventh byte after them, for example 0x41
  // to 0xBE, so that each byte touched really changes.
  for (std::size_t i = 200; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(0xFF - scrambled[i]);
  Write(std::filesystem::relative(path, dir_).string(), scrambled);
  auto damaged = TEdictDictionary::Open(Fixture("edict-sample"), Path("index"));
  ASSERT_TRUE(damaged.dictionary);
  for (const char* key : {"勉強", "study", "a", "べ"}) {
    for (bool forward : {false, true}) {
      const auto found = damaged.dictionary->Find(key, forward);
      // The limit has to hold even when the counts in the tables are wrong.
      EXPECT_LE(found.size(), kMaxEntriesPerAnswer);
      // The answer is thrown away; the call is there to follow the damaged tables for each entry
      // found.
      for (auto e : found) damaged.dictionary->Answer(std::string(damaged.dictionary->Headword(e)), forward, kTabFormat);
    }
  }
}

TEST_F(EdictTest, WorksWithoutAPlaceToKeepTheIndex) {
  // A regular file stands where a folder is needed, so the index folder cannot be created,
  // whatever the user's rights.
  Write("file", "x");
  auto r = TEdictDictionary::Open(Fixture("edict-sample"), Path("file") + "/index");
  ASSERT_TRUE(r.dictionary) << r.error;
  // An empty path tells the caller that no index was kept; the dictionary works all the same.
  EXPECT_EQ(r.indexPath, "");
  EXPECT_EQ(r.dictionary->Answer("勉強", false, "$w"), "勉強");
}

TEST_F(EdictTest, FailuresAndStop) {
  auto missing = TEdictDictionary::Open(Path("no-such-dictionary"), Path("index"));
  EXPECT_FALSE(missing.dictionary);
  EXPECT_NE(missing.error.find("no-such-dictionary"), std::string::npos);

  auto notEdict = TEdictDictionary::Open(Write("plain.txt", "just some text\nwithout entries\n"), Path("index"));
  EXPECT_FALSE(notEdict.dictionary);
  EXPECT_NE(notEdict.error.find("EDICT"), std::string::npos);

  // Set before the open, so the build ends early and must leave no index file behind.
  std::atomic<bool> stop{true};
  auto stopped = TEdictDictionary::Open(Fixture("edict-sample"), Path("index"), {}, &stop);
  EXPECT_FALSE(stopped.dictionary);
  EXPECT_FALSE(std::filesystem::exists(Path("index") + "/" + EdictIndexFileName(Fixture("edict-sample"))));

  std::vector<int> progress;
  // The stopped run left no index, so this open has to build one and report progress; with an
  // index in place there might be nothing to report.
  auto built = TEdictDictionary::Open(Fixture("edict-sample"), Path("index"), [&](int p) { progress.push_back(p); });
  ASSERT_TRUE(built.dictionary);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(EdictTest, TopicAnswersTheConversation) {
  auto d = OpenFixture();
  ASSERT_TRUE(d);
  TEdictTopic topic(d);
  TDirectConversation conv(topic);
  std::string answer;
  EXPECT_EQ(conv.Poke("Open", ""), TCallStatus::Ok);
  EXPECT_EQ(conv.Poke("Format", "$w=$j"), TCallStatus::Ok);
  EXPECT_EQ(conv.Poke("Config", "t3"), TCallStatus::Ok);
  // A poke hands over the word, and the request of the same name fetches the answer in the format
  // poked before.
  EXPECT_EQ(conv.Poke("ForwardSearch", "スタ"), TCallStatus::Ok);
  EXPECT_EQ(conv.Request("ForwardSearch", answer), TCallStatus::Ok);
  EXPECT_EQ(answer, "スタディ=(n) study");
  EXPECT_EQ(conv.Poke("Find", "スタ"), TCallStatus::Ok);
  // Find wants the whole word, so the beginning alone matches nothing. The call is still Ok and
  // has to replace the earlier text in answer with an empty string.
  EXPECT_EQ(conv.Request("Find", answer), TCallStatus::Ok);
  EXPECT_EQ(answer, "");
  EXPECT_EQ(conv.Poke("Unknown", "x"), TCallStatus::Refused);
  EXPECT_EQ(conv.Request("Unknown", answer), TCallStatus::Refused);
}

}  // namespace
}  // namespace lumora
