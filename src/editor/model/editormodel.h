// The model of one editing control: text and layout (TextDocument), caret and
// selection (stream or box), undo history, bookmarks, links and the search
// service. No window code: the widget paints the rows it shows and turns key
// and mouse input into the calls below.
//
// Offsets are UTF-8 byte offsets into the document text (lines joined with
// CR LF). Figures shown to the user (caret offset, selection start and length)
// have Cp932 variants that count code page 932 bytes, a line end counting two.
// Columns are display columns of a row: a two-column character takes two, a
// tab reaches the next tab stop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/model/columnindex.h"
#include "editor/model/links.h"
#include "editor/model/search.h"
#include "editor/model/textdocument.h"

namespace lumora::editor {

// Caret options of the editor (Caret.*).
struct CaretOptions {
  bool NextLine = false;   // left and right moves continue on the previous or next row
  bool FreeCaret = false;  // the caret may stand beyond the end of a row
  bool FreeRow = false;    // it may do so after moving up or down only
  bool KeepCaret = true;   // up and down keep the column where the vertical move began
  bool LockScroll = false; // for the view: scrolling keeps the caret visible
  bool AutoIndent = false; // a new line starts with the indentation of the caret's line
  bool TabIndent = false;  // with AutoIndent, the indentation is written with tabs
  bool PrevSpaceIndent = false;  // with AutoIndent, the indentation is written with spaces
  bool SoftTab = false;    // the Tab key inserts spaces up to the next tab stop
  int TabSpaceCount = 8;   // the tab width, in columns
  bool RowSelect = false;  // for the view: a press in the left margin selects whole rows
};

enum THitStyle { hsSelect, hsDraw, hsCaret };
enum TNumberMode { nmRow, nmLine };

// Text for or from the clipboard; box marks a rectangular block.
struct ClipboardText {
  std::string text;
  bool box = false;
};
// The clipboard format under which the view stores the box mark.
inline constexpr const char* kBoxClipboardFormat = "application/x-lumora-box";

struct LinkAt {
  std::size_t offset = 0;  // document offset
  std::size_t length = 0;
  LinkKind kind = LinkKind::Url;
  std::string text;
};

// Told about changes, so that a view repaints only what it must.
class EditorListener {
 public:
  virtual ~EditorListener() = default;
  // Lines from firstLine on may have changed text or rows.
  virtual void TextChanged(std::size_t firstLine) = 0;
  // The caret, the selection or the box mode.
  virtual void CaretChanged() = 0;
  // The text was cut into rows anew (all of it, or some blocks of a layout in parts).
  virtual void RowsChanged() = 0;
  virtual void BookmarksChanged() = 0;
};

class EditorModel {
 public:
  EditorModel();

  // ---- text ----
  // Also empties the undo history and bookmarks. With deferLayout the text is
  // laid out in parts, as after SetWrapWidth(..., true).
  void SetText(std::string_view text, bool deferLayout = false);
  std::string Text() const { return doc_.Text(); }
  std::size_t TextLength() const { return doc_.Length(); }
  const TextDocument& Document() const { return doc_; }
  void SetListener(EditorListener* listener) { listener_ = listener; }
  // The lines of the last change of the text: lines [firstLine, lastLine] now
  // stand where the old lines [firstLine, lastLine - lineDelta] stood. After a
  // new text, lastLine is SIZE_MAX.
  struct TLineEdit {
    std::size_t firstLine = 0;
    std::size_t lastLine = SIZE_MAX;
    std::ptrdiff_t lineDelta = 0;
  };
  const TLineEdit& LastEdit() const { return lastEdit_; }

  // ---- layout ----
  bool WordWrap() const { return doc_.Layout().wordWrap; }
  void SetWordWrap(bool on, bool deferred = false);
  int WrapWidth() const { return doc_.Layout().wrapWidth; }
  // With deferred, the rows are cut anew in parts: LayOutFrom the part that is
  // seen, LayOutSome the rest. Offsets (caret, selection, bookmarks) stay.
  void SetWrapWidth(int columns, bool deferred = false);
  bool LayoutPending() const { return doc_.LayoutPending(); }
  // Lays out due rows from the line of offset on, at least rows of them;
  // returns whether rows changed.
  bool LayOutFrom(std::size_t offset, std::size_t rows);
  // Lays out about budget bytes of due text; returns whether any is left.
  bool LayOutSome(std::size_t budget);
  const WrapOptions& WrapOption() const { return doc_.Layout().WrapOption; }
  void SetWrapOption(const WrapOptions& options);
  void SetLineBreakChars(std::string_view noBegin, std::string_view noEnd, std::string_view hanging);
  const CaretOptions& Caret() const { return caretOptions_; }
  void SetCaretOptions(const CaretOptions& options);  // TabSpaceCount is also the display tab width

  std::size_t RowCount() const { return doc_.RowCount(); }
  RowInfo Row(std::size_t row) const { return doc_.Row(row); }
  std::string_view RowText(std::size_t row) const { return doc_.RowText(row); }
  int RowWidth(std::size_t row) const;  // columns of the row's text
  // The column at a byte of a row's text, and the byte at a column (the start
  // of the character there; past the row's end the row's length, with excess
  // set to the columns beyond). Long rows answer without walking from their start.
  int ColumnInRow(std::size_t row, std::size_t byte) const;
  std::size_t ByteOfColumn(std::size_t row, int col, int* excess = nullptr) const;
  // The number shown beside a row: every row counts (nmRow), or only rows that
  // begin a line, numbered by line (nmLine; 0 for continuation rows).
  std::size_t RowNumber(std::size_t row, TNumberMode mode) const;

  // The display row and column of a document offset; at a wrap point the row
  // that starts there, or with upstream the row that ends there.
  std::size_t RowOfOffset(std::size_t offset, bool upstream = false) const {
    return doc_.RowOfOffset(offset, upstream);
  }
  int ColumnOfOffset(std::size_t offset, bool upstream = false) const;

  // ---- caret ----
  std::size_t CaretRow() const;
  int CaretCol() const;
  std::size_t CaretOffset() const { return caret_.offset; }
  // Rows are clamped to the rows that exist; a column past the row's end stays
  // there only with FreeCaret.
  void SetCaretRowCol(std::size_t row, int col, bool extend = false);
  void SetCaretOffset(std::size_t offset, bool extend = false);
  std::size_t Cp932CaretOffset() const { return doc_.Cp932OfOffset(caret_.offset); }
  void SetCp932CaretOffset(std::size_t offset, bool extend = false);

  void MoveUp(bool extend = false);
  void MoveDown(bool extend = false);
  void MoveRows(long delta, bool extend = false);  // page moves
  void MoveLeft(bool extend = false);
  void MoveRight(bool extend = false);
  void MoveRowStart(bool extend = false);
  void MoveRowEnd(bool extend = false);
  void MoveDocStart(bool extend = false);
  void MoveDocEnd(bool extend = false);
  // Word moves (Ctrl+Left and Ctrl+Right): a word is a run of characters of
  // one kind (Latin letters and digits, katakana, hiragana, kanji, symbols);
  // blanks after a word belong to it. A line end is a stop of its own.
  void MoveWordLeft(bool extend = false);
  void MoveWordRight(bool extend = false);

  bool Overwrite() const { return overwrite_; }
  void SetOverwrite(bool on) { overwrite_ = on; }

  // ---- selection ----
  bool HasSelection() const;
  // Stream selection bounds (in box mode, the offsets of the box's corners).
  std::size_t SelStart() const;
  std::size_t SelEnd() const;
  void Select(std::size_t anchor, std::size_t caret);
  void SelectAll();
  // Leaves the caret at the selection's start.
  void ClearSelection();
  void SelectRows(std::size_t first, std::size_t last);  // whole rows, for RowSelect
  bool BoxMode() const { return boxMode_; }
  void SetBoxMode(bool on);
  // Box selection in display coordinates: rows first..last, columns [left, right).
  struct Box {
    std::size_t firstRow = 0, lastRow = 0;
    int left = 0, right = 0;
  };
  Box BoxSelection() const;
  // Lines joined with CR LF; a box gives its rows' pieces joined with CR LF.
  std::string SelectedText() const;
  // The start of SelectedText, at most maxBytes and whole characters; true in
  // *whole when that is all of it. A selection of 30 MB is not copied for it.
  std::string SelectedTextHead(std::size_t maxBytes, bool* whole = nullptr) const;
  // The characters (code points) of SelectedText, counted where they lie.
  std::size_t SelectedCodePoints() const;
  // In code page 932 bytes: a line end counts two; a box counts each row's
  // piece plus two.
  std::size_t SelLength() const;
  std::size_t Cp932SelStart() const { return doc_.Cp932OfOffset(SelStart()); }
  void SetCp932Selection(std::size_t start, std::size_t length);

  // ---- editing (each call is one undoable step) ----
  // Replaces the selection by text, or inserts it at the caret; CR LF, CR and
  // LF in text become line ends; an empty text deletes the selection.
  void ReplaceSelection(std::string_view text);
  // Keyboard input: overwrites in overwrite mode; consecutive typing at the
  // caret is one step. With joinTyping false the text is a step of its own
  // (an input-method commit), which later typing does not join either.
  void TypeText(std::string_view text, bool joinTyping = true);
  void InsertNewLine();  // the Enter key, with AutoIndent
  void InsertTab();      // the Tab key, with SoftTab
  void DeleteSelection();
  void Backspace();
  void DeleteChar();
  ClipboardText Copy() const { return {SelectedText(), boxMode_ && HasSelection()}; }
  ClipboardText Cut();
  void Paste(const ClipboardText& clip);
  // The lines of text one under another from the caret's column on
  // consecutive rows; short rows are padded with spaces, rows added at the end.
  void PasteBox(std::string_view text);

  // ---- undo ----
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Undo();
  void Redo();
  std::size_t UndoLimit() const { return undoLimit_; }
  void SetUndoLimit(std::size_t steps);
  // Calls between these make one step (they nest).
  void BeginUndoGroup();
  void EndUndoGroup();
  bool Modified() const { return static_cast<long>(undo_.size()) != cleanSteps_; }
  void SetModified(bool modified) { cleanSteps_ = modified ? -1 : static_cast<long>(undo_.size()); }

  // ---- bookmarks 0..9 ----
  void PutBookmark(int n, std::size_t row);  // takes it off any other row
  void RemoveBookmark(int n, std::size_t row);
  std::uint16_t RowBookmarks(std::size_t row) const;  // bit n set when bookmark n is on the row
  std::optional<std::size_t> BookmarkRow(int n) const;
  bool GotoBookmark(int n);  // caret to the bookmarked row's start; false when it is set nowhere

  // ---- links ----
  std::optional<LinkAt> LinkAtOffset(std::size_t offset) const;
  // The links of a line that overlap its bytes [from, to), looking only near them.
  std::vector<LinkRange> LineLinks(std::size_t line, std::size_t from, std::size_t to) const {
    return FindLinksNear(doc_.Line(line), from, to);
  }

  // ---- search ----
  THitStyle HitStyle() const { return hitStyle_; }
  void SetHitStyle(THitStyle style) { hitStyle_ = style; }
  // Searches from the selection (or the drawn or remembered hit, or the caret)
  // in the direction of Forward, without wrapping around. On a hit, marks it
  // by HitStyle: selected (hsSelect), or the caret on its start with the hit
  // kept for drawing (hsDraw) or remembered (hsCaret). Nothing changes when
  // nothing is found.
  bool Search(std::string_view text, SearchOptions options);
  std::optional<SearchHit> CurrentHit() const { return hit_; }
  void SelectHit();  // makes the current hit the selection
  // Replaces, as one undoable step, every hit that searching again and again
  // from where Search would start finds, each search going on past the last
  // hit (backward: before it), so that the result is that of replacing the
  // hits one by one. The new text is built in one pass. The caret ends after
  // the last replacement (backward: before it), with nothing selected. A
  // backward hit that would reach into text already replaced ends the run
  // early, and so does a backward whole-word search after its first hit (the
  // replacement decides whether a word ends before it): the caller goes on
  // hit by hit. Returns the hits replaced.
  std::size_t ReplaceAll(std::string_view text, SearchOptions options, std::string_view replacement);
  // The run of like characters (letters and digits, kanji, hiragana, katakana)
  // at the caret.
  std::string WordAtCaret() const;
  // The document range of the run of like characters at offset (blanks and
  // symbols make runs too), for double-click selection; empty at a line end.
  std::pair<std::size_t, std::size_t> WordRangeAt(std::size_t offset) const;

  std::size_t MemoryUsage() const;

 private:
  struct CaretPos {
    std::size_t offset = 0;
    bool upstream = false;  // at a wrap point: on the row that ends there
    int virt = 0;           // columns past the row's end (free caret)
  };
  struct Edit {
    std::size_t offset;
    std::string removed, inserted;
  };
  struct Step {
    std::vector<Edit> edits;
    std::size_t caretBefore = 0, anchorBefore = 0, caretAfter = 0, anchorAfter = 0;
    bool typing = false;
  };

  void Relayout(const LayoutSettings& settings, bool deferred = false);
  void AfterRowsChanged();
  std::size_t ApplyEdit(std::size_t from, std::size_t to, std::string_view text);
  void ReplaceRaw(std::size_t from, std::size_t to, std::string_view text);
  void PlaceCaret(std::size_t offset, bool upstream = false, int virt = 0);
  void RowColToCaret(std::size_t row, int col, bool allowVirtual);
  void BeginMove(bool extend);
  void EndMove(bool extend);
  void DeleteSelectionInGroup();
  void FillVirtualSpace();
  std::string IndentFor(std::size_t line, std::size_t col) const;
  std::pair<std::size_t, std::size_t> BoxPiece(std::size_t row, int left, int right) const;
  void CommitStep();
  void Notify(std::size_t firstLine);

  TextDocument doc_;
  mutable ColumnIndex columns_;
  CaretOptions caretOptions_;
  CaretPos caret_;
  std::size_t anchor_ = 0;
  std::size_t boxAnchorRow_ = 0;
  int boxAnchorCol_ = 0;
  bool boxMode_ = false;
  bool overwrite_ = false;
  int preferredCol_ = -1;

  std::deque<Step> undo_;  // the oldest steps leave from the front
  std::vector<Step> redo_;
  std::size_t undoLimit_ = 100;
  long cleanSteps_ = 0;
  int groupDepth_ = 0;
  Step pending_;
  bool pendingTyping_ = false;
  std::uint64_t stamp_ = 0;        // bumped by every change of text, caret or selection
  std::uint64_t typingStamp_ = ~std::uint64_t{0};  // stamp_ right after the last typing step
  std::uint64_t stampBeforeStep_ = 0;

  std::array<std::optional<std::size_t>, 10> bookmarks_;
  THitStyle hitStyle_ = hsSelect;
  std::optional<SearchHit> hit_;
  std::optional<TextMatcher> matcher_;  // the last search's, kept for the next
  EditorListener* listener_ = nullptr;
  TLineEdit lastEdit_;
  // The last answer of SelectedCodePoints and what it was for.
  struct TCountKey {
    std::uint64_t stamp;
    std::size_t from, to;
    bool box;
    Box boxSel;
    bool Same(const TCountKey& k) const {
      return stamp == k.stamp && from == k.from && to == k.to && box == k.box &&
             (!box || (boxSel.firstRow == k.boxSel.firstRow && boxSel.lastRow == k.boxSel.lastRow &&
                       boxSel.left == k.boxSel.left && boxSel.right == k.boxSel.right));
    }
  };
  mutable std::optional<TCountKey> countKey_;
  mutable std::size_t countValue_ = 0;
};

}  // namespace lumora::editor
