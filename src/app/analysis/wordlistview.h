// An index list on the panel: a one-column view over the rows of a TWordGrid.
// The model reads the engine's entries as the view asks for them, so a list
// of millions of rows costs four bytes a row and no widget or string per row.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "core/analysis/wordbreak.h"

namespace lumora::app {

class TWordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TWordListModel(QObject* parent = nullptr);

  const TWordGrid& Grid() const { return grid_; }
  TWordGrid& Grid() { return grid_; }
  // Shows other rows (a reset for the views).
  void Replace(TWordGrid grid);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  TWordGrid grid_;
};

class TWordListView : public QTableView {
  Q_OBJECT
 public:
  TWordListView(const QString& name, int tag, QWidget* parent = nullptr);

  int Tag() const { return tag_; }
  TWordListModel& Model() { return model_; }
  const TWordGrid& Grid() const { return model_.Grid(); }
  // The current row, 0 when there is none.
  int CurrentRow() const;
  // Makes row the current row and brings it into view.
  void SetCurrentRow(int row);
  // Top and bottom of the selected rows (the current row when none is selected).
  std::pair<int, int> SelectedRange() const;

 signals:
  // The user picked a row, with the mouse or by moving with the keys.
  void RowPicked();
  // The list received the input focus.
  void Entered(int tag);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TWordListModel model_;
  int tag_;
};

}  // namespace lumora::app
