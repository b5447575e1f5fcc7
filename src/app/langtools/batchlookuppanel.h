// The batch lookup panel (tab "一括辞書検索" of the tool panel): every line of
// the word list (Editor4) looked up in the dictionary, the answers collected in
// Editor5. A run is a long job: the list is copied when it starts, "中断" stops
// it, and it ends at the first lookup that finds no dictionary.
#pragma once

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "app/common/toolpanel.h"
#include "core/langtools/batchlookup.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TLongJob;
class TMessageDialogs;

inline constexpr const char* kBatchTabHint = "PDIC（パーソナルディクショナリー）の中から一括して検索します。";

class TBatchLookupPanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TBatchLookupPanel(QWidget* parent = nullptr);

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::ToolArea; }
  QString Caption() const override;
  QString Hint() const override;
  void Build(const TPanelContext& context) override;
  std::vector<QWidget*> FocusFields() const override;

  editor::TEditor* Editor4;  // words to look up, one a line
  editor::TEditor* Editor5;  // the answers
  QPushButton* BitBtn9;      // "検索語貼り付け(&P)"
  QPushButton* BitBtn10;     // "一括検索(&R)"
  QPushButton* BitBtn12;     // "クリア(&D)": the word list
  QPushButton* BitBtn11;     // "クリア(&C)": the answers
  QCheckBox* CheckBox15;     // "前方検索"
  QLineEdit* Edit7;          // the format, editable by hand
  QCheckBox* CheckBox9;      // "単語"
  QCheckBox* CheckBox10;     // "レベル"
  QCheckBox* CheckBox13;     // "分割線"
  QCheckBox* CheckBox11;     // "訳語"
  QCheckBox* CheckBox12;     // "訳例"

  // The dictionary link shared with the dictionary tab, and the window's jobs.
  void SetUp(std::shared_ptr<TDictionaryLink> link, TLongJob& jobs, TMessageDialogs& messages);
  // Edit7 from the five check boxes.
  void BuildFormat();
  // "一括検索(&R)": false when nothing started (another job runs).
  bool Run();

 signals:
  // For status panel 4: the line being looked up, then the end.
  void StatusText(const QString& text);
  // A lookup found no dictionary (or lost it): the dictionary tab shows it.
  void LinkFailed();

 private:
  void TakeResult(TBatchResult result, bool stopped);
  void ShowProgress();

  std::shared_ptr<TDictionaryLink> link_;
  TLongJob* jobs_ = nullptr;
  TMessageDialogs* messages_ = nullptr;
  bool running_ = false;
  // The line the worker is at, read a few times a second.
  std::shared_ptr<std::atomic<int>> line_ = std::make_shared<std::atomic<int>>(0);
  int shownLine_ = 0;
  QTimer progressTimer_;
};

}  // namespace lumora::app
