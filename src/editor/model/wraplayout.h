// Cutting one text line into display rows: columns, tabs, word wrap and the
// Japanese line-breaking rules. Pure functions of a line and the settings, so
// the document can lay out only the lines an edit touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::editor {

// A set of characters, fast for the BMP.
class CharSet {
 public:
  CharSet() = default;
  explicit CharSet(std::string_view utf8) { Assign(utf8); }
  void Assign(std::string_view utf8);
  bool Contains(char32_t c) const {
    if (c < 0x10000) return (bits_[c >> 6] >> (c & 63)) & 1u;
    for (char32_t x : astral_) if (x == c) return true;
    return false;
  }
  const std::string& Text() const { return text_; }

 private:
  std::vector<std::uint64_t> bits_ = std::vector<std::uint64_t>(0x10000 / 64, 0);
  std::vector<char32_t> astral_;
  std::string text_;
};

// The default line-breaking characters every editor of the program uses.
extern const char* const kDefaultNoBeginChars;  // may not begin a row
extern const char* const kDefaultNoEndChars;    // may not end a row
extern const char* const kDefaultHangingChars;  // may stand past the wrap width

// The wrap options of the editor (WrapOption.*).
struct WrapOptions {
  bool Leading = true;             // honour the may-not-begin and may-not-end characters
  bool FollowPunctuation = false;  // hanging punctuation stands past the wrap width
  bool FollowRetMark = false;      // the return mark stays on the row it ends
  bool WordBreak = true;           // English words are not cut
};

struct LayoutSettings {
  bool wordWrap = true;
  int wrapWidth = 80;  // in single-byte columns
  int tabWidth = 8;
  WrapOptions WrapOption;
  CharSet noBegin{kDefaultNoBeginChars};
  CharSet noEnd{kDefaultNoEndChars};
  CharSet hanging{kDefaultHangingChars};
};

// Display width of c when it starts at column col (tabs reach the next stop).
int CharColumns(char32_t c, int col, int tabWidth);

// Byte offsets (within the line, ascending, each > 0) where a new row starts.
// A break equal to line.size() is the empty row that holds only the return
// mark of a line that filled its last row (only when FollowRetMark is off and
// the line ends with a line break). No breaks when word wrap is off.
// knownWidth, when the caller has it, is the line's code page 932 width: a
// line without tabs that fits is then found to be one row without walking it.
void BreakLine(std::string_view line, bool endsWithBreak, const LayoutSettings& settings,
               std::vector<std::uint32_t>& breaks, long knownWidth = -1);

// Columns of a row's text, measured from the row start.
int ColumnOf(std::string_view rowText, std::size_t byteOffset, int tabWidth);
int RowWidth(std::string_view rowText, int tabWidth);
// The byte offset of the character boundary at or before column col; when col
// lies past the row's end, the row length, and excess gets the columns beyond.
std::size_t OffsetOfColumn(std::string_view rowText, int col, int tabWidth, int* excess = nullptr);
// The same walks begun at a character start from whose column is known.
int ColumnFrom(std::string_view rowText, std::size_t from, int fromCol, std::size_t byteOffset, int tabWidth);
std::size_t OffsetOfColumnFrom(std::string_view rowText, std::size_t from, int fromCol, int col, int tabWidth,
                               int* excess = nullptr);

// Latin letters and digits, the apostrophe and the underscore: the characters
// that WordBreak keeps together.
bool IsWordBreakChar(char32_t c);

}  // namespace lumora::editor
