// TFormquickMap: the distinct items of an index list in five columns, to pick
// one as the keyword.
#pragma once

#include <QDialog>
#include <QString>

#include "core/analysis/indexlists.h"

class QLabel;
class QPushButton;
class QTableView;

namespace lumora::app {

class TQuickPickModel;

class TFormquickMap : public QDialog {
  Q_OBJECT
 public:
  explicit TFormquickMap(TQuickPick pick, QWidget* parent = nullptr);
  ~TFormquickMap() override;

  QWidget* Panel1;          // holds the grid; the columns share its width
  QTableView* StringGrid1;  // header row "Data 1".."Data 5", data from the row under it
  QLabel* Label1;           // "選択文字列：" and the choice
  QPushButton* Ok;
  QPushButton* Cancel;

  // The picked text; empty when nothing was picked.
  QString QuickMapChoice() const { return choice_; }
  // The text of a data cell (row 0 is the first row under the header).
  QString CellText(int row, int column) const;
  int DataRowCount() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(int row, int column);
  void FitColumns();

  TQuickPickModel* model_;
  QString choice_;
};

}  // namespace lumora::app
