/*
 * Cuts one line of UTF-8 text into display rows and converts between byte offsets and columns
 * within a row. BreakLine adds up character widths until one does not fit, asks ChooseBreak where
 * the row ends, and goes on from there at column 0. The column walks further down use the same
 * CharColumns, so what they measure agrees with how the rows were cut. A tab's width depends on
 * where it stands, so each walk needs the right starting column.
 */
#include "editor/model/wraplayout.h"

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora::editor {

const char* const kDefaultNoBeginChars =
    "、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ";
const char* const kDefaultNoEndChars = "（［｛「『([{｢";
const char* const kDefaultHangingChars = "、。，．,.｡､";

void CharSet::Assign(std::string_view utf8) {
  std::fill(bits_.begin(), bits_.end(), 0);
  astral_.clear();
  text_.assign(utf8);
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    if (c < 0x10000) {
      // One bit per character below 0x10000: the word is c / 64 and the bit c % 64. U+3001 is bit
      // 1 of word 192.
      bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    } else {
      astral_.push_back(c);
    }
  }
}

int CharColumns(char32_t c, int col, int tabWidth) {
  // A tab reaches the next multiple of tabWidth and is at least one column wide: with width 8 it
  // takes 3 columns at column 5 and all 8 at column 8.
  if (c == U'\t') return tabWidth > 0 ? tabWidth - col % tabWidth : 1;
  return Cp932Width(c);
}

bool IsWordBreakChar(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' ||
           c == '_';
  }
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters of this
  // range.
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

namespace {

// Chooses where the row that started at rowStart ends, when the character at
// `over` (its starts in starts[], the row's character starts) does not fit.
std::size_t ChooseBreak(std::string_view s, std::size_t rowStart, std::size_t over,
                        const std::vector<std::uint32_t>& starts, const LayoutSettings& st) {
  const WrapOptions& o = st.WrapOption;
  auto charAt = [&](std::size_t k) -> char32_t { return k < s.size() ? CodePointAt(s, k) : 0; };
  auto charBefore = [&](std::size_t k) -> char32_t { return CodePointAt(s, PrevCodePointStart(s, k)); };
  const char32_t c = charAt(over);
  std::size_t after = over;
  NextCodePoint(s, after);

  // Hanging punctuation stays on the row, unless what follows may not begin one.
  if (o.FollowPunctuation && st.hanging.Contains(c)) {
    // With Leading on, a character that may not begin a row must not follow the hanging one, as
    // the break would fall right before it. The search below then looks for an earlier break.
    if (after >= s.size() || !o.Leading || !st.noBegin.Contains(charAt(after))) return after;
  }
  // One blank between words hangs instead of starting the next row.
  if (o.WordBreak && c == U' ') return after;

  auto leadingOk = [&](std::size_t k) {
    return !st.noBegin.Contains(charAt(k)) && !st.noEnd.Contains(charBefore(k));
  };
  auto insideWord = [&](std::size_t k) { return IsWordBreakChar(charBefore(k)) && IsWordBreakChar(charAt(k)); };
  auto search = [&](bool leading, bool word) -> std::size_t {
    // Candidates: the overflowing character, then each earlier start of the row.
    for (std::size_t n = starts.size() + 1; n-- > 0;) {
      // The index starts.size() stands for the overflowing character, which BreakLine has not
      // added to starts yet.
      const std::size_t k = n == starts.size() ? over : starts[n];
      // A break at rowStart would make an empty row, and BreakLine would not get any further.
      if (k <= rowStart) break;
      if (leading && !leadingOk(k)) continue;
      if (word && insideWord(k)) continue;
      return k;
    }
    // 0 can stand for "none found", because an accepted k is greater than rowStart.
    return 0;
  };
  if (!o.Leading && !o.WordBreak) return over;
  if (std::size_t k = search(o.Leading, o.WordBreak)) return k;
  // No place meets both rules, as when one word fills the row: cut the word, but still keep the
  // leading rules. If that fails too, the row is cut at the overflow.
  if (o.Leading && o.WordBreak) {
    if (std::size_t k = search(true, false)) return k;
  }
  return over;
}

}  // namespace

void BreakLine(std::string_view s, bool endsWithBreak, const LayoutSettings& st,
               std::vector<std::uint32_t>& breaks, long knownWidth) {
  breaks.clear();
  if (!st.wordWrap) return;
  const int width = st.wrapWidth < 1 ? 1 : st.wrapWidth;
  // A line of exactly width columns is one row only when its return mark needs no row of its own.
  // A line with tabs is walked in any case.
  if (knownWidth >= 0 && (knownWidth < width || (knownWidth == width && (!endsWithBreak || st.WrapOption.FollowRetMark))) &&
      s.find('\t') == std::string_view::npos) {
    return;
  }
  std::vector<std::uint32_t> starts;  // character starts of the current row
  std::size_t rowStart = 0;
  int col = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    const char32_t c = NextCodePoint(s, j);
    const int w = CharColumns(c, col, st.tabWidth);
    // The test on rowStart lets a row take its first character even if that is too wide: at width
    // 1, a two-column character still gets a row, and the loop moves on.
    if (col + w > width && i > rowStart) {
      const std::size_t b = ChooseBreak(s, rowStart, i, starts, st);
      // With no text left there is no next row to start. The hanging columns are added to col so
      // that the return mark test after the loop sees a full row.
      if (b >= s.size()) {
        // The line's last character hangs; the row ends with the line.
        for (std::size_t k = i; k < s.size();) col += CharColumns(NextCodePoint(s, k), col, st.tabWidth);
        i = s.size();
        break;
      }
      breaks.push_back(static_cast<std::uint32_t>(b));
      rowStart = b;
      // When b lies before i, the characters in between are walked again, since they now stand in
      // other columns of a new row.
      i = b;
      col = 0;
      starts.clear();
      continue;
    }
    starts.push_back(static_cast<std::uint32_t>(i));
    col += w;
    i = j;
  }
  // A full last row leaves no room for the return mark: it gets a row of its own.
  if (endsWithBreak && !st.WrapOption.FollowRetMark && col >= width && !s.empty()) {
    breaks.push_back(static_cast<std::uint32_t>(s.size()));
  }
}

int ColumnFrom(std::string_view row, std::size_t from, int col, std::size_t off, int tabWidth) {
  for (std::size_t i = from; i < off && i < row.size();) col += CharColumns(NextCodePoint(row, i), col, tabWidth);
  return col;
}

int ColumnOf(std::string_view row, std::size_t off, int tabWidth) { return ColumnFrom(row, 0, 0, off, tabWidth); }

int RowWidth(std::string_view row, int tabWidth) { return ColumnOf(row, row.size(), tabWidth); }

std::size_t OffsetOfColumnFrom(std::string_view row, std::size_t from, int col, int target, int tabWidth,
                               int* excess) {
  std::size_t i = from;
  while (i < row.size()) {
    std::size_t j = i;
    const int w = CharColumns(NextCodePoint(row, j), col, tabWidth);
    // A target inside a wide character gives that character's start: one of two columns at column
    // 4 answers for targets 4 and 5.
    if (col + w > target) {
      if (excess) *excess = 0;
      return i;
    }
    col += w;
    i = j;
  }
  if (excess) *excess = target > col ? target - col : 0;
  return row.size();
}

std::size_t OffsetOfColumn(std::string_view row, int target, int tabWidth, int* excess) {
  return OffsetOfColumnFrom(row, 0, 0, target, tabWidth, excess);
}

}  // namespace lumora::editor
