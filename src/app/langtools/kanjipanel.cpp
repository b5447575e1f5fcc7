#include "app/langtools/kanjipanel.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "app/common/controls.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

using ui::U;

const char* const kNoPad =
    "この環境にはIMEパッドがありません。手書きや文字一覧は，入力メソッド（fcitx5 や IBus）のメニューから使ってください。";
const char* const kNoImeDialog =
    "この環境ではIMEのダイアログを開けません。単語登録や辞書の設定は，入力メソッド（fcitx5 や IBus）の設定ツールで行ってください。";

}  // namespace

TKanjiTabGeometry KanjiTabLayout(QSize tab, int rowHeight, int buttonWidth) {
  // The left half reads, the right half writes; 2 pixels at the edges and 4
  // between the halves.
  const int half = tab.width() / 2;
  const int boxWidth = std::max(0, half - 4);
  const int buttonTop = 2 + rowHeight + 2;
  const int listTop = buttonTop + rowHeight + 2;
  // The lists reach the bottom; on a very low tab they keep two rows and are cut.
  const int listHeight = std::max(tab.height() - listTop - 2, 2 * rowHeight);
  const int button = std::min(buttonWidth, boxWidth);
  TKanjiTabGeometry g;
  g.editYomi = {2, 2, boxWidth, rowHeight};
  g.kanjiYomi = {2, buttonTop, button, rowHeight};
  g.yomiList = {2, listTop, boxWidth, listHeight};
  g.editKaki = {half + 2, 2, boxWidth, rowHeight};
  g.kanjiKaki = {half + 2, buttonTop, button, rowHeight};
  g.kakiList = {half + 2, listTop, boxWidth, listHeight};
  return g;
}

TKanjiPanel::TKanjiPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet7");
  auto edit = [this](const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), this);  // a kanji to look up, not a caption
    e->setObjectName(name);
    return e;
  };
  auto list = [this](const char* name) {
    auto* l = new QListWidget(this);
    l->setObjectName(name);
    return l;
  };
  EditYomi = edit("EditYomi", "漢字");
  KanjiYomi = NewToolButton("KanjiYomi", "読みに変換", this);
  YomiListBox = list("YomiListBox");
  EditKaki = edit("EditKaki", "かきかた");
  KanjiKaki = NewToolButton("KanjiKaki", "漢字に変換", this);
  KakiListBox = list("KakiListBox");
  connect(KanjiYomi, &QPushButton::clicked, this, &TKanjiPanel::ListReadings);
  connect(KanjiKaki, &QPushButton::clicked, this, &TKanjiPanel::ListCandidates);
  connect(EditYomi, &QLineEdit::returnPressed, this, &TKanjiPanel::ListReadings);
  connect(EditKaki, &QLineEdit::returnPressed, this, &TKanjiPanel::ListCandidates);
  connect(YomiListBox, &QListWidget::itemClicked, this, &TKanjiPanel::ReadingClicked);
  connect(KakiListBox, &QListWidget::itemClicked, this, &TKanjiPanel::CandidateClicked);
  setMinimumHeight(KanjiTabLayout({0, 0}, RowHeight(), 0).yomiList.bottom() + 2);
}

TKanjiPanel::~TKanjiPanel() = default;

void TKanjiPanel::SetUp(TMessageDialogs& messages, std::string skkPath) {
  messages_ = &messages;
  skkPath_ = std::move(skkPath);
}

void TKanjiPanel::SetKeyword(const QString& text) {
  EditYomi->setText(text);
  EditKaki->setText(text);
}

void TKanjiPanel::ListReadings() {
  EditYomi->setFocus();
  YomiListBox->clear();
  if (!reader_) {
    std::string error;
    reader_ = TKanjiReader::Open(&error);
    if (!reader_) return TellOnce(readerErrorShown_, error);
  }
  Fill(YomiListBox, reader_->Readings(EditYomi->text().toStdString()));
}

void TKanjiPanel::ListCandidates() {
  EditKaki->setFocus();
  KakiListBox->clear();
  if (!skk_) {
    std::string error;
    skk_ = TSkkDictionary::Open(skkPath_, &error);
    if (!skk_) return TellOnce(skkErrorShown_, error);
  }
  Fill(KakiListBox, skk_->Candidates(EditKaki->text().toStdString()));
}

void TKanjiPanel::TellOnce(bool& told, const std::string& error) {
  // A missing dictionary stays missing for the run: saying so once is enough.
  if (!told && messages_) messages_->Show(window(), TMessageKind::Error, QString::fromStdString(error));
  told = true;
}

void TKanjiPanel::Fill(QListWidget* list, const std::vector<std::string>& items) {
  for (const std::string& s : items) list->addItem(QString::fromStdString(s));
}

void TKanjiPanel::ReadingClicked(QListWidgetItem* item) {
  if (!item) return;
  EditKaki->setText(item->text());
  ListCandidates();
}

void TKanjiPanel::CandidateClicked(QListWidgetItem* item) {
  if (!item) return;
  EditYomi->setText(item->text());
  ListReadings();
}

void TKanjiPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

int TKanjiPanel::RowHeight() const {
  return std::max(EditYomi->sizeHint().height(), KanjiYomi->sizeHint().height());
}

void TKanjiPanel::LayOut() {
  const int buttonWidth = std::max(KanjiYomi->sizeHint().width(), KanjiKaki->sizeHint().width());
  const TKanjiTabGeometry g = KanjiTabLayout(size(), RowHeight(), buttonWidth);
  EditYomi->setGeometry(g.editYomi);
  KanjiYomi->setGeometry(g.kanjiYomi);
  YomiListBox->setGeometry(g.yomiList);
  EditKaki->setGeometry(g.editKaki);
  KanjiKaki->setGeometry(g.kanjiKaki);
  KakiListBox->setGeometry(g.kakiList);
}

void TKanjiPanel::AddCommands(TCommandSink& sink) {
  // The table gives each its caption, key and the pad applet's number as its tag.
  const std::pair<const char*, bool> kCommands[] = {  // name, whether it opens a pad
      {"RegistTango", false},  {"IMESetting", false},   {"IMEDicSetting", false}, {"IMEPadShow", true},
      {"IMEPADdefault", true}, {"IMEPADsoft", true},    {"IMEPADhand", true},     {"IMEPADstroke", true},
      {"IMEPADradical", true}, {"IMEPADsymbol", true},  {"IMEPADsound", true},
  };
  for (const auto& [name, pad] : kCommands) {
    QAction* a = sink.AddCommand(name);
    a->setEnabled(false);
    a->setToolTip(U(pad ? kNoPad : kNoImeDialog));
    a->setStatusTip(a->toolTip());
  }
}

void OpenIME(std::span<editor::TEditor* const> editors) {
  for (editor::TEditor* e : editors) e->setAttribute(Qt::WA_InputMethodEnabled, true);
}

// ---- the panel's door ----------------------------------------------------------------

QString TKanjiPanel::Caption() const { return ui::U("漢字"); }

void TKanjiPanel::Build(const TPanelContext& context) { SetUp(*context.messages); }

}  // namespace lumora::app
