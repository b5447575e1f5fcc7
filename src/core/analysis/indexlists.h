// The index lists without their windows: frequency statistics as the copy
// commands and the export build them, moving a list to a word, and the
// quick-pick cells.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/wordbreak.h"

namespace lumora {

class TCollationKeys;

inline constexpr const char* kFoldingWarning =
    "畳み込みにチェックを入れて解析してあると、頻度情報は正しく出力されません。";
// The previous word before the first row, so that the first row always opens a group.
inline constexpr const char* kFirstGroupMarker = "uniq0134859302748490";

// Number of consecutive rows from row on whose word is byte-for-byte that of
// row: 0 past the last row, otherwise at least 1.
int CountEqualRows(const TWordGrid& grid, int row);

// One statistics line.
struct TStatisticsRow {
  int No = 0;
  std::string_view Word;
  int Order = 0;
  int Index = 0;   // code page 932 byte position
  int Freq = 0;
  int Length = 0;  // characters
  int Byte = 0;    // code page 932 bytes
};

// The header fields NO, WORD, ORDER, INDEX, FREQ, LENGTH, BYTE.
const std::vector<std::string>& StatisticsHeader();

// Calls emit for each statistics line of rows first..last (inclusive) of the
// grid. firstOnly: rows that repeat the previous row's word give no line.
void ForEachStatisticsRow(const TWordGrid& grid, int first, int last, bool firstOnly,
                          const std::function<void(const TStatisticsRow&)>& emit);

std::vector<std::string> StatisticsFields(const TStatisticsRow& row);

struct TCopyOptions {
  bool Statistics = true;  // "統計情報も出力する"
  bool FirstOnly = true;   // "初出項目のみリストアップ"
};

// Whether the copy or export must first show kFoldingWarning.
inline bool NeedsFoldingWarning(bool statistics, bool foldingChecked) { return statistics && foldingChecked; }

// The clipboard text of the copy commands for rows first..last: lines joined
// by TAB, each ended by CR LF.
std::string CopyRowsText(const TWordGrid& grid, int first, int last, const TCopyOptions& options);
inline std::string CopyAllRowsText(const TWordGrid& grid, const TCopyOptions& options) {
  return CopyRowsText(grid, 0, grid.RowCount() - 1, options);
}

// The lines the statistics export hands to the spreadsheet writer: the header,
// then one line per statistics row, in comma-text form.
std::vector<std::string> StatisticsExportLines(const TWordGrid& grid, bool firstOnly);

// The row a list moves to for a word: bisection in the order of sort type 4;
// reverse lists compare the reversed spellings. When no row is equal, the last
// row ordered before the word (0 when none is).
int FindListRow(const TWordGrid& grid, std::string_view word, bool reverse, TCollationKeys& collation);
// Makes that row the grid's current row and returns it.
int SyncList(TWordGrid& grid, std::string_view word, bool reverse, TCollationKeys& collation);

// The quick-pick dialog's cells: five columns, data from row 1 under a header
// row; repeats of the previous placed text (ignoring case) are skipped.
struct TQuickPick {
  static constexpr int kColumns = 5;
  std::vector<std::string> Cells;  // cell i is at row 1 + i / 5, column i % 5
  int RowCount = 2;                // including the header row
  int ChoiceIndex = -1;            // the cell equal to the keyword, or -1
  int Row(int i) const { return 1 + i / kColumns; }
  int Column(int i) const { return i % kColumns; }
};
TQuickPick BuildQuickPick(const std::vector<std::string_view>& rowTexts, std::string_view keyword,
                          TCollationKeys& collation);
TQuickPick BuildQuickPick(const TWordGrid& grid, std::string_view keyword, TCollationKeys& collation);

}  // namespace lumora
