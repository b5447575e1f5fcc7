/*
 * Keeps a caret, a selection, an undo history, bookmarks and a search hit in step with one
 * document and its wrapped rows. Positions are byte offsets in which a line break takes two bytes;
 * rows and columns are worked out from them on demand. Editing commands open an undo group and
 * call ApplyEdit, which records the change and passes it to ReplaceRaw; Undo and Redo call
 * ReplaceRaw directly. Caret moves run between BeginMove and EndMove, which hold or drop the
 * selection's anchor. stamp_ rises when text is replaced or the caret is placed, which lets cached
 * counts and the merging of typed text notice a change.
 */
#include "editor/model/editormodel.h"

#include <algorithm>

#include "core/document/codec.h"
#include "core/text/charclass.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora::editor {

// The tab width lives both in the caret options and in the layout; they are made equal here and
// SetCaretOptions keeps them so.
EditorModel::EditorModel() {
  LayoutSettings s = doc_.Layout();
  s.tabWidth = caretOptions_.TabSpaceCount;
  doc_.SetLayout(s);
}

void EditorModel::Notify(std::size_t firstLine) {
  if (listener_) listener_->TextChanged(firstLine);
}

// Drops whatever refers to the old text, and calls the listener only once all of it is reset, so
// that a listener asking back sees a consistent state. Box mode and the options stay as they were.
void EditorModel::SetText(std::string_view text, bool deferLayout) {
  doc_.SetText(text, deferLayout);
  columns_.Clear();
  undo_.clear();
  redo_.clear();
  // The undo depth at which the text counts as saved; -1 stands for a saved state that undo can no
  // longer reach.
  cleanSteps_ = 0;
  bookmarks_ = {};
  hit_.reset();
  caret_ = {};
  anchor_ = 0;
  boxAnchorRow_ = 0;
  boxAnchorCol_ = 0;
  preferredCol_ = -1;
  ++stamp_;
  lastEdit_ = {};
  Notify(0);
  if (listener_) listener_->CaretChanged();
}

// ---- layout ------------------------------------------------------------------

void EditorModel::Relayout(const LayoutSettings& s, bool deferred) {
  // The checkpoint columns were counted with the old tab width.
  if (s.tabWidth != doc_.Layout().tabWidth) columns_.Clear();
  doc_.SetLayout(s, deferred);
  AfterRowsChanged();
}

// Offsets keep their text; what counts rows follows them.
void EditorModel::AfterRowsChanged() {
  // At a wrap point the caret may stay at the end of the row before.
  caret_.upstream = caret_.upstream && doc_.RowOfOffset(caret_.offset, true) != doc_.RowOfOffset(caret_.offset);
  // The box corner is kept as row and column, which a new layout makes stale, so it is rebuilt
  // from the anchor's offset. A corner that lay beyond its row's end comes back to the text.
  boxAnchorRow_ = doc_.RowOfOffset(anchor_);
  boxAnchorCol_ = ColumnOfOffset(anchor_);
  if (listener_) listener_->RowsChanged();
}

bool EditorModel::LayOutFrom(std::size_t offset, std::size_t rows) {
  if (!doc_.LayOutFrom(doc_.LineOfOffset(offset), rows)) return false;
  AfterRowsChanged();
  return true;
}

bool EditorModel::LayOutSome(std::size_t budget) {
  // With nothing pending the listener is not called and false tells the caller to stop asking.
  if (!doc_.LayoutPending()) return false;
  const bool more = doc_.LayOutSome(budget);
  AfterRowsChanged();
  return more;
}

void EditorModel::SetWordWrap(bool on, bool deferred) {
  LayoutSettings s = doc_.Layout();
  s.wordWrap = on;
  Relayout(s, deferred);
}

void EditorModel::SetWrapWidth(int columns, bool deferred) {
  LayoutSettings s = doc_.Layout();
  // A width of zero or less becomes one column.
  s.wrapWidth = std::max(1, columns);
  Relayout(s, deferred);
}

void EditorModel::SetWrapOption(const WrapOptions& o) {
  LayoutSettings s = doc_.Layout();
  s.WrapOption = o;
  Relayout(s);
}

void EditorModel::SetLineBreakChars(std::string_view noBegin, std::string_view noEnd, std::string_view hanging) {
  LayoutSettings s = doc_.Layout();
  s.noBegin.Assign(noBegin);
  s.noEnd.Assign(noEnd);
  s.hanging.Assign(hanging);
  Relayout(s);
}

void EditorModel::SetCaretOptions(const CaretOptions& o) {
  caretOptions_ = o;
  // InsertTab and IndentFor divide by the tab width, so it must not be zero.
  if (caretOptions_.TabSpaceCount < 1) caretOptions_.TabSpaceCount = 1;
  // The other caret options do not affect the rows, so only a new tab width costs a layout.
  if (doc_.Layout().tabWidth != caretOptions_.TabSpaceCount) {
    LayoutSettings s = doc_.Layout();
    s.tabWidth = caretOptions_.TabSpaceCount;
    Relayout(s);
  }
}

int EditorModel::RowWidth(std::size_t row) const { return ColumnInRow(row, doc_.RowText(row).size()); }

int EditorModel::ColumnInRow(std::size_t row, std::size_t byte) const {
  const RowInfo r = doc_.Row(row);
  const std::string_view text = doc_.Line(r.line).substr(r.start, r.end - r.start);
  // The cache is keyed by the row's document offset, so this const method may still add
  // checkpoints.
  return columns_.ColumnOf(r.offset, text, byte, doc_.Layout().tabWidth);
}

std::size_t EditorModel::ByteOfColumn(std::size_t row, int col, int* excess) const {
  const RowInfo r = doc_.Row(row);
  const std::string_view text = doc_.Line(r.line).substr(r.start, r.end - r.start);
  return columns_.OffsetOfColumn(r.offset, text, col, doc_.Layout().tabWidth, excess);
}

std::size_t EditorModel::RowNumber(std::size_t row, TNumberMode mode) const {
  if (mode == nmRow) return row + 1;
  const RowInfo r = doc_.Row(row);
  // Line mode numbers only the first row of a line; 0 marks a continuation row. A third line
  // wrapped onto two rows gives 3, then 0.
  return r.start == 0 ? r.lineEndsBefore + 1 : 0;
}

// ---- caret -------------------------------------------------------------------

std::size_t EditorModel::CaretRow() const { return doc_.RowOfOffset(caret_.offset, caret_.upstream); }

int EditorModel::ColumnOfOffset(std::size_t offset, bool upstream) const {
  const std::size_t row = doc_.RowOfOffset(offset, upstream);
  const RowInfo r = doc_.Row(row);
  // Clamps the offset to the row's text. For a row of 10 bytes at offset 100, offset 111 gives 10
  // and offset 95 gives 0.
  const std::size_t inRow = std::min(offset, r.offset + (r.end - r.start)) - std::min(offset, r.offset);
  return ColumnInRow(row, inRow);
}

int EditorModel::CaretCol() const { return ColumnOfOffset(caret_.offset, caret_.upstream) + caret_.virt; }

// Snaps the offset to a place where a caret may stand and forgets the current hit, so a caller
// that wants to keep a hit must store it afterwards. The anchor is not touched; that is left to
// EndMove or Select.
void EditorModel::PlaceCaret(std::size_t offset, bool upstream, int virt) {
  caret_ = {doc_.SnapOffset(offset), upstream, std::max(0, virt)};
  hit_.reset();
  ++stamp_;
  if (listener_) listener_->CaretChanged();
}

void EditorModel::RowColToCaret(std::size_t row, int col, bool allowVirtual) {
  row = std::min(row, doc_.RowCount() - 1);
  const RowInfo r = doc_.Row(row);
  // On a row holding "abc", column 5 gives byte 3 with an excess of 2. The excess becomes virtual
  // columns if they are allowed; otherwise the caret stops at the row's end.
  int excess = 0;
  const std::size_t i = ByteOfColumn(row, std::max(0, col), &excess);
  // The end of a wrapped row is the start of the next: keep the caret on this row.
  const bool upstream = i == r.end - r.start && !r.endsLine;
  PlaceCaret(r.offset + i, upstream, allowVirtual ? excess : 0);
}

// Must run before the caret moves, because it takes the old position as the anchor. An existing
// selection keeps the anchor it has.
void EditorModel::BeginMove(bool extend) {
  if (extend && !HasSelection()) {
    anchor_ = caret_.offset;
    boxAnchorRow_ = CaretRow();
    boxAnchorCol_ = CaretCol();
  }
}

// Without extend the anchor joins the caret, which leaves nothing selected.
void EditorModel::EndMove(bool extend) {
  if (!extend) {
    anchor_ = caret_.offset;
    boxAnchorRow_ = CaretRow();
    boxAnchorCol_ = CaretCol();
  }
}

void EditorModel::SetCaretRowCol(std::size_t row, int col, bool extend) {
  BeginMove(extend);
  // Extending a box may go past the end of a short row even without the free caret option, so that
  // the box can keep its width.
  RowColToCaret(row, col, caretOptions_.FreeCaret || (boxMode_ && extend));
  preferredCol_ = -1;
  EndMove(extend);
}

void EditorModel::SetCaretOffset(std::size_t offset, bool extend) {
  BeginMove(extend);
  PlaceCaret(doc_.SnapOffset(offset));
  preferredCol_ = -1;
  EndMove(extend);
}

void EditorModel::SetCp932CaretOffset(std::size_t offset, bool extend) {
  SetCaretOffset(doc_.OffsetOfCp932(offset), extend);
}

void EditorModel::MoveRows(long delta, bool extend) {
  const std::size_t row = CaretRow();
  // Nothing changes on the first row, so a selection also stays when moving up from there.
  if (delta < 0 && row == 0) return;
  const long target = std::max(0L, static_cast<long>(row) + delta);
  BeginMove(extend);
  // With KeepCaret the wanted column outlives short rows: from column 20 over a row of 5 columns,
  // the next long row has the caret at 20 again. A preferredCol_ of -1 means that none is held.
  const int col = caretOptions_.KeepCaret && preferredCol_ >= 0 ? preferredCol_ : CaretCol();
  RowColToCaret(static_cast<std::size_t>(target), col,
                caretOptions_.FreeCaret || caretOptions_.FreeRow || (boxMode_ && extend));
  // Set after the move and from col, not from where the caret landed, or a short row would shorten
  // the wanted column. Horizontal moves reset it to -1.
  preferredCol_ = caretOptions_.KeepCaret ? col : -1;
  EndMove(extend);
}

void EditorModel::MoveUp(bool extend) { MoveRows(-1, extend); }
void EditorModel::MoveDown(bool extend) { MoveRows(1, extend); }

void EditorModel::MoveLeft(bool extend) {
  if (caret_.offset == 0 && caret_.virt == 0) return;
  const int col = CaretCol();
  if (col > 0 || !caretOptions_.NextLine) {
    if (col == 0) return;
    BeginMove(extend);
    // One column back is enough for a wide character or a tab too, since the column lookup goes to
    // the character boundary at or before it: from column 8 after a tab, column 7 leads to the
    // tab's start.
    RowColToCaret(CaretRow(), col - 1, caretOptions_.FreeCaret || boxMode_);
    preferredCol_ = -1;
    EndMove(extend);
    return;
  }
  if (CaretRow() == 0) return;
  // When extending, MoveUp sets the anchor; the caret has then left it, so MoveRowEnd finds a
  // selection and keeps that anchor.
  MoveUp(extend);
  MoveRowEnd(extend);
}

void EditorModel::MoveRight(bool extend) {
  const std::size_t row = CaretRow();
  const RowInfo r = doc_.Row(row);
  const std::size_t rowEnd = r.offset + (r.end - r.start);
  const bool atEnd = caret_.offset >= rowEnd;
  BeginMove(extend);
  if (!atEnd) {
    // One character on; at the end of a wrapped row the caret stays on it.
    const std::string_view line = doc_.Line(r.line);
    // r.offset - r.start is where the line begins in the document, which turns the caret into an
    // offset within the line.
    std::size_t inLine = caret_.offset - (r.offset - r.start);
    NextCodePoint(line, inLine);
    const std::size_t next = r.offset - r.start + inLine;
    PlaceCaret(next, next == rowEnd && !r.endsLine);
  } else if (caretOptions_.FreeCaret || (boxMode_ && extend)) {
    // Past the end of the text a step only adds a virtual column; no text changes until something
    // is typed there.
    PlaceCaret(caret_.offset, caret_.upstream, caret_.virt + 1);
  } else if (caretOptions_.NextLine && row + 1 < doc_.RowCount()) {
    // After a wrapped row the offset can stay the same: the caret merely passes from the end of
    // this row to the start of the next.
    RowColToCaret(row + 1, 0, false);
  }
  preferredCol_ = -1;
  EndMove(extend);
}

void EditorModel::MoveRowStart(bool extend) { SetCaretRowCol(CaretRow(), 0, extend); }

void EditorModel::MoveRowEnd(bool extend) {
  const std::size_t row = CaretRow();
  BeginMove(extend);
  // Goes by row and column, not by offset, so that at a wrap point RowColToCaret keeps the caret
  // on this row.
  RowColToCaret(row, RowWidth(row), false);
  preferredCol_ = -1;
  EndMove(extend);
}

void EditorModel::MoveDocStart(bool extend) { SetCaretOffset(0, extend); }

namespace {

// The kind of run a character belongs to for word moves and double-click
// selection; 0 is blank.
int WordGroup(char32_t c) {
  // Letters, digits and the apostrophe share a group, so "don't" and "abc123" are each one word.
  // The default takes in the remaining characters as group 5, apart from the tab, which must count
  // as blank.
  switch (CharClassOf(c)) {
    case ccLower: case ccUpper: case ccDigit: case ccApostrophe: return 1;
    case ccKatakana: case ccLongMark: return 2;
    case ccHiragana: return 3;
    case ccKanji: return 4;
    case ccSpace: return 0;
    default: return c == U'\t' ? 0 : 5;
  }
}

}  // namespace

// Passes the rest of the run under the caret and then the blanks after it, ending at the next word
// or the line's end. In "foo  bar" the caret goes from 0 to 5, then to 8; from a line's end it
// goes to the start of the next line.
void EditorModel::MoveWordRight(bool extend) {
  const TextPos p = doc_.PosOfOffset(caret_.offset);
  const std::string_view line = doc_.Line(p.line);
  std::size_t to;
  if (p.col >= line.size()) {
    if (p.line + 1 >= doc_.LineCount()) return;
    to = doc_.LineStart(p.line + 1);
  } else {
    std::size_t i = p.col, j = i;
    const int g = WordGroup(NextCodePoint(line, j));
    // Starting on a blank, there is no run to pass and only the second loop applies.
    if (g != 0) {
      while (i < line.size()) {
        j = i;
        if (WordGroup(NextCodePoint(line, j)) != g) break;
        i = j;
      }
    }
    while (i < line.size()) {
      j = i;
      if (WordGroup(NextCodePoint(line, j)) != 0) break;
      i = j;
    }
    to = doc_.LineStart(p.line) + i;
  }
  BeginMove(extend);
  PlaceCaret(to);
  preferredCol_ = -1;
  EndMove(extend);
}

// The mirror of MoveWordRight: first the blanks before the caret, then the run before them. In
// "foo  bar" it goes from 8 to 5, then to 0.
void EditorModel::MoveWordLeft(bool extend) {
  if (caret_.offset == 0) return;
  const TextPos p = doc_.PosOfOffset(caret_.offset);
  const std::string_view line = doc_.Line(p.line);
  std::size_t to;
  if (p.col == 0) {
    // A line break is CR LF, two bytes.
    to = caret_.offset - 2;  // the end of the previous line
  } else {
    std::size_t i = p.col;
    while (i > 0) {
      const std::size_t q = PrevCodePointStart(line, i);
      if (WordGroup(CodePointAt(line, q)) != 0) break;
      i = q;
    }
    // If there were only blanks before the caret, i is already 0 and there is no character to take
    // a group from.
    if (i > 0) {
      const int g = WordGroup(CodePointAt(line, PrevCodePointStart(line, i)));
      while (i > 0) {
        const std::size_t q = PrevCodePointStart(line, i);
        if (WordGroup(CodePointAt(line, q)) != g) break;
        i = q;
      }
    }
    to = doc_.LineStart(p.line) + i;
  }
  BeginMove(extend);
  PlaceCaret(to);
  preferredCol_ = -1;
  EndMove(extend);
}

// The run of one group around an offset, without moving the caret. Blanks are a group like the
// others, so on a blank the range covers the blanks; at a line's end it is empty.
std::pair<std::size_t, std::size_t> EditorModel::WordRangeAt(std::size_t offset) const {
  const TextPos p = doc_.PosOfOffset(doc_.SnapOffset(std::min(offset, doc_.Length())));
  const std::string_view s = doc_.Line(p.line);
  const std::size_t base = doc_.LineStart(p.line);
  if (p.col >= s.size()) return {base + p.col, base + p.col};
  const int g = WordGroup(CodePointAt(s, p.col));
  std::size_t b = p.col, e = p.col;
  while (b > 0) {
    const std::size_t q = PrevCodePointStart(s, b);
    if (WordGroup(CodePointAt(s, q)) != g) break;
    b = q;
  }
  while (e < s.size()) {
    std::size_t j = e;
    if (WordGroup(NextCodePoint(s, j)) != g) break;
    e = j;
  }
  return {base + b, base + e};
}
void EditorModel::MoveDocEnd(bool extend) { SetCaretOffset(doc_.Length(), extend); }

// ---- selection ---------------------------------------------------------------

bool EditorModel::HasSelection() const {
  // A box over several rows counts as a selection even when it is no columns wide and holds no
  // characters.
  if (boxMode_) return boxAnchorRow_ != CaretRow() || boxAnchorCol_ != CaretCol();
  return anchor_ != caret_.offset;
}

EditorModel::Box EditorModel::BoxSelection() const {
  const std::size_t row = CaretRow();
  const int col = CaretCol();
  // Both rows belong to the box, while the right column is the first one outside it.
  return {std::min(row, boxAnchorRow_), std::max(row, boxAnchorRow_), std::min(col, boxAnchorCol_),
          std::max(col, boxAnchorCol_)};
}

std::size_t EditorModel::SelStart() const {
  if (boxMode_) {
    const Box b = BoxSelection();
    return doc_.Row(b.firstRow).offset + BoxPiece(b.firstRow, b.left, b.right).first;
  }
  return std::min(anchor_, caret_.offset);
}

std::size_t EditorModel::SelEnd() const {
  if (boxMode_) {
    const Box b = BoxSelection();
    // In a box, the text from SelStart to SelEnd also includes what lies outside its columns, so
    // box operations go row by row through BoxPiece.
    return doc_.Row(b.lastRow).offset + BoxPiece(b.lastRow, b.left, b.right).second;
  }
  return std::max(anchor_, caret_.offset);
}

void EditorModel::Select(std::size_t anchor, std::size_t caret) {
  anchor = doc_.SnapOffset(anchor);
  PlaceCaret(doc_.SnapOffset(caret));
  // Set directly, not by EndMove, which would either drop the selection or leave the old anchor in
  // place.
  anchor_ = anchor;
  boxAnchorRow_ = doc_.RowOfOffset(anchor);
  boxAnchorCol_ = ColumnInRow(boxAnchorRow_, anchor - doc_.Row(boxAnchorRow_).offset);
  preferredCol_ = -1;
}

void EditorModel::SelectAll() { Select(0, doc_.Length()); }

void EditorModel::ClearSelection() {
  if (HasSelection()) {
    PlaceCaret(SelStart());
    preferredCol_ = -1;
  }
  // Needed without a selection as well, so that both forms of the anchor match the caret.
  EndMove(false);
  // The new stamp also ends a run of typing: the next typed text starts its own undo step.
  ++stamp_;
}

void EditorModel::SelectRows(std::size_t first, std::size_t last) {
  if (first > last) std::swap(first, last);
  last = std::min(last, doc_.RowCount() - 1);
  const RowInfo r = doc_.Row(last);
  std::size_t end = r.offset + (r.end - r.start);
  // Takes the line break in, so that deleting the selected rows leaves no empty line behind. The
  // document's last line has none to take.
  if (r.endsLine && r.line + 1 < doc_.LineCount()) end = doc_.LineStart(r.line + 1);
  Select(doc_.Row(first).offset, end);
}

void EditorModel::SetBoxMode(bool on) {
  if (boxMode_ == on) return;
  // Must happen before the mode changes, because HasSelection and SelStart read the selection
  // according to boxMode_.
  ClearSelection();
  boxMode_ = on;
  EndMove(false);
  if (listener_) listener_->CaretChanged();
}

// The byte range within row's text of the characters that start in [left, right).
std::pair<std::size_t, std::size_t> EditorModel::BoxPiece(std::size_t row, int left, int right) const {
  const std::string_view text = doc_.RowText(row);
  // A character belongs to the box when it starts inside. One covering columns 4 and 5 is stepped
  // over for an edge at 5: as the left edge this leaves it out, as the right edge it takes it in.
  // Neighbouring boxes thus do not share a character.
  auto firstAt = [&](int col) {
    std::size_t i = ByteOfColumn(row, col);
    if (i < text.size() && ColumnInRow(row, i) < col) NextCodePoint(text, i);
    return i;
  };
  return {firstAt(left), firstAt(right)};
}

std::string EditorModel::SelectedText() const {
  if (!HasSelection()) return {};
  if (!boxMode_) return doc_.TextRange(SelStart(), SelEnd());
  const Box b = BoxSelection();
  std::string out;
  // Rows are joined by CR LF with none after the last; a row too short to reach the box gives an
  // empty piece.
  for (std::size_t r = b.firstRow; r <= b.lastRow; ++r) {
    const auto [s, e] = BoxPiece(r, b.left, b.right);
    if (r != b.firstRow) out += "\r\n";
    out += doc_.RowText(r).substr(s, e - s);
  }
  return out;
}

// The start of SelectedText in at most maxBytes bytes, without building the whole of a large
// selection; whole, if given, tells whether nothing was left out.
std::string EditorModel::SelectedTextHead(std::size_t maxBytes, bool* whole) const {
  std::string out;
  bool all = true;
  if (HasSelection() && !boxMode_) {
    const std::size_t from = SelStart(), to = SelEnd();
    all = to - from <= maxBytes;
    out = doc_.TextRange(from, all ? to : from + maxBytes);
  } else if (HasSelection()) {
    const Box b = BoxSelection();
    for (std::size_t r = b.firstRow; r <= b.lastRow && all; ++r) {
      const auto [s, e] = BoxPiece(r, b.left, b.right);
      if (r != b.firstRow) out += "\r\n";
      out += doc_.RowText(r).substr(s, e - s);
      // Reaching maxBytes exactly is still allowed; only going over ends the loop.
      if (out.size() > maxBytes) all = false;
    }
    if (!all) out.resize(maxBytes);
  }
  if (!all) {
    // Whole characters only: a last character cut short goes.
    std::size_t lead = out.size();
    while (lead > 0 && out.size() - lead < 4 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80) --lead;
    // lead stands just after the last byte that is not a continuation. If the text ends in E3 81,
    // three bytes are due and two are there, so both go; a complete character stays.
    if (lead > 0) {
      const auto b = static_cast<unsigned char>(out[lead - 1]);
      const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (out.size() - (lead - 1) < length) out.resize(lead - 1);
    }
  }
  if (whole) *whole = all;
  return out;
}

std::size_t EditorModel::SelectedCodePoints() const {
  if (!HasSelection()) return 0;
  // Key releases ask again and again for the same selection.
  TCountKey key{stamp_, SelStart(), SelEnd(), boxMode_, {}};
  // Two different boxes can share their start and end offsets, so the box itself is part of the
  // key.
  if (boxMode_) key.boxSel = BoxSelection();
  if (countKey_ && countKey_->Same(key)) return countValue_;
  const auto count = [](std::string_view s) { return CodePointCount(s); };
  std::size_t n = 0;
  if (!boxMode_) {
    n = doc_.CodePointsOf(SelStart(), SelEnd());
  } else {
    const Box b = key.boxSel;
    for (std::size_t r = b.firstRow; r <= b.lastRow; ++r) {
      const auto [s, e] = BoxPiece(r, b.left, b.right);
      // The 2 is for the CR LF that SelectedText puts between rows.
      n += count(doc_.RowText(r).substr(s, e - s)) + (r != b.firstRow ? 2 : 0);
    }
  }
  countKey_ = key;
  countValue_ = n;
  return n;
}

// Measured in CP932 bytes, the unit that SetCp932Selection takes, not in UTF-8 bytes.
std::size_t EditorModel::SelLength() const {
  if (!HasSelection()) return 0;
  if (!boxMode_) return doc_.Cp932OfOffset(SelEnd()) - doc_.Cp932OfOffset(SelStart());
  const Box b = BoxSelection();
  std::size_t n = 0;
  for (std::size_t r = b.firstRow; r <= b.lastRow; ++r) {
    const auto [s, e] = BoxPiece(r, b.left, b.right);
    // Here each row counts a line break, the last one included: three rows of four ASCII
    // characters give 18.
    n += Cp932Width(doc_.RowText(r).substr(s, e - s)) + 2;
  }
  return n;
}

void EditorModel::SetCp932Selection(std::size_t start, std::size_t length) {
  Select(doc_.OffsetOfCp932(start), doc_.OffsetOfCp932(start + length));
}

// ---- editing -----------------------------------------------------------------

void EditorModel::ReplaceRaw(std::size_t from, std::size_t to, std::string_view text) {
  // Changes the text without recording it for undo and without moving the caret; both are the
  // caller's work. The line and the line count are read first, since they describe the text before
  // the change.
  const std::size_t firstLine = doc_.LineOfOffset(from);
  const std::size_t linesBefore = doc_.LineCount();
  columns_.Edited(from);
  const std::size_t inserted = doc_.Replace(from, to, text);
  lastEdit_ = {firstLine, doc_.LineOfOffset(from + inserted),
               static_cast<std::ptrdiff_t>(doc_.LineCount()) - static_cast<std::ptrdiff_t>(linesBefore)};
  // Bookmarks keep to their text.
  for (auto& b : bookmarks_) {
    // With bytes 10 to 15 replaced by 2 bytes, a bookmark at 20 moves to 17, one at 12 falls back
    // to 10, and one at 10 stays.
    if (!b || *b <= from) continue;
    *b = *b >= to ? *b - (to - from) + inserted : from;
  }
  hit_.reset();
  ++stamp_;
  Notify(firstLine);
}

// Needs an open undo group: BeginUndoGroup empties pending_, so an edit recorded outside one would
// be lost to Undo. The result is the length after NormalizeLineEnds, which can differ from
// text.size(); callers place the caret by it.
std::size_t EditorModel::ApplyEdit(std::size_t from, std::size_t to, std::string_view text) {
  if (from > to) std::swap(from, to);
  // Whole characters only: an edit recorded inside a CR LF pair would be undone
  // at the wrong place.
  from = doc_.SnapOffset(from);
  to = doc_.SnapOffset(to);
  Edit e{from, doc_.TextRange(from, to), NormalizeLineEnds(text)};
  // An edit that changes nothing is not recorded, so a group made only of these leaves no undo
  // step.
  if (e.removed.empty() && e.inserted.empty()) return 0;
  ReplaceRaw(from, from + e.removed.size(), e.inserted);
  const std::size_t n = e.inserted.size();
  pending_.edits.push_back(std::move(e));
  return n;
}

void EditorModel::BeginUndoGroup() {
  // Groups nest. Only the outermost one notes the caret and commits, so commands that call each
  // other become one step.
  if (groupDepth_++ == 0) {
    pending_ = Step{};
    pending_.caretBefore = caret_.offset;
    pending_.anchorBefore = anchor_;
    pendingTyping_ = false;
  }
}

void EditorModel::EndUndoGroup() {
  // An end without a beginning is ignored and does not make the depth negative.
  if (groupDepth_ == 0) return;
  if (--groupDepth_ == 0) CommitStep();
}

void EditorModel::CommitStep() {
  Step step = std::move(pending_);
  pending_ = Step{};
  if (step.edits.empty()) return;
  step.caretAfter = caret_.offset;
  step.anchorAfter = anchor_;
  step.typing = pendingTyping_;
  // Typed text joins the previous step only if nothing changed the stamp in between, no step waits
  // for redo, and the previous step does not end at the saved state. Joining that one would leave
  // no step boundary at which the text is unmodified.
  const bool merge = step.typing && !undo_.empty() && undo_.back().typing && typingStamp_ == stampBeforeStep_ &&
                     redo_.empty() && static_cast<long>(undo_.size()) != cleanSteps_;
  if (merge) {
    Step& prev = undo_.back();
    for (Edit& e : step.edits) prev.edits.push_back(std::move(e));
    prev.caretAfter = step.caretAfter;
    prev.anchorAfter = step.anchorAfter;
  } else {
    if (cleanSteps_ > static_cast<long>(undo_.size())) cleanSteps_ = -1;  // the saved state was undone and is gone
    undo_.push_back(std::move(step));
    while (undo_.size() > undoLimit_) {
      undo_.pop_front();
      // Dropping the oldest step lowers the remaining depths by one: a saved state at depth 3 is
      // now at 2, and one at depth 0 can no longer be reached.
      cleanSteps_ = cleanSteps_ > 0 ? cleanSteps_ - 1 : -1;
    }
  }
  redo_.clear();
  // The stamp after this step, which the next TypeText must find unchanged in order to merge. The
  // all-ones value stands for no typing to join.
  typingStamp_ = pendingTyping_ ? stamp_ : ~std::uint64_t{0};
}

void EditorModel::SetUndoLimit(std::size_t steps) {
  undoLimit_ = steps;
  // A lower limit takes effect at once, oldest steps first; a limit of 0 empties the list. Steps
  // waiting in redo_ are kept.
  while (undo_.size() > undoLimit_) {
    undo_.pop_front();
    cleanSteps_ = cleanSteps_ > 0 ? cleanSteps_ - 1 : -1;
  }
}

void EditorModel::Undo() {
  // Inside an open group the edits are still in pending_, so taking back an older step would use
  // wrong offsets.
  if (undo_.empty() || groupDepth_) return;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // Last edit first, because each offset refers to the text as the edits before it had left it.
  for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it) {
    ReplaceRaw(it->offset, it->offset + it->inserted.size(), it->removed);
  }
  PlaceCaret(step.caretBefore);
  anchor_ = step.anchorBefore;
  boxAnchorRow_ = CaretRow();
  boxAnchorCol_ = CaretCol();
  redo_.push_back(std::move(step));
  // Text typed next must not merge into a step that was there before the undo.
  typingStamp_ = ~std::uint64_t{0};
}

void EditorModel::Redo() {
  if (redo_.empty() || groupDepth_) return;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  // In the recorded order, so that each offset meets the text it was recorded for.
  for (const Edit& e : step.edits) ReplaceRaw(e.offset, e.offset + e.removed.size(), e.inserted);
  PlaceCaret(step.caretAfter);
  anchor_ = step.anchorAfter;
  boxAnchorRow_ = CaretRow();
  boxAnchorCol_ = CaretCol();
  undo_.push_back(std::move(step));
  typingStamp_ = ~std::uint64_t{0};
}

// For use inside an open undo group, so that the deletion and what replaces it are undone
// together.
void EditorModel::DeleteSelectionInGroup() {
  if (!HasSelection()) return;
  if (!boxMode_) {
    const std::size_t s = SelStart(), e = SelEnd();
    ApplyEdit(s, e, {});
    PlaceCaret(s);
    anchor_ = s;
    return;
  }
  const Box b = BoxSelection();
  const std::size_t topOffset = doc_.Row(b.firstRow).offset + BoxPiece(b.firstRow, b.left, b.right).first;
  // All ranges are collected first, since the first deletion may already change rows and columns.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (std::size_t r = b.firstRow; r <= b.lastRow; ++r) {
    const auto [s, e] = BoxPiece(r, b.left, b.right);
    const std::size_t base = doc_.Row(r).offset;
    ranges.emplace_back(base + s, base + e);
  }
  // From the bottom up, so that a deletion does not shift the ranges still to come; topOffset
  // stays valid for the same reason.
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) ApplyEdit(it->first, it->second, {});
  PlaceCaret(topOffset);
  EndMove(false);
}

// Turns virtual columns into real spaces before text goes in: with the caret 2 columns past "abc",
// typing "x" gives "abc  x".
void EditorModel::FillVirtualSpace() {
  if (caret_.virt <= 0) return;
  const std::size_t at = caret_.offset;
  const std::size_t n = ApplyEdit(at, at, std::string(static_cast<std::size_t>(caret_.virt), ' '));
  PlaceCaret(at + n);
}

void EditorModel::ReplaceSelection(std::string_view text) {
  BeginUndoGroup();
  DeleteSelectionInGroup();
  // With empty text this is a plain deletion, and no spaces are filled in for nothing.
  if (!text.empty()) {
    FillVirtualSpace();
    const std::size_t at = caret_.offset;
    const std::size_t n = ApplyEdit(at, at, text);
    PlaceCaret(at + n);
  }
  EndMove(false);
  EndUndoGroup();
}

void EditorModel::TypeText(std::string_view text, bool joinTyping) {
  if (text.empty()) return;
  // A typed line break, or typing over a selection, makes an undo step of its own.
  const bool typing = joinTyping && !HasSelection() && text.find_first_of("\r\n") == std::string_view::npos;
  // Taken before the edit raises stamp_; CommitStep compares it with the stamp the last typing
  // left.
  stampBeforeStep_ = stamp_;
  BeginUndoGroup();
  if (overwrite_ && !HasSelection()) {
    FillVirtualSpace();
    // Replace as many characters of the line as are typed, never the line end.
    const TextPos p = doc_.PosOfOffset(caret_.offset);
    const std::string_view line = doc_.Line(p.line);
    std::size_t end = p.col;
    // Counts characters, not bytes, so a three-byte character replaces one letter. Once the line's
    // end is reached, the rest of the text is simply inserted.
    for (std::size_t i = 0; i < text.size() && end < line.size();) {
      NextCodePoint(text, i);
      NextCodePoint(line, end);
    }
    const std::size_t at = caret_.offset;
    const std::size_t n = ApplyEdit(at, at + (end - p.col), text);
    PlaceCaret(at + n);
    EndMove(false);
  } else {
    DeleteSelectionInGroup();
    FillVirtualSpace();
    const std::size_t at = caret_.offset;
    const std::size_t n = ApplyEdit(at, at, text);
    PlaceCaret(at + n);
    EndMove(false);
  }
  // Must follow BeginUndoGroup, which clears the flag, and come before the commit that reads it.
  pendingTyping_ = typing;
  EndUndoGroup();
}

std::string EditorModel::IndentFor(std::size_t line, std::size_t col) const {
  // Only blanks before col count, so a break made in the middle of the indentation copies just the
  // part to its left.
  const std::string_view s = doc_.Line(line).substr(0, col);
  std::size_t n = 0;
  while (n < s.size()) {
    std::size_t j = n;
    const char32_t c = NextCodePoint(s, j);
    // U+3000, the ideographic space, indents as well.
    if (c != U' ' && c != U'\t' && c != 0x3000) break;
    n = j;
  }
  const std::string_view lead = s.substr(0, n);
  const int tab = doc_.Layout().tabWidth;
  // Without either option the blanks are copied as they stand, tabs and wide spaces included.
  if (!caretOptions_.TabIndent && !caretOptions_.PrevSpaceIndent) return std::string(lead);
  const int width = ColumnOf(lead, lead.size(), tab);
  if (caretOptions_.TabIndent) {
    // A width of 10 with tabs of 4 becomes two tabs and two spaces.
    return std::string(static_cast<std::size_t>(width / tab), '\t') + std::string(static_cast<std::size_t>(width % tab), ' ');
  }
  return std::string(static_cast<std::size_t>(width), ' ');
}

void EditorModel::InsertNewLine() {
  std::string text = "\r\n";
  if (caretOptions_.AutoIndent) {
    // The new line follows the line where the selection starts, since that is where the text goes
    // once the selection is deleted.
    const std::size_t at = HasSelection() ? SelStart() : caret_.offset;
    const TextPos p = doc_.PosOfOffset(at);
    text += IndentFor(p.line, p.col);
  }
  ReplaceSelection(text);
}

void EditorModel::InsertTab() {
  if (!caretOptions_.SoftTab) {
    ReplaceSelection("\t");
    return;
  }
  const int tab = caretOptions_.TabSpaceCount;
  const int col = HasSelection() ? 0 : CaretCol();
  // Fills up to the next tab stop: with tabs of 4, column 6 gets two spaces and column 8 gets
  // four.
  ReplaceSelection(std::string(static_cast<std::size_t>(tab - col % tab), ' '));
}

void EditorModel::DeleteSelection() {
  if (!HasSelection()) return;
  BeginUndoGroup();
  DeleteSelectionInGroup();
  EndUndoGroup();
}

void EditorModel::Backspace() {
  if (HasSelection()) return DeleteSelection();
  // In virtual space there is no text to delete, so only the caret steps back and no undo step
  // arises.
  if (caret_.virt > 0) {
    PlaceCaret(caret_.offset, caret_.upstream, caret_.virt - 1);
    EndMove(false);
    return;
  }
  if (caret_.offset == 0) return;
  const TextPos p = doc_.PosOfOffset(caret_.offset);
  // At a line's start the two bytes of the previous CR LF go, which joins the lines.
  const std::size_t from = p.col > 0 ? doc_.LineStart(p.line) + PrevCodePointStart(doc_.Line(p.line), p.col)
                                     : caret_.offset - 2;
  BeginUndoGroup();
  ApplyEdit(from, caret_.offset, {});
  PlaceCaret(from);
  EndMove(false);
  EndUndoGroup();
}

void EditorModel::DeleteChar() {
  if (HasSelection()) return DeleteSelection();
  if (caret_.offset >= doc_.Length() && caret_.virt == 0) return;
  BeginUndoGroup();
  // Past a line's end the gap becomes spaces first, so that the next line is joined at the caret's
  // column.
  FillVirtualSpace();
  const TextPos p = doc_.PosOfOffset(caret_.offset);
  const std::string_view line = doc_.Line(p.line);
  // At a line's end the CR LF goes; the limit to Length() below covers the last line, which has no
  // break.
  std::size_t to = caret_.offset + 2;
  if (p.col < line.size()) {
    std::size_t j = p.col;
    NextCodePoint(line, j);
    to = caret_.offset + (j - p.col);
  }
  const std::size_t at = caret_.offset;
  ApplyEdit(at, std::min(to, doc_.Length()), {});
  PlaceCaret(at);
  EndMove(false);
  EndUndoGroup();
}

ClipboardText EditorModel::Cut() {
  ClipboardText c = Copy();
  DeleteSelection();
  return c;
}

void EditorModel::Paste(const ClipboardText& clip) {
  if (clip.box) {
    PasteBox(clip.text);
  } else {
    ReplaceSelection(clip.text);
  }
}

void EditorModel::PasteBox(std::string_view text) {
  auto lines = SplitLines(text);
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a final line end adds no row
  BeginUndoGroup();
  DeleteSelectionInGroup();
  const std::size_t top = CaretRow();
  const int col = CaretCol();
  const std::size_t rows = doc_.RowCount();
  // Where each piece goes, worked out before any insertion moves the rows.
  struct Place {
    std::size_t offset;
    int pad;
  };
  std::vector<Place> places;
  std::string appended;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t r = top + k;
    if (r < rows) {
      // On a row shorter than col the excess is the number of spaces to put before the piece:
      // column 5 on a row 3 columns wide needs 2.
      int excess = 0;
      const std::size_t i = ByteOfColumn(r, col, &excess);
      places.push_back({doc_.Row(r).offset + i, excess});
    } else {
      // Past the last row new lines are made, indented by spaces to the same column.
      appended += "\r\n";
      appended.append(static_cast<std::size_t>(col), ' ');
      appended += lines[k];
    }
  }
  // The end of the document comes first and the rows follow from the bottom up, so that the
  // offsets worked out above stay valid.
  if (!appended.empty()) ApplyEdit(doc_.Length(), doc_.Length(), appended);
  for (std::size_t k = places.size(); k-- > 0;) {
    std::string piece(static_cast<std::size_t>(places[k].pad), ' ');
    piece += lines[k];
    ApplyEdit(places[k].offset, places[k].offset, piece);
  }
  // The caret goes after the first piece, on the top row; nothing was inserted before that place,
  // so its offset still holds.
  PlaceCaret(places.front().offset + static_cast<std::size_t>(places.front().pad) + lines.front().size());
  EndMove(false);
  EndUndoGroup();
}

// ---- bookmarks ---------------------------------------------------------------

void EditorModel::PutBookmark(int n, std::size_t row) {
  if (n < 0 || n > 9 || row >= doc_.RowCount()) return;
  // Kept as an offset, not as a row number, so that it follows its text through edits and new
  // wrapping.
  bookmarks_[static_cast<std::size_t>(n)] = doc_.Row(row).offset;
  if (listener_) listener_->BookmarksChanged();
}

void EditorModel::RemoveBookmark(int n, std::size_t row) {
  if (n < 0 || n > 9) return;
  // Removes the bookmark only if it is on the given row; one that is not set has no row and so
  // does not match.
  if (BookmarkRow(n) != row) return;
  bookmarks_[static_cast<std::size_t>(n)].reset();
  if (listener_) listener_->BookmarksChanged();
}

std::optional<std::size_t> EditorModel::BookmarkRow(int n) const {
  if (n < 0 || n > 9 || !bookmarks_[static_cast<std::size_t>(n)]) return std::nullopt;
  return doc_.RowOfOffset(*bookmarks_[static_cast<std::size_t>(n)]);
}

std::uint16_t EditorModel::RowBookmarks(std::size_t row) const {
  std::uint16_t mask = 0;
  for (int n = 0; n < 10; ++n) {
    // Bit n stands for bookmark n: with 1 and 3 on the row the mask is 10.
    if (BookmarkRow(n) == row) mask = static_cast<std::uint16_t>(mask | (1u << n));
  }
  return mask;
}

bool EditorModel::GotoBookmark(int n) {
  const auto row = BookmarkRow(n);
  if (!row) return false;
  SetCaretRowCol(*row, 0);
  return true;
}

// ---- links -------------------------------------------------------------------

std::optional<LinkAt> EditorModel::LinkAtOffset(std::size_t offset) const {
  const TextPos p = doc_.PosOfOffset(offset);
  const std::string_view line = doc_.Line(p.line);
  // Asks for links around one byte only, then checks that the link found really covers it; the
  // byte after a link is not part of it.
  for (const LinkRange& l : FindLinksNear(line, p.col, p.col + 1)) {
    if (p.col >= l.start && p.col < l.start + l.length) {
      return LinkAt{doc_.LineStart(p.line) + l.start, l.length, l.kind, std::string(line.substr(l.start, l.length))};
    }
  }
  return std::nullopt;
}

// ---- search ------------------------------------------------------------------

bool EditorModel::Search(std::string_view text, SearchOptions options) {
  // The matcher is kept while text and options stay the same, so repeated searches do not build it
  // again.
  if (!matcher_ || !matcher_->SameAs(text, options)) matcher_.emplace(text, options);
  const TextMatcher& matcher = *matcher_;
  if (matcher.Empty()) return false;
  std::optional<SearchHit> hit;
  if (options & SearchOption::Forward) {
    std::size_t from = caret_.offset;
    if (HasSelection()) {
      // Starts after the current match, or searching again would find the same one. PlaceCaret
      // clears hit_, so after a caret move the search starts from the caret.
      from = SelEnd();
    } else if (hit_ && (hitStyle_ == hsDraw || hit_->offset == caret_.offset)) {
      from = hit_->offset + hit_->length;
    }
    hit = matcher.FindForward(doc_, from);
  } else {
    hit = matcher.FindBackward(doc_, HasSelection() ? SelStart() : caret_.offset);
  }
  if (!hit) return false;
  if (hitStyle_ == hsSelect) {
    // A hit is a run of text; a box could not hold one that spans lines.
    if (boxMode_) SetBoxMode(false);
    Select(hit->offset, hit->offset + hit->length);
  } else {
    PlaceCaret(hit->offset);
    EndMove(false);
    // After PlaceCaret, which would clear it.
    hit_ = hit;
  }
  return true;
}

std::size_t EditorModel::ReplaceAll(std::string_view text, SearchOptions options, std::string_view replacement) {
  if (!matcher_ || !matcher_->SameAs(text, options)) matcher_.emplace(text, options);
  const TextMatcher& matcher = *matcher_;
  if (matcher.Empty()) return 0;
  const bool forward = (options & SearchOption::Forward) != 0;
  std::vector<SearchHit> hits;
  if (forward) {
    std::size_t from = caret_.offset;
    if (HasSelection()) {
      from = SelEnd();
    } else if (hit_ && (hitStyle_ == hsDraw || hit_->offset == caret_.offset)) {
      from = hit_->offset + hit_->length;
    }
    // All hits are found before anything is changed, so a replacement that contains the search
    // text is not searched again.
    while (auto hit = matcher.FindForward(doc_, from)) {
      hits.push_back(*hit);
      // Goes on by at least one byte, so that an empty hit could not hold the loop in place.
      from = hit->offset + std::max<std::size_t>(hit->length, 1);
    }
  } else {
    std::size_t point = HasSelection() ? SelStart() : caret_.offset;
    while (auto hit = matcher.FindBackward(doc_, point)) {
      // Hits come in falling order here; one that reaches into the hit after it ends the search.
      if (!hits.empty() && hit->offset + hit->length > hits.back().offset) break;
      hits.push_back(*hit);
      point = hit->offset;
      // Whether a whole word ends where a replacement begins depends on the
      // replacement: one at a time.
      if (options & SearchOption::WholeWord) break;
    }
    std::reverse(hits.begin(), hits.end());
  }
  if (hits.empty()) return 0;
  // One edit spans the first hit to the last, with the text between copied over, so that many hits
  // cost a single replacement and layout.
  const std::size_t first = hits.front().offset;
  const std::size_t last = hits.back().offset + hits.back().length;
  const std::string old = doc_.TextRange(first, last);
  std::string fresh;
  fresh.reserve(old.size() + hits.size() * replacement.size());
  std::size_t at = first;
  for (const SearchHit& h : hits) {
    // at is a document offset while old begins at first. Replacing "a" by "xx" in "a-b-a" builds
    // "xx", then "-b-", then "xx".
    fresh.append(old, at - first, h.offset - at);
    fresh.append(replacement);
    at = h.offset + h.length;
  }
  BeginUndoGroup();
  if (boxMode_) SetBoxMode(false);
  // Follows BeginUndoGroup on purpose: the caret and anchor from before are already noted, and
  // Undo brings them back.
  Select(first, first);
  const std::size_t n = ApplyEdit(first, last, fresh);
  // Leaves the caret on the far side in the search direction, so that the next search carries on
  // from there.
  PlaceCaret(forward ? first + n : first);
  EndMove(false);
  EndUndoGroup();
  return hits.size();
}

void EditorModel::SelectHit() {
  if (!hit_) return;
  // A copy is needed, since Select places the caret and that clears hit_.
  const SearchHit h = *hit_;
  if (boxMode_) SetBoxMode(false);
  Select(h.offset, h.offset + h.length);
}

std::string EditorModel::WordAtCaret() const {
  const TextPos p = doc_.PosOfOffset(caret_.offset);
  const std::string_view s = doc_.Line(p.line);
  // Stricter than WordGroup: blanks, punctuation and the apostrophe are no word at all.
  auto group = [](char32_t c) -> int {
    switch (CharClassOf(c)) {
      case ccLower: case ccUpper: case ccDigit: return 1;
      case ccKatakana: case ccLongMark: return 2;
      case ccHiragana: return 3;
      case ccKanji: return 4;
      default: return 0;
    }
  };
  std::size_t at = p.col;
  // If no word character is under the caret, the one before it is tried, so a caret right after
  // "foo" still gives "foo".
  if (at >= s.size() || group(CodePointAt(s, at)) == 0) {
    if (at == 0) return {};
    at = PrevCodePointStart(s, at);
  }
  if (at >= s.size()) return {};
  const int g = group(CodePointAt(s, at));
  if (g == 0) return {};
  std::size_t b = at, e = at;
  while (b > 0) {
    const std::size_t q = PrevCodePointStart(s, b);
    if (group(CodePointAt(s, q)) != g) break;
    b = q;
  }
  while (e < s.size()) {
    std::size_t j = e;
    if (group(NextCodePoint(s, j)) != g) break;
    e = j;
  }
  return std::string(s.substr(b, e - b));
}

std::size_t EditorModel::MemoryUsage() const {
  std::size_t m = sizeof(*this) + doc_.MemoryUsage();
  auto add = [&m](const Step& s) {
    // An estimate: it takes the strings' capacity, not their length, and leaves out edits of a
    // group still open.
    for (const Edit& e : s.edits) m += sizeof(Edit) + e.removed.capacity() + e.inserted.capacity();
  };
  for (const Step& s : undo_) add(s);
  for (const Step& s : redo_) add(s);
  return m;
}

}  // namespace lumora::editor
