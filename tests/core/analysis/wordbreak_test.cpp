#include "core/analysis/wordbreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/collation.h"
#include "core/text/cp932.h"
#include "core/text/textutil.h"

namespace lumora {
namespace {

using Items = std::vector<std::pair<int, std::string>>;

// Pairs each entry's position with its text, in list order. An entry gives its text only through
// the engine that recorded it, so both are needed here.
Items ItemsOf(const TWordBreakEngine& e, const TBreakWordList& list) {
  Items out;
  for (const auto& w : list) out.emplace_back(w.Position, std::string(e.WordOf(w)));
  return out;
}

// Gives the range end that Analyze expects: "漢字" is 4 here, although it has 6 bytes in UTF-8.
int WidthOf(const std::string& s) { return static_cast<int>(Cp932Width(std::string_view(s))); }

// One text has two expected lists because words and proper nouns are joined by different rules and
// may start or end at different places.
struct SegmentCase {
  const char* text;
  Items words;
  Items properNouns;
};

class Segmentation : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Segmentation, WholeRange) {
  const SegmentCase& c = GetParam();
  TWordBreakEngine e;
  e.Analyze(c.text, 1, WidthOf(c.text));
  EXPECT_EQ(ItemsOf(e, e.WordList()), c.words);
  EXPECT_EQ(ItemsOf(e, e.ProperNounList()), c.properNouns);
  EXPECT_FALSE(e.AnalyzeState());
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Segmentation,
    ::testing::Values(
        SegmentCase{"私は東京タワーへ行きました。",
                    {{1, "私は"}, {5, "東京タワーへ"}, {17, "行きました"}},
                    {{1, "私"}, {5, "東京タワー"}, {17, "行"}}},
        SegmentCase{"New York is big.", {{1, "New"}, {5, "York"}, {10, "is"}, {13, "big"}}, {{1, "New York "}}},
        SegmentCase{"U.S.A. and Mr. Smith",
                    {{1, "U.S.A."}, {8, "and"}, {12, "Mr."}, {16, "Smith"}},
                    {{1, "U.S.A. "}, {12, "Mr. Smith"}}},
        SegmentCase{"1,000円と3.14", {{1, "1,000円と"}, {10, "3"}, {12, "14"}}, {{1, "1,000円"}, {10, "3"}, {12, "14"}}},
        SegmentCase{"12:30に", {{1, "12"}, {4, "30"}, {6, "に"}}, {{1, "12:30"}}},
        SegmentCase{"don't stop", {{1, "don't"}, {7, "stop"}}, {{1, "don't "}}},
        SegmentCase{"コンピューター・システム", {{1, "コンピューター"}, {17, "システム"}}, {{1, "コンピューター・システム"}}},
        SegmentCase{"漢字-", {}, {{1, "漢字-"}}},
        SegmentCase{"カナABC", {{1, "カナ"}, {5, "ABC"}}, {{1, "カナ"}}},
        SegmentCase{"ABC 漢字", {{1, "ABC"}, {5, "漢字"}}, {{1, "ABC "}}},
        SegmentCase{"12abc", {{1, "12abc"}}, {{1, "12abc"}}},
        SegmentCase{"ＡＢＣ１２３", {}, {}},
        SegmentCase{"ﾊﾝｶｸｶﾅｰ", {{1, "ﾊﾝｶｸｶﾅｰ"}}, {{1, "ﾊﾝｶｸｶﾅｰ"}}},
        // A hiragana token never continues into kanji: the stem starts again.
        SegmentCase{"いい天気", {{1, "いい"}, {5, "天気"}}, {{5, "天気"}}},
        // Characters outside code page 932 count by their width in positions.
        SegmentCase{"😀漢字", {{3, "漢字"}}, {{3, "漢字"}}},
        // Han ideographs beyond code page 932 are kanji: the word stays whole.
        SegmentCase{"𠮷野家へ", {{1, "𠮷野家へ"}}, {{1, "𠮷野家"}}},
        SegmentCase{"﨑さん", {{1, "﨑さん"}}, {{1, "﨑"}}},
        // Hangul is no kanji: its words stand between spaces, as the alphabets' do.
        SegmentCase{"한국어 漢字", {{1, "한국어"}, {8, "漢字"}}, {{8, "漢字"}}}));

struct TokenCase {
  const char* text;
  std::vector<std::pair<std::string, int>> tokens;  // text and class
};

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, SplitAsTheTokenTableSays) {
  const std::string text = GetParam().text;
  std::vector<std::pair<std::string, int>> got;
  std::size_t p = 0;
  for (;;) {
    const TToken t = ReadToken(text, p, text.size());
    // A symbol at the end of the text still reports More, so one further read returns an empty
    // token. Without this exit the loop would never advance again.
    if (t.Length == 0) break;
    got.emplace_back(text.substr(p, t.Length), t.Class);
    EXPECT_EQ(t.Width, Cp932Width(std::string_view(text).substr(p, t.Length)));
    p += t.Length;
    if (!t.More) break;
  }
  // Tokens must cover the text without gaps: blanks and symbols are tokens too.
  EXPECT_EQ(p, text.size());
  EXPECT_EQ(got, GetParam().tokens);
}

// A token's class can change while it grows: an apostrophe or a capital turns lower-case letters
// into ccUpper. That class then decides about a period, which joins "Mr." but is cut off from
// "mr". Digits accept a comma but no period. Full-width letters count as symbols and stand alone.
INSTANTIATE_TEST_SUITE_P(
    Table, Tokens,
    ::testing::Values(TokenCase{"don't", {{"don't", ccUpper}}}, TokenCase{"e-mail", {{"e-mail", ccLower}}},
                      TokenCase{"abC", {{"abC", ccUpper}}}, TokenCase{"U.S.A.", {{"U.S.A.", ccUpper}}},
                      TokenCase{"Mr.", {{"Mr.", ccUpper}}}, TokenCase{"mr.", {{"mr", ccLower}, {".", ccPeriod}}},
                      TokenCase{"1,000", {{"1,000", ccDigit}}},
                      TokenCase{"3.14", {{"3", ccDigit}, {".", ccPeriod}, {"14", ccDigit}}},
                      TokenCase{"ーカナ", {{"ーカナ", ccKatakana}}}, TokenCase{"すーい", {{"すーい", ccHiragana}}},
                      TokenCase{"ＡＢ", {{"Ａ", ccSymbol}, {"Ｂ", ccSymbol}}},
                      TokenCase{"漢字かな", {{"漢字", ccKanji}, {"かな", ccHiragana}}}));

TEST(TokenReading, PastTheEndIsAnEmptyEndToken) {
  const TToken t = ReadToken("abc", 3, 3);
  EXPECT_EQ(t.Class, ccEnd);
  EXPECT_EQ(t.Length, 0u);
  EXPECT_FALSE(t.More);
  // A symbol is returned alone and says more follows, even at the range end.
  const TToken s = ReadToken("a.", 1, 2);
  EXPECT_EQ(s.Class, ccPeriod);
  EXPECT_TRUE(s.More);
  // A letter token that reaches the end says so.
  EXPECT_FALSE(ReadToken("ab", 0, 2).More);
}

TEST(TransitionTables, SampleEntries) {
  int after = 0;
  EXPECT_TRUE(TokenContinues(ccLower, ccApostrophe, after));
  // The last argument returns the class of the joined token, which is why "don't" is read as
  // ccUpper. It is checked only after a call that returned true.
  EXPECT_EQ(after, ccUpper);
  EXPECT_TRUE(TokenContinues(ccLongMark, ccHiragana, after));
  EXPECT_EQ(after, ccHiragana);
  EXPECT_FALSE(TokenContinues(ccLower, ccPeriod, after));
  EXPECT_FALSE(TokenContinues(ccDigit, ccPeriod, after));
  // The order of arguments matters: the class before comes first, the class that follows second.
  // Kanji may take a hiragana ending, but hiragana followed by kanji starts a new word.
  EXPECT_TRUE(WordContinues(ccKanji, ccHiragana));
  EXPECT_FALSE(WordContinues(ccHiragana, ccKanji));
  EXPECT_FALSE(WordContinues(ccSpace, ccUpper));
  // This pair joins "New York", while a lower-case word after the blank ends the run, as "is" does
  // in "New York is".
  EXPECT_TRUE(ProperNounContinues(ccSpace, ccUpper));
  EXPECT_FALSE(ProperNounContinues(ccSpace, ccLower));
  EXPECT_TRUE(ProperNounContinues(ccColon, ccDigit));
  EXPECT_FALSE(ProperNounContinues(ccPeriod, ccUpper));
}

TEST(AnalyzeRange, PositionsReferToTheWholeText) {
  // "漢字 " is 5 bytes; the range covers "東京 です" only.
  const std::string text = "漢字 東京 です";
  TWordBreakEngine e;
  e.Analyze(text, 6, WidthOf(text));
  EXPECT_EQ(ItemsOf(e, e.WordList()), (Items{{6, "東京"}, {11, "です"}}));
  // The UTF-8 offset is kept so the editor can select the item.
  ASSERT_EQ(e.WordList().size(), 2u);
  // Position and offset differ here: 東京 is at position 6 but at UTF-8 offset 7, since each of the
  // two kanji before it has three bytes instead of two.
  EXPECT_EQ(e.WordList()[0].Offset, text.find("東京"));
  EXPECT_EQ(e.WordList()[1].Offset, text.find("です"));
}

TEST(AnalyzeRange, CutCharactersAreLeftOut) {
  const std::string text = "漢字かな";  // bytes 1-2 漢, 3-4 字, 5-6 か, 7-8 な
  TWordBreakEngine e;
  e.Analyze(text, 2, 7);  // starts in 漢, ends in な
  EXPECT_EQ(ItemsOf(e, e.WordList()), (Items{{3, "字か"}}));
  e.Analyze(text, 1, 100);  // a range past the end stops at the end
  EXPECT_EQ(ItemsOf(e, e.WordList()), (Items{{1, "漢字かな"}}));
}

TEST(AnalyzeRange, EmptyRangesRecordNothing) {
  TWordBreakEngine e;
  e.Analyze("abc def", 1, 7);
  // The first run must leave entries behind, or the zero counts below would not show that an empty
  // range clears them.
  ASSERT_EQ(e.WordCount(), 2);
  e.Analyze("abc def", 5, 4);  // Last = First - 1
  EXPECT_EQ(e.WordCount(), 0);
  e.Analyze("abc def", 1, 7);
  e.Analyze("abc def", 1, 0);
  EXPECT_EQ(e.WordCount(), 0);
  EXPECT_TRUE(e.ProperNounList().empty());
}

TEST(AnalyzeRange, FirstBelowOneFails) {
  TWordBreakEngine e;
  e.Analyze("abc", 1, 3);
  try {
    e.Analyze("abc", 0, 3);
    FAIL() << "no error";
  } catch (const TAnalyzeError& err) {
    EXPECT_STREQ(err.what(), "Index が不正です");
  }
  // The failed call has already dropped the word of the earlier run, and the engine is not left in
  // its busy state, so it can be used again.
  EXPECT_EQ(e.WordCount(), 0);
  EXPECT_FALSE(e.AnalyzeState());
}

TEST(Progress, NotifiesEveryIntervalTokensAndEndsAtZero) {
  TWordBreakEngine e;
  // An interval below 1 is raised to 1.
  e.SetInterval(0);
  EXPECT_EQ(e.Interval(), 1);
  e.SetInterval(2);
  std::vector<int> rates;
  e.OnNoticeProgress = [&](TWordBreakEngine& sender) {
    EXPECT_EQ(&sender, &e);
    rates.push_back(sender.ProgressRate());
  };
  // Tokens: "ab" " " "cd" " " "ef", then the end token: 6 reads.
  e.Analyze("ab cd ef", 1, 8);
  // At tokens 1, 3 and 5 (positions 1, 4, 7 of 8), then the final 0.
  EXPECT_EQ(rates, (std::vector<int>{12, 50, 87, 0}));
}

TEST(Progress, StopRequestsAreHonouredAndCleared) {
  TWordBreakEngine e;
  e.SetInterval(1);
  // A request left from before is cleared at the start of the next run.
  e.SetStopAnalyze(true);
  e.Analyze("ab cd ef", 1, 8);
  // The pending request uses up this run: nothing is recorded, and the flag is down afterwards, so
  // the next Analyze works normally.
  EXPECT_EQ(e.WordCount(), 0);
  EXPECT_FALSE(e.StopAnalyze());

  // A request from the progress handler stops at the next check; items
  // recorded so far stay, the open run is dropped.
  int calls = 0;
  e.OnNoticeProgress = [&](TWordBreakEngine& s) {
    // With an interval of 1 the fourth notice comes at the blank after "cd", when "ab" is recorded
    // but "cd" is still open. Comparing with == raises the request just once.
    if (++calls == 4) s.SetStopAnalyze(true);
  };
  e.Analyze("ab cd ef", 1, 8);
  EXPECT_EQ(ItemsOf(e, e.WordList()), (Items{{1, "ab"}}));
  EXPECT_FALSE(e.AnalyzeState());
  EXPECT_FALSE(e.StopAnalyze());
  EXPECT_EQ(e.ProgressRate(), 0);
}

TEST(Progress, NestedAnalyzeIsIgnored) {
  TWordBreakEngine e;
  bool nested = false;
  e.OnNoticeProgress = [&](TWordBreakEngine& s) {
    // The state check makes sure that the inner call happens during a run. After the run it would
    // be a normal call and replace the lists.
    if (!nested && s.AnalyzeState()) {
      nested = true;
      s.Analyze("xyz", 1, 3);
    }
  };
  e.Analyze("ab cd", 1, 5);
  EXPECT_TRUE(nested);
  EXPECT_EQ(ItemsOf(e, e.WordList()), (Items{{1, "ab"}, {4, "cd"}}));
}

// Reads the words from the grid itself, not through the engine's RowWord. A grid that was never
// filled counts as one row.
std::vector<std::string> Rows(const TWordGrid& g) {
  std::vector<std::string> out;
  for (int r = 0; r < g.RowCount(); ++r) out.emplace_back(g.Word(r));
  return out;
}

std::vector<int> Positions(const TWordGrid& g) {
  std::vector<int> out;
  for (int r = 0; r < g.RowCount(); ++r) out.push_back(g.Position(r));
  return out;
}

TEST(Fill, FoldingKeepsTheFirstOccurrenceIgnoringCase) {
  TWordBreakEngine e;
  e.SortType = 4;
  e.Analyze("Apple apple APPLE", 1, 17);
  TWordGrid g;
  e.Folding = true;
  e.FillWordGrid(g);
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"Apple"}));
  EXPECT_EQ(Positions(g), (std::vector<int>{1}));
  // Folding and SortType are read when a grid is filled, so switching them needs a new Fill call
  // but no new Analyze.
  e.Folding = false;
  e.FillWordGrid(g);
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"Apple", "apple", "APPLE"}));
  EXPECT_EQ(Positions(g), (std::vector<int>{1, 7, 13}));
}

TEST(Fill, FoldingTrimsBlanksOfTheKey) {
  // "New York " and "New York" fold together; the first occurrence stays.
  TWordBreakEngine e;
  e.Folding = true;
  // Sort type 0 keeps text order, so the entry at position 1 comes before the one at position 14
  // and is the one that stays.
  e.SortType = 0;
  const std::string text = "New York is. New York";
  e.Analyze(text, 1, WidthOf(text));
  TWordGrid g;
  e.FillProperNounGrid(g);
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"New York "}));
}

TEST(Fill, ReverseOrdersByTheSpellingBackwards) {
  TWordBreakEngine e;
  e.SortType = 4;
  e.Analyze("run sun hat", 1, 11);
  TWordGrid g;
  e.FillWordReverseGrid(g);
  // The keys are "nur", "nus" and "tah", which gives this order. The grid still shows the normal
  // spelling, and RowReversedWord returns the key.
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"run", "sun", "hat"}));
  EXPECT_EQ(e.RowReversedWord(g, 2), "tah");
  e.FillWordGrid(g);
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"hat", "run", "sun"}));
}

struct SortCase {
  int sortType;
  std::vector<std::string> rows;
};

class SortTypes : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTypes, OrderWithTiesByPosition) {
  // Byte-wise orders use code page 932 bytes: あ 82A0, ア 8341, ｱ B1.
  const std::string text = "b B a ア あ ｱ A b";
  TWordBreakEngine e;
  e.SortType = GetParam().sortType;
  e.Analyze(text, 1, WidthOf(text));
  TWordGrid g;
  e.FillWordGrid(g);
  EXPECT_EQ(Rows(g), GetParam().rows);
}

// Type 0 is text order and type 1 plain byte order, with capitals first. Types 2 and 4 ignore case
// and settle ties by position, so "B" stays between the two "b". Type 3 puts equal spellings
// together, with both "b" before "B".
INSTANTIATE_TEST_SUITE_P(
    Table, SortTypes,
    ::testing::Values(SortCase{0, {"b", "B", "a", "ア", "あ", "ｱ", "A", "b"}},
                      SortCase{1, {"A", "B", "a", "b", "b", "あ", "ア", "ｱ"}},
                      SortCase{2, {"a", "A", "b", "B", "b", "あ", "ア", "ｱ"}},
                      SortCase{3, {"a", "A", "b", "b", "B", "あ", "ア", "ｱ"}},
                      SortCase{4, {"a", "A", "b", "B", "b", "あ", "ア", "ｱ"}}));

TEST(Fill, EmptyListLeavesTheGridAlone) {
  TWordBreakEngine e;
  e.Analyze("ab", 1, 2);
  TWordGrid g;
  e.FillWordGrid(g);
  ASSERT_EQ(Rows(g), (std::vector<std::string>{"ab"}));
  e.Analyze("漢字-", 1, 5);  // no word, one proper noun
  TWordGrid p;
  e.FillWordGrid(p);
  // Filling from an empty list does not clear the grid to zero rows. Its one row reads as an empty
  // word at position 1, so callers need no special case.
  EXPECT_EQ(p.RowCount(), 1);
  EXPECT_EQ(e.RowPosition(p, 0), 1);
  EXPECT_EQ(e.RowWord(p, 0), "");
}

TEST(Fill, RowsOfAnEarlierAnalysisReferToNothing) {
  TWordBreakEngine e;
  e.Analyze("alpha beta", 1, 10);
  TWordGrid g;
  e.FillWordGrid(g);
  ASSERT_EQ(e.RowWord(g, 1), "beta");
  e.Analyze("gamma", 1, 5);
  EXPECT_EQ(e.RowWord(g, 1), "");
  EXPECT_EQ(e.RowReversedWord(g, 1), "");
  // Position 1 is the answer for a row that refers to nothing, whether its analysis is gone or the
  // row number is out of range. It can't be told from a real first position, so check the word as
  // well.
  EXPECT_EQ(e.RowPosition(g, 1), 1);
  EXPECT_EQ(e.RowPosition(g, 99), 1);
}

TEST(Fill, StopDuringFillLeavesUnwrittenRowsEmpty) {
  TWordBreakEngine e;
  e.Analyze("a b c d e", 1, 9);
  // The interval and handler are set after Analyze, so only the notices of the fill are counted.
  // They come at rows 1 and 3, and the stop at the second leaves "a" and "b" written. The grid
  // already has its full five rows by then.
  e.SetInterval(2);
  int calls = 0;
  e.OnNoticeProgress = [&](TWordBreakEngine& s) {
    if (++calls == 2) s.SetStopAnalyze(true);
  };
  TWordGrid g;
  e.FillWordGrid(g);
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"a", "b", "", "", ""}));
  EXPECT_FALSE(e.StopAnalyze());

  // A stop while folding leaves the grid untouched.
  e.Folding = true;
  // The counter starts again so that the handler raises a second request, this time while repeats
  // are being folded.
  calls = 0;
  TWordGrid untouched;
  e.FillWordGrid(untouched);
  EXPECT_EQ(untouched.RowCount(), 1);
  EXPECT_EQ(e.RowWord(untouched, 0), "");
}

TEST(Memory, EntriesAreSmall) {
  static_assert(sizeof(TBreakWord) == 12);
  std::string text;
  for (int k = 0; k < 30000; ++k) text += "漢字と カナ ";
  TWordBreakEngine e;
  e.Analyze(text, 1, WidthOf(text));
  TWordGrid g;
  e.SortType = 4;
  e.FillWordGrid(g);
  e.FillProperNounGrid(g);
  const std::size_t entries = e.WordList().size() + e.ProperNounList().size();
  // Two words per repetition give 60000 entries, so passing 90000 needs over 30000 proper nouns as
  // well. This keeps the memory limit from being met by nearly empty lists.
  ASSERT_GT(entries, 90000u);
  // The limit is twice the 12 bytes of an entry, which leaves as much again for spare capacity and
  // other bookkeeping. It is read after both fills.
  EXPECT_LE(e.EntryMemoryBytes(), entries * 24);
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// A large text of real prose in mixed scripts (kanji, kana, Latin, half- and
// full-width, CR LF and LF), every copy with a numbered heading so that it has
// tens of thousands of distinct items: large enough for the engine to segment
// in slices and make its sort keys on several threads. It starts with a line
// end, so that analysing from its second byte takes the one-thread loop and
// gives the same positions.
std::string LargeMixedText() {
  std::ifstream in(std::string(LUMORA_TEST_DATA) + "/prose-ja.txt", std::ios::binary);
  const std::string prose((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(prose.empty());
  std::string text = "\n";
  for (int i = 0; text.size() < (std::size_t{3} << 20); ++i) {
    const auto n = [&](int k) { return std::to_string(k); };
    text += "第" + n(i) + "章 Item-" + n(i * 7) + " 節" + n(i * 3 + 1) + " Ref" + n(i * 13) + " ｶﾅ" + n(i % 97) + "号\r\n";
    text += prose;
  }
  return text;
}

// The rows a fill must give, worked out the plain way: one collation key per
// entry, a stable sort, and folding by a set of seen keys.
std::vector<std::pair<int, std::string>> ReferenceRows(const TWordBreakEngine& e, const TBreakWordList& list,
                                                       bool reverse, bool fold) {
  TCollationKeys keys;
  std::vector<std::pair<std::string, std::pair<int, std::string>>> work;
  std::set<std::string> seen;
  for (const auto& w : list) {
    const std::string word(e.WordOf(w));
    const std::string k = reverse ? ReverseString(word) : word;
    if (fold) {
      std::string_view t(k);
      while (!t.empty() && static_cast<unsigned char>(t.front()) <= 0x20) t.remove_prefix(1);
      while (!t.empty() && static_cast<unsigned char>(t.back()) <= 0x20) t.remove_suffix(1);
      if (!seen.insert(keys.Key(t, true)).second) continue;
    }
    work.push_back({keys.Key(k, true), {w.Position, word}});
  }
  std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, std::string>> rows;
  for (auto& w : work) rows.push_back(std::move(w.second));
  return rows;
}

TEST(LargeText, SlicedSegmentationMatchesTheOneThreadLoop) {
  const std::string text = LargeMixedText();
  const int width = WidthOf(text);
  TWordBreakEngine sliced, single;
  sliced.Analyze(text, 1, width);
  single.Analyze(text, 2, width);
  ASSERT_GT(single.WordList().size(), 100000u);
  EXPECT_EQ(ItemsOf(sliced, sliced.WordList()), ItemsOf(single, single.WordList()));
  EXPECT_EQ(ItemsOf(sliced, sliced.ProperNounList()), ItemsOf(single, single.ProperNounList()));
  EXPECT_FALSE(sliced.AnalyzeState());

  // A range that ends inside the text gives what the one-thread loop gives.
  TWordBreakEngine shortSliced, shortSingle;
  shortSliced.Analyze(text, 1, width / 2 + 1);
  shortSingle.Analyze(text, 2, width / 2 + 1);
  EXPECT_EQ(ItemsOf(shortSliced, shortSliced.WordList()), ItemsOf(shortSingle, shortSingle.WordList()));
  EXPECT_EQ(ItemsOf(shortSliced, shortSliced.ProperNounList()),
            ItemsOf(shortSingle, shortSingle.ProperNounList()));
}

TEST(LargeText, StopKeepsAPrefixOfTheItems) {
  const std::string text = LargeMixedText();
  TWordBreakEngine whole, stopped;
  whole.Analyze(text, 1, WidthOf(text));
  int notices = 0;
  stopped.OnNoticeProgress = [&](TWordBreakEngine& en) {
    if (++notices == 50) en.SetStopAnalyze(true);
  };
  stopped.Analyze(text, 1, WidthOf(text));
  EXPECT_FALSE(stopped.AnalyzeState());
  EXPECT_FALSE(stopped.StopAnalyze());
  EXPECT_EQ(stopped.ProgressRate(), 0);
  const auto all = ItemsOf(whole, whole.WordList());
  const auto part = ItemsOf(stopped, stopped.WordList());
  ASSERT_FALSE(part.empty());
  ASSERT_LT(part.size(), all.size());
  EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
}

TEST(LargeText, FillsMatchTheReferenceOrder) {
  const std::string text = LargeMixedText();
  for (const bool fold : {false, true}) {
    TWordBreakEngine e;
    e.SortType = 4;
    e.Folding = fold;
    e.Analyze(text, 1, WidthOf(text));
    for (const auto kind : {TWordListKind::Words, TWordListKind::ProperNouns}) {
      for (const bool reverse : {false, true}) {
        TWordGrid g;
        e.FillGrid(g, kind, reverse);
        std::vector<std::pair<int, std::string>> rows;
        for (int r = 0; r < g.RowCount(); ++r) rows.emplace_back(g.Position(r), std::string(g.Word(r)));
        EXPECT_EQ(rows, ReferenceRows(e, e.List(kind), reverse, fold))
            << "fold " << fold << " reverse " << reverse << " proper " << (kind == TWordListKind::ProperNouns);
      }
    }
  }
}

}  // namespace
}  // namespace lumora
