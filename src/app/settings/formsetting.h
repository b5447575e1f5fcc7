// The dialog "設定": the main editor's caret, tab and wrap options, the
// program settings of section "Setting" it offers, the two browsers, and the
// buttons that put Lumora on the desktop (they act at once). The controls keep
// the names the settings are known by.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace lumora::editor {
class TEditor;
class TEditorProp;
}  // namespace lumora::editor

namespace lumora::app {

class TSettingsDialogs;
class TShellIntegration;

class TFormSetting : public QDialog {
  Q_OBJECT
 public:
  TFormSetting(editor::TEditor* editor, TSettingsDialogs& dialogs, TShellIntegration& shell,
               QWidget* parent = nullptr);

  // Page "編集".
  QCheckBox* chkAutoIndent;
  QCheckBox* chkStartIME;
  QCheckBox* chkTabIndent;
  QCheckBox* chkFreeCaret;
  QCheckBox* chkFreeRow;
  QCheckBox* chkKeepCaret;
  QCheckBox* chkLockScroll;
  QCheckBox* chkNextLine;
  QCheckBox* chkPrevSpaceIndent;
  QCheckBox* chkRowSelect;
  QCheckBox* chkSoftTab;
  QComboBox* cmbTabNumber;
  QCheckBox* chkURL;
  QCheckBox* chkWheelOneRow;
  QPushButton* Button1;
  // Under "編集設定": why "StartIME" cannot act here, shown with the check box
  // disabled when no input-method framework allows it.
  QLabel* lblStartIMENote;
  void SetStartImeNote(const QString& note);
  // Page "ファイル".
  QCheckBox* chkBackUp;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button5;
  QPushButton* Button6;
  // Group "文字コード" of the same page: "DetectUtf8First", and the code
  // ("NewFileCode", the save dialog's items) and line end ("NewFileLineEnd")
  // of a new document.
  QCheckBox* chkDetectUtf8First;
  QComboBox* cmbNewFileCode;
  QComboBox* cmbNewFileLineEnd;
  // Page "ワードラップ".
  QCheckBox* chkWordWrap;
  QCheckBox* chkFollowRetMark;
  QCheckBox* chkFollowPunctuation;
  QCheckBox* chkLeading;
  QCheckBox* chkWindowAdjust;
  QCheckBox* chkWordBreak;
  // Page "語句分解エンジン": ids 0 and 1 as "WBSetRange".
  QButtonGroup* RGWordBreakEngine;
  // Page "ブラウザの設定".
  QLineEdit* IEPathName;
  QLineEdit* NEPathName;
  QToolButton* SpeedButton1;  // browses for NEPathName
  QToolButton* SpeedButton2;  // browses for IEPathName
  // Page "辞書": the built-in dictionary's files, asked in this order.
  QListWidget* DictionaryList;
  QPushButton* DictAdd;
  QPushButton* DictRemove;
  QPushButton* DictUp;
  QPushButton* DictDown;
  void SetDictionaries(const std::vector<std::string>& paths);
  std::vector<std::string> Dictionaries() const;
  void DictAddClick();
  void DictRemoveClick();
  void DictMove(int by);
  QTabWidget* PageControl1;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // Editor options from and into a copy of the editor's properties. A tab
  // width other than 2, 4, 6 or 8 selects no entry; a typed width is taken
  // when it is a number the editor accepts, else the width stays as it was.
  void ReadEditorOptions(const editor::TEditorProp& prop);
  void WriteEditorOptions(editor::TEditorProp& prop) const;

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button5Click();
  void Button6Click();
  void SpeedButton1Click();
  void SpeedButton2Click();

  static constexpr int kMinTabWidth = 1;
  static constexpr int kMaxTabWidth = 64;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BrowseProgram(QLineEdit* field);

  editor::TEditor* editor_;
  TSettingsDialogs& dialogs_;
  TShellIntegration& shell_;
};

}  // namespace lumora::app
