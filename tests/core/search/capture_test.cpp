/*
 * Checks a capture that runs a list of keyword expressions over rows of text, along with the
 * reading of keyword files and the sorting of grid rows. Keyword lines go through
 * ParseWordGroupLine into TWordGroupCapture, and its hits are flattened into tuples that can be
 * compared as a whole. The order of hits counts too: keyword line by keyword line, and down the
 * text within each. Two slow reference scans built on TAWKStr go row by row and carry the
 * unmatched tail into the next row. Random texts from fixed seeds must give the same hits in the
 * engine as in those scans.
 */
#include "core/search/capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "core/search/awkstr.h"
#include "core/search/sortgrid.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::vector<TKeywordLine> Keywords(std::initializer_list<const char*> lines) {
  std::vector<TKeywordLine> out;
  // Lines are numbered from 1 in list order, as in a file, and blank ones take a number too.
  std::size_t n = 0;
  for (const char* l : lines) out.push_back(ParseWordGroupLine(l, ++n));
  return out;
}

// (row, matched, body) of each hit.
std::vector<std::tuple<std::size_t, std::string, std::string>> Hits(const TCaptureResult& r) {
  std::vector<std::tuple<std::size_t, std::string, std::string>> out;
  // The tuples hold their own strings, so Hits can be called on the temporary that Run returns.
  for (const auto& h : r.hits) out.emplace_back(h.row, h.matched, h.body);
  return out;
}

// Row 1 ends in 日本 and row 2 begins with 語, so the first hit belongs to row 1 and its body is both
// rows joined. Row 3 holds the word twice and gives two equal tuples, since a tuple does not tell
// where in the row the hit lies.
TEST(WordGroupCapture, HitOverARowEndIsFoundOnceWithTheEarlierRow) {
  const TWordGroupCapture capture({"これは日本", "語の文です。", "日本語と日本語"});
  const auto r = capture.Run(Keywords({"日本語,にほんご,名詞"}));
  using H = std::tuple<std::size_t, std::string, std::string>;
  EXPECT_EQ(Hits(r), (std::vector<H>{{1, "日本語", "これは日本語の文です。"},
                                     {3, "日本語", "日本語と日本語"},
                                     {3, "日本語", "日本語と日本語"}}));
  EXPECT_EQ(r.hits[0].info1, "にほんご");
  EXPECT_EQ(r.hits[0].info2, "名詞");
  EXPECT_EQ(r.hits[0].keyword, "日本語");
  EXPECT_EQ(r.Message(), "語群補足処理が終了しました。(3件該当)");
}

TEST(WordGroupCapture, CarryIsTheTailAfterTheLastHit) {
  // After the hit "ab" in row 1 only "x" is carried: "xc" is no hit, "bc" would have been.
  const TWordGroupCapture capture({"abx", "cd"});
  // The carried "x" and row 2 make "xcd". That hit counts for row 1, where it starts, and its body
  // is only the carried tail plus row 2, not the whole of "abx".
  EXPECT_EQ(Hits(capture.Run(Keywords({"ab|bc|xcd"}))),
            (std::vector<std::tuple<std::size_t, std::string, std::string>>{{1, "ab", "abx"}, {1, "xcd", "xcd"}}));
  // The part of the row after a hit over the row end is searched on its own.
  const TWordGroupCapture second({"日本", "語語語"});
  // 本語 takes the last character of row 1 and the first of row 2. The two 語 left in row 2 are hits
  // of their own, and their body is the full row, including the character already used.
  EXPECT_EQ(Hits(second.Run(Keywords({"本語|語"}))),
            (std::vector<std::tuple<std::size_t, std::string, std::string>>{
                {1, "本語", "日本語語語"}, {2, "語", "語語語"}, {2, "語", "語語語"}}));
}

TEST(WordGroupCapture, LinesFieldsAndFailures) {
  const TWordGroupCapture capture({"abc def x", "[は空"});
  std::vector<std::size_t> progress;
  // Without quotes a space separates fields just as a comma does, so "abc def,x" gives the keyword
  // abc with def and x as its information. Quotes keep spaces and commas inside a field, as the
  // third line shows.
  const auto r = capture.Run(Keywords({"abc def,x", "   ", "\"abc def\",\"情報, 1\"", "[は", "(", ",情報だけ", "A*"}),
                             [&](std::size_t n) { progress.push_back(n); });
  EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));  // the blank line counts
  ASSERT_EQ(r.hits.size(), 2u);
  EXPECT_EQ(r.hits[0].keyword, "abc");
  EXPECT_EQ(r.hits[0].info1, "def");
  EXPECT_EQ(r.hits[0].info2, "x");
  EXPECT_EQ(r.hits[1].matched, "abc def");
  EXPECT_EQ(r.hits[1].info1, "情報, 1");
  // One report for both bad lines; the empty keyword and A* (no A anywhere) find nothing.
  EXPECT_EQ(r.BadLinesMessage(), "正規表現\r[は,,\r(,,\rが正しくありません。\rこれらの行は飛ばします。");
}

TEST(WordGroupCapture, AnchorsAndEmptyMatches) {
  const TWordGroupCapture capture({"aaa", "baab"});
  EXPECT_EQ(capture.Run(Keywords({"^a"})).hits.size(), 1u) << "^ does not match again after a hit";
  // In "baab" the expression first matches nothing in front of the b. Such an empty match is no
  // hit, but the search has to go on past it to reach "aa".
  const auto r = capture.Run(Keywords({"a*"}));
  ASSERT_EQ(r.hits.size(), 2u);
  EXPECT_EQ(r.hits[0].matched, "aaa");
  EXPECT_EQ(r.hits[1].matched, "aa");
  EXPECT_EQ(r.hits[1].row, 2u);
}

TEST(WordGroupCapture, NothingFoundLeavesTheBlankRow) {
  const TWordGroupCapture capture({"text"});
  const auto r = capture.Run(Keywords({"", "  "}));
  EXPECT_EQ(r.Message(), "語群補足処理が終了しました。(0件該当)");
  // With no hits the copy is the header and one row of empty cells: six cells, hence five tabs.
  EXPECT_EQ(CopyAllCaptureRows(r), "発見行\tヒットした言葉\t情報\t情報2\t本文\tGrepWord\r\n\t\t\t\t\t\r\n");
  const auto hit = TWordGroupCapture({"x", "tex"}).Run(Keywords({"ex,i"}));
  EXPECT_EQ(CopyAllCaptureRows(hit), "発見行\tヒットした言葉\t情報\t情報2\t本文\tGrepWord\r\n000002\tex\ti\t\ttex\tex\r\n");
}

TEST(WordGroupCapture, StopEndsTheRun) {
  std::atomic<bool> stop{false};
  const TWordGroupCapture capture({"abc"});
  const auto r = capture.Run(Keywords({"a", "b", "c"}), [&](std::size_t n) { if (n == 2) stop = true; }, &stop);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.hits.size(), 2u);  // the line being scanned when stop came is finished
  EXPECT_EQ(r.Message(), "語群補足を中断しました。");
  // The last seven characters are five tabs and CR LF. A stopped run ends with the blank row
  // although it has hits, while the finished run in the test above ends with its last hit.
  EXPECT_EQ(CopyAllCaptureRows(r).substr(CopyAllCaptureRows(r).size() - 7), "\t\t\t\t\t\r\n");
}

TEST(WordGroupCapture, RowNumbersBeyondSixDigits) {
  EXPECT_EQ(RowNumberCell(7), "000007");
  EXPECT_EQ(RowNumberCell(999999), "999999");
  // Only the last six digits stay in the cell, so different rows can show the same number.
  EXPECT_EQ(RowNumberCell(1234567), "234567");
  std::vector<std::string> rows(1000001);
  rows.back() = "終わり";
  const auto r = TWordGroupCapture(rows).Run(Keywords({"終わり"}));
  ASSERT_EQ(r.hits.size(), 1u);
  EXPECT_EQ(r.hits[0].row, 1000001u);  // the jump uses this, not the six-digit cell
  EXPECT_EQ(HitCells(r.hits[0])[0], "000001");
}

// The capture as written down, one row after the other, for comparing with
// the engine, which skips rows that cannot hold a hit.
std::vector<std::tuple<std::size_t, std::string, std::string>> Reference(const std::vector<std::string>& rows,
                                                                         const std::string& keyword) {
  TAWKStr re;
  EXPECT_TRUE(re.SetExpression(keyword));
  std::vector<std::tuple<std::size_t, std::string, std::string>> hits;
  std::string carry;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The expression sees the carried tail and the new row as one text, which is how a match can
    // run over the row end.
    const std::string joined = carry + rows[r];
    TMatch m;
    if (!re.Match(joined, m)) {
      // Without a match the whole row becomes the next tail and the older tail is dropped. A hit
      // therefore never spans more than two rows.
      carry = rows[r];
      continue;
    }
    std::size_t consumed = 0;
    // Only a match that starts in the tail and ends in the new row counts here. One that lies
    // wholly in the row is left to the loop below, which would otherwise report it twice.
    if (!carry.empty() && m.start < carry.size() && m.end() > carry.size()) {
      // r counts from 0 and hits count from 1, so r is the number of the row before, where the hit
      // starts. The carry is empty for the first row, so 0 is never reported.
      hits.emplace_back(r, joined.substr(m.start, m.length), joined);
      // The bytes of this row that the hit used up. With a 6-byte tail and a match ending at 9,
      // the first 3 bytes of the row are not searched again.
      consumed = m.end() - carry.size();
    }
    std::string row = rows[r].substr(consumed);
    // The loop ends because each match shortens the row. That needs expressions that cannot match
    // the empty string, which holds for the keywords this scan is given: even "(ab|)う" needs its
    // う.
    while (!row.empty() && re.Match(row, m)) {
      hits.emplace_back(r + 1, row.substr(m.start, m.length), rows[r]);
      row = row.substr(m.end());
    }
    // Only what follows the last hit is carried, so text that was already part of a hit cannot
    // start another one over the row end.
    carry = row;
  }
  return hits;
}

TEST(WordGroupCapture, SkippingRowsGivesTheSameHitsAsTheRowByRowScan) {
  std::mt19937 rng(4242);
  const char* alphabet[] = {"あ", "い", "う", "a", "b", "日", "本", "語"};
  const std::vector<std::string> keywords = {"あい", "いう|うあ", "日本語", "a+b", "b.あ", "[あい]+う", "語日本", "(ab|)う"};
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> rows(1 + rng() % 60);
    // Rows have 0 to 6 characters, so empty rows and hits over row ends come up often.
    for (auto& row : rows) {
      const int n = static_cast<int>(rng() % 7);
      for (int k = 0; k < n; ++k) row += alphabet[rng() % 8];
    }
    std::vector<TKeywordLine> lines;
    for (const auto& k : keywords) lines.push_back(ParseWordGroupLine(k, lines.size() + 1));
    const auto result = TWordGroupCapture(rows).Run(lines);
    std::vector<std::tuple<std::size_t, std::string, std::string>> expected;
    // The reference runs one keyword at a time over all rows, and its lists are joined in keyword
    // order, the order in which the engine reports.
    for (const auto& k : keywords) {
      const auto ref = Reference(rows, k);
      expected.insert(expected.end(), ref.begin(), ref.end());
    }
    ASSERT_EQ(Hits(result), expected) << "round " << round;
  }
}

// The same with real line ends: the joined text holds CR LF between the
// carried tail and the row after a line end.
std::vector<std::tuple<std::size_t, std::string, std::string>> ReferenceWithLineEnds(
    const std::vector<std::string>& rows, const std::vector<bool>& endsLine, const std::string& keyword) {
  TAWKStr re;
  EXPECT_TRUE(re.SetExpression(keyword));
  std::vector<std::tuple<std::size_t, std::string, std::string>> hits;
  std::string carry;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The separator belongs to the part before the row but not to the carry, so the two lengths
    // differ by 2 after a line end. The checks below need both.
    const std::string before = carry + (r > 0 && endsLine[r - 1] ? "\r\n" : "");
    const std::string joined = before + rows[r];
    TMatch m;
    if (!re.Match(joined, m)) {
      carry = rows[r];
      continue;
    }
    std::size_t consumed = 0;
    // The match has to reach past the carry and start before the row, so one that covers nothing
    // but the line end counts as well. The carry may be empty here: after an empty row that ends a
    // line, "\na" still starts at the separator.
    if (m.start < before.size() && m.end() > carry.size()) {
      hits.emplace_back(r, joined.substr(m.start, m.length), joined);
      // A match of the line end alone ends exactly where the row starts and uses up 0 bytes of it.
      // The subtraction relies on no match ending between CR and LF, as the result would then wrap
      // around.
      consumed = m.end() - before.size();
    }
    std::string row = rows[r].substr(consumed);
    while (!row.empty() && re.Match(row, m)) {
      // Cutting the row after an empty match at its start would leave it unchanged, and the loop
      // would not end.
      if (m.length == 0) break;
      hits.emplace_back(r + 1, row.substr(m.start, m.length), rows[r]);
      row = row.substr(m.end());
    }
    carry = row;
  }
  return hits;
}

TEST(WordGroupCapture, PlainKeywordsAndLineEndsGiveTheHitsOfTheRowByRowScan) {
  std::mt19937 rng(2727);
  const char* alphabet[] = {"あ", "い", "a", "b", "日", "本"};
  // Plain words that overlap themselves and each other, some longer than a
  // row, beside expressions over the line end.
  const std::vector<std::string> keywords = {"ああ", "aba", "あいあ", "a",      "日本日本", "本",    "ba",
                                             "あa",  "い\\n", "\\na",  "b\\nあ", "a.b",   "[あい]+"};
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> rows(1 + rng() % 40);
    std::vector<bool> endsLine(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int n = static_cast<int>(rng() % 5);
      for (int k = 0; k < n; ++k) rows[r] += alphabet[rng() % 6];
      // About one row in three ends a line; the others are wrapped, and a hit may run on into the
      // next row without a separator.
      endsLine[r] = rng() % 3 == 0;
    }
    std::vector<TKeywordLine> lines;
    for (const auto& k : keywords) lines.push_back(ParseWordGroupLine("\"" + k + "\"", lines.size() + 1));
    const auto result = TWordGroupCapture(rows, endsLine).Run(lines);
    std::vector<std::tuple<std::size_t, std::string, std::string>> expected;
    for (const auto& k : keywords) {
      const auto ref = ReferenceWithLineEnds(rows, endsLine, k);
      expected.insert(expected.end(), ref.begin(), ref.end());
    }
    ASSERT_EQ(Hits(result), expected) << "round " << round;
  }
}

// A text of megabytes is scanned in slices on several cores: occurrences over
// every slice's edge, also inside a character, are found once, as row by row.
TEST(WordGroupCapture, PlainKeywordsOverMegabytesGiveTheHitsOfTheRowByRowScan) {
  std::mt19937 rng(4242);
  const char* alphabet[] = {"あ", "い", "a", "b"};
  std::vector<std::string> rows;
  std::size_t bytes = 0;
  // Rows average about 11 bytes of text, and 2 more are counted for each, so this makes some
  // 300,000 rows with a little under 4 MiB of text.
  while (bytes < (std::size_t{4} << 20)) {
    std::string row;
    for (int k = static_cast<int>(rng() % 12); k > 0; --k) row += alphabet[rng() % 4];
    bytes += row.size() + 2;
    rows.push_back(std::move(row));
  }
  const std::vector<bool> endsLine(rows.size(), false);
  const std::vector<std::string> keywords = {"あいあ", "aba", "いいいい", "bあ"};
  std::vector<TKeywordLine> lines;
  for (const auto& k : keywords) lines.push_back(ParseWordGroupLine(k, lines.size() + 1));
  const auto result = TWordGroupCapture(rows, endsLine).Run(lines);
  std::vector<std::tuple<std::size_t, std::string, std::string>> expected;
  for (const auto& k : keywords) {
    const auto ref = ReferenceWithLineEnds(rows, endsLine, k);
    expected.insert(expected.end(), ref.begin(), ref.end());
  }
  // Makes sure the comparison below is about a large number of hits and cannot pass on two short
  // or empty lists.
  ASSERT_GT(expected.size(), 100000u);
  EXPECT_TRUE(Hits(result) == expected);
}

TEST(WordGroupCapture, ALineEndJoinsRowsWithTheLineSeparator) {
  const std::vector<std::string> rows = {"一行目の終わり", "二行目", "の続き"};
  const std::vector<bool> endsLine = {true, false, true};  // the second line is wrapped after 二行目
  // Row 1 ends a line, so rows 1 and 2 meet as り, CR LF, 二, and only an expression that names the
  // line end gets across. Rows 2 and 3 are one wrapped line and join directly, which is why 目の is
  // found over that edge.
  const TWordGroupCapture capture(rows, endsLine);
  using H = std::tuple<std::size_t, std::string, std::string>;
  struct Case {
    const char* keyword;
    std::vector<H> hits;
  } cases[] = {
      {"り二", {}},                                                         // not in the document
      {"り.二", {}},                                                        // nothing else runs over a line end
      {"り[^あ]二", {}},
      {"り\\n二", {{1, "り\r\n二", "一行目の終わり\r\n二行目"}}},
      {"\\n", {{1, "\r\n", "一行目の終わり\r\n二行目"}}},
      {"目の", {{1, "目の", "一行目の終わり"}, {2, "目の", "二行目の続き"}}},  // a wrap point joins as before
      {"^二", {{2, "二", "二行目"}}},                                        // ^ and $: a row's start and end
      {"わり$", {{1, "わり", "一行目の終わり"}}},
  };
  for (const Case& c : cases) {
    // The quotes make the whole expression one field, whatever characters it holds.
    std::vector<TKeywordLine> lines = {ParseWordGroupLine(std::string("\"") + c.keyword + "\"", 1)};
    EXPECT_EQ(Hits(capture.Run(lines)), c.hits) << c.keyword;
  }
  // A cell stays one line: the grid and its copies show the line end as a mark.
  const auto over = capture.Run(Keywords({"り\\n二"}));
  ASSERT_EQ(over.hits.size(), 1u);
  // The hit itself keeps CR LF, as the table above shows; HitCells puts one mark in place of the
  // pair.
  EXPECT_EQ(HitCells(over.hits[0])[1], "り↵二");
  EXPECT_EQ(HitCells(over.hits[0])[4], "一行目の終わり↵二行目");
}

TEST(WordGroupCapture, HitsShareTheTextOfTheirRow) {
  // A one-character keyword on a long row: every hit would otherwise hold a
  // copy of the whole row, the square of its length in all.
  const std::vector<std::string> rows = {std::string(6000, 'a'), "日本" + std::string(6000, 'a')};
  // Two keywords with 6000 hits in each of two rows make 24000 hits. One keyword is a plain
  // character and the other an expression, and the hits of both have to share the text.
  const auto r = TWordGroupCapture(rows, {true, true}).Run(Keywords({"a", "[a]"}));
  ASSERT_EQ(r.hits.size(), 24000u);
  std::set<const char*> texts;
  std::size_t bytes = 0;
  for (const TCaptureHit& h : r.hits) {
    const std::string_view body = h.body;
    // Bodies are told apart by address and not by content, so equal copies would count as separate
    // texts and their bytes would add up.
    if (texts.insert(body.data()).second) bytes += body.size();
  }
  EXPECT_EQ(r.hits[0].body, rows[0]);
  EXPECT_EQ(r.hits.back().body, rows[1]);
  EXPECT_EQ(texts.size(), 2u);
  // The shared texts come to 6000 and 6006 bytes, as 日本 takes 6 bytes in UTF-8. A copy for each
  // hit would come to about 144 MB.
  EXPECT_EQ(bytes, rows[0].size() + rows[1].size());
}

// Gives each test a folder named after the process id, so test processes running side by side do
// not touch each other's files. The folder and all that is in it go away after the test.
class WordGroupFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-wordgroup-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WordGroupFile, ReadsAnyCodeAndRefusesWhatIsNoRegularFile) {
  const std::string path = (dir_ / "words.csv").string();
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before it is read. The text is written as Shift_JIS, while the fields are expected back
  // in UTF-8.
  std::ofstream(path, std::ios::binary) << Utf8ToSjis("猫,ねこ,動物\r\n\r\n\"犬 と\",いぬ\r\n");
  std::vector<TKeywordLine> lines;
  std::string message;
  ASSERT_TRUE(ReadWordGroupFile(path, lines, message));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].keyword, "猫");
  EXPECT_EQ(lines[0].info2, "動物");
  // A blank line keeps its place in the list, so the line after it still has number 3, its line in
  // the file.
  EXPECT_TRUE(lines[1].blank);
  EXPECT_EQ(lines[2].keyword, "犬 と");
  EXPECT_EQ(lines[2].lineNumber, 3u);

  const std::string fifo = (dir_ / "fifo.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here. The reader has
  // to turn it down without waiting, or the test would hang.
  for (const std::string& bad : {fifo, dir_.string(), (dir_ / "missing.txt").string()}) {
    EXPECT_FALSE(ReadWordGroupFile(bad, lines, message)) << bad;
    EXPECT_EQ(message, kCaptureNoFileMessage);
  }
}

TEST(StrSortGrid, PressesAndOrder) {
  TStrSortState both;
  ASSERT_TRUE(both.Press(1, "ヒットした言葉"));
  EXPECT_TRUE(both.descending()) << "a new grid starts ascending, so the first press sorts descending";
  ASSERT_TRUE(both.Press(1, "ヒットした言葉"));
  EXPECT_FALSE(both.descending());
  TStrSortState up(TSortOps::soUponly), down(TSortOps::soDownOnly), none(TSortOps::soNon);
  up.Press(0, "");
  up.Press(0, "");
  EXPECT_FALSE(up.descending());
  down.Press(0, "");
  EXPECT_TRUE(down.descending());
  // A grid that does not sort refuses the press and stays unsorted.
  EXPECT_FALSE(none.Press(0, ""));
  EXPECT_FALSE(none.sorted());

  // ASCII letters without case, a prefix first, kanji in Shift_JIS (reading) order, not code point order.
  const std::vector<std::vector<std::string>> rows = {{"以"}, {"banana"}, {"唖"}, {"Apple"}, {"亜"}, {"app"}, {"𠮷"}};
  // The numbers are row indexes in sorted order: app, Apple, banana, 亜, 唖, 以, 𠮷. The last one has
  // no Shift_JIS code and comes after all the others; the descending order below is the exact
  // reverse.
  EXPECT_EQ(SortRowOrder(rows, 0, false), (std::vector<std::size_t>{5, 3, 1, 4, 2, 0, 6}));
  EXPECT_EQ(SortRowOrder(rows, 0, true), (std::vector<std::size_t>{6, 0, 2, 4, 1, 3, 5}));
  // A second byte in a..z is no letter: フ (83 74) and ファ stay after シ (83 56).
  const std::vector<std::vector<std::string>> kana = {{"ファイル"}, {"フ"}, {"シ"}};
  EXPECT_EQ(SortRowOrder(kana, 0, false), (std::vector<std::size_t>{2, 1, 0}));
}

TEST(StrSortGrid, SortsMoreThanSixteenBitsOfRows) {
  std::vector<std::vector<std::string>> rows;
  // The first row gets the highest number, so sorting has to turn the whole list around: index
  // 69999 holds 000001 and comes first. Leading zeros make the order of the text the order of the
  // numbers.
  for (int i = 70000; i > 0; --i) rows.push_back({"x", RowNumberCell(static_cast<std::size_t>(i))});
  const auto order = SortRowOrder(rows, 1, false);
  ASSERT_EQ(order.size(), 70000u);
  EXPECT_EQ(order.front(), 69999u);
  EXPECT_EQ(order.back(), 0u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return rows[a][1] < rows[b][1];
  }));
}

}  // namespace
}  // namespace lumora
