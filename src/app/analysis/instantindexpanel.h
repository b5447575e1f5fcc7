// The instant index panel (first tab of the tool panel): the word-break
// engine's four lists of the document, with the keyword field, the copy
// commands, the quick-pick dialog and the statistics export. The analysis and
// the export run as long jobs; the window keeps painting meanwhile.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "app/common/toolpanel.h"
#include "core/analysis/collation.h"
#include "editor/model/search.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace lumora {
class TWordBreakEngine;
class TWordGrid;
struct TSettingValues;
namespace editor {
class TEditor;
}
}  // namespace lumora

namespace lumora::app {

class TAnalysisDialogs;
class TCommandSink;
class TLongJob;
class TMessageDialogs;
class TWordListView;

class TInstantIndexPanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TInstantIndexPanel(QWidget* parent = nullptr);
  ~TInstantIndexPanel() override;

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::ToolArea; }
  QString Caption() const override;
  void Build(const TPanelContext& context) override;
  std::vector<QWidget*> FocusFields() const override;
  void ApplySettings(const TSettingValues& settings) override;


  // InstantIndexStart, InstantIndexNext, InstantBefore, InstantIndexToukei.
  void AddCommands(TCommandSink& sink) override;

  QPushButton* BitBtn1;   // "文章解析(&K)"
  QCheckBox* CheckBox2;   // "畳み込み"
  QLabel* Label5;         // "KeyWord"
  QLineEdit* Edit1;       // keyword
  QPushButton* BitBtn2;   // "リスト(&L)"
  QPushButton* BitBtn3;   // "次(&N)"
  QPushButton* BitBtn4;   // "前(&B)"
  QPushButton* BitBtn15;  // "統計"
  QWidget* Panel6;        // the four lists with their check boxes and quick-pick buttons
  // Words, words by reversed spelling, proper-noun candidates, and those by
  // reversed spelling; Tag 1..4.
  TWordListView* StringGrid2;
  TWordListView* StringGrid3;
  TWordListView* StringGrid4;
  TWordListView* StringGrid5;
  // Whether StringGrid2..5 follow when another list or the keyword moves.
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox5;
  QToolButton* BBQuickMap1;  // Tag 0..3: quick pick from StringGrid2..5
  QToolButton* BBQuickMap2;
  QToolButton* BBQuickMap3;
  QToolButton* BBQuickMap4;
  QMenu* PopupMenu2;  // context menu of the lists
  QAction* C2;        // "選択範囲をコピー（&C）"
  QAction* M2;        // "すべての列をコピー(&M)"
  QAction* Toukei;    // "統計情報も出力する(&T)"
  QAction* Syosyutu;  // "初出項目のみリストアップ(&L)"

  // 文章解析 (BitBtn1Click): Editor1's text, or its selection by WBSetRange,
  // analysed as a long job. False when another job runs.
  bool StartAnalysis();
  // The engine of the last analysis (null before one and after a stop).
  const TWordBreakEngine* Engine() const { return engine_.get(); }
  // The lists hold the result of a completed analysis.
  bool AnalysisReady() const { return analysisReady_; }
  // The list of a Tag (1..4); any other Tag is StringGrid2.
  TWordListView* List(int tag) const;
  // The Tag of the list that last had the focus (the word-group grid, when it
  // joins, sets 5); the copy commands work on that list.
  int ActiveListTag() const { return activeListTag_; }
  void SetActiveListTag(int tag) { activeListTag_ = tag; }
  // Empties the lists and gives the analysis memory back (at the end command).
  void ReleaseAnalysis();

  // The search options 次 and 前 use and change: until the find commands
  // share theirs, the panel's own, which start as Forward alone.
  void SetSearchOptions(editor::SearchOptions* shared) { searchOptions_ = shared ? shared : &ownSearchOptions_; }
  editor::SearchOptions SearchOptions() const { return *searchOptions_; }

  // Commands.
  void BitBtn2Click();  // move the checked lists to the keyword
  void BitBtn3Click();  // find the keyword forward in Editor1
  void BitBtn4Click();  // and backward
  void C2Click();       // copy the selected rows of the active list
  void M2Click();       // copy all its rows
  void QuickMapClick(int tag);
  void BitBtn15Click();  // statistics export

 public slots:
  // Puts a word into the keyword field (the selection router calls it).
  void SetKeyword(const QString& word) override;
  // The folding check box, as the settings give it.
  void SetFolding(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // A text for status panel 4.
  void StatusText(const QString& text);
  // The user picked a word in a list: for the selection router.
  void WordPicked(const QString& word);

 private:
  struct TAnalysisResult;
  void BuildPanel6();
  void Panel6Resize();
  void ClearIndexLists();
  void TakeResult(TAnalysisResult result, bool stopped);
  void ListClick(TWordListView* list);
  void SyncList(TWordListView* list, std::string_view word);
  bool Follows(const TWordListView* list) const;
  void Edit1Change();
  void FindKeyword(bool forward);
  void CopyRows(bool all);
  void Export(const QString& fileName, int item, bool firstOnly);
  void UpdateCommands();

  TPanelContext links_;  // what the panel uses of the window
  TCommandSink* sink_ = nullptr;
  QAction* startCommand_ = nullptr;
  QAction* nextCommand_ = nullptr;
  QAction* beforeCommand_ = nullptr;
  QAction* toukeiCommand_ = nullptr;
  std::array<TWordListView*, 4> lists_{};
  std::array<QCheckBox*, 4> follow_{};
  std::array<QToolButton*, 4> quickMaps_{};
  std::shared_ptr<TWordBreakEngine> engine_;
  TCollationKeys collation_;
  editor::SearchOptions ownSearchOptions_ = editor::SearchOption::Forward;
  editor::SearchOptions* searchOptions_ = &ownSearchOptions_;
  bool analysisReady_ = false;
  bool listSyncing_ = false;
  int activeListTag_ = 1;
};

}  // namespace lumora::app
