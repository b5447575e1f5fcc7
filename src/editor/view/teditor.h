// TEditor: the editing control. It paints the display rows of an EditorModel
// on a grid of columns (a two-column character takes exactly two), with the
// ruler, the left bar, the marks and the colours below, and turns keys, mouse,
// wheel, clipboard and input-method events into model calls. Text, layout,
// caret, selection, undo and search are the model's; this class only draws
// and talks to Qt.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/model/editormodel.h"
#include "editor/model/syntax.h"

namespace lumora::editor {

// The nine basic colours.
struct EditorColors {
  QColor Background{255, 255, 255};
  QColor Text{0, 0, 0};
  QColor SelectText{255, 255, 255};
  QColor SelectBack{0, 0, 128};
  QColor Url{0, 0, 255};
  QColor Mail{0, 0, 255};
  QColor EofMark{0, 0, 255};
  QColor RetMark{0, 128, 128};
  QColor UnderlineMark{0, 128, 128};
  bool operator==(const EditorColors&) const = default;
};

struct ViewOptions {
  bool Url = true;   // mark web addresses and report clicks on them
  bool Mail = true;  // the same for mail addresses
  bool operator==(const ViewOptions&) const = default;
};

struct MarkOptions {
  bool RetMark = true;    // a mark at every real line end
  bool EofMark = true;    // a mark after the end of the text
  bool Underline = false; // a line under the caret's row (Marks.Underline.Visible)
  bool operator==(const MarkOptions&) const = default;
};

struct LeftbarOptions {
  bool Visible = false;
  bool ShowNumber = true;
  TNumberMode NumberMode = nmRow;
  int Column = 4;  // the least number of digits the bar has room for
  bool operator==(const LeftbarOptions&) const = default;
};

struct RulerOptions {
  bool Visible = true;
  bool operator==(const RulerOptions&) const = default;
};

// Pixels.
struct MarginOptions {
  int Character = 0;  // added to every column's width
  int Line = 2;       // added to every row's height
  int Left = 4;       // between the left bar and column 0
  int Top = 2;        // between the ruler and the first row
  bool operator==(const MarginOptions&) const = default;
};

inline constexpr const char* kDefaultEditorFont = "Noto Sans Mono CJK JP";

class TEditor : public QAbstractScrollArea, private EditorListener {
  Q_OBJECT

 public:
  explicit TEditor(QWidget* parent = nullptr);
  ~TEditor() override;

  EditorModel& Model() { return model_; }
  const EditorModel& Model() const { return model_; }

  // ---- text ----
  void SetText(std::string_view utf8);
  std::string Text() const { return model_.Text(); }

  // ---- properties ----
  QFont EditorFont() const { return font_; }
  void SetEditorFont(const QFont& font);
  const EditorColors& Colors() const { return colors_; }
  void SetColors(const EditorColors& colors);
  const ViewOptions& View() const { return view_; }
  void SetView(const ViewOptions& view);
  const MarkOptions& Marks() const { return marks_; }
  void SetMarks(const MarkOptions& marks);
  const LeftbarOptions& Leftbar() const { return leftbar_; }
  void SetLeftbar(const LeftbarOptions& leftbar);
  const RulerOptions& Ruler() const { return ruler_; }
  void SetRuler(const RulerOptions& ruler);
  const MarginOptions& Margin() const { return margin_; }
  void SetMargin(const MarginOptions& margin);
  // Rows a wheel notch scrolls; 0 follows the desktop's lines per notch.
  int WheelRows() const { return wheelRows_; }
  void SetWheelRows(int rows) { wheelRows_ = std::max(0, rows); }
  const CaretOptions& Caret() const { return model_.Caret(); }
  void SetCaretOptions(const CaretOptions& options);
  bool WordWrap() const { return model_.WordWrap(); }
  void SetWordWrap(bool on);
  // While words wrap, the wrap width follows the view: the columns that fit in
  // the visible text width less two (room for hanging punctuation). A new size
  // lays the text out once, the rows in view first and the rest in slices on
  // the event loop, keeping the top line, the caret and the selection; nothing
  // ever scrolls sideways.
  bool WrapToWindow() const { return wrapToWindow_; }
  void SetWrapToWindow(bool on);
  // The wrap width the view asks for now.
  int WindowWrapWidth() const { return std::max(1, ColumnsThatFit() - 2); }
  bool LayoutPending() const { return model_.LayoutPending(); }
  int WrapWidth() const { return model_.WrapWidth(); }
  void SetWrapWidth(int columns);
  const WrapOptions& WrapOption() const { return model_.WrapOption(); }
  void SetWrapOption(const WrapOptions& options);
  int UndoListMax() const { return static_cast<int>(model_.UndoLimit()); }
  void SetUndoListMax(int steps);
  // The line-breaking characters (may not begin, may not end, hanging).
  void SetLineBreakChars(const QString& noBegin, const QString& noEnd, const QString& hanging);

  // ---- figures for the window that holds the control ----
  int VisibleTextWidth() const;  // the viewport's width: left bar and text area
  int LeftbarWidth() const;
  int AveCharWidth() const { return charWidth_; }  // one column, without the character margin
  int CharMargin() const { return margin_.Character; }
  int RowHeight() const { return rowHeight_; }
  bool VerticalScrollBarShown() const;
  // Columns that fit in the text area now (what a wrap width following the
  // window would use, before any reserve the caller keeps).
  int ColumnsThatFit() const;
  std::size_t CaretRow() const { return model_.CaretRow(); }
  int CaretCol() const { return model_.CaretCol(); }
  // Real line ends before the caret's row (the caret's file line minus one).
  std::size_t CaretLineEndsBefore() const { return model_.Row(model_.CaretRow()).lineEndsBefore; }
  bool Overwrite() const { return model_.Overwrite(); }
  void SetOverwrite(bool on);

  // ---- view ----
  std::size_t TopRow() const;
  void SetTopRow(std::size_t row);
  int VisibleRows() const;  // rows that fit wholly
  void ScrollCaretIntoView();
  // Both ends of a range, the end first: a range taller than the view shows its start.
  void ScrollRangeIntoView(std::size_t from, std::size_t to);
  // Moves the caret to bookmark n; a row out of view is brought to the middle.
  bool GotoBookmark(int n);
  // The viewport point of the top-left corner of a column of a row (which
  // need not be visible), and the row and column nearest a viewport point.
  QPoint PointOfRowCol(std::size_t row, int col) const;
  void RowColAtPoint(QPoint viewportPos, std::size_t& row, int& col) const;
  int TextLeft() const;  // viewport x of column 0 with no horizontal scroll
  // The link under a viewport point, when View allows its kind.
  std::optional<LinkAt> LinkAtPoint(QPoint viewportPos) const;
  QString PreeditText() const { return ime_.text; }
  // While the input method composes, the caret's line is shown with the
  // composition in it and may take more rows; display rows count those.
  std::size_t DisplayRowCount() const;

  // ---- commands ----
  void Undo();
  void Redo();
  void Cut();
  void Copy();
  void Paste();     // as a box when the clipboard carries the box mark
  void PasteBox();  // the clipboard text as a box
  void DeleteSelection();
  void SelectAll();
  void ClearSelection();  // the caret stays at the selection's start
  void SetBoxMode(bool on);
  bool BoxMode() const { return model_.BoxMode(); }
  // Whether the control itself answers the platform's undo, redo, cut, copy,
  // paste and select-all keys (on by default). A window whose commands carry
  // those keys turns it off, so that only the keys the user gave them act.
  void SetOwnEditKeys(bool on) { ownEditKeys_ = on; }
  bool OwnEditKeys() const { return ownEditKeys_; }
  // The model's search, with the hit scrolled into view.
  bool Search(std::string_view utf8, SearchOptions options);
  void SelectHit();
  // Replaces the selection by text as one undoable step.
  void ReplaceSelection(std::string_view utf8);

  // ---- syntax colouring ----
  // The styler is not owned; nullptr paints plain text.
  void SetTokenStyler(const TokenStyler* styler);
  const TokenStyler* TokenStylerInUse() const { return styles_.Styler(); }

  // Tells the control that the model was changed directly, so that it sends
  // its signals and repaints.
  void Refresh();

  // Answers the input method: the caret rectangle (where the candidate window
  // goes), the font, the caret's line as surrounding text, the selection.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // Paints the visible part into a painter (the paint event and benchmarks).
  void PaintView(QPainter& p, const QRect& clip);

  // Counts every change of the text, so that readers of it (the accessible
  // interface) know when what they derived from it is stale.
  std::uint64_t TextRevision() const { return textRevision_; }

 signals:
  void caretMoved();
  void selectionChanged();
  void modificationChanged(bool modified);
  void textChanged();
  void overwriteChanged(bool overwrite);
  // Every change of the box mode, also those the control makes itself (a
  // search, select all or a double-click switch it off).
  void boxModeChanged(bool on);
  // Text of the link under the mouse, or empty when it left one.
  void linkHovered(const QString& text, bool mail);
  void linkClicked(const QString& text, bool mail);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  struct Cell;
  struct FontSet;

  // EditorListener
  void TextChanged(std::size_t firstLine) override;
  void CaretChanged() override;
  void RowsChanged() override;
  void BookmarksChanged() override;

  void AfterChange();
  void ScrollToRowCol(std::size_t row, int col);
  // Wrap to the window: lay out anew for the view's width when it changed.
  void FitWrapToWindow();
  // The rows in view laid out, keeping the top line where it is.
  void LayOutVisible();
  void LayOutSlice();
  // Rows that wrap to the window never need a sideways scroll.
  bool NoSidewaysScroll() const { return model_.WordWrap() && wrapToWindow_; }
  bool ownEditKeys_ = true;
  void PostAfterChange();
  void UpdateMetrics();
  void UpdateScrollBars();
  int TextTop() const;
  int X0() const;
  int ColAtX(std::size_t row, int x) const;
  QRect CaretRect() const;  // viewport coordinates
  // The caret's display row and column (inside the composition while there is one).
  void CaretDisplay(std::size_t& row, int& col) const;

  // A painted row: a row of the model, or a row of the caret's line as the
  // composition makes it.
  struct RowSource {
    std::string_view text;     // the row's characters
    std::size_t modelRow = 0;  // the model row (for a composed row, the caret's)
    bool composed = false;
    std::size_t line = 0;
    std::size_t start = 0;     // line byte of text[0]; for a composed row, byte of the composed line
    bool endsLine = false;
  };
  RowSource SourceOfDisplayRow(std::size_t displayRow) const;
  std::size_t DisplayRowOfModelRow(std::size_t row) const;
  void LayOutComposition() const;
  void BuildCells(const RowSource& src, int firstCol, int lastCol, std::vector<Cell>& cells, bool& reachedEnd,
                  int& endCol);
  void PaintRow(QPainter& p, std::size_t displayRow, int y, std::vector<Cell>& cells);
  void PaintGlyphs(QPainter& p, const std::vector<Cell>& cells, int x0, int baseline);
  void PaintLeftbar(QPainter& p, std::size_t first, std::size_t last);
  const std::vector<StyledRun>& RunsOf(std::size_t line);
  void PaintRuler(QPainter& p);
  struct GlyphInfo {
    quint32 index = 0;  // 0: not in the font
    qreal advance = 0;
  };
  GlyphInfo Glyph(int face, char32_t c);
  void DragTo(QPoint viewportPos);
  void DragScrollTick();

  EditorModel model_;
  LineStyleCache styles_;
  QFont font_;
  EditorColors colors_;
  ViewOptions view_;
  MarkOptions marks_;
  LeftbarOptions leftbar_;
  RulerOptions ruler_;
  MarginOptions margin_;

  // metrics
  int charWidth_ = 8, colWidth_ = 8, rowHeight_ = 16, ascent_ = 12, rulerHeight_ = 16;
  QFont rulerFont_, hexFont_;
  QRawFont raw_[4];  // plain, bold, italic, bold italic
  std::unordered_map<char32_t, GlyphInfo> glyphs_[4];
  int widestSeen_ = 0;

  // caret and input
  bool caretOn_ = true;
  QTimer blink_;
  std::size_t paintCaretRow_ = 0;  // where the caret is, for the frame being painted
  int paintCaretCol_ = 0;
  int wheelRest_ = 0;
  int wheelRows_ = 0;

  // The input method's composition, and the caret's line laid out with it.
  struct Composition {
    QString text;                 // as the input method sent it
    std::string utf8;
    std::size_t cursor = 0;       // the input method's caret, a byte of utf8
    bool cursorVisible = true;
    struct Format {
      std::size_t from, to;       // bytes of utf8
      QRgb fg, bg;                // 0: the editor's own
      bool underline;
    };
    std::vector<Format> formats;
    // Layout, made again when stale.
    bool stale = true;
    std::size_t line = 0;         // the caret's line
    std::size_t at = 0;           // its byte where the composition stands
    std::size_t firstRow = 0;     // the line's first model row
    std::size_t modelRows = 1;    // the line's model rows
    std::size_t caretRow = 0;     // the caret's model row
    std::string composed;         // the line with the composition in it
    std::vector<std::uint32_t> breaks;  // its rows
    bool Active() const { return !utf8.empty(); }
    std::size_t Rows() const { return breaks.size() + 1; }
  };
  mutable Composition ime_;

  // mouse
  enum class Drag { None, Text, Rows } drag_ = Drag::None;
  std::size_t dragAnchorRow_ = 0;
  QPoint pressPos_;
  QPoint lastMouse_;
  bool dragMoved_ = false;
  QTimer dragScroll_;
  QString hoverLink_;

  // what the last signals reported
  struct Seen {
    std::size_t caret = 0, selStart = 0, selEnd = 0, row = 0;
    int col = 0;
    bool sel = false, modified = false, box = false;
  } seen_;
  bool textDirty_ = false;
  bool rowsDirty_ = false;
  QTimer relayout_;  // lays out the rest of a layout in parts
  std::uint64_t textRevision_ = 0;
  bool afterChangePosted_ = false;
  bool lockScrollGuard_ = false;
  bool wrapToWindow_ = false;

  // The styles of the last lines painted: a frame paints each line's rows in
  // a row, and a long line is kept apart so that short ones do not push it out.
  struct LineRuns {
    std::size_t line = SIZE_MAX;
    std::vector<StyledRun> runs;
  };
  LineRuns runs_, longRuns_;
};

}  // namespace lumora::editor
