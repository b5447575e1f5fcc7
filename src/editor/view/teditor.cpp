#include "editor/view/teditor.h"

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
constexpr std::size_t kPreeditByte = SIZE_MAX;

QString QStr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string Utf8(const QString& s) { return s.toStdString(); }

QRgb Rgb(const QColor& c) { return c.rgba(); }
QRgb FromToken(std::uint32_t v) { return v == TokenStyle::kNoColor ? 0u : (0xFF000000u | (v & 0xFFFFFFu)); }

// Characters drawn as a small hex box instead of a glyph: bytes that did not
// decode, and control characters other than the tab.
bool ShownAsHex(char32_t c) { return IsRawByte(c) || c < 0x20 || c == 0x7F; }

}  // namespace

struct TEditor::Cell {
  char32_t c;
  int col;
  int width;          // columns
  std::size_t byte;   // within the line; kPreeditByte for preedit text
  QRgb fg;
  QRgb bg;            // 0: the editor's background
  std::uint8_t flags; // TokenFlag bits
  bool link;
};

TEditor::TEditor(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallEditorAccessibility();
  model_.SetListener(this);
  font_ = QFont(kDefaultEditorFont);
  font_.setPointSize(10);
  font_.setStyleHint(QFont::TypeWriter);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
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
  UpdateMetrics();
  UpdateScrollBars();
}

TEditor::~TEditor() { model_.SetListener(nullptr); }

// ---- listener and signals ------------------------------------------------------

void TEditor::TextChanged(std::size_t firstLine) {
  styles_.Invalidate(firstLine);
  runsLine_ = SIZE_MAX;
  linksLine_ = SIZE_MAX;
  textDirty_ = true;
  ++textRevision_;
  PostAfterChange();
}

void TEditor::CaretChanged() { PostAfterChange(); }

void TEditor::PostAfterChange() {
  if (afterChangePosted_) return;
  afterChangePosted_ = true;
  QMetaObject::invokeMethod(this, &TEditor::AfterChange, Qt::QueuedConnection);
}

void TEditor::Refresh() { AfterChange(); }

void TEditor::AfterChange() {
  afterChangePosted_ = false;
  const bool text = textDirty_;
  textDirty_ = false;
  if (text) UpdateScrollBars();
  Seen now;
  now.caret = model_.CaretOffset();
  now.row = model_.CaretRow();
  now.col = model_.CaretCol();
  now.sel = model_.HasSelection();
  now.selStart = now.sel ? model_.SelStart() : 0;
  now.selEnd = now.sel ? model_.SelEnd() : 0;
  now.modified = model_.Modified();
  const Seen was = seen_;
  seen_ = now;
  caretOn_ = true;
  if (hasFocus()) blink_.start();
  viewport()->update();
  if (text) emit textChanged();
  const bool caretMove = now.caret != was.caret || now.row != was.row || now.col != was.col;
  if (caretMove) {
    emit caretMoved();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                                           Qt::ImSurroundingText | Qt::ImAnchorPosition);
  }
  const bool selectionMove = now.sel != was.sel || now.selStart != was.selStart || now.selEnd != was.selEnd;
  if (selectionMove) emit selectionChanged();
  if (now.modified != was.modified) emit modificationChanged(now.modified);
  NotifyEditorAccessibility(this, text, caretMove, selectionMove);
}

// ---- properties ------------------------------------------------------------------

void TEditor::SetText(std::string_view utf8) {
  model_.SetText(utf8);
  widestSeen_ = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  AfterChange();
}

void TEditor::SetEditorFont(const QFont& font) {
  font_ = font;
  UpdateMetrics();
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetColors(const EditorColors& colors) {
  colors_ = colors;
  viewport()->update();
}

void TEditor::SetView(const ViewOptions& view) {
  view_ = view;
  linksLine_ = SIZE_MAX;
  viewport()->update();
}

void TEditor::SetMarks(const MarkOptions& marks) {
  marks_ = marks;
  viewport()->update();
}

void TEditor::SetLeftbar(const LeftbarOptions& leftbar) {
  leftbar_ = leftbar;
  leftbar_.Column = std::clamp(leftbar_.Column, 1, 12);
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
  margin_.Character = std::clamp(margin_.Character, 0, 32);
  margin_.Line = std::clamp(margin_.Line, 0, 64);
  margin_.Left = std::clamp(margin_.Left, 0, 200);
  margin_.Top = std::clamp(margin_.Top, 0, 200);
  UpdateMetrics();
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetCaretOptions(const CaretOptions& options) {
  model_.SetCaretOptions(options);
  AfterChange();
}

void TEditor::SetWordWrap(bool on) {
  if (on == model_.WordWrap()) return;
  model_.SetWordWrap(on);
  AfterChange();
}

void TEditor::SetWrapWidth(int columns) {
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
  emit overwriteChanged(on);
}

void TEditor::SetTokenStyler(const TokenStyler* styler) {
  styles_.SetStyler(styler);
  runsLine_ = SIZE_MAX;
  viewport()->update();
}

// ---- metrics and geometry ----------------------------------------------------------

void TEditor::UpdateMetrics() {
  const QFontMetricsF fm(font_);
  charWidth_ = std::max(1, static_cast<int>(std::lround(fm.horizontalAdvance(QLatin1Char('M')))));
  colWidth_ = charWidth_ + margin_.Character;
  ascent_ = static_cast<int>(std::ceil(fm.ascent()));
  rowHeight_ = static_cast<int>(std::ceil(fm.ascent() + fm.descent())) + margin_.Line;
  rulerFont_ = font_;
  rulerFont_.setPixelSize(std::max(7, rowHeight_ * 5 / 9));
  rulerFont_.setBold(false);
  rulerFont_.setItalic(false);
  rulerHeight_ = QFontMetrics(rulerFont_).height() + 6;
  hexFont_ = font_;
  hexFont_.setPixelSize(std::max(5, (rowHeight_ - margin_.Line) * 4 / 10));
  hexFont_.setBold(false);
  hexFont_.setItalic(false);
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
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return kBookmarkArea + std::max(digits, leftbar_.Column) * charWidth_ + kLeftbarPad;
}

int TEditor::X0() const { return TextLeft() - horizontalScrollBar()->value(); }
int TEditor::TextLeft() const { return LeftbarWidth() + margin_.Left; }
int TEditor::TextTop() const { return (ruler_.Visible ? rulerHeight_ : 0) + margin_.Top; }
int TEditor::VisibleTextWidth() const { return viewport()->width(); }
bool TEditor::VerticalScrollBarShown() const { return verticalScrollBar()->isVisible(); }

int TEditor::ColumnsThatFit() const {
  const int w = viewport()->width() - LeftbarWidth() - margin_.Left - charWidth_ / 2;
  return std::max(1, w / colWidth_);
}

int TEditor::VisibleRows() const { return std::max(1, (viewport()->height() - TextTop()) / rowHeight_); }

std::size_t TEditor::TopRow() const { return static_cast<std::size_t>(verticalScrollBar()->value()); }

void TEditor::SetTopRow(std::size_t row) {
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(row, INT32_MAX)));
}

void TEditor::UpdateScrollBars() {
  const int rows = static_cast<int>(std::min<std::size_t>(model_.RowCount(), INT32_MAX / 2));
  const int page = VisibleRows();
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setRange(0, std::max(0, rows - page));
  // With wrap on, rows end at the wrap width plus a hanging mark: the window
  // sets the width two columns short of the view, so nothing scrolls sideways.
  const int cols = model_.WordWrap() ? std::max(model_.WrapWidth() + 2, widestSeen_) : widestSeen_ + 8;
  const int textWidth = TextLeft() + cols * colWidth_;
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
  horizontalScrollBar()->setSingleStep(colWidth_);
  horizontalScrollBar()->setRange(0, std::max(0, textWidth - viewport()->width()));
}

void TEditor::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

QPoint TEditor::PointOfRowCol(std::size_t row, int col) const {
  const long dy = static_cast<long>(row) - static_cast<long>(TopRow());
  return {X0() + col * colWidth_, TextTop() + static_cast<int>(dy) * rowHeight_};
}

// The column boundary nearest x in row: a click on the right half of a
// character lands after it.
int TEditor::ColAtX(std::size_t row, int x) const {
  const double fx = static_cast<double>(x - X0()) / colWidth_;
  if (fx <= 0) return 0;
  const std::string_view text = model_.RowText(row);
  const int tab = model_.Document().Layout().tabWidth;
  int col = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    const int w = CharColumns(c, col, tab);
    if (fx < col + w) return fx - col >= w / 2.0 ? col + w : col;
    col += w;
  }
  return col + static_cast<int>(std::lround(fx - col));
}

void TEditor::RowColAtPoint(QPoint pos, std::size_t& row, int& col) const {
  const int y = pos.y() - TextTop();
  const long dy = y >= 0 ? y / rowHeight_ : -1 - (-y - 1) / rowHeight_;
  const long r = static_cast<long>(TopRow()) + dy;
  row = static_cast<std::size_t>(std::clamp<long>(r, 0, static_cast<long>(model_.RowCount()) - 1));
  col = ColAtX(row, pos.x());
}

QRect TEditor::CaretRect() const {
  QPoint pt = PointOfRowCol(model_.CaretRow(), model_.CaretCol());
  if (!preedit_.isEmpty()) {
    const std::string before = Utf8(preedit_.left(preeditCursor_));
    pt.rx() += static_cast<int>(Cp932Width(before)) * colWidth_;
  }
  return {pt.x(), pt.y(), colWidth_, rowHeight_};
}

void TEditor::ScrollCaretIntoView() {
  const std::size_t row = model_.CaretRow();
  const std::size_t top = TopRow();
  const std::size_t rows = static_cast<std::size_t>(VisibleRows());
  if (row < top) SetTopRow(row);
  else if (row >= top + rows) SetTopRow(row - rows + 1);
  const int x = model_.CaretCol() * colWidth_;
  QScrollBar* h = horizontalScrollBar();
  const int area = viewport()->width() - TextLeft();
  if (x < h->value()) h->setValue(std::max(0, x - 4 * colWidth_));
  else if (x + 2 * colWidth_ > h->value() + area) {
    widestSeen_ = std::max(widestSeen_, model_.CaretCol() + 2);
    UpdateScrollBars();
    h->setValue(x + 6 * colWidth_ - area);
  }
}

bool TEditor::GotoBookmark(int n) {
  const auto row = model_.BookmarkRow(n);
  if (!row) return false;
  const std::size_t top = TopRow();
  if (*row < top || *row >= top + static_cast<std::size_t>(VisibleRows())) {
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
  // LockScroll: a vertical scroll takes the caret along so it stays in view.
  if (dy != 0 && model_.Caret().LockScroll && !lockScrollGuard_ && drag_ == Drag::None) {
    const std::size_t row = model_.CaretRow(), top = TopRow();
    const std::size_t last = top + static_cast<std::size_t>(VisibleRows()) - 1;
    if (row < top || row > last) {
      lockScrollGuard_ = true;
      model_.SetCaretRowCol(row < top ? top : last, model_.CaretCol());
      lockScrollGuard_ = false;
      AfterChange();
    }
  }
  viewport()->update();
}

// ---- links -----------------------------------------------------------------------

void TEditor::EnsureLinksFor(std::size_t line) const {
  if (linksLine_ == line) return;
  links_.clear();
  if (view_.Url || view_.Mail) {
    for (const LinkRange& l : model_.LineLinks(line)) {
      if ((l.kind == LinkKind::Url && view_.Url) || (l.kind == LinkKind::Mail && view_.Mail)) links_.push_back(l);
    }
  }
  linksLine_ = line;
}

std::optional<LinkAt> TEditor::LinkAtPoint(QPoint pos) const {
  if (!view_.Url && !view_.Mail) return std::nullopt;
  if (pos.y() < TextTop() || pos.x() < TextLeft()) return std::nullopt;
  std::size_t row;
  int col;
  RowColAtPoint(pos, row, col);
  // The character under the point, not the nearest boundary.
  const int under = static_cast<int>(std::floor(static_cast<double>(pos.x() - X0()) / colWidth_));
  if (under >= model_.RowWidth(row)) return std::nullopt;
  const RowInfo r = model_.Row(row);
  const std::size_t inRow = OffsetOfColumn(model_.RowText(row), under, model_.Document().Layout().tabWidth);
  auto link = model_.LinkAtOffset(r.offset + inRow);
  if (!link) return std::nullopt;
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

void TEditor::BuildCells(std::size_t row, std::vector<Cell>& cells) {
  cells.clear();
  const RowInfo ri = model_.Row(row);
  const std::string_view line = model_.Document().Line(ri.line);
  const int tab = model_.Document().Layout().tabWidth;
  if (runsLine_ != ri.line) {
    styles_.Runs(model_.Document(), ri.line, runs_);
    runsLine_ = ri.line;
  }
  EnsureLinksFor(ri.line);

  const QRgb text = Rgb(colors_.Text);
  const bool sel = model_.HasSelection();
  const bool box = model_.BoxMode();
  const std::size_t selS = sel && !box ? model_.SelStart() : 0, selE = sel && !box ? model_.SelEnd() : 0;
  EditorModel::Box bx;
  if (sel && box) bx = model_.BoxSelection();
  const bool inBox = sel && box && row >= bx.firstRow && row <= bx.lastRow;
  std::optional<SearchHit> hit;
  if (model_.HitStyle() == hsDraw) hit = model_.CurrentHit();
  const QRgb hitBg = QColor(colors_.SelectBack).lighter(260).rgba();
  const std::size_t lineBase = ri.offset - ri.start;

  const bool caretRow = !preedit_.isEmpty() && row == model_.CaretRow();
  const int caretCol = caretRow ? model_.CaretCol() : 0;
  auto pushPreedit = [&](int& col) {
    for (std::size_t i = 0, n = 0; n < 1; ++n) {
      const std::string pre = Utf8(preedit_);
      while (i < pre.size()) {
        const char32_t c = NextCodePoint(pre, i);
        const int w = CharColumns(c, col, tab);
        cells.push_back({c, col, w, kPreeditByte, text, 0, tfUnderline, false});
        col += w;
      }
    }
  };

  std::size_t run = 0, link = 0;
  int col = 0;
  bool preeditDone = !caretRow;
  for (std::size_t i = ri.start; i < ri.end;) {
    if (!preeditDone && col >= caretCol) {
      pushPreedit(col);
      preeditDone = true;
    }
    const std::size_t b = i;
    const char32_t c = NextCodePoint(line, i);
    const int srcCol = caretRow && preeditDone ? col - static_cast<int>(Cp932Width(Utf8(preedit_))) : col;
    const int w = CharColumns(c, srcCol, tab);
    Cell cell{c, col, w, b, text, 0, 0, false};
    while (run < runs_.size() && runs_[run].end <= b) ++run;
    if (run < runs_.size() && runs_[run].start <= b) {
      const TokenStyle& s = runs_[run].style;
      if (s.color != TokenStyle::kNoColor) cell.fg = FromToken(s.color);
      cell.bg = FromToken(s.background);
      cell.flags = s.flags;
    }
    while (link < links_.size() && links_[link].start + links_[link].length <= b) ++link;
    if (link < links_.size() && links_[link].start <= b) {
      cell.fg = Rgb(links_[link].kind == LinkKind::Mail ? colors_.Mail : colors_.Url);
      cell.link = true;
    }
    const std::size_t off = lineBase + b;
    if (hit && off >= hit->offset && off < hit->offset + hit->length) cell.bg = hitBg;
    const bool selected = sel && (box ? inBox && srcCol >= bx.left && srcCol < bx.right : off >= selS && off < selE);
    if (selected) {
      cell.fg = Rgb(colors_.SelectText);
      cell.bg = Rgb(colors_.SelectBack);
    }
    cells.push_back(cell);
    col += w;
  }
  if (!preeditDone) {
    col = std::max(col, caretCol);
    pushPreedit(col);
  }
}

void TEditor::PaintGlyphs(QPainter& p, const std::vector<Cell>& cells, int x0, int baseline) {
  QVector<quint32> idx;
  QVector<QPointF> pos;
  std::size_t i = 0;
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
      if (c.c == U' ' || c.c == U'\t' || c.c == 0x3000) continue;
      if (ShownAsHex(c.c)) {
        // Two hex digits stacked in a one-column box.
        const unsigned v = IsRawByte(c.c) ? RawByteValue(c.c) : static_cast<unsigned>(c.c);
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

void TEditor::PaintRow(QPainter& p, std::size_t row, int y, std::vector<Cell>& cells) {
  BuildCells(row, cells);
  const RowInfo ri = model_.Row(row);
  const int x0 = X0();
  const int h = rowHeight_;
  const int baseline = y + ascent_ + margin_.Line / 2;
  int endCol = cells.empty() ? 0 : cells.back().col + cells.back().width;
  widestSeen_ = std::max(widestSeen_, endCol);

  // Box selection covers its columns also where the row is short.
  if (model_.BoxMode() && model_.HasSelection()) {
    const EditorModel::Box b = model_.BoxSelection();
    if (row >= b.firstRow && row <= b.lastRow)
      p.fillRect(x0 + b.left * colWidth_, y, (b.right - b.left) * colWidth_, h, colors_.SelectBack);
  }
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
  const bool lastLine = ri.line + 1 == model_.Document().LineCount();
  if (!model_.BoxMode() && model_.HasSelection() && ri.endsLine && !lastLine) {
    const std::size_t lineEnd = ri.offset + (ri.end - ri.start);
    if (model_.SelStart() <= lineEnd && lineEnd < model_.SelEnd())
      p.fillRect(x0 + endCol * colWidth_, y, colWidth_, h, colors_.SelectBack);
  }

  PaintGlyphs(p, cells, x0, baseline);

  // Underlines and strike-outs of tokens, links and preedit text.
  for (const Cell& c : cells) {
    if (!(c.flags & (tfUnderline | tfStrikeOut)) && !c.link) continue;
    const int xa = x0 + c.col * colWidth_, xb = xa + c.width * colWidth_;
    p.setPen(QColor::fromRgba(c.fg));
    if ((c.flags & tfUnderline) || c.link) p.drawLine(xa, baseline + 2, xb - 1, baseline + 2);
    if (c.flags & tfStrikeOut) p.drawLine(xa, baseline - ascent_ / 3, xb - 1, baseline - ascent_ / 3);
  }

  const int markX = x0 + endCol * colWidth_;
  if (ri.endsLine && !lastLine && marks_.RetMark) {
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
  if (row + 1 == model_.RowCount() && marks_.EofMark) {
    p.setPen(colors_.EofMark);
    p.setFont(font_);
    p.drawText(QPoint(markX + colWidth_ / 2, baseline), QStringLiteral("[EOF]"));
  }
  if (marks_.Underline && row == model_.CaretRow()) {
    p.setPen(QPen(colors_.UnderlineMark, 1));
    p.drawLine(TextLeft() - margin_.Left, y + h - 1, viewport()->width(), y + h - 1);
  }
  if (row == model_.CaretRow() && caretOn_ && (hasFocus() || !preedit_.isEmpty())) {
    const QRect r = CaretRect();
    if (model_.Overwrite() && preedit_.isEmpty()) {
      int w = colWidth_;
      for (const Cell& c : cells)
        if (c.col == model_.CaretCol()) w = c.width * colWidth_;
      p.fillRect(QRect(r.left(), y + h / 2, w, h - h / 2), colors_.Text);
    } else {
      p.fillRect(QRect(r.left(), y, 2, h), colors_.Text);
    }
  }
}

void TEditor::PaintLeftbar(QPainter& p, std::size_t first, std::size_t last) {
  const int w = LeftbarWidth();
  const QColor barBg = colors_.Background.lightness() > 128 ? colors_.Background.darker(112)
                                                            : colors_.Background.lighter(150);
  p.fillRect(0, 0, w, viewport()->height(), barBg);
  QColor numColor = colors_.Text;
  numColor.setAlpha(150);
  p.setFont(font_);
  for (std::size_t row = first; row <= last; ++row) {
    const int y = TextTop() + static_cast<int>(row - first) * rowHeight_;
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
      int n = 0;
      while (!(marks & (1u << n))) ++n;
      const QRect box(1, y + 1, kBookmarkArea - 2, rowHeight_ - 2);
      p.fillRect(box, colors_.UnderlineMark);
      p.setPen(colors_.Background);
      QFont f = rulerFont_;
      p.setFont(f);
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
  if (leftbar_.Visible) p.fillRect(0, 0, LeftbarWidth(), rulerHeight_, bg);
}

void TEditor::PaintView(QPainter& p, const QRect& clip) {
  p.fillRect(clip, colors_.Background);
  const std::size_t rows = model_.RowCount();
  const std::size_t first = TopRow();
  const int visible = (viewport()->height() - TextTop()) / rowHeight_ + 1;
  const std::size_t last = std::min(rows - 1, first + static_cast<std::size_t>(visible));
  std::vector<Cell> cells;
  p.save();
  p.setClipRect(QRect(LeftbarWidth(), TextTop(), viewport()->width(), viewport()->height()));
  for (std::size_t row = first; row <= last && first < rows; ++row) {
    const int y = TextTop() + static_cast<int>(row - first) * rowHeight_;
    if (y + rowHeight_ < clip.top() || y > clip.bottom()) continue;
    PaintRow(p, row, y, cells);
  }
  p.restore();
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
    const qsizetype from = std::clamp<qsizetype>(at + e->replacementStart(), 0, line.size());
    const qsizetype to = std::clamp<qsizetype>(from + e->replacementLength(), 0, line.size());
    const std::size_t base = model_.Document().LineStart(tp.line);
    model_.Select(base + Utf8(line.left(from)).size(), base + Utf8(line.left(to)).size());
  }
  if (!e->commitString().isEmpty()) model_.TypeText(Utf8(e->commitString()), false);
  preedit_ = e->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& a : e->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = std::clamp(a.start, 0, static_cast<int>(preedit_.size()));
  }
  ScrollCaretIntoView();
  AfterChange();
  viewport()->update();
  e->accept();
}

QVariant TEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  const TextPos tp = model_.Document().PosOfOffset(model_.CaretOffset());
  const std::string_view line = model_.Document().Line(tp.line);
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: return QRect(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont: return font_;
    case Qt::ImCursorPosition: return static_cast<int>(QStr(line.substr(0, tp.col)).size());
    case Qt::ImAnchorPosition: {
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
  const QPoint pos = e->position().toPoint();
  pressPos_ = pos;
  lastMouse_ = pos;
  dragMoved_ = false;
  std::size_t row;
  int col;
  RowColAtPoint(pos, row, col);
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  if (model_.Caret().RowSelect && pos.x() < TextLeft()) {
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
  if (y < top) delta = -(1 + (top - y) / rowHeight_);
  else if (y >= bottom) delta = 1 + (y - bottom) / rowHeight_;
  const int x = lastMouse_.x();
  QScrollBar* h = horizontalScrollBar();
  if (x < TextLeft()) h->setValue(h->value() - colWidth_);
  else if (x > viewport()->width()) h->setValue(h->value() + colWidth_);
  if (delta == 0 && x >= TextLeft() && x <= viewport()->width()) {
    dragScroll_.stop();
    return;
  }
  const long t = std::max(0L, static_cast<long>(TopRow()) + delta);
  SetTopRow(static_cast<std::size_t>(t));
  DragTo(lastMouse_);
}

void TEditor::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (drag_ != Drag::None && (e->buttons() & Qt::LeftButton)) {
    lastMouse_ = pos;
    if ((pos - pressPos_).manhattanLength() >= 2) dragMoved_ = true;
    DragTo(pos);
    const bool outside = pos.y() < TextTop() || pos.y() >= viewport()->height() ||
                         (pos.x() < TextLeft() && drag_ == Drag::Text) || pos.x() > viewport()->width();
    if (outside && !dragScroll_.isActive()) dragScroll_.start();
    return;
  }
  const auto link = LinkAtPoint(pos);
  const QString text = link ? QStr(link->text) : QString();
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
  const int under = std::max(0, static_cast<int>(std::floor(static_cast<double>(pos.x() - X0()) / colWidth_)));
  const std::size_t inRow = OffsetOfColumn(model_.RowText(row), under, model_.Document().Layout().tabWidth);
  const auto [from, to] = model_.WordRangeAt(model_.Row(row).offset + inRow);
  if (model_.BoxMode()) model_.SetBoxMode(false);
  if (from != to) model_.Select(from, to);
  drag_ = Drag::None;
  AfterChange();
}

void TEditor::wheelEvent(QWheelEvent* e) {
  // One row per notch.
  const QPoint d = e->angleDelta();
  if (d.y() != 0) {
    wheelRest_ += d.y();
    const int rows = wheelRest_ / 120;
    wheelRest_ -= rows * 120;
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
  if (clip.box) mime->setData(kBoxClipboardFormat, QByteArray("1"));
  QGuiApplication::clipboard()->setMimeData(mime);
}

void TEditor::Cut() {
  if (!model_.HasSelection()) return;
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
  model_.PasteBox(Utf8(text));
  ScrollCaretIntoView();
  AfterChange();
}

void TEditor::DeleteSelection() {
  model_.DeleteSelection();
  AfterChange();
}

void TEditor::SelectAll() {
  if (model_.BoxMode()) model_.SetBoxMode(false);
  model_.SelectAll();
  AfterChange();
}

void TEditor::SetBoxMode(bool on) {
  model_.SetBoxMode(on);
  AfterChange();
}

void TEditor::ReplaceSelection(std::string_view utf8) {
  model_.ReplaceSelection(utf8);
  ScrollCaretIntoView();
  AfterChange();
}

}  // namespace lumora::editor
