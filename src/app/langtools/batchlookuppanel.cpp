/*
 * Looks up a list of words in one background job and gathers the answers in a second editor. Run
 * copies the list and the settings and hands them to the job, which reports its position through a
 * shared atomic counter. A timer on the panel's side reads that counter for the status text, and
 * TakeResult ends the run by appending the answers and reporting how it went. SetUp has to come
 * before the first Run, which otherwise does nothing.
 */
#include "app/langtools/batchlookuppanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/common/controls.h"
#include "app/common/dialogs.h"
#include "app/common/editorsetup.h"
#include "app/common/longjob.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

using ui::U;

// Lines of a list as the batch counts them (CR LF, CR or LF end a line).
int LineCount(const std::string& text) {
  // A CR counts only when no LF follows it, so CR LF is one line end. For "a\r\nb" the CR is
  // passed over, the LF gives 1 and the unended "b" makes it 2; "a\n" is 1 and an empty text 0.
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++n;
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++n;
  return n;
}

// Text added below what the editor holds, as lines of their own.
void AppendLines(editor::TEditor* e, const std::string& text) {
  if (text.empty()) return;
  std::string add = text;
  const std::size_t length = e->Model().TextLength();
  if (length > 0) {
    const std::string old = e->Text();
    // A last line without an end would run into the first new one: "a" and "b" must become two
    // lines, not "ab". Text that already ends in CR or LF gets no extra blank line.
    if (old.back() != '\n' && old.back() != '\r') add.insert(0, "\r\n");
  }
  // With the selection cleared and the caret at the end, ReplaceSelection inserts and overwrites
  // nothing, wherever the user had left the caret.
  e->Model().ClearSelection();
  e->Model().SetCaretOffset(length);
  e->ReplaceSelection(add);
}

}  // namespace

TBatchLookupPanel::TBatchLookupPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet6");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto button = [this](const char* name, const char* caption) { return NewToolButton(name, caption, this); };
  auto box = [this](const char* name, const char* caption, bool on) { return NewToolCheckBox(name, caption, on, this); };
  BitBtn9 = button("BitBtn9", "検索語貼り付け(&P)");
  BitBtn10 = button("BitBtn10", "一括検索(&R)");
  BitBtn12 = button("BitBtn12", "クリア(&D)");
  BitBtn11 = button("BitBtn11", "クリア(&C)");
  CheckBox15 = box("CheckBox15", "前方検索", false);
  Edit7 = new QLineEdit(QString::fromUtf8(kBatchDefaultFormat), this);
  Edit7->setObjectName("Edit7");
  CheckBox9 = box("CheckBox9", "単語", true);
  CheckBox10 = box("CheckBox10", "レベル", false);
  CheckBox13 = box("CheckBox13", "分割線", true);
  CheckBox11 = box("CheckBox11", "訳語", true);
  CheckBox12 = box("CheckBox12", "訳例", true);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  top->addWidget(BitBtn10);
  top->addWidget(CheckBox15);
  top->addSpacing(8);
  top->addWidget(new QLabel("Format:", this));
  top->addWidget(Edit7, 1);
  for (QCheckBox* c : {CheckBox9, CheckBox10, CheckBox13, CheckBox11, CheckBox12}) top->addWidget(c);
  layout->addLayout(top);

  // The word list and the answers side by side, each with its own buttons.
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName("BatchSplitter");
  split->setChildrenCollapsible(false);
  // The editor comes in by reference to the member pointer, so each call below fills in Editor4 or
  // Editor5 itself. Neither may be used before its call.
  auto side = [split](editor::TEditor*& editor, const char* name, std::initializer_list<QPushButton*> buttons) {
    auto* w = new QWidget(split);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
      // The buttons were made as children of the panel; they move to the side that shows them.
      b->setParent(w);
      row->addWidget(b);
    }
    row->addStretch(1);
    v->addLayout(row);
    editor = NewLumoraEditor(name, w);
    editor::RulerOptions ruler = editor->Ruler();
    ruler.Visible = false;
    editor->SetRuler(ruler);
    v->addWidget(editor, 1);
    split->addWidget(w);
  };
  side(Editor4, "Editor4", {BitBtn9, BitBtn12});
  side(Editor5, "Editor5", {BitBtn11});
  layout->addWidget(split, 1);

  for (QCheckBox* c : {CheckBox9, CheckBox10, CheckBox13, CheckBox11, CheckBox12}) {
    // The clicked signal comes from the user only, so a setChecked from code leaves the format
    // alone.
    connect(c, &QCheckBox::clicked, this, &TBatchLookupPanel::BuildFormat);
  }
  connect(BitBtn9, &QPushButton::clicked, this, [this] {
    Editor4->Paste();
    Editor4->setFocus();
  });
  connect(BitBtn12, &QPushButton::clicked, this, [this] { Editor4->SetText(""); });
  connect(BitBtn11, &QPushButton::clicked, this, [this] { Editor5->SetText(""); });
  connect(BitBtn10, &QPushButton::clicked, this, &TBatchLookupPanel::Run);
  // Reading every 50 ms limits the status text to about 20 updates a second, however fast the
  // lines go by.
  progressTimer_.setInterval(50);
  connect(&progressTimer_, &QTimer::timeout, this, &TBatchLookupPanel::ShowProgress);
}

// The link is shared with the job, but jobs and messages are kept as bare pointers, so both must
// live as long as the panel uses them.
void TBatchLookupPanel::SetUp(std::shared_ptr<TDictionaryLink> link, TLongJob& jobs, TMessageDialogs& messages) {
  link_ = std::move(link);
  jobs_ = &jobs;
  messages_ = &messages;
  // One long job at a time, whoever started it.
  connect(jobs_, &TLongJob::RunningChanged, BitBtn10, [this](bool running) { BitBtn10->setEnabled(!running); });
}

// Replaces the whole format, including what was typed into Edit7 by hand.
void TBatchLookupPanel::BuildFormat() {
  TBatchFormatParts p;
  p.word = CheckBox9->isChecked();
  p.level = CheckBox10->isChecked();
  p.dividers = CheckBox13->isChecked();
  p.translation = CheckBox11->isChecked();
  p.example = CheckBox12->isChecked();
  Edit7->setText(QString::fromStdString(BuildBatchFormat(p)));
}

bool TBatchLookupPanel::Run() {
  // Refuses before SetUp and during a run of its own; a job started elsewhere is caught by the
  // result of Start.
  if (!link_ || !jobs_ || running_) return false;
  // The list as it is now: editing it during the run changes nothing.
  std::string words = Editor4->Text();
  const int total = LineCount(words);
  const std::string format = Edit7->text().toStdString();
  const bool forward = CheckBox15->isChecked();
  // Reset before the job starts, so that the timer cannot show the last line of the previous run.
  // The job holds its own reference to the counter, which therefore stays valid for as long as the
  // worker writes to it.
  line_->store(0);
  const bool started = jobs_->Start(
      [link = link_, words = std::move(words), format, forward, total, line = line_](TJobContext& job) {
        return RunBatchLookup(
            *link, words, format, forward,
            [&job, &line, total](int n) {
              line->store(n);
              job.Progress(total > 0 ? n * 100 / total : 100);
            },
            job.StopFlag());
      },
      [this](TBatchResult result, bool stopped) { TakeResult(std::move(result), stopped); });
  if (!started) return false;
  running_ = true;
  shownLine_ = 0;
  progressTimer_.start();
  return true;
}

void TBatchLookupPanel::ShowProgress() {
  const int n = line_->load();
  // 0 means that no line has been reported yet, and an unchanged number needs no new text.
  if (n == shownLine_ || n == 0) return;
  shownLine_ = n;
  emit StatusText(QString::fromStdString(BatchProgressText(n)));
}

void TBatchLookupPanel::TakeResult(TBatchResult result, bool stopped) {
  // The last look at the counter comes after the timer stops, so a run shorter than one interval
  // still reports its line. It has to come before the closing texts below, which would otherwise
  // be overwritten by it.
  progressTimer_.stop();
  ShowProgress();
  running_ = false;
  // What was found before a stop or a failure is kept.
  AppendLines(Editor5, result.AnswerText());
  // Dictionaries of the list that could not be opened; the others answered.
  if (!result.notice.empty() && messages_) {
    messages_->Show(window(), TMessageKind::Warning, QString::fromStdString(result.notice));
  }
  // A failed link is tested before a stop, so its error is shown even when the user stopped the
  // run too. Neither case reaches the done text.
  if (result.status == TBatchStatus::LinkFailed) {
    emit LinkFailed();
    if (messages_) messages_->Show(window(), TMessageKind::Error, QString::fromStdString(result.error));
    return;
  }
  if (stopped || result.status == TBatchStatus::Stopped) {
    emit StatusText(U("辞書一括検索を中断しました。"));
    return;
  }
  emit StatusText(U(kBatchDoneText));
}

// ---- the panel's door ----------------------------------------------------------------

QString TBatchLookupPanel::Caption() const { return ui::U("一括辞書検索"); }

QString TBatchLookupPanel::Hint() const { return ui::U(kBatchTabHint); }

void TBatchLookupPanel::Build(const TPanelContext& context) {
  // The panel's own signal goes straight to the callback of the context, which is how the progress
  // and closing texts leave the panel.
  connect(this, &TBatchLookupPanel::StatusText, this, context.status);
}

std::vector<QWidget*> TBatchLookupPanel::FocusFields() const { return {Editor4, Editor5}; }

}  // namespace lumora::app
