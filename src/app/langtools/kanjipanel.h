// The kanji panel (tab "漢字" of the code/dictionary panel): the readings of a
// kanji text (MeCab) and the kanji candidates of a reading (the SKK
// dictionary), each list leading to the other by a click. Also the input-method
// commands, which have no counterpart here and are shown disabled.
#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/common/toolpanel.h"
#include "core/langtools/readings.h"

class QLineEdit;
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
struct TKanjiTabGeometry {
  QRect editYomi, kanjiYomi, yomiList, editKaki, kanjiKaki, kakiList;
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

  // Where messages go, and the SKK dictionary to read (opened on first use).
  void SetUp(TMessageDialogs& messages, std::string skkPath = kDefaultSkkPath);
  // Both fields; the selection router fills them.
  void SetKeyword(const QString& text) override;
  void ListReadings();    // KanjiYomiClick
  void ListCandidates();  // KanjiKakiClick

  // The input-method commands of the table: present, disabled, and telling why.
  void AddCommands(TCommandSink& sink) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReadingClicked(QListWidgetItem* item);
  void CandidateClicked(QListWidgetItem* item);
  void LayOut();
  int RowHeight() const;  // of a field or a button, whichever the font makes higher
  void TellOnce(bool& told, const std::string& error);
  static void Fill(QListWidget* list, const std::vector<std::string>& items);

  TMessageDialogs* messages_ = nullptr;
  std::string skkPath_ = kDefaultSkkPath;
  std::unique_ptr<TKanjiReader> reader_;
  std::unique_ptr<TSkkDictionary> skk_;
  bool readerErrorShown_ = false, skkErrorShown_ = false;
};

// "StartIME": the input method enabled in every editing control.
void OpenIME(std::span<editor::TEditor* const> editors);

}  // namespace lumora::app
