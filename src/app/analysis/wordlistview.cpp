/*
 * Shows the words of a grid as a one-column table and reports which row the user picks. The model
 * owns the grid and makes a string only when the view asks for a cell, so replacing the grid is
 * the one step that must be announced to the view. RowPicked comes from clicks and keys, while
 * SetCurrentRow moves the row without it.
 */
#include "app/analysis/wordlistview.h"
#include "app/common/qttext.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace lumora::app {

TWordListModel::TWordListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TWordListModel::Replace(TWordGrid grid) {
  // The grid may change only between these two calls. The reset makes the view drop its selection
  // and current index, so CurrentRow answers 0 until a row is set again.
  beginResetModel();
  grid_ = std::move(grid);
  endResetModel();
}

// A valid parent asks for the children of a cell, and a table has none.
int TWordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount(); }

int TWordListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant TWordListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const std::string_view w = grid_.Word(index.row());
  return FromUtf8(w);
}

TWordListView::TWordListView(const QString& name, int tag, QWidget* parent) : QTableView(parent), tag_(tag) {
  setObjectName(name);
  setModel(&model_);
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  // Rows of one height: the view then never measures a row, however many.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Derived from the font, so that larger text is not cut off.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(false);
  setShowGrid(false);
  setTabKeyNavigation(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QTableView::clicked, this, &TWordListView::RowPicked);
}

int TWordListView::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : 0;
}

void TWordListView::SetCurrentRow(int row) {
  if (model_.rowCount() == 0) return;
  // Out-of-range rows go to the nearest end: in a list of 10, row 12 becomes 9 and -3 becomes 0.
  // The empty list has to leave earlier, because the upper bound would be -1, below the lower one,
  // which std::clamp does not allow.
  const QModelIndex at = model_.index(std::clamp(row, 0, model_.rowCount() - 1), 0);
  setCurrentIndex(at);
  scrollTo(at);
}

std::pair<int, int> TWordListView::SelectedRange() const {
  return SelectedRowSpan(*this, CurrentRow());
}

void TWordListView::keyPressEvent(QKeyEvent* event) {
  // The base class decides what a key does, so the index is compared before and after it: a key
  // that moves nothing, such as Up on the first row, emits no RowPicked.
  const QModelIndex before = currentIndex();
  QTableView::keyPressEvent(event);
  if (currentIndex() != before) emit RowPicked();
}

void TWordListView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // The tag tells a receiver connected to several lists which of them took the focus.
  emit Entered(tag_);
}

}  // namespace lumora::app
