// The sort order of TStrSortGrid, without the grid: a header press picks the
// direction by SortOps, and the data rows are ordered by a byte key of the
// column's text. Any number of rows is sorted (the grid this comes from
// stopped at 65,535).
//
// A window drives it like this: on a mouse press in the header row, call
// Press(column, caption) on its TStrSortState; unless it returns false, reorder
// the rows by SortRowOrder(rows, column, descending()) and draw the arrow of
// descending() ("BBDOWN") or ascending ("BBUP") after the caption.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class TSortOps { soBoth, soUponly, soDownOnly, soNon };

class TStrSortState {
 public:
  explicit TStrSortState(TSortOps ops = TSortOps::soBoth) : ops_(ops) {}
  // A press on the header cell of column; false when the grid does not sort.
  bool Press(int column, std::string_view caption);
  bool sorted() const { return sorted_; }
  int column() const { return column_; }
  const std::string& caption() const { return caption_; }
  bool descending() const { return !ascending_; }

 private:
  TSortOps ops_;
  bool sorted_ = false;
  bool ascending_ = true;
  int column_ = 0;
  std::string caption_;
};

// The key of a cell: its text in Shift_JIS bytes (a character code page 932
// lacks as 0xFD and its UTF-8 bytes, after every Shift_JIS character), every
// byte 0x61–0x7A made 0x20 lower. Keys compare byte by byte, unsigned.
std::string SortKey(std::string_view text);

// The new order of the data rows (indices into rows): by the key of the
// column, ascending, and for descending the reverse of that.
std::vector<std::size_t> SortRowOrder(const std::vector<std::vector<std::string>>& rows, std::size_t column,
                                      bool descending);

}  // namespace lumora
