#include "app/langtools/kanjipanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/common/controls.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "editor/view/teditor.h"
#include "app/common/uilanguage.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

using ui::U;

// Switches the input method on once, when the first editing control gets
// the focus (fcitx5 and IBus act on the focused input context).
class TImeOpener : public QObject {
 public:
  TImeOpener(std::span<editor::TEditor* const> editors, TImeSwitch ime)
      : QObject(editors.front()), ime_(std::move(ime)) {
    for (editor::TEditor* e : editors) e->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && !done_) {
      done_ = true;
      QStringList args;
      for (const std::string& a : ime_.args) args << QString::fromStdString(a);
      const QString program = QString::fromStdString(ime_.program);
      // After the focus has reached the control's input context.
      QTimer::singleShot(0, this, [program, args] { QProcess::startDetached(program, args); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TImeSwitch ime_;
  bool done_ = false;
};

}  // namespace

TKanjiTabGeometry KanjiTabLayout(QSize tab, int rowHeight, int buttonWidth) {
  // The left half reads, the right half writes; 2 pixels at the edges and 4
  // between the halves.
  const int half = tab.width() / 2;
  const int boxWidth = std::max(0, half - 4);
  const int buttonTop = 2 + rowHeight + 2;
  const int listTop = buttonTop + rowHeight + 2;
  // The facts take two fifths of what is left, three rows at least, and reach
  // the bottom; on a very low tab the lists keep two rows and the rest is cut.
  const int left = tab.height() - listTop - 2;
  const int factsHeight = std::max(3 * rowHeight, left * 2 / 5);
  const int listHeight = std::max(left - factsHeight - 2, 2 * rowHeight);
  const int button = std::min(buttonWidth, boxWidth);
  TKanjiTabGeometry g;
  g.editYomi = {2, 2, boxWidth, rowHeight};
  g.kanjiYomi = {2, buttonTop, button, rowHeight};
  g.yomiList = {2, listTop, boxWidth, listHeight};
  g.editKaki = {half + 2, 2, boxWidth, rowHeight};
  g.kanjiKaki = {half + 2, buttonTop, button, rowHeight};
  g.kakiList = {half + 2, listTop, boxWidth, listHeight};
  g.facts = {2, listTop + listHeight + 2, std::max(0, tab.width() - 4), factsHeight};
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
  KanjiInfo = new QPlainTextEdit(this);
  KanjiInfo->setObjectName("KanjiInfo");
  KanjiInfo->setReadOnly(true);
  KanjiInfo->setToolTip(U("kanjidic による漢字の情報（音訓・意味・画数・学年・JIS・Unicode）"));
  connect(KanjiYomi, &QPushButton::clicked, this, &TKanjiPanel::ListReadings);
  connect(KanjiKaki, &QPushButton::clicked, this, &TKanjiPanel::ListCandidates);
  connect(EditYomi, &QLineEdit::returnPressed, this, &TKanjiPanel::ListReadings);
  connect(EditKaki, &QLineEdit::returnPressed, this, &TKanjiPanel::ListCandidates);
  connect(YomiListBox, &QListWidget::itemClicked, this, &TKanjiPanel::ReadingClicked);
  connect(KakiListBox, &QListWidget::itemClicked, this, &TKanjiPanel::CandidateClicked);
  connect(EditYomi, &QLineEdit::textChanged, this, &TKanjiPanel::ShowKanjiFacts);
  setMinimumHeight(KanjiTabLayout({0, 0}, RowHeight(), 0).facts.bottom() + 2);
}

TKanjiPanel::~TKanjiPanel() = default;

void TKanjiPanel::SetUp(TMessageDialogs& messages, std::string skkPath, std::string kanjidicPath) {
  messages_ = &messages;
  skkPath_ = std::move(skkPath);
  kanjidicPath_ = std::move(kanjidicPath);
  kanjidic_.reset();
  kanjidicError_.clear();
  ShowKanjiFacts();
}

void TKanjiPanel::ShowKanjiFacts() {
  if (!messages_) return;  // not set up yet: the path is still to come
  if (!kanjidic_ && kanjidicError_.empty()) {
    kanjidic_ = TKanjidic::Open(kanjidicPath_, &kanjidicError_);
  }
  if (!kanjidic_) {
    // In the tab rather than a box: the rest of the tab works without it.
    KanjiInfo->setPlainText(ui::UiMessage(QString::fromStdString(kanjidicError_)).replace('\r', '\n'));
    return;
  }
  auto word = [](const char* japanese) { return U(japanese).toStdString(); };
  const TKanjiFactLabels labels{word("音"),     word("訓"),     word("名乗り"),
                                word("意味"),   word("画数"),   word("学年"),
                                word("小学校"), word("常用（中学校以上）"), word("人名用")};
  std::string text;
  for (const TKanjiFacts* f : kanjidic_->FactsOfText(EditYomi->text().toStdString())) {
    if (!text.empty()) text += "\n";
    text += KanjiFactsText(*f, labels);
  }
  if (text.empty()) text = U("（漢字がありません）").toStdString();
  KanjiInfo->setPlainText(QString::fromStdString(text).remove('\r'));
}

void TKanjiPanel::SetKeyword(const QString& text) {
  EditYomi->setText(text);
  EditKaki->setText(text);
}

void TKanjiPanel::ListReadings() {
  EditYomi->setFocus();
  // The old readings go before anything can fail, so after an error the list is empty and does not
  // show the answer to another text.
  YomiListBox->clear();
  // A failed opening leaves reader_ empty, so the next call tries again; TellOnce keeps the
  // repeated failure quiet.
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
    // The SKK dictionary has a told flag of its own, so its error is shown even when the reader's
    // has been.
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
  // setText does not start a lookup, so it is called here. It clears KakiListBox and not the list
  // that owns item, which therefore stays valid; CandidateClicked works the same way round.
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
  KanjiInfo->setGeometry(g.facts);
}

void TKanjiPanel::AddCommands(TCommandSink& sink) {
  // The table gives each its caption, key and the pad applet's number as its
  // tag; SetImeTool says which of them mozc_tool carries.
  const char* const kCommands[] = {"RegistTango",   "IMESetting", "IMEDicSetting", "IMEPadShow",
                                   "IMEPADdefault", "IMEPADsoft", "IMEPADhand",    "IMEPADstroke",
                                   "IMEPADradical", "IMEPADsymbol", "IMEPADsound"};
  sink_ = &sink;
  for (const char* command : kCommands) {
    QAction* a = sink.AddCommand(command);
    a->setEnabled(false);
    const QString name = QString::fromLatin1(command);
    // The group item only holds the pads.
    if (name != "IMEPadShow") connect(a, &QAction::triggered, this, [this, name] { RunImeCommand(name); });
  }
}

void TKanjiPanel::SetImeTool(const std::string& mozcTool, std::function<QString()> selection) {
  selection_ = std::move(selection);
  imePlans_ = PlanImeCommands(mozcTool);
  if (!sink_) return;
  for (const TImeCommandPlan& p : imePlans_) {
    QAction* a = sink_->Action(QString::fromStdString(p.name));
    if (!a) continue;
    a->setEnabled(p.enabled);
    a->setToolTip(ui::UiMessage(QString::fromStdString(p.tooltip)));
    a->setStatusTip(a->toolTip());
  }
}

void TKanjiPanel::RunImeCommand(const QString& name) {
  const auto it = std::find_if(imePlans_.begin(), imePlans_.end(),
                               [&](const TImeCommandPlan& p) { return p.name == name.toStdString(); });
  if (it == imePlans_.end() || !it->enabled) return;
  if (name == "RegistTango") {
    // The selection, else what the clipboard holds: mozc_tool's dialog takes
    // its word from the clipboard.
    const QString word = selection_ ? selection_() : QString();
    if (!word.isEmpty()) QApplication::clipboard()->setText(word);
  }
  QStringList args;
  for (const std::string& a : it->args) args << QString::fromStdString(a);
  if (!QProcess::startDetached(QString::fromStdString(it->program), args) && messages_) {
    messages_->Show(window(), TMessageKind::Error,
                    U("入力メソッドのツールを起動できませんでした。") + "\n" + QString::fromStdString(it->program));
  }
}

void OpenIME(std::span<editor::TEditor* const> editors, const TImeSwitch& ime) {
  for (editor::TEditor* e : editors) e->setAttribute(Qt::WA_InputMethodEnabled, true);
  if (ime.program.empty() || editors.empty()) return;
  // Owned by the main editor: it lives as long as the window.
  new TImeOpener(editors, ime);
}

// ---- the panel's door ----------------------------------------------------------------

QString TKanjiPanel::Caption() const { return ui::U("漢字"); }

void TKanjiPanel::Build(const TPanelContext& context) { SetUp(*context.messages); }

}  // namespace lumora::app
