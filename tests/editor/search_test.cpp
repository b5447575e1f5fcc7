/*
 * Pins down which stretch of text a TextMatcher reports for a pattern, a set of options and a
 * starting offset. Find and FindBack put the text into a new TextDocument and ask a new matcher
 * for one hit, so no state passes between checks. Table-driven tests list their inputs as Case
 * rows and hand them to RunCases, while the tests of direction, single-place matching and the
 * empty pattern call the helpers or the matcher directly. Offsets and lengths count UTF-8 bytes of
 * the searched text, with CR LF as two, so a hit can be longer or shorter than its pattern.
 */
#include "editor/model/search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora::editor {
namespace {

using namespace SearchOption;

// Searches from byte offset `from` towards the end. The hit holds offsets and not references, so
// it stays usable after the local document is gone.
std::optional<SearchHit> Find(std::string_view text, std::string_view pattern, SearchOptions o,
                              std::size_t from = 0) {
  TextDocument d;
  d.SetText(text);
  return TextMatcher(pattern, o).FindForward(d, from);
}

// Searches towards the start. `point` bounds the end of a hit, not its beginning: a hit may end at
// the point but not beyond it.
std::optional<SearchHit> FindBack(std::string_view text, std::string_view pattern, SearchOptions o,
                                  std::size_t point) {
  TextDocument d;
  d.SetText(text);
  return TextMatcher(pattern, o).FindBackward(d, point);
}

struct Case {
  const char* name;
  const char* text;
  const char* pattern;
  SearchOptions options;
  // Offset and length in bytes, or nullopt when the search must fail.
  std::optional<SearchHit> hit;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The rows share one EXPECT_EQ, so the row's name is what tells a reader which of them failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find(c.text, c.pattern, c.options), c.hit);
  }
}

// Without MatchCase, case is folded beyond ASCII, but width and kana type still separate
// characters. Lengths follow the encoding: four Greek letters of two bytes give 8, and "café"
// gives 5 because é takes two.
TEST(TextMatcher, CaseFoldingCoversEveryScript) {
  RunCases({
      {"ascii", "xABCx", "abc", Forward, SearchHit{1, 3}},
      {"ascii match case", "xABCx", "abc", Forward | MatchCase, std::nullopt},
      {"full-width", "ＡＢＣ", "ａｂｃ", Forward, SearchHit{0, 9}},
      {"full-width match case", "ＡＢＣ", "ａｂｃ", Forward | MatchCase, std::nullopt},
      {"greek", "ΑΒΓΩ", "αβγω", Forward, SearchHit{0, 8}},
      {"cyrillic with yo", "ЁЖЯ", "ёжя", Forward, SearchHit{0, 6}},
      {"roman numerals", "ⅠⅡⅩ", "ⅰⅱⅹ", Forward, SearchHit{0, 9}},
      {"roman numerals match case", "ⅠⅡ", "ⅰⅱ", Forward | MatchCase, std::nullopt},
      {"no folding across width", "ＡＢＣ", "abc", Forward, std::nullopt},
      {"kana never fold", "ぱそこん", "パソコン", Forward, std::nullopt},
      {"latin with accents", "au café", "CAFÉ", Forward, SearchHit{3, 5}},
      {"accents match case", "au café", "CAFÉ", Forward | MatchCase, std::nullopt},
      {"armenian", "ԲԱՐԵՎ", "բարեվ", Forward, SearchHit{0, 10}},
  });
}

// A half-width kana and its following voice mark are compared as one full-width character. ｶﾞ
// therefore matches ガ over 6 bytes and does not match カ, whereas ﾝﾞ has no voiced form and stays
// two characters. The length comes from the text: ﾊﾟｿｺﾝ is five characters of three bytes, 15, and
// パソコン is 12. Case folding still applies on top unless MatchCase is set.
TEST(TextMatcher, NoMatchZenkakuWidensSingleByteCharacters) {
  RunCases({
      {"voiced kana", "ﾊﾟｿｺﾝ", "パソコン", Forward | NoMatchZenkaku, SearchHit{0, 15}},
      {"either side", "パソコン", "ﾊﾟｿｺﾝ", Forward | NoMatchZenkaku, SearchHit{0, 12}},
      {"off", "ﾊﾟｿｺﾝ", "パソコン", Forward, std::nullopt},
      {"ga", "xｶﾞ", "ガ", Forward | NoMatchZenkaku, SearchHit{1, 6}},
      {"vu", "ｳﾞ", "ヴ", Forward | NoMatchZenkaku, SearchHit{0, 6}},
      {"voiced kana is not its base", "ｶﾞ", "カ", Forward | NoMatchZenkaku, std::nullopt},
      {"mark without a voiced form", "ﾝﾞ", "ン゛", Forward | NoMatchZenkaku, SearchHit{0, 6}},
      {"small kana", "ｧｬｯｰ", "ァャッー", Forward | NoMatchZenkaku, SearchHit{0, 12}},
      {"digits", "a123", "１２３", Forward | NoMatchZenkaku, SearchHit{1, 3}},
      {"letters and case", "abc", "ＡＢＣ", Forward | NoMatchZenkaku, SearchHit{0, 3}},
      {"letters, case kept", "abc", "ＡＢＣ", Forward | NoMatchZenkaku | MatchCase, std::nullopt},
      {"letters, same case", "abc", "ａｂｃ", Forward | NoMatchZenkaku | MatchCase, SearchHit{0, 3}},
      {"hiragana stays apart", "ﾊﾟｿｺﾝ", "ぱそこん", Forward | NoMatchZenkaku, std::nullopt},
  });
}

TEST(TextMatcher, NoMatchZenkakuPunctuationTable) {
  // Each single-byte character and the code page 932 code of its full-width form.
  const std::pair<char32_t, std::uint16_t> table[] = {
      {U' ', 0x8140},  {U'!', 0x8149},  {U'"', 0x8168},  {U'#', 0x8194},  {U'$', 0x8190},  {U'%', 0x8193},
      {U'&', 0x8195},  {U'\'', 0x8166}, {U'(', 0x8169},  {U')', 0x816A},  {U'*', 0x8196},  {U'+', 0x817B},
      {U',', 0x8143},  {U'-', 0x817C},  {U'.', 0x8144},  {U'/', 0x815E},  {U':', 0x8146},  {U';', 0x8147},
      {U'<', 0x8183},  {U'=', 0x8181},  {U'>', 0x8184},  {U'?', 0x8148},  {U'@', 0x8197},  {U'[', 0x816D},
      {U'\\', 0x818F}, {U']', 0x816E},  {U'^', 0x814F},  {U'_', 0x8151},  {U'`', 0x814D},  {U'{', 0x816F},
      {U'|', 0x8162},  {U'}', 0x8170},  {U'~', 0x8150},  {0xFF61, 0x8142}, {0xFF62, 0x8175}, {0xFF63, 0x8176},
      {0xFF64, 0x8141}, {0xFF65, 0x8145}, {0xFF70, 0x815B}, {0xFF9E, 0x814A}, {0xFF9F, 0x814B},
  };
  for (const auto& [narrow, code] : table) {
    // The high byte is the lead byte and the low byte the trail byte: 0x8149 is decoded from 0x81
    // and 0x49.
    const char32_t wide = cp932::DecodePair(static_cast<unsigned char>(code >> 8), code & 0xFF);
    const std::string text = "x" + Utf8Of(narrow) + "y";
    SCOPED_TRACE(text);
    // The hit starts at 1, after the "x", and has the narrow character's size: one byte for ASCII,
    // three for the half-width forms from U+FF61 on.
    EXPECT_EQ(Find(text, Utf8Of(wide), Forward | NoMatchZenkaku), (SearchHit{1, Utf8Of(narrow).size()}));
    // The same pair must fail without the flag, which shows that the flag alone makes them equal.
    EXPECT_EQ(Find(text, Utf8Of(wide), Forward), std::nullopt);
  }
}

// Both neighbours of a hit must be delimiters or an edge of the line or text. Kanji, half-width
// kana and digits count as letters, the underscore does not. A rejected candidate does not end the
// search: in "cats cat" offset 0 fails and offset 5 is found.
TEST(TextMatcher, WholeWordNeedsDelimitersAround) {
  RunCases({
      {"sentence", "a cat.", "cat", Forward | WholeWord, SearchHit{2, 3}},
      {"underscore delimits", "cat_s", "cat", Forward | WholeWord, SearchHit{0, 3}},
      {"plural", "cats", "cat", Forward | WholeWord, std::nullopt},
      {"inside", "concatenate", "cat", Forward | WholeWord, std::nullopt},
      {"after a kanji", "猫cat", "cat", Forward | WholeWord, std::nullopt},
      {"before a kanji", "cat猫", "cat", Forward | WholeWord, std::nullopt},
      {"line start and text end", "x\r\ncat", "cat", Forward | WholeWord, SearchHit{3, 3}},
      {"half-width kana are letters", "ｱcat", "cat", Forward | WholeWord, std::nullopt},
      {"digits are letters", "1cat", "cat", Forward | WholeWord, std::nullopt},
      {"a delimiter cannot begin a hit", "a .cat", ".cat", Forward | WholeWord, std::nullopt},
      {"second occurrence", "cats cat", "cat", Forward | WholeWord, SearchHit{5, 3}},
  });
}

// Skipped characters lie between two matched ones and count towards the length: 検, CR LF, 索 is 3 +
// 2 + 3 = 8. Blanks before or after the match stay outside the hit. A space in the pattern is
// never optional, so "a b" does not match "ab".
TEST(TextMatcher, IncludeCrLfAndSpaceSkipBetweenCharacters) {
  const SearchOptions skip = Forward | IncludeCRLF | IncludeSpace;
  RunCases({
      {"across a line end", "検\r\n索", "検索", skip, SearchHit{0, 8}},
      {"full-width space", "検　索", "検索", skip, SearchHit{0, 9}},
      {"leading blank not in the hit", " 検索", "検索", skip, SearchHit{1, 6}},
      {"trailing blank not in the hit", "検索 x", "検索", skip, SearchHit{0, 6}},
      {"any number", "検 \t\r\n\r\n　索", "検索", skip, SearchHit{0, 15}},
      {"line ends only", "検\r\n索", "検索", Forward | IncludeCRLF, SearchHit{0, 8}},
      {"spaces need their flag", "検 索", "検索", Forward | IncludeCRLF, std::nullopt},
      {"off", "検\r\n索", "検索", Forward, std::nullopt},
      {"pattern spaces must match", "ab", "a b", skip, std::nullopt},
      {"pattern space matches first", "a b", "a b", skip, SearchHit{0, 3}},
      {"other characters still fail", "検x索", "検索", skip, std::nullopt},
      {"line end in the pattern", "abc\r\ndef", "c\r\nd", Forward, SearchHit{2, 4}},
  });
}

TEST(TextMatcher, StartAndDirectionWithoutWrapping) {
  const std::string t = "abc abc abc";
  EXPECT_EQ(Find(t, "abc", Forward, 0), (SearchHit{0, 3}));
  // Offset 1 lies inside the first "abc", so the next possible start is 4.
  EXPECT_EQ(Find(t, "abc", Forward, 1), (SearchHit{4, 3}));
  EXPECT_EQ(Find(t, "abc", Forward, 9), std::nullopt);  // no wrap to the start
  // The direction comes from the method called: passing Forward to FindBackward still searches
  // backwards.
  EXPECT_EQ(FindBack(t, "abc", Forward, 11), (SearchHit{8, 3}));
  EXPECT_EQ(FindBack(t, "abc", Forward, 8), (SearchHit{4, 3}));
  EXPECT_EQ(FindBack(t, "abc", Forward, 6), (SearchHit{0, 3}));  // starts at least 3 before
  EXPECT_EQ(FindBack(t, "abc", Forward, 2), std::nullopt);      // no wrap to the end
  // Overlapping hits: backward never ends inside the point's hit.
  EXPECT_EQ(FindBack("aaaa", "aa", 0, 2), (SearchHit{0, 2}));
  // The first "aa" ends at 2, past the point 1.
  EXPECT_EQ(FindBack("aaaa", "aa", 0, 1), std::nullopt);
  // A backward hit only has to end before the point: a folded hit shorter
  // than the search string (ﾊﾟｿｺﾝ is 5 code page 932 bytes, パソコン 8) is
  // found just before the current one.
  EXPECT_EQ(FindBack("パソコン", "ﾊﾟｿｺﾝ", NoMatchZenkaku, 12), (SearchHit{0, 12}));
  // The hit ends exactly at the point, which is allowed; with 14 below, the same hit would reach
  // one byte too far.
  EXPECT_EQ(FindBack("ﾊﾟｿｺﾝ", "パソコン", NoMatchZenkaku, 15), (SearchHit{0, 15}));
  // The half-width word fills bytes 0 to 15 and two spaces follow, so 17 is where the full-width
  // word starts.
  EXPECT_EQ(FindBack("ﾊﾟｿｺﾝ  パソコン", "パソコン", NoMatchZenkaku, 17), (SearchHit{0, 15}));
  EXPECT_EQ(FindBack("ﾊﾟｿｺﾝ", "パソコン", NoMatchZenkaku, 14), std::nullopt);
  EXPECT_EQ(FindBack("xパソコン", "ﾊﾟｿｺﾝ", NoMatchZenkaku, 13), (SearchHit{1, 12}));
  EXPECT_EQ(FindBack("xパソコン", "ﾊﾟｿｺﾝ", NoMatchZenkaku, 4), std::nullopt);
  // Across lines both ways.
  const std::string lines = "x abc\r\nabc\r\ny";
  EXPECT_EQ(Find(lines, "abc", Forward, 3), (SearchHit{7, 3}));
  EXPECT_EQ(FindBack(lines, "abc", 0, 7), (SearchHit{2, 3}));
  // The text is 13 bytes long, so a point past its end still finds the hit.
  EXPECT_EQ(FindBack(lines, "c\r\na", 0, 14), (SearchHit{4, 4}));
}

// MatchAt does not search onward: offset 1 gives nothing although a match begins at 2.
TEST(TextMatcher, MatchAtTestsOnePlace) {
  TextDocument d;
  d.SetText("abc\r\nabc");
  const TextMatcher m("c\r\na", Forward);
  EXPECT_EQ(m.MatchAt(d, 2), (SearchHit{2, 4}));
  EXPECT_EQ(m.MatchAt(d, 1), std::nullopt);
}

// An empty pattern would otherwise fit at any offset with length 0; both directions must report no
// hit instead.
TEST(TextMatcher, EmptyPatternFindsNothing) {
  EXPECT_EQ(Find("abc", "", Forward), std::nullopt);
  EXPECT_EQ(FindBack("abc", "", 0, 3), std::nullopt);
}

}  // namespace
}  // namespace lumora::editor
