/*
 * Shows captured hits through a vector of indices, so that sorting permutes the indices and leaves
 * the hits where they are. A press on the header travels as SortPressed to SortByColumn, which
 * asks the sort state whether and in which direction to sort, gathers that column's texts, has the
 * model reorder its rows and then moves the arrow. Sorting works on logical columns; visual
 * positions matter where a row is joined into a line and where the header looks for its grips. The
 * grid owns the settings for spacing and sort mode and passes them on to its header.
 */
#include "app/search/strsortgrid.h"
#include "app/common/qttext.h"

#include "app/common/uitext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace lumora::app {

namespace {


}  // namespace

// ---- the capture rows ----------------------------------------------------------

TCaptureGridModel::TCaptureGridModel(QObject* parent) : TSortableTableModel(parent) { order_.push_back(kBlank); }

// The grid never has zero rows: no hits give the blank row even with blankRow false. Two hits with
// blankRow true give the order 0, 1, kBlank, so three rows are shown.
void TCaptureGridModel::Replace(TRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  order_.clear();
  order_.reserve(rows_.hits.size() + 1);
  for (std::size_t k = 0; k < rows_.hits.size(); ++k) order_.push_back(k);
  if (rows_.blankRow || rows_.hits.empty()) order_.push_back(kBlank);
  endResetModel();
}

// Replace has to follow the move at once, because order_ still holds indices into the hits that
// have just left.
TCaptureGridModel::TRows TCaptureGridModel::Take() {
  TRows out = std::move(rows_);
  Replace({});
  return out;
}

// The pointer leads into rows_.hits: it stays good across Reorder, but not across Replace. The
// test for kBlank keeps that marker from being used as an index.
const TCaptureHit* TCaptureGridModel::Hit(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= order_.size() || order_[static_cast<std::size_t>(row)] == kBlank) {
    return nullptr;
  }
  return &rows_.hits[order_[static_cast<std::size_t>(row)]];
}

std::vector<std::string> TCaptureGridModel::Cells(int row) const {
  const TCaptureHit* hit = Hit(row);
  return hit ? HitCells(*hit) : std::vector<std::string>(6);
}

std::string TCaptureGridModel::CellText(int row, int column) const {
  const TCaptureHit* hit = Hit(row);
  return hit ? HitCell(*hit, column) : std::string();
}

// The numbers in order are shown rows, not hits, so they are looked up through the present order_.
// With order_ 2, 0, 1 and order 1, 2, 0 the result is 0, 1, 2. A second vector is needed because
// order_ is still being read. The reset also makes attached views drop their selection and current
// row.
void TCaptureGridModel::Reorder(const std::vector<std::size_t>& order) {
  beginResetModel();
  std::vector<std::size_t> next;
  next.reserve(order.size());
  for (std::size_t k : order) next.push_back(order_[k]);
  order_ = std::move(next);
  endResetModel();
}

int TCaptureGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int TCaptureGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant TCaptureGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return FromUtf8(CellText(index.row(), index.column()));
}

// The range test guards the array index below; roles other than the caption fall back to the
// header's own defaults.
QVariant TCaptureGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 6) return {};
  // Shown in the desktop's language; copied lines keep the core's own cells.
  return ui::U(CaptureHeaderCells()[static_cast<std::size_t>(section)]);
}

// ---- header and arrows --------------------------------------------------------------

QPixmap SortArrowGlyph(bool descending, const QColor& colour) {
  QPixmap p(8, 9);
  p.fill(Qt::transparent);
  {
    // Ended before the pixmap is handed out.
    QPainter painter(&p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // A triangle on a two-pixel stem, pointing the way the rows run: its point
    // at the last row for descending, at the first for ascending.
    const QPolygon up({QPoint(4, 1), QPoint(8, 6), QPoint(0, 6)});
    const QPolygon down({QPoint(0, 3), QPoint(8, 3), QPoint(4, 8)});
    painter.drawPolygon(descending ? down : up);
    // The stem fills rows 6 to 8 below the upward triangle, or rows 0 to 2 above the downward one,
    // so both glyphs use the full height of nine.
    painter.drawRect(descending ? QRect(3, 0, 2, 3) : QRect(3, 6, 2, 3));
  }
  return p;
}

// Qt's own click handling and sort indicator stay off, since mousePressEvent reports the press and
// paintSection draws the arrow. Sections can be dragged, so visual and logical positions may
// differ.
TSortHeader::TSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSectionsMovable(true);
  setSectionsClickable(false);
  setSortIndicatorShown(false);
  setHighlightSections(false);
}

// Only the arrow changes here, not the rows; -1 matches no section and so removes the arrow.
void TSortHeader::SetSorted(int logical, bool descending) {
  sorted_ = logical;
  descending_ = descending;
  viewport()->update();
}

// Both edges of a section count as grip, except the left edge of the first one shown, which has no
// neighbour to resize. For a section from 100 to 200 and a margin of 4, that is x from 100 to 103
// and from 196 on.
bool TSortHeader::OnGrip(int x) const {
  const int visual = visualIndexAt(x);
  if (visual < 0) return false;
  const int logical = logicalIndex(visual);
  const int left = sectionViewportPosition(logical);
  const int right = left + sectionSize(logical);
  const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
  return (visual > 0 && x - left < grip) || right - x <= grip;
}

// Ignoring the mouse also stops resizing and moving, as the base class never sees the press.
// Otherwise the signal goes out first, so the grid has sorted before the base class begins a drag.
void TSortHeader::mousePressEvent(QMouseEvent* event) {
  if (ignoresMouse_) return;
  const int x = event->position().toPoint().x();
  const int logical = logicalIndexAt(x);
  // Any button sorts; a press on the grip between two sections resizes instead.
  if (logical >= 0 && !OnGrip(x)) emit SortPressed(logical);
  QHeaderView::mousePressEvent(event);
}

QRect TSortHeader::ArrowRectIn(const QRect& section, int logical) const {
  const QString caption = model() ? model()->headerData(logical, orientation()).toString() : QString();
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  // With the section at 0, a margin of 4, a caption 40 wide and spacing 10, the arrow starts at
  // 55.
  const int x = section.left() + margin + fontMetrics().horizontalAdvance(caption) + spacing_ + 1;
  return QRect(x, section.top() + (section.height() - 9) / 2, 8, 9);
}

QRect TSortHeader::ArrowRect(int logical) const {
  return ArrowRectIn(QRect(sectionViewportPosition(logical), 0, sectionSize(logical), height()), logical);
}

void TSortHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  QHeaderView::paintSection(painter, rect, logical);
  if (logical != sorted_) return;
  const QRect arrow = ArrowRectIn(rect, logical);
  // An arrow at 55 ends at pixel 62, so a section 63 pixels wide starting at 0 still shows it and
  // one of 62 does not.
  if (arrow.right() > rect.right()) return;  // no room in a narrowed column
  // The base leaves the painter clipped to what its caption needed.
  painter->save();
  painter->setClipRect(rect);
  painter->drawPixmap(arrow.topLeft(), SortArrowGlyph(descending_, palette().color(QPalette::ButtonText)));
  painter->restore();
}

// ---- the grid --------------------------------------------------------------------

TStrSortGrid::TStrSortGrid(const QString& name, TSortableTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model), header_(new TSortHeader(this)) {
  setObjectName(name);
  setHorizontalHeader(header_);
  setModel(model_);
  verticalHeader()->hide();
  // Rows of one height: the view then never measures a row, however many.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // One unbroken block of rows is what SelectedRange can describe by a top and a bottom.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  header_->SetSpacing(spacing_);
  connect(header_, &TSortHeader::SortPressed, this, &TStrSortGrid::SortByColumn);
  // This covers picking by mouse; keyPressEvent emits the same signal for moves by key.
  connect(this, &QTableView::clicked, this, &TStrSortGrid::RowPicked);
}

// The state starts afresh and the arrow goes, but the rows stay in whatever order they were last
// sorted into.
void TStrSortGrid::SetSortOps(TSortOps ops) {
  ops_ = ops;
  state_ = TStrSortState(ops);
  header_->SetIgnoresMouse(ops == TSortOps::soNon);
  header_->SetSorted(-1, false);
}

void TStrSortGrid::SetSpacing(int pixels) {
  spacing_ = pixels;
  header_->SetSpacing(pixels);
  header_->viewport()->update();
}

void TStrSortGrid::SortByColumn(int logical) {
  const std::string caption = model_->headerData(logical, Qt::Horizontal).toString().toStdString();
  // A refused press leaves rows and arrow alone, and returns before the wait cursor is set, which
  // must be paired with the restore below.
  if (!state_.Press(logical, caption)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only the sorted column's text is gathered for the keys.
  const int rows = model_->rowCount();
  std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) cells[static_cast<std::size_t>(r)].push_back(model_->CellText(r, logical));
  // Each gathered row has a single cell, so the key column is 0 whatever logical is. The result
  // lists shown rows, as Reorder expects.
  model_->Reorder(SortRowOrder(cells, 0, state_.descending()));
  header_->SetSorted(logical, state_.descending());
  QApplication::restoreOverrideCursor();
}

int TStrSortGrid::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

std::pair<int, int> TStrSortGrid::SelectedRange() const {
  return SelectedRowSpan(*this, CurrentRow());
}

// If the user drags column 3 to the front, its text comes first. The blank row of the six-column
// capture model yields five TABs and nothing else.
std::string TStrSortGrid::RowText(int row) const {
  std::string out;
  for (int v = 0; v < header_->count(); ++v) {
    if (v) out.push_back('\t');
    out += model_->CellText(row, header_->logicalIndex(v));
  }
  return out;
}

// It walks the columns in the same visual order as RowText, so captions and cells line up.
std::string TStrSortGrid::HeaderText() const {
  std::string out;
  for (int v = 0; v < header_->count(); ++v) {
    if (v) out.push_back('\t');
    out += model_->headerData(header_->logicalIndex(v), Qt::Horizontal).toString().toStdString();
  }
  return out;
}

void TStrSortGrid::mousePressEvent(QMouseEvent* event) {
  if (ops_ == TSortOps::soNon) return;  // such a grid ignores the mouse altogether
  QTableView::mousePressEvent(event);
}

// The current index is compared around the base call, so a key that moves nothing, such as Down on
// the last row, emits no signal.
void TStrSortGrid::keyPressEvent(QKeyEvent* event) {
  const QModelIndex before = currentIndex();
  QTableView::keyPressEvent(event);
  if (currentIndex() != before) emit RowPicked();
}

void TStrSortGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  emit Entered();
}

}  // namespace lumora::app
