/*
 * Works on a word grid whose equal words stand in consecutive rows, and turns it into statistics
 * lines, clipboard text, export lines and quick-pick cells. Copy and export share
 * ForEachStatisticsRow, which finds the groups, and differ in how they join the fields. Moving to
 * a word and filling the quick-pick compare collation keys instead of bytes, so both depend on the
 * caller's TCollationKeys. The bisection also needs the grid sorted in the order of those keys.
 */
#include "core/analysis/indexlists.h"

#include "core/analysis/collation.h"
#include "core/text/cp932.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

namespace lumora {

// Looks forward only: with rows A, A, B it gives 2 from row 0 but 1 from row 1.
int CountEqualRows(const TWordGrid& grid, int row) {
  const int n = grid.RowCount();
  if (row < 0 || row >= n) return 0;
  const std::string_view w = grid.Word(row);
  int k = row + 1;
  while (k < n && grid.Word(k) == w) ++k;
  return k - row;
}

const std::vector<std::string>& StatisticsHeader() {
  static const std::vector<std::string> header{"NO", "WORD", "ORDER", "INDEX", "FREQ", "LENGTH", "BYTE"};
  return header;
}

void ForEachStatisticsRow(const TWordGrid& grid, int first, int last, bool firstOnly,
                          const std::function<void(const TStatisticsRow&)>& emit) {
  // One record is reused for each emitted line. A repeated word changes Order and Index and keeps
  // the group's other fields: rows A, A, B give No 1 Order 1 Freq 2, then No 1 Order 2 Freq 2,
  // then No 2 Order 1 Freq 1.
  TStatisticsRow s;
  std::string_view previous = kFirstGroupMarker;
  if (first < 0) first = 0;
  for (int r = first; r <= last && r < grid.RowCount(); ++r) {
    const std::string_view w = grid.Word(r);
    if (w != previous) {
      ++s.No;
      s.Word = w;
      s.Order = 1;
      s.Index = grid.Position(r);
      // Counts to the end of the group even past last, but not back before first, so a range that
      // starts inside a group gets a smaller frequency.
      s.Freq = CountEqualRows(grid, r);
      s.Length = static_cast<int>(CodePointCount(w));
      s.Byte = static_cast<int>(Cp932Width(w));
    } else {
      if (firstOnly) continue;
      ++s.Order;
      s.Index = grid.Position(r);
    }
    previous = w;
    emit(s);
  }
}

std::vector<std::string> StatisticsFields(const TStatisticsRow& row) {
  return {std::to_string(row.No),   std::string(row.Word),    std::to_string(row.Order), std::to_string(row.Index),
          std::to_string(row.Freq), std::to_string(row.Length), std::to_string(row.Byte)};
}

namespace {

void AppendTabLine(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) out.push_back('\t');
    out += fields[k];
  }
  out += "\r\n";
}

}  // namespace

std::string CopyRowsText(const TWordGrid& grid, int first, int last, const TCopyOptions& options) {
  std::string out;
  if (!options.Statistics) {
    // The range is clamped to the grid, so first may be negative and last may lie past the end.
    for (int r = std::max(first, 0); r <= last && r < grid.RowCount(); ++r) {
      out += grid.Word(r);
      out += "\r\n";
    }
    return out;
  }
  AppendTabLine(out, StatisticsHeader());
  ForEachStatisticsRow(grid, first, last, options.FirstOnly,
                       [&](const TStatisticsRow& s) { AppendTabLine(out, StatisticsFields(s)); });
  return out;
}

std::vector<std::string> StatisticsExportLines(const TWordGrid& grid, bool firstOnly) {
  std::vector<std::string> lines{JoinCommaText(StatisticsHeader())};
  ForEachStatisticsRow(grid, 0, grid.RowCount() - 1, firstOnly,
                       [&](const TStatisticsRow& s) { lines.push_back(JoinCommaText(StatisticsFields(s))); });
  return lines;
}

int FindListRow(const TWordGrid& grid, std::string_view word, bool reverse, TCollationKeys& collation) {
  const int n = grid.RowCount();
  // With one row there is nothing to choose, and an empty grid also gives 0, so the result is not
  // proof that a row exists.
  if (n < 2) return 0;
  // Keys ignore case, and reverse lists reverse both the word and each row, since bisection works
  // only if the target is keyed like the rows.
  const std::string target = collation.Key(reverse ? ReverseString(word) : std::string(word), true);
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const std::string key = collation.Key(reverse ? grid.ReversedWord(mid) : std::string(grid.Word(mid)), true);
    const int c = target.compare(key);
    // In a run of equal rows this is whichever one the bisection meets first, not the top one:
    // five equal rows give row 2.
    if (c == 0) return mid;
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // When the loop ends without a match, hi is the last row ordered before the word. Among b, d, f
  // the word e ends with hi at 1, the row of d; -1 means the word comes before them all.
  return hi < 0 ? 0 : hi;
}

int SyncList(TWordGrid& grid, std::string_view word, bool reverse, TCollationKeys& collation) {
  grid.Row = FindListRow(grid, word, reverse, collation);
  return grid.Row;
}

TQuickPick BuildQuickPick(const std::vector<std::string_view>& rowTexts, std::string_view keyword,
                          TCollationKeys& collation) {
  TQuickPick q;
  // Starting from the key of the empty text drops empty rows at the top of the list.
  std::string previousKey = collation.Key("", true);
  // A sorted list repeats each item in a run; a row that repeats the row
  // before it byte for byte is skipped without computing its key.
  std::string_view previousRow;
  bool first = true;
  for (const std::string_view text : rowTexts) {
    if (!first && text == previousRow) continue;
    first = false;
    previousRow = text;
    std::string key = collation.Key(text, true);
    // Compares with the last placed cell alone, so case variants merge when they are neighbours
    // and the first spelling stays.
    if (key == previousKey) continue;
    q.Cells.emplace_back(text);
    previousKey = std::move(key);
    const int i = static_cast<int>(q.Cells.size()) - 1;
    // Filling the last column makes room below: cell 4 closes row 1 and sets the count to 4, so
    // the cells that follow have a row before they arrive.
    if (q.Column(i) == TQuickPick::kColumns - 1) q.RowCount = q.Row(i) + 3;
  }
  // Column by column, top to bottom; the header row holds no choice.
  const std::string target = collation.Key(keyword, false);
  const int n = static_cast<int>(q.Cells.size());
  // Visits seven cells in the order 0, 5, 1, 6, 2, 3, 4. This comparison keeps case apart, unlike
  // the merging above, so a keyword whose spelling was merged into another one gets no choice.
  for (int col = 0; col < TQuickPick::kColumns && q.ChoiceIndex < 0; ++col) {
    for (int i = col; i < n; i += TQuickPick::kColumns) {
      if (collation.Key(q.Cells[static_cast<std::size_t>(i)], false) == target) {
        q.ChoiceIndex = i;
        break;
      }
    }
  }
  return q;
}

TQuickPick BuildQuickPick(const TWordGrid& grid, std::string_view keyword, TCollationKeys& collation) {
  // The views point into the grid's words, so the grid must stay unchanged until the cells have
  // been copied from them.
  std::vector<std::string_view> texts;
  texts.reserve(static_cast<std::size_t>(grid.RowCount()));
  for (int r = 0; r < grid.RowCount(); ++r) texts.push_back(grid.Word(r));
  return BuildQuickPick(texts, keyword, collation);
}

}  // namespace lumora
