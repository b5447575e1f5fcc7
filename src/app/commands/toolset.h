// The dialog "外部ツールの設定": seven tool rows (caption, program, parameter
// line, save first), a browse button per row, and a panel of the parameter
// macros that a double click puts into the parameter field last entered.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>

#include "core/commands/externaltools.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumora::app {

class TCommandDialogs;
class TMessageDialogs;

// A label of the macro panel: reports double clicks, or single clicks when
// made so (the $Time label); a double click on a single-click label counts once.
class TMacroLabel : public QLabel {
  Q_OBJECT
 public:
  TMacroLabel(const QString& text, bool singleClick, QWidget* parent);

 signals:
  void activated();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool singleClick_;
};

class TToolSet : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRows = TMarlIniUnit::kToolCount;

  TToolSet(const TToolTable& table, TMessageDialogs& messages, TCommandDialogs& dialogs, QWidget* parent = nullptr);

  // By row, 0-based (the controls Cap1..Cap7 and so on).
  std::array<QLineEdit*, kRows> Cap{};
  std::array<QLineEdit*, kRows> Path{};
  std::array<QPushButton*, kRows> FO{};
  std::array<QLineEdit*, kRows> Par{};
  std::array<QCheckBox*, kRows> CBSave{};
  std::array<QComboBox*, kRows> Out{};  // what becomes of the tool's output
  std::array<TMacroLabel*, 8> MacroLabels{};
  TMacroLabel* Label27;  // "選択文字列を<">で囲む"
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // Cancel

  // The seven rows as the fields hold them.
  TToolTable Table() const;
  // The row (1..7) whose path or parameter field was entered last; 0 for none.
  int CurrentRow() const { return row_; }

  void FOClick(int n);
  void ParEnter(int n);
  void LabelDblClick(const QString& labelText);
  void Label27DblClick();

  // Closing, by OK or Cancel: full-width blanks of the paths become ASCII
  // blanks (unless the path as typed exists), and the first path that names
  // no program is reported. The dialog closes in every case.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMessageDialogs& messages_;
  TCommandDialogs& dialogs_;
  int row_ = 0;
};

}  // namespace lumora::app
