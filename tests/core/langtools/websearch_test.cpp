/*
 * Follows a keyword into a search URL and a list file into the engines offered. HttpEncodeSjis
 * escapes the keyword, BuildSearchUrl puts the result into an engine's template, and
 * LoadSearchEngines gets the templates from the first candidate file it finds. The loading tests
 * write their lists into a temporary folder, except the last, which reads the list kept in the
 * source tree.
 */
#include "core/langtools/websearch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;

TEST(HttpEncode, ShiftJisBytes) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"a b", "a+b"},
      {"あ", "%82%a0"},
      {"ｱ", "%b1"},
      {"AZaz09@!$'()*-._", "AZaz09@!$'()*-._"},
      {"+&=/?%~", "%2b%26%3d%2f%3f%25%7e"},
      {"漢字 kanji", "%8a%bf%8e%9a+kanji"},
      // Outside code page 932: the UTF-8 bytes, not a question mark.
      {"😀", "%f0%9f%98%80"},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpEncodeSjis(c.text), c.want) << c.text;
}

// Only the first *KEYWORD* is replaced, in capitals or small letters; a template without one comes
// back unchanged.
TEST(HttpEncode, SearchUrl) {
  EXPECT_EQ(BuildSearchUrl("https://e.example/?q=*KEYWORD*&x=*KEYWORD*", "あ"),
            "https://e.example/?q=%82%a0&x=*KEYWORD*");
  EXPECT_EQ(BuildSearchUrl("https://e.example/?q=*keyword*", "a b"), "https://e.example/?q=a+b");
  EXPECT_EQ(BuildSearchUrl("https://e.example/static", "a"), "https://e.example/static");
  EXPECT_EQ(BuildSearchUrl("", "a"), "");
}

class EngineListTest : public TempFolderTest {};

TEST_F(EngineListTest, ReadsTheFirstListFound) {
  std::filesystem::create_directories(Path("user"));
  std::filesystem::create_directories(Path("program"));
  // Shift_JIS, with a comment, blanks, a quoted name and a line without URL.
  Write("program/SearchEngines.txt",
        "; comment\r\n\r\n  Google , https://g.example/?q=*KEYWORD*  \r\n"
        "\"\x8c\x9f\x8d\xf5, \x93\xf1\",https://k.example/*KEYWORD*,extra\r\n\x82\xbb\x82\xcc\x91\xbc\r\n");
  // Only the program folder holds a list so far, so loading has to pass over the missing user file
  // at index 0.
  const auto candidates = SearchEngineFileCandidates(Path("user"), Path("program"));
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], Path("user") + "/SearchEngines.txt");

  TSearchEngineList list = LoadSearchEngines(candidates);
  ASSERT_TRUE(list.loaded);
  // The comment and the blank line give no engine. The line without a URL still gives one, with an
  // empty template and a warning.
  ASSERT_EQ(list.engines.size(), 3u);
  EXPECT_EQ(list.engines[0].name, "Google");
  EXPECT_EQ(list.engines[0].urlTemplate, "https://g.example/?q=*KEYWORD*");
  // The quotes keep the comma inside the name, and the third field, "extra", does not end up in
  // the URL.
  EXPECT_EQ(list.engines[1].name, "検索, 二");
  EXPECT_EQ(list.engines[1].urlTemplate, "https://k.example/*KEYWORD*");
  EXPECT_EQ(list.engines[2].name, "その他");
  EXPECT_EQ(list.engines[2].urlTemplate, "");
  ASSERT_EQ(list.warnings.size(), 1u);
  EXPECT_EQ(list.warnings[0].text, "サーチエンジン[その他]の登録が正しくありません。");
  EXPECT_EQ(list.message.kind, TMessageKind::None);

  // The user's own copy wins.
  Write("user/SearchEngines.txt", "Mine,https://m.example/*KEYWORD*\n");
  // The candidates are the same as before, but index 0 now exists. One engine in the result shows
  // that the two lists are not merged.
  list = LoadSearchEngines(candidates);
  ASSERT_EQ(list.engines.size(), 1u);
  EXPECT_EQ(list.engines[0].name, "Mine");
}

TEST_F(EngineListTest, MissingAndUnreadable) {
  TSearchEngineList list = LoadSearchEngines({Path("none1"), Path("none2")});
  EXPECT_FALSE(list.loaded);
  EXPECT_EQ(list.message.text, kSearchEnginesMissingMessage);

  // A folder with the list's name is found but cannot be read as a file, so the message differs
  // from the one for a missing list.
  std::filesystem::create_directories(Path("folder/SearchEngines.txt"));
  list = LoadSearchEngines({Path("folder/SearchEngines.txt")});
  EXPECT_FALSE(list.loaded);
  EXPECT_EQ(list.message.text, kSearchEnginesOpenFailedMessage);
}

TEST(EngineList, ShippedListIsWellFormed) {
  const TSearchEngineList list = LoadSearchEngines({std::string(LUMORA_SOURCE_DIR) + "/data/SearchEngines.txt"});
  ASSERT_TRUE(list.loaded);
  EXPECT_GE(list.engines.size(), 4u);
  EXPECT_TRUE(list.warnings.empty());
  for (const auto& e : list.engines) {
    EXPECT_TRUE(e.urlTemplate.starts_with("https://")) << e.name;
    // A changed URL proves that the template has a place for the keyword.
    EXPECT_NE(BuildSearchUrl(e.urlTemplate, "語"), e.urlTemplate) << e.name;
    // Keywords are sent as escaped Shift_JIS bytes, so the URL has to tell the engine which
    // encoding it gets.
    EXPECT_NE(e.urlTemplate.find("Shift_JIS"), std::string::npos) << e.name;
  }
}

}  // namespace
}  // namespace lumora
