/*
 * Checks what filled word grids are turned into: copied rows, export lines, the row to show for a
 * given word, and quick-pick lists. Text passes through Analyze and then the Fill calls, and the
 * functions under test read the sorted grids. Rows are grouped with their equal neighbours, so the
 * sort order decides the statistics. Row searches and quick picks compare words through the
 * TCollationKeys passed to them.
 */
#include "core/analysis/indexlists.h"

#include <gtest/gtest.h>

#include "core/analysis/collation.h"
#include "core/text/cp932.h"

namespace lumora {
namespace {

struct Indexed {
  TWordBreakEngine engine;
  TWordGrid words, wordsReversed;
  // Analyze has to run before the Fill calls. Its range end is a width in code page 932 bytes, not
  // a UTF-8 length.
  explicit Indexed(const std::string& text, int sortType = 4) {
    engine.SortType = sortType;
    engine.Analyze(text, 1, static_cast<int>(Cp932Width(std::string_view(text))));
    engine.FillWordGrid(words);
    engine.FillWordReverseGrid(wordsReversed);
  }
};

TEST(CopyRows, StatisticsOfABA) {
  Indexed ix("a b a");
  const std::string header = "NO\tWORD\tORDER\tINDEX\tFREQ\tLENGTH\tBYTE\r\n";
  EXPECT_EQ(CopyAllRowsText(ix.words, {true, true}), header + "1\ta\t1\t1\t2\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n");
  // With the second flag off each occurrence has its own line: the second "a" keeps NO 1 but gets
  // ORDER 2 and INDEX 5.
  EXPECT_EQ(CopyAllRowsText(ix.words, {true, false}),
            header + "1\ta\t1\t1\t2\t1\t1\r\n1\ta\t2\t5\t2\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n");
  // Without statistics the second flag has no effect, so "a" is listed twice.
  EXPECT_EQ(CopyAllRowsText(ix.words, {false, true}), "a\r\na\r\nb\r\n");
}

// Sort type 4 keeps case variants in text order, so "apple" stands between the two "Apple" rows
// and splits them into groups of FREQ 1.
TEST(CopyRows, CaseVariantsFormSeparateGroups) {
  Indexed ix("Apple apple Apple");
  EXPECT_EQ(CopyAllRowsText(ix.words, {true, true}),
            "NO\tWORD\tORDER\tINDEX\tFREQ\tLENGTH\tBYTE\r\n"
            "1\tApple\t1\t1\t1\t5\t5\r\n2\tapple\t1\t7\t1\t5\t5\r\n3\tApple\t1\t13\t1\t5\t5\r\n");
}

TEST(CopyRows, SelectedRowsCountFrequencyBeyondTheRange) {
  Indexed ix("x 漢字 y 漢字 漢字");
  // Rows: 漢字 ×3 sort after the letters; copy only the first of them.
  const int first = 2;
  ASSERT_EQ(ix.words.Word(first), "漢字");
  EXPECT_EQ(CountEqualRows(ix.words, first), 3);
  EXPECT_EQ(CopyRowsText(ix.words, first, first, {true, true}),
            "NO\tWORD\tORDER\tINDEX\tFREQ\tLENGTH\tBYTE\r\n1\t漢字\t1\t3\t3\t2\t4\r\n");
  // The count runs from the given row downwards: 3 from row 2, 1 from the last row, 0 past the
  // end.
  EXPECT_EQ(CountEqualRows(ix.words, 4), 1);
  EXPECT_EQ(CountEqualRows(ix.words, 5), 0);
}

TEST(CopyRows, FoldingWarningOnlyWithStatistics) {
  EXPECT_TRUE(NeedsFoldingWarning(true, true));
  EXPECT_FALSE(NeedsFoldingWarning(false, true));
  EXPECT_FALSE(NeedsFoldingWarning(true, false));
}

TEST(ExportLines, CommaTextWithHeaderAndEmptyList) {
  TWordBreakEngine e;
  e.Analyze("New York is big", 1, 15);
  TWordGrid g;
  e.FillProperNounGrid(g);
  EXPECT_EQ(StatisticsExportLines(g, true),
            (std::vector<std::string>{"NO,WORD,ORDER,INDEX,FREQ,LENGTH,BYTE", "1,\"New York \",1,1,1,9,9"}));
  // A grid that was never filled still has one row, which exports as an empty word of length 0.
  TWordGrid empty;
  EXPECT_EQ(StatisticsExportLines(empty, true),
            (std::vector<std::string>{"NO,WORD,ORDER,INDEX,FREQ,LENGTH,BYTE", "1,,1,1,1,0,0"}));
}

TEST(ListSync, FindsEqualRowsOrTheLastRowBefore) {
  Indexed ix("cherry Apple banana date");  // sorted: Apple banana cherry date
  TCollationKeys coll;
  struct Case {
    const char* word;
    bool reverse;
    int row;
  };
  // Reversed keys: elppA ananab yrrehc etad -> ananab, elppA, etad, yrrehc.
  for (const Case& c : {Case{"banana", false, 1}, Case{"APPLE", false, 0}, Case{"coconut", false, 2},
                        Case{"aaa", false, 0}, Case{"zzz", false, 3}, Case{"date", true, 2},
                        Case{"cherry", true, 3}, Case{"fab", true, 0}, Case{"aa", true, 0}}) {
    // A reverse search takes the word in normal spelling: "fab" is compared as "baf", which falls
    // after "ananab", so row 0 is chosen.
    TWordGrid& g = c.reverse ? ix.wordsReversed : ix.words;
    EXPECT_EQ(SyncList(g, c.word, c.reverse, coll), c.row) << c.word;
    EXPECT_EQ(g.Row, c.row);
  }
  TWordGrid single;
  EXPECT_EQ(FindListRow(single, "anything", false, coll), 0);
}

TEST(QuickPick, SkipsRepeatsIgnoringCaseAndEmptyRows) {
  TCollationKeys coll;
  EXPECT_EQ(BuildQuickPick({"a", "a", "b"}, "", coll).Cells, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(BuildQuickPick({"Apple", "apple", "Apple"}, "", coll).Cells, (std::vector<std::string>{"Apple"}));
  EXPECT_TRUE(BuildQuickPick({""}, "", coll).Cells.empty());
}

TEST(QuickPick, LayoutAndChoiceColumnByColumn) {
  TCollationKeys coll;
  const TQuickPick q = BuildQuickPick({"a", "b", "c", "d", "e", "f", "X", "x"}, "x", coll);
  // "x" repeats "X" ignoring case and is skipped; seven cells in two rows.
  ASSERT_EQ(q.Cells.size(), 7u);
  EXPECT_EQ(q.RowCount, 4);  // row 1 filled: 1 + 3
  // The keyword is compared case-sensitively: "X" is not "x".
  EXPECT_EQ(q.ChoiceIndex, -1);
  const TQuickPick r = BuildQuickPick({"a", "b", "c", "d", "e", "f", "g"}, "g", coll);
  EXPECT_EQ(r.ChoiceIndex, 6);
  // Cells run down each column of four: index 6 is 4 + 2, hence column 1, row 2.
  EXPECT_EQ(r.Row(6), 2);
  EXPECT_EQ(r.Column(6), 1);
}

}  // namespace
}  // namespace lumora
