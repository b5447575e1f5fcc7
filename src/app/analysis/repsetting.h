// TFormRepSetting: the file name and the list of a statistics export.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora::app {

class TAnalysisDialogs;

// The file chooser's entries: .xlsx first, since today's spreadsheet programs
// refuse Excel 2.1 files by default and .xlsx holds every character; the
// spreadsheet writer's .xls and .csv stay.
inline constexpr const char* kStatisticsFileFilter =
    "xlsxファイル|*.xlsx|xlsファイル (Excel 2.1)|*.xls|csvファイル|*.csv|すべてのファイル|*.*";
inline constexpr const char* kDefaultStatisticsFile = "統計情報.xlsx";

class TFormRepSetting : public QDialog {
  Q_OBJECT
 public:
  // dialogs: where SpeedButton1 asks for the file.
  TFormRepSetting(TAnalysisDialogs& dialogs, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit4;           // output file name
  QToolButton* SpeedButton1;  // browse
  QLabel* Label2;
  QComboBox* TypeName;        // which list, 0..3
  QCheckBox* ListUp;          // first occurrences only
  QPushButton* Ok;
  QPushButton* Cancel;

  void SpeedButton1Click();

 private:
  TAnalysisDialogs& dialogs_;
};

}  // namespace lumora::app
