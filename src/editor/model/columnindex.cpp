/*
 * Converts between bytes and columns of a row. Short rows go straight to the free functions; for
 * long ones both lookups take the row's entry, extend its checkpoints if they fall short, and walk
 * on from the last one at or before the goal. The entries store no tab width, so a caller must
 * call Clear when it changes, and Edited when the text does.
 */
#include "editor/model/columnindex.h"

#include <algorithm>

#include "core/text/utf8.h"
#include "editor/model/wraplayout.h"

namespace lumora::editor {
namespace {

constexpr std::size_t kStride = 1024;  // bytes between checkpoints
constexpr std::size_t kEntries = 8;    // rows remembered

}  // namespace

// The returned reference holds only until the next call, which may erase from entries_ or grow it.
// With all places taken, the entry unused longest goes.
ColumnIndex::Entry& ColumnIndex::EntryFor(std::size_t rowOffset) {
  ++clock_;
  for (Entry& e : entries_) {
    if (e.rowOffset == rowOffset) {
      e.used = clock_;
      return e;
    }
  }
  if (entries_.size() >= kEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.used < b.used; });
    entries_.erase(oldest);
  }
  Entry e;
  e.rowOffset = rowOffset;
  e.used = clock_;
  entries_.push_back(std::move(e));
  return entries_.back();
}

void ColumnIndex::Extend(Entry& e, std::string_view row, std::size_t byte, long col, int tab) {
  Mark m = e.marks.back();
  std::size_t i = m.byte;
  int c = static_cast<int>(m.col);
  // Whole characters are read, so a checkpoint can lie a few bytes past the stride. For byte 5000
  // in ASCII text the marks end at 4096, since 4096 + 1024 passes 5000.
  while (i < row.size() && (m.byte + kStride <= byte || (col >= 0 && m.col <= col))) {
    const std::size_t stop = std::min(row.size(), i + kStride);
    while (i < stop) c += CharColumns(NextCodePoint(row, i), c, tab);
    m = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(c)};
    e.marks.push_back(m);
  }
}

int ColumnIndex::ColumnOf(std::size_t rowOffset, std::string_view row, std::size_t byte, int tab) {
  byte = std::min(byte, row.size());
  if (row.size() < kLongRow) return editor::ColumnOf(row, byte, tab);
  Entry& e = EntryFor(rowOffset);
  if (e.marks.back().byte < byte) Extend(e, row, byte, -1, tab);
  const auto it = std::upper_bound(e.marks.begin(), e.marks.end(), byte,
                                   [](std::size_t b, const Mark& m) { return b < m.byte; });
  // The mark at byte 0 is never removed, so it - 1 exists.
  const Mark m = *(it - 1);
  return ColumnFrom(row, m.byte, static_cast<int>(m.col), byte, tab);
}

std::size_t ColumnIndex::OffsetOfColumn(std::size_t rowOffset, std::string_view row, int col, int tab,
                                        int* excess) {
  if (row.size() < kLongRow) return editor::OffsetOfColumn(row, col, tab, excess);
  col = std::max(0, col);
  Entry& e = EntryFor(rowOffset);
  if (e.marks.back().col <= static_cast<std::uint32_t>(col)) Extend(e, row, 0, col, tab);
  // Checkpoints past the row's end belong to a longer row that started here.
  const auto end = std::upper_bound(e.marks.begin(), e.marks.end(), row.size(),
                                    [](std::size_t b, const Mark& m) { return b < m.byte; });
  const auto it = std::upper_bound(e.marks.begin(), end, static_cast<std::uint32_t>(col),
                                   [](std::uint32_t c, const Mark& m) { return c < m.col; });
  const Mark m = *(it - 1);
  return OffsetOfColumnFrom(row, m.byte, static_cast<int>(m.col), col, tab, excess);
}

void ColumnIndex::Edited(std::size_t from) {
  // These rows may have moved or gone, so their key no longer names the same text.
  std::erase_if(entries_, [from](const Entry& e) { return e.rowOffset >= from; });
  for (Entry& e : entries_) {
    // Columns up to a checkpoint depend only on the text before it.
    while (e.marks.size() > 1 && e.rowOffset + e.marks.back().byte > from) e.marks.pop_back();
  }
}

}  // namespace lumora::editor
