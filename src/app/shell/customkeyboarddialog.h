// キーボードのユーザー設定: gives the commands their keys on a working list;
// nothing is stored or applied unless it ends with OK.
#pragma once

#include <QDialog>

#include <functional>

#include "core/shell/keyboardfile.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lumora::app {

class TMessageDialogs;

class TfrmCustomKeyboard : public QDialog {
  Q_OBJECT
 public:
  TfrmCustomKeyboard(TKeyboardSettings working, TMessageDialogs& messages, QWidget* parent = nullptr);

  const TKeyboardSettings& Working() const { return working_; }
  // The caption a command shows now (a phrase, a tool's name); the command
  // table's caption when not set or empty.
  std::function<QString(const QString& command)> captionOf;

  QListWidget* lbCategories;
  QListWidget* lbCommands;
  QLineEdit* edNewShortcut;
  QLabel* lblCurrent;
  QLabel* lblAssignedTo;
  QListWidget* lbCurrentKeys;
  QListWidget* lbDefinedList;
  QLabel* lblDescription;
  QPushButton* btnAssign;
  QPushButton* btnRemove;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCategory();
  void ShowCommand();
  void ShowCurrentKeys();
  void ShowDefinedList();
  void KeyEntered();
  void Assign();
  void Remove();
  QString SelectedCommand() const;  // the command name, without "M_"

  TKeyboardSettings working_;
  TMessageDialogs& messages_;
};

}  // namespace lumora::app
