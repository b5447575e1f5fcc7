// The kanji panel (tab "漢字" of the code/dictionary panel): the readings of a
// kanji text (MeCab) and the kanji candidates of a reading (the SKK
// dictionary), each list leading to the other by a click, and below them what
// kanjidic says of each kanji of the text. Also the input-method commands,
// carried by mozc_tool where it offers them and otherwise disabled with the
// reason in their tooltip.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/common/toolpanel.h"
#include "core/langtools/imetools.h"
#include "core/langtools/kanjidic.h"
#include "core/langtools/readings.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;

// Where the six controls of the tab go for a tab of the given size: the
// reading side in the left half, the writing side in the right half, the lists
// down to the bottom. rowHeight and buttonWidth are what the font needs.
// The kanji facts take the lower part of the tab, across both halves.
struct TKanjiTabGeometry {
  QRect editYomi, kanjiYomi, yomiList, editKaki, kanjiKaki, kakiList, facts;
};
TKanjiTabGeometry KanjiTabLayout(QSize tab, int rowHeight, int buttonWidth);

class TKanjiPanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TKanjiPanel(QWidget* parent = nullptr);
  ~TKanjiPanel() override;

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::CodeArea; }
  QString Caption() const override;
  void Build(const TPanelContext& context) override;


  QLineEdit* EditYomi;       // text whose readings are wanted
  QPushButton* KanjiYomi;    // "読みに変換"
  QListWidget* YomiListBox;  // the readings
  QLineEdit* EditKaki;       // reading whose kanji are wanted
  QPushButton* KanjiKaki;    // "漢字に変換"
  QListWidget* KakiListBox;  // the kanji candidates
  QPlainTextEdit* KanjiInfo;  // kanjidic's facts of each kanji of EditYomi's text

  // Where messages go, the SKK dictionary to read (opened on first use) and
  // the kanjidic file (opened when the first facts are shown).
  void SetUp(TMessageDialogs& messages, std::string skkPath = kDefaultSkkPath,
             std::string kanjidicPath = kDefaultKanjidicPath);
  // The facts of the kanji of EditYomi's text, or the note that kanjidic is
  // missing. Follows EditYomi as it changes.
  void ShowKanjiFacts();
  // Both fields; the selection router fills them.
  void SetKeyword(const QString& text) override;
  void ListReadings();    // KanjiYomiClick
  void ListCandidates();  // KanjiKakiClick

  // The input-method commands of the table, disabled until SetImeTool.
  void AddCommands(TCommandSink& sink) override;
  // mozc_tool's path: the commands it carries are enabled, the others tell
  // why not. selection gives Editor1's selected text (RegistTango's word).
  void SetImeTool(const std::string& mozcTool, std::function<QString()> selection);
  const std::vector<TImeCommandPlan>& ImePlans() const { return imePlans_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReadingClicked(QListWidgetItem* item);
  void CandidateClicked(QListWidgetItem* item);
  void LayOut();
  int RowHeight() const;  // of a field or a button, whichever the font makes higher
  void TellOnce(bool& told, const std::string& error);
  static void Fill(QListWidget* list, const std::vector<std::string>& items);

  void RunImeCommand(const QString& name);

  TMessageDialogs* messages_ = nullptr;
  std::string skkPath_ = kDefaultSkkPath;
  std::string kanjidicPath_ = kDefaultKanjidicPath;
  std::unique_ptr<TKanjidic> kanjidic_;
  std::string kanjidicError_;
  TCommandSink* sink_ = nullptr;
  std::vector<TImeCommandPlan> imePlans_;
  std::function<QString()> selection_;
  std::unique_ptr<TKanjiReader> reader_;
  std::unique_ptr<TSkkDictionary> skk_;
  bool readerErrorShown_ = false, skkErrorShown_ = false;
};

// "StartIME": the input method enabled in every editing control and, where
// the framework allows it (ime.program set), switched on when the first of
// them gets the focus.
void OpenIME(std::span<editor::TEditor* const> editors, const TImeSwitch& ime = {});

}  // namespace lumora::app
