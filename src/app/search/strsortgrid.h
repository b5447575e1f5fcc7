// TStrSortGrid: a table whose rows are sorted by a press on a column header,
// with an arrow after the caption of the sorted column. The rows come from a
// model (any number of them); the order follows core's TStrSortState and
// SortRowOrder. TCaptureGridModel holds the rows of the word-group capture.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <cstddef>
#include <string>
#include <vector>

#include "core/search/capture.h"
#include "core/search/sortgrid.h"

namespace lumora::app {

// A model whose rows TStrSortGrid can reorder.
class TSortableTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The text of a cell (UTF-8), as the sort key is made from it.
  virtual std::string CellText(int row, int column) const = 0;
  // Shows the rows in a new order: row k shows what row order[k] showed.
  virtual void Reorder(const std::vector<std::size_t>& order) = 0;
};

// The rows of the capture grid: the hits, and the blank row a grid keeps when
// it found nothing or was stopped.
class TCaptureGridModel : public TSortableTableModel {
  Q_OBJECT
 public:
  explicit TCaptureGridModel(QObject* parent = nullptr);

  struct TRows {
    std::vector<TCaptureHit> hits;
    bool blankRow = true;
  };
  // New rows, shown in their own order (a reset for the views).
  void Replace(TRows rows);
  // Takes the rows out, leaving the empty grid (a blank row).
  TRows Take();
  // The hit a row shows; null for the blank row.
  const TCaptureHit* Hit(int row) const;
  // The six cells of a row (empty for the blank row).
  std::vector<std::string> Cells(int row) const;

  std::string CellText(int row, int column) const override;
  void Reorder(const std::vector<std::size_t>& order) override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  static constexpr std::size_t kBlank = SIZE_MAX;
  TRows rows_;
  std::vector<std::size_t> order_;  // shown row -> index into rows_.hits, or kBlank
};

// The arrow drawn after the caption of the sorted column: 8 by 9 pixels,
// pointing up for ascending ("BBUP") and down for descending ("BBDOWN").
QPixmap SortArrowGlyph(bool descending, const QColor& colour);

// The header: a press on a section (not on its resize grip) asks for a sort;
// the sorted section shows its arrow Spacing pixels after the caption.
class TSortHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TSortHeader(QWidget* parent = nullptr);
  void SetSorted(int logical, bool descending);
  int SortedSection() const { return sorted_; }
  void SetSpacing(int pixels) { spacing_ = pixels; }
  void SetIgnoresMouse(bool on) { ignoresMouse_ = on; }
  // Where the arrow of a section is drawn (viewport coordinates), for the tests.
  QRect ArrowRect(int logical) const;

 signals:
  void SortPressed(int logical);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

 private:
  bool OnGrip(int x) const;
  QRect ArrowRectIn(const QRect& section, int logical) const;

  int sorted_ = -1;
  bool descending_ = false;
  int spacing_ = 10;
  bool ignoresMouse_ = false;
};

class TStrSortGrid : public QTableView {
  Q_OBJECT
 public:
  TStrSortGrid(const QString& name, TSortableTableModel* model, QWidget* parent = nullptr);

  TSortOps SortOps() const { return ops_; }
  void SetSortOps(TSortOps ops);
  int Spacing() const { return spacing_; }
  void SetSpacing(int pixels);
  const TStrSortState& SortState() const { return state_; }
  TSortHeader* Header() const { return header_; }
  // Sorts as a press on the header cell of a column does.
  void SortByColumn(int logical);

  // The current row, -1 when there is none.
  int CurrentRow() const;
  // Top and bottom of the selected rows (the current row when none is selected).
  std::pair<int, int> SelectedRange() const;
  // The cells of a row in the order the columns are shown, joined by TAB.
  std::string RowText(int row) const;
  std::string HeaderText() const;

 signals:
  // The user picked a row, with the mouse or by moving with the keys.
  void RowPicked();
  // The grid received the input focus.
  void Entered();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TSortableTableModel* model_;
  TSortHeader* header_;
  TStrSortState state_;
  TSortOps ops_ = TSortOps::soBoth;
  int spacing_ = 10;
};

}  // namespace lumora::app
