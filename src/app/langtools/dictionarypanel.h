// The dictionary panel (tab "辞書" of the code/dictionary panel): a word looked
// up in the dictionary program or the built-in dictionary, the answer shown in
// Editor2. Searches run on a worker thread, so that a slow or silent
// dictionary never stops the window; the link itself bounds every wait.
#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "app/common/toolpanel.h"
#include "core/langtools/dictlink.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TLongJob;
class TMessageDialogs;

class TDictionaryPanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TDictionaryPanel(QWidget* parent = nullptr);
  ~TDictionaryPanel() override;

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::CodeArea; }
  QString Caption() const override;
  void Build(const TPanelContext& context) override;
  std::vector<QWidget*> FocusFields() const override;


  QComboBox* ComboBox1;      // search word
  QPushButton* BitBtn5;      // "&Search"
  QPushButton* Button1;      // "&Tail"
  QPushButton* Button3;      // "&Case"
  QCheckBox* CheckBox8;      // "PDIC": lookups only while checked
  QCheckBox* CheckBox14;     // "前方": forward (prefix) search
  QCheckBox* CheckBox6;      // "最適語": word-form rules when nothing is found
  QCheckBox* CheckBox7;      // "クリップボード連動": each looked-up word to the clipboard
  editor::TEditor* Editor2;  // the answer

  // Makes the program's one dictionary link. The built-in dictionaries are
  // opened after openDelayMs as a long job of jobs (its progress and "中断" on
  // the status bar: a kept index opens at once, a new one of a large
  // dictionary takes a while), so that the first search finds them ready.
  // Without jobs they are opened on a thread of their own.
  void OpenDictionary(TDictLinkOptions options, TMessageDialogs& messages, TLongJob* jobs = nullptr,
                      int openDelayMs = 1000);
  // Another list of dictionaries (from the settings dialog): opened again the same way.
  void ChangeDictionaries(std::vector<std::string> paths);
  std::shared_ptr<TDictionaryLink> Link() const { return link_; }

  // The search word; the selection router fills it.
  void SetKeyword(const QString& word) override;
  // The shortening of "最適語" stops while a mouse button is held in w (the
  // main editing control).
  void WatchMouseIn(QWidget* w);

  // "&Search" (also Enter in ComboBox1), "&Tail", "&Case".
  void Search();
  void Tail();
  void Case();
  bool Searching() const { return searching_; }
  // A lookup failed for want of a dictionary (here or in the batch lookup).
  void ShowLinkFailed();

 signals:
  // The tab's caption: "[Searching..]", "Dic Search", "Search...".
  void CaptionChanged(const QString& caption);
  // A search has ended and its answer (or error) is shown.
  void SearchFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeResult();
  void StartBuiltinOpen();
  void RememberWord(const QString& word);

  TMessageDialogs* messages_ = nullptr;
  TLongJob* jobs_ = nullptr;
  // Whether the running long job is this panel's indexing.
  std::shared_ptr<bool> indexing_ = std::make_shared<bool>(false);
  std::shared_ptr<TDictionaryLink> link_;
  QFutureWatcher<TDictSearchResult> watcher_;
  bool searching_ = false;
  std::shared_ptr<std::atomic<bool>> mouseHeld_ = std::make_shared<std::atomic<bool>>(false);
  QWidget* mouseWatched_ = nullptr;
  std::thread opener_;
  std::atomic<bool> stopOpening_{false};
};

}  // namespace lumora::app
