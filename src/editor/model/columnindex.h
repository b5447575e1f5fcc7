// Columns of long rows without walking each from its start: checkpoints
// (byte, column) every so many bytes, made as far as a question needs and kept
// until the text before them changes. With word wrap off a row is a whole
// line, and a line of megabytes must still answer "which byte is at column c"
// in the time a screenful takes. Short rows are measured directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumora::editor {

class ColumnIndex {
 public:
  // Rows at least this long get checkpoints.
  static constexpr std::size_t kLongRow = 4096;

  // The column at byte (a character start) of a row whose text starts at the
  // document offset rowOffset. Columns count from the row's start.
  int ColumnOf(std::size_t rowOffset, std::string_view row, std::size_t byte, int tabWidth);
  // The character boundary at or before column col; past the row's end, the
  // row's length, with excess set to the columns beyond.
  std::size_t OffsetOfColumn(std::size_t rowOffset, std::string_view row, int col, int tabWidth,
                             int* excess = nullptr);

  // The text changed from the document offset from on.
  void Edited(std::size_t from);
  void Clear() { entries_.clear(); }

 private:
  struct Mark {
    std::uint32_t byte;
    std::uint32_t col;
  };
  struct Entry {
    std::size_t rowOffset = 0;
    std::vector<Mark> marks{{0, 0}};
    std::uint64_t used = 0;
  };
  Entry& EntryFor(std::size_t rowOffset);
  // Adds checkpoints until one lies past byte or past col (whichever is given).
  void Extend(Entry& e, std::string_view row, std::size_t byte, long col, int tabWidth);

  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};

}  // namespace lumora::editor
