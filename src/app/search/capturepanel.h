// The word-group capture panel (tab "文書内 語群捕捉" of the tool panel): every
// hit of every keyword of a word-group file in Editor1's display rows, listed
// in a sortable grid; a click on a hit puts Editor1's caret on its row. The
// capture runs as a long job on a copy of the rows taken at the start.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "app/common/toolpanel.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace lumora {
struct TSettingValues;
namespace editor {
class TEditor;
}
}  // namespace lumora

namespace lumora::app {

class TCaptureGridModel;
class TLongJob;
class TMessageDialogs;
class TSearchToolDialogs;
class TStrSortGrid;

inline constexpr const char* kCaptureTabHint =
    "語群ファイルの中にかかれているキーワードをすべて検索，一覧表示します。（正規表現も可。）";
// The Tips box, its lines separated by CR.
extern const char* const kCaptureTips;

class TCapturePanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TCapturePanel(QWidget* parent = nullptr);
  ~TCapturePanel() override;

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::ToolArea; }
  QString Caption() const override;
  QString Hint() const override;
  void Build(const TPanelContext& context) override;
  std::vector<QWidget*> FocusFields() const override;


  // Edit3 from "SearchList", and back.
  void ApplySettings(const TSettingValues& settings) override;
  void ReadSettings(TSettingValues& settings) const override;

  QPushButton* BitBtn6;        // "スタート(&R)"
  QPushButton* BitBtn13;       // "中断"
  QPushButton* Button2;        // "Tips"
  QLineEdit* Edit3;            // word-group file
  QToolButton* SpeedButton2;   // browse for it
  TStrSortGrid* StrSortGrid1;  // the hits
  QMenu* PopupMenu1;           // the grid's context menu
  QAction* CopySelection1;     // "選択範囲をコピー（&C）"
  QAction* CopyAll1;           // "すべての列をコピー(&M)"
  TCaptureGridModel& Grid() { return *model_; }

  // Start: false when nothing was started (no file, another job runs).
  bool BitBtn6Click();
  void BitBtn13Click();
  void Button2Click();
  void SpeedButton2Click();
  // Editor1's caret to the row of the grid's selected hit.
  void StrSortGrid1Click();
  // The grid's rows as TAB-separated lines, each ended by CR LF: the selected
  // rows, or every row with the header row first.
  void CopyRows(bool all);
  // The tool panel's current tab changed; current: this tab is now shown.
  void PageChanged(bool current);

 signals:
  // A text for status panel 4.
  void StatusText(const QString& text);
  // The grid received the focus (the index panel's copy commands then know it).
  void GridEntered();

 private:
  struct TOutcome;
  void TakeOutcome(TOutcome outcome, bool stopped);
  void UpdateCommands();
  void ShowUnderline(bool on);

  TPanelContext links_;  // what the panel uses of the window
  TCaptureGridModel* model_;
  bool running_ = false;
  bool current_ = false;  // this tab is the tool panel's current one
};

}  // namespace lumora::app
