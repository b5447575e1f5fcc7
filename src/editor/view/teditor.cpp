/*
 * Shows and edits an EditorModel's text in a scroll area: events become model calls, and the rows
 * in view are painted cell by cell. Text, caret and row notifications mark state as outdated and
 * queue one AfterChange, which compares the model with the state last announced and emits the
 * signals. The vertical scroll bar holds the top display row; display rows differ from model rows
 * while a composition changes how many rows its line takes. Wrapped to the window, rows in view
 * are cut first and the rest in timer slices, the top row being found again by text offset.
 */
#include "editor/view/teditor.h"

#include "core/text/parallel.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/view/teditoraccessible.h"

namespace lumora::editor {

namespace {

constexpr int kBookmarkArea = 12;  // pixels at the left of the bar for bookmark marks
constexpr int kLeftbarPad = 6;
// No byte of a line can have this offset, so it marks cells whose text is not in the document yet.
constexpr std::size_t kPreeditByte = SIZE_MAX;

QString QStr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string Utf8(const QString& s) { return s.toStdString(); }

QRgb Rgb(const QColor& c) { return c.rgba(); }
// Adds an opaque alpha byte to a token colour and turns kNoColor into 0, which a cell's background
// reads as none. Black becomes 0xFF000000 and so stays different from none.
QRgb FromToken(std::uint32_t v) { return v == TokenStyle::kNoColor ? 0u : (0xFF000000u | (v & 0xFFFFFFu)); }

// Characters drawn as a small hex box instead of a glyph: bytes that did not
// decode, and control characters other than the tab.
bool ShownAsHex(char32_t c) { return IsRawByte(c) || c < 0x20 || c == 0x7F; }

}  // namespace

// One character of a row, made by BuildCells and read by PaintRow and PaintGlyphs. Its col counts
// from the start of the row, not from the edge of the view, so its pixel position is X0() + col *
// colWidth_.
struct TEditor::Cell {
  char32_t c;
  int col;
  int width;          // columns
  std::size_t byte;   // within the line; kPreeditByte for composition text
  QRgb fg;
  QRgb bg;            // 0: the editor's background
  std::uint8_t flags; // TokenFlag bits
  bool link;
  int format;         // the composition format of a composition cell, else -1
};

TEditor::TEditor(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallEditorAccessibility();
  model_.SetListener(this);
  font_ = QFont(kDefaultEditorFont);
  font_.setPointSize(10);
  font_.setStyleHint(QFont::TypeWriter);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  // Qt does not erase the viewport before a paint event with this attribute, so PaintView has to
  // fill the whole clip itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setMouseTracking(true);
  verticalScrollBar()->setSingleStep(1);
  blink_.setInterval(530);
  connect(&blink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    viewport()->update(CaretRect().adjusted(-2, -1, 2, 1));
  });
  dragScroll_.setInterval(50);
  connect(&dragScroll_, &QTimer::timeout, this, &TEditor::DragScrollTick);
  // An interval of 0 fires as soon as the event loop has handled what is waiting, so slices run
  // between input and paint events until LayOutSlice stops the timer.
  relayout_.setInterval(0);
  connect(&relayout_, &QTimer::timeout, this, &TEditor::LayOutSlice);
  // The scroll ranges are worked out from the row height and column width, so the metrics have to
  // be measured first.
  UpdateMetrics();
  UpdateScrollBars();
}

// The model is a member and is destroyed after this body; with the listener gone it can no longer
// call into an editor that is being torn down.
TEditor::~TEditor() { model_.SetListener(nullptr); }

// ---- listener and signals ------------------------------------------------------

void TEditor::TextChanged(std::size_t firstLine) {
  // States after the edit are kept until the styling settles into them again.
  const EditorModel::TLineEdit& edit = model_.LastEdit();
  // The styles can be told the exact lines of an edit when the model's last edit starts at the
  // reported line and its last line is known. Otherwise everything from firstLine on is
  // invalidated.
  if (edit.firstLine == firstLine && edit.lastLine != SIZE_MAX) {
    styles_.Edited(edit.firstLine, edit.lastLine, edit.lineDelta);
  } else {
    styles_.Invalidate(firstLine);
  }
  // SIZE_MAX in a slot means that it holds no line. A slot for a line above the change stays as it
  // is; one at or below it is filled again by RunsOf at the next paint.
  for (LineRuns* r : {&runs_, &longRuns_}) {
    if (r->line != SIZE_MAX && r->line >= firstLine) r->line = SIZE_MAX;
  }
  ime_.stale = true;
  textDirty_ = true;
  ++textRevision_;
  PostAfterChange();
}

// The composition is inserted at the caret, so a caret move outdates the composed line although
// the text is the same.
void TEditor::CaretChanged() {
  ime_.stale = true;
  PostAfterChange();
}

void TEditor::RowsChanged() {
  ime_.stale = true;
  rowsDirty_ = true;
  PostAfterChange();
}

void TEditor::BookmarksChanged() {
  if (leftbar_.Visible) viewport()->update(QRect(0, 0, LeftbarWidth(), viewport()->height()));
}

// Queues at most one AfterChange, however many notifications a command sets off. Commands usually
// call AfterChange themselves, which clears the flag; the queued call still comes later, but finds
// no difference to signal unless something has changed since.
void TEditor::PostAfterChange() {
  if (afterChangePosted_) return;
  afterChangePosted_ = true;
  QMetaObject::invokeMethod(this, &TEditor::AfterChange, Qt::QueuedConnection);
}

// Runs the update at once instead of waiting for the event loop to reach a queued one.
void TEditor::Refresh() { AfterChange(); }

void TEditor::AfterChange() {
  afterChangePosted_ = false;
  const bool text = textDirty_;
  textDirty_ = false;
  // The scroll ranges depend on the number of rows, so a mere caret or selection change leaves
  // them alone.
  if (text || rowsDirty_) UpdateScrollBars();
  rowsDirty_ = false;
  Seen now;
  now.caret = model_.CaretOffset();
  now.row = model_.CaretRow();
  now.col = model_.CaretCol();
  now.sel = model_.HasSelection();
  now.selStart = now.sel ? model_.SelStart() : 0;
  now.selEnd = now.sel ? model_.SelEnd() : 0;
  now.modified = model_.Modified();
  now.box = model_.BoxMode();
  // seen_ is replaced, and textDirty_ cleared, before any signal goes out. A slot that changes the
  // model and gets here again therefore compares with the new state and does not announce the same
  // change twice.
  const Seen was = seen_;
  seen_ = now;
  // Starting a running timer restarts its interval, so the caret stays lit while keys keep coming
  // and blinks once they pause.
  caretOn_ = true;
  if (hasFocus()) blink_.start();
  viewport()->update();
  if (text) emit textChanged();
  // Rows cut anew can put the caret in another row and column at an unchanged offset, so all three
  // are compared.
  const bool caretMove = now.caret != was.caret || now.row != was.row || now.col != was.col;
  if (caretMove) {
    emit caretMoved();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                                           Qt::ImSurroundingText | Qt::ImAnchorPosition);
  }
  const bool selectionMove = now.sel != was.sel || now.selStart != was.selStart || now.selEnd != was.selEnd;
  if (selectionMove) emit selectionChanged();
  if (now.modified != was.modified) emit modificationChanged(now.modified);
  if (now.box != was.box) emit boxModeChanged(now.box);
  NotifyEditorAccessibility(this, text, caretMove, selectionMove);
}

// ---- properties ------------------------------------------------------------------

void TEditor::SetText(std::string_view utf8) {
  // Wrapping to the window, the text is cut into rows once, for the width of
  // the view: the rows in view now, the rest in slices (or all of it when the
  // view shows, if it does not yet).
  const bool fit = wrapToWindow_ && model_.WordWrap();
  if (fit && isVisible() && WindowWrapWidth() != model_.WrapWidth()) model_.SetWrapWidth(WindowWrapWidth(), true);
  model_.SetText(utf8, fit);
  // This width grows with the rows that get painted. It starts again for a new text, or the
  // sideways range would still reach as far as the old one.
  widestSeen_ = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  if (fit && isVisible()) {
    LayOutVisible();
    relayout_.start();
  }
  AfterChange();
}

void TEditor::SetWrapToWindow(bool on) {
  if (on == wrapToWindow_) return;
  wrapToWindow_ = on;
  // A scroll bar that came and went with the rows would change the width that
  // the rows are cut for, and so on; in this mode it stays.
  setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  FitWrapToWindow();
  UpdateScrollBars();
}

void TEditor::FitWrapToWindow() {
  if (!wrapToWindow_ || !model_.WordWrap() || !isVisible()) return;
  horizontalScrollBar()->setValue(0);
  const int columns = WindowWrapWidth();
  // A resize that leaves the number of columns as it was stops here, unless rows are still waiting
  // to be cut, as after a text set while the view was hidden.
  if (columns == model_.WrapWidth() && !model_.LayoutPending()) return;
  // Row numbers change when the text is cut anew, but offsets do not. The offset at the top of the
  // view is kept, and after the cut the view scrolls to whichever row now holds it.
  const std::size_t top = model_.Row(std::min(TopRow(), model_.RowCount() - 1)).offset;
  if (columns != model_.WrapWidth()) model_.SetWrapWidth(columns, true);
  SetTopRow(DisplayRowOfModelRow(model_.RowOfOffset(top)));
  LayOutVisible();
  relayout_.start();
  AfterChange();
}

void TEditor::LayOutVisible() {
  // Hidden, the width the rows are for is not known yet: showing lays them out.
  if (!model_.LayoutPending() || !isVisible()) return;
  const std::size_t top = model_.Row(std::min(TopRow(), model_.RowCount() - 1)).offset;
  // VisibleRows counts whole rows, so two more are asked for to cover the row cut off at the
  // bottom edge. When LayOutFrom reports nothing done, the scroll bars can stay as they are.
  if (!model_.LayOutFrom(top, static_cast<std::size_t>(VisibleRows()) + 2)) return;
  // Moving the scroll bar runs scrollContentsBy. The guard keeps that from starting another layout
  // and from taking the caret along, because the view is just being put back on the same text.
  lockScrollGuard_ = true;
  UpdateScrollBars();
  SetTopRow(DisplayRowOfModelRow(model_.RowOfOffset(top)));
  lockScrollGuard_ = false;
}

void TEditor::LayOutSlice() {
  // About 2 MB of text a slice on each core: some tens of milliseconds, so
  // input and painting go on between slices.
  const std::size_t top = model_.Row(std::min(TopRow(), model_.RowCount() - 1)).offset;
  // The number of cores is asked once and kept. With four cores a slice is 2 * 1024 * 1024 * 4 =
  // 8388608 bytes.
  static const unsigned cores = UsableCores();
  const bool more = model_.LayOutSome(std::size_t{2} * 1024 * 1024 * cores);
  lockScrollGuard_ = true;
  UpdateScrollBars();
  SetTopRow(DisplayRowOfModelRow(model_.RowOfOffset(top)));
  lockScrollGuard_ = false;
  // LayOutSome returns false when nothing is left to cut. Without this stop the zero-interval
  // timer would go on firing and keep a core busy.
  if (!more) relayout_.stop();
  // More rows can need another digit in the bar, which widens it and shifts the text, so the whole
  // view is repainted and not just the bar.
  if (leftbar_.Visible) viewport()->update();
}

void TEditor::SetEditorFont(const QFont& font) {
  font_ = font;
  // The order counts here: the wrap width is worked out from the new metrics, and the scroll
  // ranges from the metrics and the rows cut for that width.
  UpdateMetrics();
  FitWrapToWindow();
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetColors(const EditorColors& colors) {
  colors_ = colors;
  viewport()->update();
}

void TEditor::SetView(const ViewOptions& view) {
  view_ = view;
  viewport()->update();
}

void TEditor::SetMarks(const MarkOptions& marks) {
  marks_ = marks;
  viewport()->update();
}

void TEditor::SetLeftbar(const LeftbarOptions& leftbar) {
  leftbar_ = leftbar;
  leftbar_.Column = std::clamp(leftbar_.Column, 1, 12);
  // A bar of another width leaves the text more or fewer columns, so a text wrapped to the window
  // has to be cut again before the scroll ranges are set.
  FitWrapToWindow();
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetRuler(const RulerOptions& ruler) {
  ruler_ = ruler;
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetMargin(const MarginOptions& margin) {
  margin_ = margin;
  // The lower limit of 0 matters beyond looks: colWidth_ is the character width, at least 1, plus
  // this margin, and it is a divisor in the geometry below. The same holds for the line margin and
  // rowHeight_.
  margin_.Character = std::clamp(margin_.Character, 0, 32);
  margin_.Line = std::clamp(margin_.Line, 0, 64);
  margin_.Left = std::clamp(margin_.Left, 0, 200);
  margin_.Top = std::clamp(margin_.Top, 0, 200);
  UpdateMetrics();
  FitWrapToWindow();
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetCaretOptions(const CaretOptions& options) {
  model_.SetCaretOptions(options);
  AfterChange();
}

void TEditor::SetWordWrap(bool on) {
  if (on == model_.WordWrap()) return;
  // Wrapping to the window: cut for the view's width, in parts.
  const bool fit = on && wrapToWindow_ && isVisible();
  // The width goes in before wrapping is turned on, so that the first cut is already made for the
  // window and not for the previous width.
  if (fit) model_.SetWrapWidth(WindowWrapWidth(), true);
  model_.SetWordWrap(on, fit);
  if (fit) {
    LayOutVisible();
    relayout_.start();
  }
  UpdateScrollBars();
  AfterChange();
}

void TEditor::SetWrapWidth(int columns) {
  // The window decides the width while the text wraps to it.
  if (wrapToWindow_ && model_.WordWrap() && isVisible()) return FitWrapToWindow();
  if (columns == model_.WrapWidth()) return;
  model_.SetWrapWidth(columns);
  AfterChange();
}

void TEditor::SetWrapOption(const WrapOptions& options) {
  const WrapOptions& o = model_.WrapOption();
  if (o.Leading == options.Leading && o.FollowPunctuation == options.FollowPunctuation &&
      o.FollowRetMark == options.FollowRetMark && o.WordBreak == options.WordBreak)
    return;
  model_.SetWrapOption(options);
  AfterChange();
}

void TEditor::SetUndoListMax(int steps) { model_.SetUndoLimit(static_cast<std::size_t>(std::max(0, steps))); }

void TEditor::SetLineBreakChars(const QString& noBegin, const QString& noEnd, const QString& hanging) {
  model_.SetLineBreakChars(Utf8(noBegin), Utf8(noEnd), Utf8(hanging));
  AfterChange();
}

void TEditor::SetOverwrite(bool on) {
  if (on == model_.Overwrite()) return;
  model_.SetOverwrite(on);
  viewport()->update();
  // Overwrite mode is not part of the state that AfterChange compares, so its signal is sent from
  // here, after the test above has ruled out a call that changes nothing.
  emit overwriteChanged(on);
}

void TEditor::SetTokenStyler(const TokenStyler* styler) {
  styles_.SetStyler(styler);
  // Both cached lines hold runs made by the previous styler, so they are marked empty along with
  // the change.
  runs_.line = longRuns_.line = SIZE_MAX;
  viewport()->update();
}

// ---- metrics and geometry ----------------------------------------------------------

void TEditor::UpdateMetrics() {
  const QFontMetricsF fm(font_);
  // The text lies on a grid: a column is the rounded advance of an M plus the character margin,
  // whatever the advance of the glyph in it. An advance of 8.4 with a margin of 1 gives columns of
  // 9 pixels. Painting and hit testing both use this width.
  charWidth_ = std::max(1, static_cast<int>(std::lround(fm.horizontalAdvance(QLatin1Char('M')))));
  colWidth_ = charWidth_ + margin_.Character;
  ascent_ = static_cast<int>(std::ceil(fm.ascent()));
  // Rounding up after adding keeps the row from cutting a glyph: an ascent of 12.3 and a descent
  // of 3.4 give 16, and a line margin of 2 makes rows of 18 pixels.
  rowHeight_ = static_cast<int>(std::ceil(fm.ascent() + fm.descent())) + margin_.Line;
  rulerFont_ = font_;
  // Pixel sizes follow the row height with a floor that keeps them readable. Rows of 18 pixels
  // give ruler digits of 18 * 5 / 9 = 10; with a line margin of 2 the hex digits get 16 * 4 / 10 =
  // 6, small enough for two above each other.
  rulerFont_.setPixelSize(std::max(7, rowHeight_ * 5 / 9));
  rulerFont_.setBold(false);
  rulerFont_.setItalic(false);
  rulerHeight_ = QFontMetrics(rulerFont_).height() + 6;
  hexFont_ = font_;
  hexFont_.setPixelSize(std::max(5, (rowHeight_ - margin_.Line) * 4 / 10));
  hexFont_.setBold(false);
  hexFont_.setItalic(false);
  // The face number is a bit set, 1 for bold and 2 for italic, and PaintGlyphs builds the same
  // number from the token flags. Glyph indexes belong to one particular raw font, so each cache
  // has to be emptied with its font.
  for (int face = 0; face < 4; ++face) {
    QFont f = font_;
    f.setBold((face & 1) != 0 || font_.bold());
    f.setItalic((face & 2) != 0 || font_.italic());
    raw_[face] = QRawFont::fromFont(f);
    glyphs_[face].clear();
  }
}

int TEditor::LeftbarWidth() const {
  if (!leftbar_.Visible) return 0;
  if (!leftbar_.ShowNumber) return kBookmarkArea + kLeftbarPad;
  std::size_t n = leftbar_.NumberMode == nmLine ? model_.Document().LineCount() : model_.RowCount();
  // Counts decimal digits: 1234 goes through 123 and 12 to 1 and gives 4. If Column is 5, the
  // larger number wins, and with characters 8 pixels wide the bar takes 12 + 5 * 8 + 6 = 58
  // pixels.
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return kBookmarkArea + std::max(digits, leftbar_.Column) * charWidth_ + kLeftbarPad;
}

// The x of column 0, which moves to the left of the text area as the view scrolls sideways.
// TextLeft is the fixed edge where the text area begins.
int TEditor::X0() const { return TextLeft() - horizontalScrollBar()->value(); }
int TEditor::TextLeft() const { return LeftbarWidth() + margin_.Left; }
int TEditor::TextTop() const { return (ruler_.Visible ? rulerHeight_ : 0) + margin_.Top; }
int TEditor::VisibleTextWidth() const { return viewport()->width(); }
bool TEditor::VerticalScrollBarShown() const { return verticalScrollBar()->isVisible(); }

int TEditor::ColumnsThatFit() const {
  // Half a character is held back at the right edge. A viewport of 800 pixels with a bar of 58, a
  // margin of 4 and columns and characters of 8 leaves 734 pixels, or 91 columns. However narrow
  // the window, one column remains.
  const int w = viewport()->width() - LeftbarWidth() - margin_.Left - charWidth_ / 2;
  return std::max(1, w / colWidth_);
}

// Counts the rows that fit completely. The lower limit of 1 keeps page moves and scrolling going
// in a view lower than a single row.
int TEditor::VisibleRows() const { return std::max(1, (viewport()->height() - TextTop()) / rowHeight_); }

std::size_t TEditor::TopRow() const { return static_cast<std::size_t>(verticalScrollBar()->value()); }

void TEditor::SetTopRow(std::size_t row) {
  // The scroll bar cuts the value to its own range, so callers may ask for a row past the end. For
  // the same reason a range that has to grow must be updated before this call.
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(row, INT32_MAX)));
}

void TEditor::UpdateScrollBars() {
  const int rows = static_cast<int>(std::min<std::size_t>(DisplayRowCount(), INT32_MAX / 2));
  const int page = VisibleRows();
  verticalScrollBar()->setPageStep(page);
  // The last value puts the last row at the bottom of the view: 40 rows on a page of 25 give 0 to
  // 15. A text shorter than the page gives an empty range.
  verticalScrollBar()->setRange(0, std::max(0, rows - page));
  // Wrapped to the window nothing lies beside the view; otherwise (word wrap
  // off, or a fixed wrap width) the sideways bar comes when rows are wider.
  const Qt::ScrollBarPolicy sideways = NoSidewaysScroll() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  // Setting a policy lays the scroll area out again and can resize the viewport, which leads back
  // here through resizeEvent. Setting it just on a change keeps that from repeating.
  if (horizontalScrollBarPolicy() != sideways) setHorizontalScrollBarPolicy(sideways);
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
  horizontalScrollBar()->setSingleStep(colWidth_);
  if (NoSidewaysScroll()) {
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  // With wrap on, rows end at the wrap width plus a hanging mark, and the caret after it.
  const int cols = model_.WordWrap() ? std::max(model_.WrapWidth() + 2, widestSeen_) : widestSeen_ + 8;
  // With wrap off and a widest row of 200 columns, 208 columns of 8 pixels after a TextLeft of 62
  // make 1728 pixels; a viewport of 800 then scrolls from 0 to 928.
  const long textWidth = TextLeft() + static_cast<long>(cols) * colWidth_ + 2;
  horizontalScrollBar()->setRange(0, static_cast<int>(std::clamp<long>(textWidth - viewport()->width(), 0, INT32_MAX / 2)));
}

void TEditor::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  FitWrapToWindow();
  UpdateScrollBars();
}

void TEditor::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  FitWrapToWindow();
  UpdateScrollBars();
}

QPoint TEditor::PointOfRowCol(std::size_t row, int col) const {
  // Takes a display row. The difference is formed with signed numbers, so that a row above the
  // view gets a y above the text instead of a huge one.
  const long dy = static_cast<long>(row) - static_cast<long>(TopRow());
  return {X0() + col * colWidth_, TextTop() + static_cast<int>(dy) * rowHeight_};
}

// The column boundary nearest x in row: a click on the right half of a
// character lands after it.
int TEditor::ColAtX(std::size_t row, int x) const {
  // With columns of 8 pixels, a point 29 pixels from column 0 gives 3.625. On a narrow character
  // at column 3 that is past its middle, so the result is 4. On a wide one covering columns 2 and
  // 3, 1.625 is past its middle of 1, and the result is again 4.
  const double fx = static_cast<double>(x - X0()) / colWidth_;
  if (fx <= 0) return 0;
  int excess = 0;
  const std::size_t i = model_.ByteOfColumn(row, static_cast<int>(std::floor(fx)), &excess);
  const std::string_view text = model_.RowText(row);
  // Right of the text, taking off the excess gives the row's own width, and the rest is rounded.
  // In a row 5 columns wide, 7.6 has an excess of 2 and gives 5 + 3 = 8, a column beyond the end
  // of the row.
  if (i >= text.size()) {
    const int width = static_cast<int>(std::floor(fx)) - excess;
    return width + static_cast<int>(std::lround(fx - width));
  }
  const int col = model_.ColumnInRow(row, i);
  std::size_t j = i;
  const int w = CharColumns(NextCodePoint(text, j), col, model_.Document().Layout().tabWidth);
  return fx - col >= w / 2.0 ? col + w : col;
}

void TEditor::RowColAtPoint(QPoint pos, std::size_t& row, int& col) const {
  const int y = pos.y() - TextTop();
  // Division cuts towards zero, which would put a point just above the text into the top row. With
  // rows of 18 pixels this form gives -1 for y = -1 and -2 for y = -19.
  const long dy = y >= 0 ? y / rowHeight_ : -1 - (-y - 1) / rowHeight_;
  const long d = static_cast<long>(TopRow()) + dy;
  // A point above the first row or below the last one is taken to that row, so that a drag out of
  // the window still has a target.
  const RowSource src =
      SourceOfDisplayRow(static_cast<std::size_t>(std::clamp<long>(d, 0, static_cast<long>(DisplayRowCount()) - 1)));
  // The rows of a composed line do not exist in the model. A point anywhere in them therefore
  // stands for the caret's own row and column.
  row = src.modelRow;
  col = src.composed ? model_.CaretCol() : ColAtX(row, pos.x());
}

QRect TEditor::CaretRect() const {
  std::size_t row;
  int col;
  CaretDisplay(row, col);
  const QPoint pt = PointOfRowCol(row, col);
  return {pt.x(), pt.y(), colWidth_, rowHeight_};
}

void TEditor::CaretDisplay(std::size_t& row, int& col) const {
  LayOutComposition();
  if (!ime_.Active()) {
    row = model_.CaretRow();
    col = model_.CaretCol();
    return;
  }
  const int tab = model_.Document().Layout().tabWidth;
  const std::size_t b = ime_.at + ime_.cursor;
  // Each break is the byte where the next row starts, and a caret on a break belongs to the row
  // that begins there. With breaks at 10 and 20, byte 9 gives row 0 of the line and byte 10 gives
  // row 1.
  const std::size_t k =
      static_cast<std::size_t>(std::upper_bound(ime_.breaks.begin(), ime_.breaks.end(), b) - ime_.breaks.begin());
  row = ime_.firstRow + k;
  if (!model_.WordWrap()) {
    // One row, maybe a long one: measure from the composition's start.
    int c = model_.ColumnInRow(ime_.caretRow, ime_.at);
    for (std::size_t i = ime_.at; i < b;) c += CharColumns(NextCodePoint(ime_.composed, i), c, tab);
    col = c;
    return;
  }
  const std::size_t a = k ? ime_.breaks[k - 1] : 0;
  col = ColumnOf(std::string_view(ime_.composed).substr(a), b - a, tab);
}

void TEditor::LayOutComposition() const {
  // Rebuilds the caret's line as it reads with the composition inserted, and cuts it into rows
  // under the model's layout settings. The geometry methods call this first, so the work is done
  // once after a change and skipped when nobody composes.
  if (!ime_.Active() || !ime_.stale) return;
  ime_.stale = false;
  const TextDocument& doc = model_.Document();
  const TextPos tp = doc.PosOfOffset(model_.CaretOffset());
  ime_.caretRow = model_.CaretRow();
  ime_.line = tp.line;
  ime_.at = tp.col;
  ime_.firstRow = doc.FirstRowOfLine(tp.line);
  const bool lastLine = tp.line + 1 == doc.LineCount();
  // The number of rows the line takes in the model now. The difference to the rows of the composed
  // line is what shifts the display rows below it.
  ime_.modelRows = (lastLine ? doc.RowCount() : doc.FirstRowOfLine(tp.line + 1)) - ime_.firstRow;
  const std::string_view line = doc.Line(tp.line);
  ime_.composed.assign(line.substr(0, tp.col));
  ime_.composed += ime_.utf8;
  ime_.composed += line.substr(tp.col);
  BreakLine(ime_.composed, !lastLine, doc.Layout(), ime_.breaks);
}

std::size_t TEditor::DisplayRowCount() const {
  LayOutComposition();
  const std::size_t rows = model_.RowCount();
  // If the line takes rows 5 and 6 and needs three with the composition, a text of 100 rows shows
  // 101.
  return ime_.Active() ? rows - ime_.modelRows + ime_.Rows() : rows;
}

std::size_t TEditor::DisplayRowOfModelRow(std::size_t row) const {
  LayOutComposition();
  if (!ime_.Active() || row < ime_.firstRow) return row;
  // Within the line, the row keeps its place but cannot go past the last composed row: with model
  // rows 5 and 6 and just one composed row, row 6 maps to 5. Rows below move by the difference, so
  // with three composed rows row 7 maps to 8.
  if (row < ime_.firstRow + ime_.modelRows) return ime_.firstRow + std::min(row - ime_.firstRow, ime_.Rows() - 1);
  return row - ime_.modelRows + ime_.Rows();
}

TEditor::RowSource TEditor::SourceOfDisplayRow(std::size_t d) const {
  LayOutComposition();
  RowSource src;
  if (ime_.Active() && d >= ime_.firstRow) {
    const std::size_t k = d - ime_.firstRow;
    if (k < ime_.Rows()) {
      const std::size_t a = k ? ime_.breaks[k - 1] : 0;
      const std::size_t b = k < ime_.breaks.size() ? ime_.breaks[k] : ime_.composed.size();
      // The text is a view into the composed string, so a RowSource for such a row must not be
      // kept across a change that rebuilds the composition.
      src.text = std::string_view(ime_.composed).substr(a, b - a);
      src.modelRow = ime_.caretRow;
      src.composed = true;
      src.line = ime_.line;
      src.start = a;
      src.endsLine = k + 1 == ime_.Rows();
      return src;
    }
    // The way back from a display row below the composed line: with two model rows and three
    // composed ones, display row 8 is model row 7.
    d = d - ime_.Rows() + ime_.modelRows;
  }
  // A row past the end gives the last one, so callers get a valid source in any case.
  d = std::min(d, model_.RowCount() - 1);
  const RowInfo r = model_.Row(d);
  src.text = model_.Document().Line(r.line).substr(r.start, r.end - r.start);
  src.modelRow = d;
  src.line = r.line;
  src.start = r.start;
  src.endsLine = r.endsLine;
  return src;
}

void TEditor::ScrollToRowCol(std::size_t row, int col) {
  const std::size_t top = TopRow();
  const std::size_t rows = static_cast<std::size_t>(VisibleRows());
  // Scrolls no further than needed: with 25 rows in view and the top at 10, row 40 brings the top
  // to 16 and ends up as the last row shown.
  if (row < top) SetTopRow(row);
  else if (row >= top + rows) SetTopRow(row - rows + 1);
  if (NoSidewaysScroll()) {
    horizontalScrollBar()->setValue(0);
    return;
  }
  // The caret is two pixels wide; scroll only when those leave the text area.
  const int x = col * colWidth_;
  QScrollBar* h = horizontalScrollBar();
  const int area = viewport()->width() - TextLeft();
  // Going left, four columns before the target stay in view, and going right a few after it, so
  // that the next characters typed or passed do not scroll again at once.
  if (x < h->value()) {
    h->setValue(std::max(0, x - 4 * colWidth_));
  } else if (x + 2 > h->value() + area) {
    // The range may end before this column. It is widened first, because the scroll bar would cut
    // a value past its maximum.
    widestSeen_ = std::max(widestSeen_, col + 2);
    UpdateScrollBars();
    h->setValue(x + 6 * colWidth_ - area);
  }
}

void TEditor::ScrollCaretIntoView() {
  std::size_t row;
  int col;
  CaretDisplay(row, col);
  ScrollToRowCol(row, col);
}

void TEditor::ScrollRangeIntoView(std::size_t from, std::size_t to) {
  if (from > to) std::swap(from, to);
  // The end comes first and the start second. If the range is larger than the view, the second
  // scroll wins and its start is what can be seen.
  ScrollToRowCol(DisplayRowOfModelRow(model_.RowOfOffset(to, true)), model_.ColumnOfOffset(to, true));
  ScrollToRowCol(DisplayRowOfModelRow(model_.RowOfOffset(from)), model_.ColumnOfOffset(from));
}

bool TEditor::GotoBookmark(int n) {
  const auto row = model_.BookmarkRow(n);
  if (!row) return false;
  const std::size_t top = TopRow();
  if (*row < top || *row >= top + static_cast<std::size_t>(VisibleRows())) {
    // A bookmark already in view does not scroll. Otherwise it goes to the middle: with 24 rows,
    // row 100 gives a top of 88, and a row among the first 12 leaves the view at the beginning of
    // the text.
    const std::size_t half = static_cast<std::size_t>(VisibleRows()) / 2;
    SetTopRow(*row > half ? *row - half : 0);
  }
  lockScrollGuard_ = true;
  model_.GotoBookmark(n);
  lockScrollGuard_ = false;
  AfterChange();
  return true;
}

void TEditor::scrollContentsBy(int, int dy) {
  // Scrolled to rows that a layout in parts has not reached yet.
  if (dy != 0 && !lockScrollGuard_) LayOutVisible();
  // LockScroll: a vertical scroll takes the caret along so it stays in view.
  if (dy != 0 && model_.Caret().LockScroll && !lockScrollGuard_ && drag_ == Drag::None) {
    // The caret goes to the nearest row still in view and keeps its column. If rows 10 to 34 are
    // visible, a caret in row 5 moves to 10 and one in row 40 to 34. During a drag this is
    // skipped, since there the mouse places the caret.
    const std::size_t row = model_.CaretRow(), top = TopRow();
    const std::size_t last = top + static_cast<std::size_t>(VisibleRows()) - 1;
    if (row < top || row > last) {
      lockScrollGuard_ = true;
      model_.SetCaretRowCol(row < top ? top : last, model_.CaretCol());
      lockScrollGuard_ = false;
      AfterChange();
    }
  }
  // The base class moves nothing by itself. The whole view is painted again, which also keeps the
  // left bar and the ruler in their places.
  viewport()->update();
}

// ---- links -----------------------------------------------------------------------

std::optional<LinkAt> TEditor::LinkAtPoint(QPoint pos) const {
  if (!view_.Url && !view_.Mail) return std::nullopt;
  // The ruler and the left bar lie over the same viewport, and a point on them must not hit text
  // scrolled beneath them.
  if (pos.y() < TextTop() || pos.x() < TextLeft()) return std::nullopt;
  std::size_t row;
  int col;
  RowColAtPoint(pos, row, col);
  // The character under the point, not the nearest boundary.
  const int under = static_cast<int>(std::floor(static_cast<double>(pos.x() - X0()) / colWidth_));
  int excess = 0;
  const std::size_t inRow = model_.ByteOfColumn(row, under, &excess);
  // To the right of the row's end there is no character, and so no link, even if the row ends with
  // one.
  if (inRow >= model_.RowText(row).size()) return std::nullopt;
  auto link = model_.LinkAtOffset(model_.Row(row).offset + inRow);
  if (!link) return std::nullopt;
  // The model finds links of both kinds; the kind that the view has turned off is dropped here.
  if ((link->kind == LinkKind::Url && !view_.Url) || (link->kind == LinkKind::Mail && !view_.Mail)) return std::nullopt;
  return link;
}

// ---- painting ----------------------------------------------------------------------

void TEditor::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  PaintView(p, event->rect());
}

TEditor::GlyphInfo TEditor::Glyph(int face, char32_t c) {
  auto& cache = glyphs_[face];
  const auto it = cache.find(c);
  // A character the font lacks is kept in the cache too, with index 0, so the font is asked about
  // it just once. PaintGlyphs takes index 0 as the sign to draw it with a fallback font.
  if (it != cache.end()) return it->second;
  GlyphInfo g;
  if (raw_[face].isValid() && raw_[face].supportsCharacter(static_cast<uint>(c))) {
    const auto idx = raw_[face].glyphIndexesForString(QString::fromUcs4(&c, 1));
    if (!idx.isEmpty() && idx.front() != 0) {
      g.index = idx.front();
      g.advance = raw_[face].advancesForGlyphIndexes(QVector<quint32>{g.index}).value(0).x();
    }
  }
  cache.emplace(c, g);
  return g;
}

const std::vector<StyledRun>& TEditor::RunsOf(std::size_t line) {
  if (runs_.line == line) return runs_.runs;
  if (longRuns_.line == line) return longRuns_.runs;
  // Long lines have a slot to themselves, so the short lines painted around one do not push its
  // runs out. The reference returned is good until a call for another line fills the same slot.
  LineRuns& slot = model_.Document().Line(line).size() >= ColumnIndex::kLongRow ? longRuns_ : runs_;
  styles_.Runs(model_.Document(), line, slot.runs);
  slot.line = line;
  return slot.runs;
}

// The cells of a row from the column firstCol (or the character that covers
// it) to the first past lastCol; reachedEnd tells whether the row ended there,
// and endCol is the column after the last cell.
void TEditor::BuildCells(const RowSource& src, int firstCol, int lastCol, std::vector<Cell>& cells,
                         bool& reachedEnd, int& endCol) {
  cells.clear();
  const TextDocument& doc = model_.Document();
  const int tab = doc.Layout().tabWidth;
  const std::string_view text = src.text;
  // For a row without a composition the start is SIZE_MAX, a byte no character reaches, so the
  // test for composition cells further down fails without a check of its own.
  const std::size_t at = src.composed ? ime_.at : SIZE_MAX;  // composed-line byte of the composition
  const std::size_t len = src.composed ? ime_.utf8.size() : 0;
  const QRgb textColor = Rgb(colors_.Text);

  // Where the visible part begins, found without walking a long row from its start.
  std::size_t i = 0;
  int col = 0;
  if (firstCol > 0) {
    // The model can jump close to the first column, but it knows nothing of the composition. Up to
    // the composition's start its columns still hold; right of that the search begins at the
    // composition.
    if (!src.composed) {
      i = model_.ByteOfColumn(src.modelRow, firstCol);
      col = model_.ColumnInRow(src.modelRow, i);
    } else if (!doc.Layout().wordWrap) {
      // One row: before the composition it is the model's row.
      const int atCol = model_.ColumnInRow(src.modelRow, at);
      if (firstCol < atCol) {
        i = model_.ByteOfColumn(src.modelRow, firstCol);
        col = model_.ColumnInRow(src.modelRow, i);
      } else {
        i = at;
        col = atCol;
      }
    }
    // Steps over characters that end at or before firstCol and stops at the one covering it. A tab
    // from column 4 to 7 is kept when firstCol is 7, and its cell then starts left of the view.
    while (i < text.size()) {
      std::size_t j = i;
      const int w = CharColumns(NextCodePoint(text, j), col, tab);
      if (col + w > firstCol) break;
      col += w;
      i = j;
    }
  }
  std::size_t firstByte = SIZE_MAX, lastByte = 0;  // line bytes of the cells
  while (i < text.size() && col <= lastCol) {
    const std::size_t b = i;
    const char32_t c = NextCodePoint(text, i);
    const int w = CharColumns(c, col, tab);
    const std::size_t v = src.start + b;  // byte of the (composed) line
    Cell cell{c, col, w, 0, textColor, 0, 0, false, -1};
    if (v >= at && v < at + len) {
      const std::size_t pb = v - at;
      cell.byte = kPreeditByte;
      for (std::size_t f = 0; f < ime_.formats.size(); ++f) {
        const auto& fm = ime_.formats[f];
        // The first format in the list that covers the byte decides. Its background of 0 leaves
        // the cell without one.
        if (pb < fm.from || pb >= fm.to) continue;
        cell.format = static_cast<int>(f);
        if (fm.fg) cell.fg = fm.fg;
        cell.bg = fm.bg;
        break;
      }
    } else {
      // Takes the composition out of the count again, so that the cell holds a byte of the
      // document line: with 6 composed bytes at byte 10, byte 20 of the composed line is byte 14
      // of the document.
      cell.byte = v >= at ? v - len : v;
      firstByte = std::min(firstByte, cell.byte);
      lastByte = std::max(lastByte, cell.byte + (i - b));
    }
    cells.push_back(cell);
    col += w;
  }
  reachedEnd = i >= text.size();
  endCol = col;
  // Either there are no cells or all of them belong to the composition, which has its own formats.
  // No style or link lookup is needed.
  if (firstByte == SIZE_MAX) return;

  // Styles, links, the drawn hit and the selection, for the text cells.
  const std::vector<StyledRun>& runs = RunsOf(src.line);
  std::vector<LinkRange> links;
  if (view_.Url || view_.Mail) {
    for (const LinkRange& l : model_.LineLinks(src.line, firstByte, lastByte)) {
      if ((l.kind == LinkKind::Url && view_.Url) || (l.kind == LinkKind::Mail && view_.Mail)) links.push_back(l);
    }
  }
  const bool sel = model_.HasSelection();
  const bool box = model_.BoxMode();
  const std::size_t selS = sel && !box ? model_.SelStart() : 0, selE = sel && !box ? model_.SelEnd() : 0;
  EditorModel::Box bx;
  if (sel && box) bx = model_.BoxSelection();
  // A box is given in model rows and columns, which a composed row does not share, so no box is
  // shown on it.
  const bool inBox = sel && box && !src.composed && src.modelRow >= bx.firstRow && src.modelRow <= bx.lastRow;
  std::optional<SearchHit> hit;
  if (model_.HitStyle() == hsDraw) hit = model_.CurrentHit();
  const QRgb hitBg = QColor(colors_.SelectBack).lighter(260).rgba();
  const std::size_t lineBase = doc.LineStart(src.line);
  // Cells, runs and links go up by byte, so one pass with a cursor in each list is enough. This
  // search skips the runs that end before the first cell, which saves time on a long line scrolled
  // far to the right.
  auto run = std::lower_bound(runs.begin(), runs.end(), firstByte,
                              [](const StyledRun& r, std::size_t b) { return r.end <= b; });
  std::size_t link = 0;
  // Later layers overwrite earlier ones: the token's colours, then the link's text colour, the
  // background of the search hit, and last the selection, which replaces both. Composition cells
  // are left out and keep their format.
  for (Cell& cell : cells) {
    if (cell.byte == kPreeditByte) continue;
    const std::size_t b = cell.byte;
    while (run != runs.end() && run->end <= b) ++run;
    if (run != runs.end() && run->start <= b) {
      const TokenStyle& st = run->style;
      if (st.color != TokenStyle::kNoColor) cell.fg = FromToken(st.color);
      cell.bg = FromToken(st.background);
      cell.flags = st.flags;
    }
    while (link < links.size() && links[link].start + links[link].length <= b) ++link;
    if (link < links.size() && links[link].start <= b) {
      cell.fg = Rgb(links[link].kind == LinkKind::Mail ? colors_.Mail : colors_.Url);
      cell.link = true;
    }
    const std::size_t off = lineBase + b;
    if (hit && off >= hit->offset && off < hit->offset + hit->length) cell.bg = hitBg;
    // In a box the first column of a character decides. A wide character on columns 2 and 3 does
    // not get the selection's text colour when the box begins at column 3.
    const bool selected = sel && (box ? inBox && cell.col >= bx.left && cell.col < bx.right : off >= selS && off < selE);
    if (selected) {
      cell.fg = Rgb(colors_.SelectText);
      cell.bg = Rgb(colors_.SelectBack);
    }
  }
}

void TEditor::PaintGlyphs(QPainter& p, const std::vector<Cell>& cells, int x0, int baseline) {
  QVector<quint32> idx;
  QVector<QPointF> pos;
  std::size_t i = 0;
  // Neighbouring cells with the same colour and face are collected and drawn as one glyph run. Hex
  // boxes and fallback characters are drawn on the spot and blanks are passed over; none of them
  // ends the run.
  while (i < cells.size()) {
    const QRgb fg = cells[i].fg;
    const int face = (cells[i].flags & tfBold ? 1 : 0) | (cells[i].flags & tfItalic ? 2 : 0);
    idx.clear();
    pos.clear();
    std::size_t j = i;
    for (; j < cells.size(); ++j) {
      const Cell& c = cells[j];
      const int f = (c.flags & tfBold ? 1 : 0) | (c.flags & tfItalic ? 2 : 0);
      if (c.fg != fg || f != face) break;
      const int x = x0 + c.col * colWidth_;
      // Blanks, the ideographic space among them, have no ink. The test must come before the one
      // for hex boxes, since a tab is below 0x20 and would be drawn as 09.
      if (c.c == U' ' || c.c == U'\t' || c.c == 0x3000) continue;
      if (ShownAsHex(c.c)) {
        // Two hex digits stacked in a one-column box.
        const unsigned v = IsRawByte(c.c) ? RawByteValue(c.c) : static_cast<unsigned>(c.c);
        // The box leaves out the line margin and one pixel at the right and bottom, so that boxes
        // side by side do not touch. A byte 0x8F shows an 8 above an F.
        const QRect box(x, baseline - ascent_, colWidth_ - 1, rowHeight_ - margin_.Line - 1);
        p.save();
        p.setPen(QColor::fromRgba(fg));
        p.drawRect(box);
        p.setFont(hexFont_);
        const QString hex = QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
        p.drawText(QRect(box.left(), box.top(), box.width(), box.height() / 2), Qt::AlignCenter, hex.left(1));
        p.drawText(QRect(box.left(), box.top() + box.height() / 2, box.width(), box.height() - box.height() / 2),
                   Qt::AlignCenter, hex.mid(1));
        p.restore();
        continue;
      }
      const GlyphInfo g = Glyph(face, c.c);
      if (g.index == 0) {
        // Not in the font: let Qt find a font that has it, centred on its cells.
        p.save();
        QFont fallback = font_;
        fallback.setBold(face & 1);
        fallback.setItalic(face & 2);
        p.setFont(fallback);
        p.setPen(QColor::fromRgba(fg));
        const QString s = QString::fromUcs4(&c.c, 1);
        const int adv = QFontMetrics(fallback).horizontalAdvance(s);
        p.drawText(QPoint(x + std::max(0, (c.width * colWidth_ - adv) / 2), baseline), s);
        p.restore();
        continue;
      }
      idx.push_back(g.index);
      const qreal room = c.width * colWidth_;
      // Centres the glyph on its cells: an advance of 14 on two columns of 8 pixels starts 1 pixel
      // in. A glyph wider than its cells starts at their left edge.
      pos.push_back(QPointF(x + (g.advance < room ? (room - g.advance) / 2 : 0), baseline));
    }
    if (!idx.isEmpty()) {
      QGlyphRun gr;
      gr.setRawFont(raw_[face]);
      gr.setGlyphIndexes(idx);
      gr.setPositions(pos);
      p.setPen(QColor::fromRgba(fg));
      p.drawGlyphRun(QPointF(0, 0), gr);
    }
    i = j;
  }
}

void TEditor::PaintRow(QPainter& p, std::size_t displayRow, int y, std::vector<Cell>& cells) {
  const RowSource src = SourceOfDisplayRow(displayRow);
  const int x0 = X0();
  const int h = rowHeight_;
  const int baseline = y + ascent_ + margin_.Line / 2;
  // TextLeft() - x0 is the sideways scroll position: 100 pixels with columns of 8 give column 12
  // as the first. The extra column at the other end covers a character cut by the right edge.
  const int firstCol = std::max(0, (TextLeft() - x0) / colWidth_);
  const int lastCol = std::max(firstCol, (viewport()->width() - x0) / colWidth_ + 1);
  bool reachedEnd = false;
  int endCol = 0;
  BuildCells(src, firstCol, lastCol, cells, reachedEnd, endCol);
  if (reachedEnd) {
    // Painting is what finds out how wide the rows are. PaintView compares this value before and
    // after and widens the scroll range when it has grown.
    widestSeen_ = std::max(widestSeen_, endCol);
  } else {
    // A row that runs past the view: a whole line's width is known without
    // walking it (exact unless it holds tabs).
    int known = lastCol + 1;
    if (!model_.WordWrap()) {
      known = std::max<long>(known, std::min<std::size_t>(model_.Document().LineCp932Width(src.line), INT32_MAX / 64));
    }
    widestSeen_ = std::max(widestSeen_, known);
  }

  // Box selection covers its columns also where the row is short.
  if (model_.BoxMode() && model_.HasSelection() && !src.composed) {
    const EditorModel::Box b = model_.BoxSelection();
    if (src.modelRow >= b.firstRow && src.modelRow <= b.lastRow)
      p.fillRect(x0 + b.left * colWidth_, y, (b.right - b.left) * colWidth_, h, colors_.SelectBack);
  }
  // Neighbours with the same background become one rectangle. Cells with 0 are left out, since
  // PaintView has filled the view with the editor's background already.
  for (std::size_t i = 0; i < cells.size();) {
    const QRgb bg = cells[i].bg;
    std::size_t j = i + 1;
    while (j < cells.size() && cells[j].bg == bg) ++j;
    if (bg != 0) {
      const int xa = x0 + cells[i].col * colWidth_;
      const int xb = x0 + (cells[j - 1].col + cells[j - 1].width) * colWidth_;
      p.fillRect(xa, y, xb - xa, h, QColor::fromRgba(bg));
    }
    i = j;
  }
  // A stream selection that runs over the line end shows it as one column.
  const bool lastLine = src.line + 1 == model_.Document().LineCount();
  const bool lineEndShown = reachedEnd && src.endsLine;
  if (lineEndShown && !lastLine && !model_.BoxMode() && model_.HasSelection()) {
    // This is the offset of the line break itself, and the selection has to contain it. With the
    // line ending at 10, a selection from 3 to 10 stops before the break, while one from 3 to 11
    // shows it.
    const std::size_t lineEnd = model_.Document().LineStart(src.line) + model_.Document().Line(src.line).size();
    if (model_.SelStart() <= lineEnd && lineEnd < model_.SelEnd())
      p.fillRect(x0 + endCol * colWidth_, y, colWidth_, h, colors_.SelectBack);
  }

  PaintGlyphs(p, cells, x0, baseline);

  // Underlines and strike-outs of tokens and links.
  for (const Cell& c : cells) {
    if (!(c.flags & (tfUnderline | tfStrikeOut)) && !c.link) continue;
    const int xa = x0 + c.col * colWidth_, xb = xa + c.width * colWidth_;
    p.setPen(QColor::fromRgba(c.fg));
    if ((c.flags & tfUnderline) || c.link) p.drawLine(xa, baseline + 2, xb - 1, baseline + 2);
    if (c.flags & tfStrikeOut) p.drawLine(xa, baseline - ascent_ / 3, xb - 1, baseline - ascent_ / 3);
  }
  // The composition: each clause the input method marks is underlined on its
  // own (a gap between clauses), the clause being converted with a thick line.
  for (std::size_t i = 0; i < cells.size();) {
    const int f = cells[i].format;
    std::size_t j = i + 1;
    while (j < cells.size() && cells[j].format == f) ++j;
    if (f >= 0 && ime_.formats[static_cast<std::size_t>(f)].underline) {
      // A clause with a background counts as the one being converted and gets 2 pixels instead of
      // 1. The line starts one pixel in and stops one short: cells from 100 to 115 are underlined
      // from 101 to 114.
      const auto& fm = ime_.formats[static_cast<std::size_t>(f)];
      const int xa = x0 + cells[i].col * colWidth_ + 1;
      const int xb = x0 + (cells[j - 1].col + cells[j - 1].width) * colWidth_ - 2;
      const QColor line = fm.fg ? QColor::fromRgba(fm.fg) : colors_.Text;
      p.fillRect(QRect(xa, y + h - 2 - (fm.bg ? 1 : 0), std::max(1, xb - xa + 1), fm.bg ? 2 : 1), line);
    }
    i = j;
  }

  const int markX = x0 + endCol * colWidth_;
  if (lineEndShown && !lastLine && marks_.RetMark) {
    // A return arrow: down, then left, with a head.
    p.setPen(QPen(colors_.RetMark, 1));
    const int cx = markX + colWidth_ * 3 / 4, top = y + h / 4, bot = y + h * 3 / 4 - 1;
    const int left = markX + colWidth_ / 5;
    p.drawLine(cx, top, cx, bot);
    p.drawLine(cx, bot, left, bot);
    const int a = std::max(2, colWidth_ / 3);
    p.drawLine(left, bot, left + a, bot - a);
    p.drawLine(left, bot, left + a, bot + a);
  }
  if (lineEndShown && lastLine && marks_.EofMark) {
    p.setPen(colors_.EofMark);
    p.setFont(font_);
    p.drawText(QPoint(markX + colWidth_ / 2, baseline), QStringLiteral("[EOF]"));
  }
  // PaintView works out the caret's place once before it paints the rows, so PaintRow relies on
  // being called from there.
  const std::size_t caretRow = paintCaretRow_;
  const int caretCol = paintCaretCol_;
  if (marks_.Underline && displayRow == caretRow) {
    p.setPen(QPen(colors_.UnderlineMark, 1));
    p.drawLine(TextLeft() - margin_.Left, y + h - 1, viewport()->width(), y + h - 1);
  }
  const bool composing = ime_.Active();
  // A running composition shows the caret even without the focus, unless the input method has
  // hidden it. Both cases still follow the blink.
  if (displayRow == caretRow && caretOn_ && (hasFocus() || composing) && (!composing || ime_.cursorVisible)) {
    const int cx = x0 + caretCol * colWidth_;
    if (model_.Overwrite() && !composing) {
      // In overwrite mode the caret is a block over the lower half of the character it would
      // replace, two columns wide on a wide one. Past the end of the row no cell matches and it
      // stays one column wide.
      int w = colWidth_;
      for (const Cell& c : cells)
        if (c.col == caretCol) w = c.width * colWidth_;
      p.fillRect(QRect(cx, y + h / 2, w, h - h / 2), colors_.Text);
    } else {
      p.fillRect(QRect(cx, y, 2, h), colors_.Text);
    }
  }
}

void TEditor::PaintLeftbar(QPainter& p, std::size_t first, std::size_t last) {
  const int w = LeftbarWidth();
  // Lightness runs from 0 to 255, so the bar is a little darker than a light background and a
  // little lighter than a dark one.
  const QColor barBg = colors_.Background.lightness() > 128 ? colors_.Background.darker(112)
                                                            : colors_.Background.lighter(150);
  p.fillRect(0, 0, w, viewport()->height(), barBg);
  QColor numColor = colors_.Text;
  numColor.setAlpha(150);
  p.setFont(font_);
  for (std::size_t d = first; d <= last; ++d) {
    const int y = TextTop() + static_cast<int>(d - first) * rowHeight_;
    // The rows of a composed line carry the numbers and marks of the line's rows.
    std::size_t row = SourceOfDisplayRow(d).modelRow;
    bool shown = true;
    if (ime_.Active() && d >= ime_.firstRow && d < ime_.firstRow + ime_.Rows()) {
      row = ime_.firstRow + (d - ime_.firstRow);
      // Rows that the composition adds have no counterpart in the model: if the line takes two
      // rows there and three here, the third shows neither number nor mark.
      shown = d - ime_.firstRow < ime_.modelRows;
    }
    if (!shown) continue;
    if (leftbar_.ShowNumber) {
      const std::size_t n = model_.RowNumber(row, leftbar_.NumberMode);
      if (n > 0) {
        p.setPen(numColor);
        p.drawText(QRect(kBookmarkArea, y, w - kBookmarkArea - kLeftbarPad / 2, rowHeight_),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(n));
      }
    }
    const std::uint16_t marks = model_.RowBookmarks(row);
    if (marks) {
      // Finds the lowest bookmark of the row: with bits 1 and 3 set, 1 is shown. The test for
      // nonzero marks above guarantees that the loop ends.
      int n = 0;
      while (!(marks & (1u << n))) ++n;
      const QRect box(1, y + 1, kBookmarkArea - 2, rowHeight_ - 2);
      p.fillRect(box, colors_.UnderlineMark);
      p.setPen(colors_.Background);
      p.setFont(rulerFont_);
      p.drawText(box, Qt::AlignCenter, QString::number(n));
      p.setFont(font_);
    }
  }
  p.setPen(numColor);
  p.drawLine(w - 1, 0, w - 1, viewport()->height());
}

void TEditor::PaintRuler(QPainter& p) {
  const QColor bg = colors_.Background.lightness() > 128 ? colors_.Background.darker(106)
                                                         : colors_.Background.lighter(140);
  p.fillRect(0, 0, viewport()->width(), rulerHeight_, bg);
  QColor tick = colors_.Text;
  tick.setAlpha(170);
  p.setPen(tick);
  p.setFont(rulerFont_);
  const int x0 = X0();
  const int bottom = rulerHeight_ - 1;
  p.drawLine(0, bottom, viewport()->width(), bottom);
  const int firstCol = std::max(0, (TextLeft() - x0) / colWidth_);
  const int lastCol = (viewport()->width() - x0) / colWidth_ + 1;
  for (int c = firstCol; c <= lastCol; ++c) {
    const int x = x0 + c * colWidth_;
    // Full ticks stand at the tens, half ones at the fives and short ones elsewhere: 18, 10 and 5
    // pixels on a ruler 20 pixels high.
    const int len = c % 10 == 0 ? rulerHeight_ - 2 : c % 5 == 0 ? rulerHeight_ / 2 : rulerHeight_ / 4;
    p.drawLine(x, bottom - len, x, bottom);
    if (c % 10 == 0 && c > 0) p.drawText(QPoint(x + 2, rulerHeight_ - 5), QString::number(c));
  }
  // The caret's column, and the wrap column when words wrap.
  const int cx = x0 + model_.CaretCol() * colWidth_;
  p.fillRect(cx, 0, colWidth_, rulerHeight_ - 1, QColor(colors_.SelectBack.red(), colors_.SelectBack.green(),
                                                       colors_.SelectBack.blue(), 110));
  if (model_.WordWrap()) {
    const int wx = x0 + model_.WrapWidth() * colWidth_;
    p.setPen(QPen(colors_.RetMark, 2));
    p.drawLine(wx, 0, wx, bottom);
  }
  // Scrolled sideways, ticks and numbers can begin left of the text area. Filling the corner last
  // wipes them off above the bar.
  if (leftbar_.Visible) p.fillRect(0, 0, LeftbarWidth(), rulerHeight_, bg);
}

void TEditor::PaintView(QPainter& p, const QRect& clip) {
  // Rows still waiting are cut before the row count and the top row are read, since the cut can
  // change both.
  if (!lockScrollGuard_) LayOutVisible();
  p.fillRect(clip, colors_.Background);
  const std::size_t rows = DisplayRowCount();
  const std::size_t first = TopRow();
  const int visible = (viewport()->height() - TextTop()) / rowHeight_ + 1;
  const std::size_t last = std::min(rows - 1, first + static_cast<std::size_t>(visible));
  std::vector<Cell> cells;
  const int widest = widestSeen_;
  // The caret's display position is worked out once for the whole paint and not again in each
  // PaintRow.
  CaretDisplay(paintCaretRow_, paintCaretCol_);
  p.save();
  // Scrolled sideways, a wide character cut by the left edge must not reach
  // into the margin beside the left bar.
  const int clipLeft = horizontalScrollBar()->value() > 0 ? TextLeft() : LeftbarWidth();
  p.setClipRect(QRect(clipLeft, TextTop(), viewport()->width(), viewport()->height()));
  for (std::size_t row = first; row <= last && first < rows; ++row) {
    const int y = TextTop() + static_cast<int>(row - first) * rowHeight_;
    // Rows outside the clip are skipped, so a caret blink, which updates a small rectangle, does
    // not rebuild the cells of the whole view.
    if (y + rowHeight_ < clip.top() || y > clip.bottom()) continue;
    PaintRow(p, row, y, cells);
  }
  p.restore();
  // A wider row came into view: the sideways scroll bar reaches it, once painting is over.
  if (widestSeen_ > widest && !NoSidewaysScroll()) {
    QMetaObject::invokeMethod(this, &TEditor::UpdateScrollBars, Qt::QueuedConnection);
  }
  // The bar and the ruler come after the rows, and the ruler after the bar, because it covers the
  // corner where the two meet.
  if (leftbar_.Visible) PaintLeftbar(p, first, first < rows ? last : first);
  if (ruler_.Visible) PaintRuler(p);
}

// ---- keys and input method ---------------------------------------------------------

bool TEditor::focusNextPrevChild(bool) { return false; }  // Tab is text

void TEditor::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool shift = mods & Qt::ShiftModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  bool scroll = true;
  const bool editKey = e == QKeySequence::Undo || e == QKeySequence::Redo || (ctrl && e->key() == Qt::Key_Y) ||
                       e == QKeySequence::Cut || e == QKeySequence::Copy || e == QKeySequence::Paste ||
                       e == QKeySequence::SelectAll;
  // An ignored key event goes on to the parent widget, so with ownEditKeys_ off these shortcuts
  // are left to the window around the editor.
  if (editKey && !ownEditKeys_) {
    e->ignore();
    return;
  }
  if (e == QKeySequence::Undo) Undo();
  else if (e == QKeySequence::Redo || (ctrl && e->key() == Qt::Key_Y)) Redo();
  else if (e == QKeySequence::Cut) Cut();
  else if (e == QKeySequence::Copy) Copy();
  else if (e == QKeySequence::Paste) Paste();
  else if (e == QKeySequence::SelectAll) SelectAll();
  else {
    switch (e->key()) {
      case Qt::Key_Left: ctrl ? model_.MoveWordLeft(shift) : model_.MoveLeft(shift); break;
      case Qt::Key_Right: ctrl ? model_.MoveWordRight(shift) : model_.MoveRight(shift); break;
      case Qt::Key_Up:
        if (ctrl) {
          // Ctrl with an arrow moves the view and leaves the caret behind. Scrolling to the caret
          // at the end would undo that whenever it has left the view.
          scroll = false;
          SetTopRow(TopRow() > 0 ? TopRow() - 1 : 0);
        } else {
          model_.MoveUp(shift);
        }
        break;
      case Qt::Key_Down:
        if (ctrl) {
          scroll = false;
          SetTopRow(TopRow() + 1);
        } else {
          model_.MoveDown(shift);
        }
        break;
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        // The view and the caret move by the same number of rows, so the caret keeps its height in
        // the window. The guard stops LockScroll from moving the caret as well, which would add to
        // the MoveRows below.
        const long page = VisibleRows();
        const long delta = e->key() == Qt::Key_PageUp ? -page : page;
        const long top = std::max(0L, static_cast<long>(TopRow()) + delta);
        lockScrollGuard_ = true;
        SetTopRow(static_cast<std::size_t>(top));
        lockScrollGuard_ = false;
        model_.MoveRows(delta, shift);
        break;
      }
      case Qt::Key_Home: ctrl ? model_.MoveDocStart(shift) : model_.MoveRowStart(shift); break;
      case Qt::Key_End: ctrl ? model_.MoveDocEnd(shift) : model_.MoveRowEnd(shift); break;
      case Qt::Key_Backspace: model_.Backspace(); break;
      case Qt::Key_Delete:
        if (shift) Cut();
        else model_.DeleteChar();
        break;
      case Qt::Key_Insert:
        if (ctrl) Copy();
        else if (shift) Paste();
        else SetOverwrite(!model_.Overwrite());
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter: model_.InsertNewLine(); break;
      case Qt::Key_Tab: model_.InsertTab(); break;
      // Escape is passed on to the parent, where it can close a dialog or search bar, and the
      // method returns before the accept at the end.
      case Qt::Key_Escape: e->ignore(); return;
      default: {
        const QString t = e->text();
        const bool printable = !t.isEmpty() && t.at(0).isPrint();
        if (printable && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
          model_.TypeText(Utf8(t));
        } else {
          QAbstractScrollArea::keyPressEvent(e);
          return;
        }
      }
    }
  }
  if (scroll) ScrollCaretIntoView();
  AfterChange();
  e->accept();
}

void TEditor::inputMethodEvent(QInputMethodEvent* e) {
  if (e->replacementLength() > 0 && e->commitString().isEmpty() == false) {
    // Reconversion: the replaced text is counted in UTF-16 units from the caret.
    const std::size_t caret = model_.CaretOffset();
    const TextPos tp = model_.Document().PosOfOffset(caret);
    const QString line = QStr(model_.Document().Line(tp.line));
    const qsizetype at = QStr(model_.Document().Line(tp.line).substr(0, tp.col)).size();
    // The input method counts UTF-16 units and the model counts UTF-8 bytes. In the line aあb with
    // the caret after あ, the caret is at unit 2; a start of -1 and a length of 1 give units 1 to
    // 2, which are bytes 1 to 4. The clamps keep the range within the caret's line.
    const qsizetype from = std::clamp<qsizetype>(at + e->replacementStart(), 0, line.size());
    const qsizetype to = std::clamp<qsizetype>(from + e->replacementLength(), 0, line.size());
    const std::size_t base = model_.Document().LineStart(tp.line);
    model_.Select(base + Utf8(line.left(from)).size(), base + Utf8(line.left(to)).size());
  }
  if (!e->commitString().isEmpty()) model_.TypeText(Utf8(e->commitString()), false);

  // The composition as the input method formats it: its caret (hidden when
  // the cursor attribute has no length) and the text format of each clause.
  Composition& c = ime_;
  c.text = e->preeditString();
  c.utf8 = Utf8(c.text);
  // Without a cursor attribute the caret stands at the end of the composition and is visible.
  c.cursor = c.utf8.size();
  c.cursorVisible = true;
  c.formats.clear();
  c.stale = true;
  // Turns a UTF-16 position of the composition into a UTF-8 byte: in かな position 1 is byte 3.
  // Positions outside the text are taken to its nearest end.
  auto byteOf = [&c](int u16) {
    return Utf8(c.text.left(std::clamp(u16, 0, static_cast<int>(c.text.size())))).size();
  };
  for (const QInputMethodEvent::Attribute& a : e->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) {
      c.cursor = byteOf(a.start);
      c.cursorVisible = a.length > 0;
    } else if (a.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      const std::size_t from = byteOf(a.start), to = byteOf(a.start + a.length);
      if (to <= from) continue;
      // 0 stands for a colour that the input method did not set; BuildCells and PaintRow test for
      // it.
      const QRgb fg = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().rgba() : 0;
      const QRgb bg = f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().rgba() : 0;
      const bool underline = f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
      c.formats.push_back({from, to, fg, bg, underline});
    }
  }
  // Text no format covers is still composition: underline it plainly.
  std::sort(c.formats.begin(), c.formats.end(), [](const auto& x, const auto& y) { return x.from < y.from; });
  std::size_t covered = 0;
  // The count is fixed before the loop because the loop appends to the same list. With 12 bytes
  // and one format from 3 to 6, it adds 0 to 3 and, in the extra last round, 6 to 12.
  const std::size_t given = c.formats.size();
  for (std::size_t k = 0; k <= given; ++k) {
    const std::size_t next = k < given ? c.formats[k].from : c.utf8.size();
    if (next > covered) c.formats.push_back({covered, next, 0, 0, true});
    if (k < given) covered = std::max(covered, c.formats[k].to);
  }
  // The composition may have changed the number of rows, so the range has to be right before the
  // view scrolls to the caret in it.
  UpdateScrollBars();
  ScrollCaretIntoView();
  AfterChange();
  viewport()->update();
  // The candidate window follows the composition's caret.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
  e->accept();
}

QVariant TEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The surrounding text given to the input method is the caret's line, not the whole document.
  // Cursor and anchor are therefore counted in UTF-16 units from the start of that line.
  const TextPos tp = model_.Document().PosOfOffset(model_.CaretOffset());
  const std::string_view line = model_.Document().Line(tp.line);
  switch (query) {
    case Qt::ImEnabled: return true;
    // CaretRect is in viewport coordinates and Qt asks for the widget's, so the viewport's
    // position is added.
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: return QRect(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont: return font_;
    case Qt::ImCursorPosition: return static_cast<int>(QStr(line.substr(0, tp.col)).size());
    case Qt::ImAnchorPosition: {
      // The anchor equals the cursor when there is no selection, when it is a box, or when its
      // other end lies in another line and so outside the text that the input method gets.
      if (!model_.HasSelection() || model_.BoxMode()) return static_cast<int>(QStr(line.substr(0, tp.col)).size());
      const std::size_t other = model_.SelStart() == model_.CaretOffset() ? model_.SelEnd() : model_.SelStart();
      const TextPos ap = model_.Document().PosOfOffset(other);
      if (ap.line != tp.line) return static_cast<int>(QStr(line.substr(0, tp.col)).size());
      return static_cast<int>(QStr(line.substr(0, ap.col)).size());
    }
    case Qt::ImSurroundingText: return QStr(line);
    case Qt::ImCurrentSelection: return QStr(model_.SelectedText());
    case Qt::ImAbsolutePosition: return static_cast<qlonglong>(model_.CaretOffset());
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// ---- mouse --------------------------------------------------------------------------

void TEditor::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  // The composition is committed before the point is looked up, because a point on a composed row
  // gives just the caret's old place.
  if (ime_.Active()) QGuiApplication::inputMethod()->commit();
  const QPoint pos = e->position().toPoint();
  pressPos_ = pos;
  lastMouse_ = pos;
  dragMoved_ = false;
  std::size_t row;
  int col;
  RowColAtPoint(pos, row, col);
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  if (model_.Caret().RowSelect && pos.x() < TextLeft()) {
    // With Shift the rows are extended from the first row of the present selection; without it, or
    // with nothing selected, the clicked row is the new anchor.
    dragAnchorRow_ = shift && model_.HasSelection() ? model_.Document().RowOfOffset(model_.SelStart()) : row;
    model_.SelectRows(dragAnchorRow_, row);
    drag_ = Drag::Rows;
  } else {
    model_.SetCaretRowCol(row, col, shift);
    drag_ = Drag::Text;
  }
  AfterChange();
}

void TEditor::DragTo(QPoint pos) {
  std::size_t row;
  int col;
  RowColAtPoint(pos, row, col);
  if (drag_ == Drag::Rows) {
    model_.SelectRows(dragAnchorRow_, row);
  } else {
    model_.SetCaretRowCol(row, col, true);
  }
  AfterChange();
}

void TEditor::DragScrollTick() {
  if (drag_ == Drag::None) {
    dragScroll_.stop();
    return;
  }
  const int y = lastMouse_.y();
  const int top = TextTop(), bottom = viewport()->height();
  int delta = 0;
  // The further the mouse is outside, the faster it scrolls: 40 pixels above the text with rows of
  // 18 gives 1 + 2 = 3 rows a tick. At the very edge it is one row.
  if (y < top) delta = -(1 + (top - y) / rowHeight_);
  else if (y >= bottom) delta = 1 + (y - bottom) / rowHeight_;
  const int x = lastMouse_.x();
  QScrollBar* h = horizontalScrollBar();
  if (x < TextLeft()) h->setValue(h->value() - colWidth_);
  else if (x > viewport()->width()) h->setValue(h->value() + colWidth_);
  // Back inside the text area there is nothing to scroll, and the drag goes on with mouseMoveEvent
  // alone.
  if (delta == 0 && x >= TextLeft() && x <= viewport()->width()) {
    dragScroll_.stop();
    return;
  }
  const long t = std::max(0L, static_cast<long>(TopRow()) + delta);
  SetTopRow(static_cast<std::size_t>(t));
  // The mouse may be standing still, so no move event comes. The selection is extended here to the
  // text that has scrolled under it.
  DragTo(lastMouse_);
}

void TEditor::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (drag_ != Drag::None && (e->buttons() & Qt::LeftButton)) {
    lastMouse_ = pos;
    // A movement of a single pixel between press and release still counts as a click, so that an
    // unsteady hand can open a link.
    if ((pos - pressPos_).manhattanLength() >= 2) dragMoved_ = true;
    DragTo(pos);
    const bool outside = pos.y() < TextTop() || pos.y() >= viewport()->height() ||
                         (pos.x() < TextLeft() && drag_ == Drag::Text) || pos.x() > viewport()->width();
    if (outside && !dragScroll_.isActive()) dragScroll_.start();
    return;
  }
  const auto link = LinkAtPoint(pos);
  const QString text = link ? QStr(link->text) : QString();
  // The cursor and the signal change when another link text comes under the mouse. Leaving a link
  // sends an empty text, which tells the receiver to clear what it shows.
  if (text != hoverLink_) {
    hoverLink_ = text;
    viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    emit linkHovered(text, link && link->kind == LinkKind::Mail);
  }
}

void TEditor::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || drag_ == Drag::None) {
    QAbstractScrollArea::mouseReleaseEvent(e);
    return;
  }
  dragScroll_.stop();
  const bool wasText = drag_ == Drag::Text;
  drag_ = Drag::None;
  // A link opens on release and not on press, because just then is it known that no text was
  // dragged over. Shift extends the selection and so does not open links either.
  if (wasText && !dragMoved_ && !(e->modifiers() & Qt::ShiftModifier)) {
    if (const auto link = LinkAtPoint(e->position().toPoint()))
      emit linkClicked(QStr(link->text), link->kind == LinkKind::Mail);
  }
  AfterChange();
}

void TEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  if (pos.x() < TextLeft()) return;
  std::size_t row;
  int col;
  RowColAtPoint(pos, row, col);
  // Unlike ColAtX, this takes the character under the mouse and not the nearest boundary; on the
  // right half of a word's last letter the boundary would already lie after the word.
  const int under = std::max(0, static_cast<int>(std::floor(static_cast<double>(pos.x() - X0()) / colWidth_)));
  const std::size_t inRow = model_.ByteOfColumn(row, under);
  const auto [from, to] = model_.WordRangeAt(model_.Row(row).offset + inRow);
  // A word is a plain range of text, so box mode is left before it is selected.
  if (model_.BoxMode()) model_.SetBoxMode(false);
  if (from != to) model_.Select(from, to);
  // Qt sends the double click in place of the second press. With no drag set, the release that
  // follows goes to the base class and does not open a link a second time.
  drag_ = Drag::None;
  AfterChange();
}

void TEditor::wheelEvent(QWheelEvent* e) {
  // The desktop's lines per notch, or as many rows as the user chose.
  const QPoint d = e->angleDelta();
  if (d.y() != 0) {
    // A notch is 120 units, but fine wheels and touchpads send less at a time. The rest is kept:
    // three steps of 50 reach 150, which scrolls one notch and leaves 30.
    wheelRest_ += d.y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    const int rows = notches * (wheelRows_ > 0 ? wheelRows_ : std::max(1, QApplication::wheelScrollLines()));
    if (rows != 0) {
      const long t = std::max(0L, static_cast<long>(TopRow()) - rows);
      SetTopRow(static_cast<std::size_t>(t));
    }
  } else if (d.x() != 0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x() / 120 * 3 * colWidth_);
  }
  e->accept();
}

void TEditor::focusInEvent(QFocusEvent* e) {
  caretOn_ = true;
  blink_.start();
  viewport()->update();
  QAbstractScrollArea::focusInEvent(e);
}

void TEditor::focusOutEvent(QFocusEvent* e) {
  // PaintRow draws no caret without the focus, so the repaint below takes it off the screen.
  blink_.stop();
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(e);
}

// ---- commands ---------------------------------------------------------------------------

void TEditor::Undo() {
  model_.Undo();
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::Redo() {
  model_.Redo();
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::Copy() {
  if (!model_.HasSelection()) return;
  const ClipboardText clip = model_.Copy();
  auto* mime = new QMimeData;
  // Other programs on this desktop expect LF line ends.
  QString text = QStr(clip.text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  mime->setText(text);
  // Paste looks just for the presence of this format and does not read its content. It tells a
  // copied box from ordinary text of several lines.
  if (clip.box) mime->setData(kBoxClipboardFormat, QByteArray("1"));
  // The clipboard takes ownership of the data, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
}

void TEditor::Cut() {
  if (!model_.HasSelection()) return;
  // The text has to reach the clipboard while it is still selected.
  Copy();
  model_.DeleteSelection();
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::Paste() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime || !mime->hasText()) return;
  model_.Paste({Utf8(mime->text()), mime->hasFormat(kBoxClipboardFormat)});
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::PasteBox() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  // Inserts the text as a box without looking for the box format, so text copied from other
  // programs can go in as columns too.
  model_.PasteBox(Utf8(text));
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::DeleteSelection() {
  model_.DeleteSelection();
  AfterChange();
}

void TEditor::SelectAll() {
  // The whole text is a stream selection, so box mode is left first. The view does not scroll,
  // although the selection reaches beyond it.
  if (model_.BoxMode()) model_.SetBoxMode(false);
  model_.SelectAll();
  AfterChange();
}

void TEditor::ClearSelection() {
  model_.ClearSelection();
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::SetBoxMode(bool on) {
  model_.SetBoxMode(on);
  // boxModeChanged is sent from AfterChange, which compares the mode with the one last announced,
  // so setting the same mode again sends nothing.
  AfterChange();
}

bool TEditor::Search(std::string_view utf8, SearchOptions options) {
  if (!model_.Search(utf8, options)) return false;
  // A search leaves either a hit that is drawn or a selection, depending on the model's hit style,
  // and the view scrolls to whichever exists. Without a match the method has already returned and
  // the view stays put.
  if (const auto hit = model_.CurrentHit()) {
    ScrollRangeIntoView(hit->offset, hit->offset + hit->length);
  } else {
    ScrollRangeIntoView(model_.SelStart(), model_.SelEnd());
  }
  AfterChange();
  return true;
}

void TEditor::SelectHit() {
  model_.SelectHit();
  ScrollRangeIntoView(model_.SelStart(), model_.SelEnd());
  AfterChange();
}

void TEditor::ReplaceSelection(std::string_view utf8) {
  model_.ReplaceSelection(utf8);
  ScrollCaretIntoView();
  AfterChange();
}

}  // namespace lumora::editor
