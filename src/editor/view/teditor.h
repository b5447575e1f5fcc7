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
  const CaretOptions& Caret() const { return model_.Caret(); }
  void SetCaretOptions(const CaretOptions& options);
  bool WordWrap() const { return model_.WordWrap(); }
  void SetWordWrap(bool on);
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
  // Moves the caret to bookmark n; a row out of view is brought to the middle.
  bool GotoBookmark(int n);
  // The viewport point of the top-left corner of a column of a row (which
  // need not be visible), and the row and column nearest a viewport point.
  QPoint PointOfRowCol(std::size_t row, int col) const;
  void RowColAtPoint(QPoint viewportPos, std::size_t& row, int& col) const;
  int TextLeft() const;  // viewport x of column 0 with no horizontal scroll
  // The link under a viewport point, when View allows its kind.
  std::optional<LinkAt> LinkAtPoint(QPoint viewportPos) const;
  QString PreeditText() const { return preedit_; }

  // ---- commands ----
  void Undo();
  void Redo();
  void Cut();
  void Copy();
  void Paste();     // as a box when the clipboard carries the box mark
  void PasteBox();  // the clipboard text as a box
  void DeleteSelection();
  void SelectAll();
  void SetBoxMode(bool on);
  bool BoxMode() const { return model_.BoxMode(); }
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
  // Text of the link under the mouse, or empty when it left one.
  void linkHovered(const QString& text, bool mail);
  void linkClicked(const QString& text, bool mail);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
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

  void AfterChange();
  void PostAfterChange();
  void UpdateMetrics();
  void UpdateScrollBars();
  int TextTop() const;
  int X0() const;
  int ColAtX(std::size_t row, int x) const;
  QRect CaretRect() const;  // viewport coordinates
  void BuildCells(std::size_t row, std::vector<Cell>& cells);
  void PaintRow(QPainter& p, std::size_t row, int y, std::vector<Cell>& cells);
  void PaintGlyphs(QPainter& p, const std::vector<Cell>& cells, int x0, int baseline);
  void PaintLeftbar(QPainter& p, std::size_t first, std::size_t last);
  void PaintRuler(QPainter& p);
  struct GlyphInfo {
    quint32 index = 0;  // 0: not in the font
    qreal advance = 0;
  };
  GlyphInfo Glyph(int face, char32_t c);
  void DragTo(QPoint viewportPos);
  void DragScrollTick();
  void EnsureLinksFor(std::size_t line) const;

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
  QString preedit_;
  int preeditCursor_ = 0;
  int wheelRest_ = 0;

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
    bool sel = false, modified = false;
  } seen_;
  bool textDirty_ = false;
  std::uint64_t textRevision_ = 0;
  bool afterChangePosted_ = false;
  bool lockScrollGuard_ = false;

  // per-paint caches of a line's styles and links
  std::vector<StyledRun> runs_;
  std::size_t runsLine_ = SIZE_MAX;
  mutable std::vector<LinkRange> links_;
  mutable std::size_t linksLine_ = SIZE_MAX;
};

}  // namespace lumora::editor
