// The cross-file search panel (tab "ファイル横断検索" of the tool panel): a search
// word in one file or a folder tree, every hit written into Editor3 as a KWIC
// or Grep line. The search runs as a long job; its lines reach Editor3 in
// batches while it runs, and a double click on one opens its file at its line.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/toolpanel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace lumora {
struct TCrossFileResult;
struct TSettingValues;
namespace editor {
class TEditor;
}
}  // namespace lumora

namespace lumora::app {

class TLongJob;
class TMessageDialogs;
class TSearchToolDialogs;

inline constexpr const char* kFileGrepTabHint =
    "あるキーワードの含まれている文章をすべてリストアップします。（正規表現も可。）";

class TFileGrepPanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TFileGrepPanel(QWidget* parent = nullptr);
  ~TFileGrepPanel() override;

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::ToolArea; }
  QString Caption() const override;
  QString Hint() const override;
  void Build(const TPanelContext& context) override;
  void SetKeyword(const QString& text) override;
  std::vector<QWidget*> FocusFields() const override;


  // The controls from the settings ("FileGrep", "FileMask", "SubFolder",
  // "DisplayMethod", "GrepLeft", "BracketLeft", "BracketRight"), and back.
  void ApplySettings(const TSettingValues& settings) override;
  void ReadSettings(TSettingValues& settings) const override;

  QLineEdit* Edit5;           // search word
  QLineEdit* Edit4;           // folder or file to search
  QToolButton* SpeedButton1;  // browse for it
  QLineEdit* Edit8;           // file masks
  QCheckBox* CheckBox16;      // "サブディレクトリ"
  QWidget* RadioGroup1;       // "結果"
  QRadioButton* RadioKwic;    // index 0 "KWIC（中央配列）"
  QRadioButton* RadioGrep;    // index 1 "Grep（行すべて）"
  QSpinBox* UpDown1;          // "キーワード前：" with its field (Edit2)
  QLineEdit* Edit9;           // left bracket
  QLineEdit* Edit10;          // right bracket
  QPushButton* BitBtn7;       // "スタート(&R)"
  QPushButton* BitBtn8;       // "中断"
  editor::TEditor* Editor3;   // results

  // RadioGroup1's item index.
  int DisplayMethod() const;
  void SetDisplayMethod(int index);

  // Start (also Enter in Edit5): false when nothing was started.
  bool BitBtn7Click();
  void BitBtn8Click();
  void SpeedButton1Click();
  bool Running() const { return running_; }
  // Opens the file a line of Editor3 came from at its line; false when the
  // line is no result line (or no longer the one written there).
  bool OpenResultLine(std::size_t editorLine);

 signals:
  // A text for status panel 4.
  void StatusText(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TOutput;
  struct TSource {
    std::uint32_t path = 0;  // into sourcePaths_
    std::size_t line = 0;
  };
  void Finish(TCrossFileResult result, bool stopped);
  void TakeOutput();
  void SetRunning(bool on);
  void UpdateCommands();

  TPanelContext links_;  // what the panel uses of the window
  std::shared_ptr<TOutput> output_;
  QTimer outputTimer_;
  std::vector<std::string> sourcePaths_;
  std::string searchRoot_;  // the folder or file searched, for the names the lines show
  std::vector<TSource> sources_;  // one per line written into Editor3
  int undoLimit_ = 0;
  bool running_ = false;
  bool htmlReadable_ = true;  // HtmlReadable: HTML searched as its reader sees it
};

}  // namespace lumora::app
