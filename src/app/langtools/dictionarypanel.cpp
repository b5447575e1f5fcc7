#include "app/langtools/dictionarypanel.h"

#include "app/common/uitext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <new>
#include <chrono>
#include <filesystem>

#include "app/common/controls.h"
#include "app/common/dialogs.h"
#include "app/common/editorsetup.h"
#include "app/common/longjob.h"
#include "core/text/cp932.h"
#include "core/text/trim.h"
#include "core/text/utf8.h"
#include "editor/view/teditor.h"

namespace lumora::app {

namespace {
// Words searched, kept in the drop-down list of ComboBox1, newest first.
constexpr int kWordHistory = 20;
}  // namespace

TDictionaryPanel::TDictionaryPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet5");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  // Without NoInsert, Enter would add the typed text by itself; the list is filled by
  // RememberWord, which keeps its order and length.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  layout->addWidget(ComboBox1);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  auto button = [this, buttons](const char* name, const char* caption) {
    QPushButton* b = NewToolButton(name, caption, this);
    buttons->addWidget(b);
    return b;
  };
  BitBtn5 = button("BitBtn5", "&Search");
  Button1 = button("Button1", "&Tail");
  Button3 = button("Button3", "&Case");
  layout->addLayout(buttons);

  // Two rows: the panel is narrow.
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(4);
  boxes->setVerticalSpacing(0);
  CheckBox8 = NewToolCheckBox("CheckBox8", "PDIC", true, this);
  CheckBox14 = NewToolCheckBox("CheckBox14", "前方", true, this);
  CheckBox6 = NewToolCheckBox("CheckBox6", "最適語", true, this);
  CheckBox7 = NewToolCheckBox("CheckBox7", "クリップボード連動", false, this);
  boxes->addWidget(CheckBox8, 0, 0);
  boxes->addWidget(CheckBox14, 0, 1);
  boxes->addWidget(CheckBox6, 0, 2);
  boxes->addWidget(CheckBox7, 1, 0, 1, 3);
  // Column 3 stays empty and takes the spare width, so the check boxes keep together at the left.
  boxes->setColumnStretch(3, 1);
  layout->addLayout(boxes);

  Editor2 = NewLumoraEditor("Editor2", this);
  // The panel is narrow: the answer gets the room a ruler would take.
  editor::RulerOptions ruler = Editor2->Ruler();
  ruler.Visible = false;
  Editor2->SetRuler(ruler);
  layout->addWidget(Editor2, 1);

  connect(BitBtn5, &QPushButton::clicked, this, &TDictionaryPanel::Search);
  connect(Button1, &QPushButton::clicked, this, &TDictionaryPanel::Tail);
  connect(Button3, &QPushButton::clicked, this, &TDictionaryPanel::Case);
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, &TDictionaryPanel::Search);
  connect(&watcher_, &QFutureWatcher<TDictSearchResult>::finished, this, &TDictionaryPanel::TakeResult);
}

TDictionaryPanel::~TDictionaryPanel() {
  // The flag is raised before the join so that an opening under way can end early. The thread
  // holds a pointer to this member, and a std::thread destroyed while joinable ends the program,
  // so it has to be joined here.
  stopOpening_.store(true);
  if (opener_.joinable()) opener_.join();
  // A search still running keeps the link alive through its own reference;
  // its result is dropped with the watcher.
}

void TDictionaryPanel::OpenDictionary(TDictLinkOptions options, TMessageDialogs& messages, TLongJob* jobs,
                                      int openDelayMs) {
  messages_ = &messages;
  jobs_ = jobs;
  link_ = std::make_shared<TDictionaryLink>(std::move(options));
  if (link_->Options().dictionaryPaths.empty()) return;
  QTimer::singleShot(openDelayMs, this, &TDictionaryPanel::StartBuiltinOpen);
}

void TDictionaryPanel::ChangeDictionaries(std::vector<std::string> paths) {
  if (!link_) return;
  // An index still being made for the old list holds the link: stop it, so
  // that the new list waits only for it to notice.
  if (*indexing_ && jobs_) jobs_->Stop();
  link_->SetDictionaries(std::move(paths));
  StartBuiltinOpen();
}

void TDictionaryPanel::StartBuiltinOpen() {
  if (!link_ || link_->BuiltinReady()) return;
  // Errors, if any, are told by the first lookup that needs the dictionaries.
  // Kept indexes open in a moment, beside the window; only making one is a
  // long job with its progress on the status bar.
  if (!jobs_ || !link_->NeedsIndexing()) {
    if (opener_.joinable()) opener_.join();  // a list opened before has long been opened
    opener_ = std::thread([link = link_, stop = &stopOpening_] { link->OpenBuiltin({}, stop); });
    return;
  }
  // Another long job has the status bar: try again when it may have ended.
  if (jobs_->Running()) {
    QTimer::singleShot(1000, this, &TDictionaryPanel::StartBuiltinOpen);
    return;
  }
  *indexing_ = jobs_->Start(
      [link = link_](TJobContext& job) {
        std::string building;  // the dictionary whose index is being made
        std::string current;
        bool built = false;
        link->OpenBuiltin(
            [&](int rate) {
              // Called only while an index is made: a kept one opens without it.
              if (building != current) {
                building = current;
                built = true;
                job.Status("辞書の索引を作成中: " + std::filesystem::path(building).filename().string());
              }
              job.Progress(rate);
            },
            job.StopFlag(), [&](const std::string& path) { current = path; });
        if (built && !job.StopRequested()) job.Status("辞書の索引を作成しました。");
        return built;
      },
      [indexing = indexing_](bool, bool) { *indexing = false; });
}

void TDictionaryPanel::SetKeyword(const QString& word) { ComboBox1->setEditText(word); }

void TDictionaryPanel::WatchMouseIn(QWidget* w) {
  mouseWatched_ = w;
  w->installEventFilter(this);
}

bool TDictionaryPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mouseWatched_) {
    if (event->type() == QEvent::MouseButtonPress) mouseHeld_->store(true);
    if (event->type() == QEvent::MouseButtonRelease) {
      // With two buttons down, releasing one leaves the other held: the flag falls only when no
      // button is left. The running lookup reads it through the callback that Search passes.
      mouseHeld_->store(static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TDictionaryPanel::Search() {
  if (!CheckBox8->isChecked() || searching_ || !link_) return;
  TDictSearchInput in;
  in.word = ComboBox1->currentText().toStdString();
  in.answerSelection = Editor2->Model().SelectedText();
  in.forward = CheckBox14->isChecked();
  in.bestWord = CheckBox6->isChecked();
  in.clipboardLink = CheckBox7->isChecked();
  // A selection in the answer takes the place of the word.
  const bool fromSelection = !in.answerSelection.empty();
  if ((fromSelection ? TrimBlanks(in.answerSelection) : std::string_view(in.word)).empty()) return;
  if (!fromSelection) RememberWord(ComboBox1->currentText());
  searching_ = true;
  emit CaptionChanged(QString::fromUtf8(kSearchingCaption));
  watcher_.setFuture(QtConcurrent::run([link = link_, in = std::move(in), held = mouseHeld_] {
    for (;;) {
      TDictSearchResult r;
      try {
        r = DictionarySearch(*link, in, [held] { return held->load(); });
      } catch (const std::bad_alloc&) {
        // Thrown on this thread, it would end the program.
        r.ran = true;
        r.lookup.status = TLookupStatus::LinkFailed;
        r.lookup.error = ui::U("メモリが足りないため，辞書を引けませんでした。").toStdString();
        return r;
      }
      // The batch lookup holds the link for a moment at a time: wait for a
      // turn rather than report "nothing found" for a word never asked.
      const bool busy = r.lookup.status == TLookupStatus::Skipped && !r.wordsTried.empty() &&
                        Cp932Width(std::string_view(r.wordsTried.back())) <= kMaxLookupBytes;
      if (!busy) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }));
}

void TDictionaryPanel::TakeResult() {
  searching_ = false;
  const TDictSearchResult r = watcher_.result();
  if (!r.lookup.clipboardText.empty()) QApplication::clipboard()->setText(QString::fromStdString(r.lookup.clipboardText));
  // Dictionaries of the list that could not be opened; the others answered.
  if (!r.lookup.notice.empty() && messages_) {
    messages_->Show(window(), TMessageKind::Warning, QString::fromStdString(r.lookup.notice));
  }
  if (r.lookup.Failed()) {
    // The answer shown before stays.
    ShowLinkFailed();
    if (messages_) messages_->Show(window(), TMessageKind::Error, QString::fromStdString(r.lookup.error));
  } else {
    Editor2->SetText(r.lookup.answer);
    emit CaptionChanged(QString::fromUtf8(kSearchDoneCaption));
  }
  emit SearchFinished();
}

void TDictionaryPanel::ShowLinkFailed() { emit CaptionChanged(QString::fromUtf8(kNotRunningCaption)); }

void TDictionaryPanel::Tail() {
  const std::string word = ComboBox1->currentText().toStdString();
  // With one character or none the word stays as it is and no search starts.
  if (CodePointCount(word) <= 1) return;
  ComboBox1->setEditText(QString::fromStdString(TailWord(word)));
  Search();
}

void TDictionaryPanel::Case() {
  const std::string word = ComboBox1->currentText().toStdString();
  if (CodePointCount(word) <= 1) return;
  ComboBox1->setEditText(QString::fromStdString(CaseWord(word)));
  Search();
}

void TDictionaryPanel::RememberWord(const QString& word) {
  const QString trimmed = word.trimmed();
  if (trimmed.isEmpty()) return;
  // Changing the items can change the text in the box, so it is saved here and put back at the
  // end.
  const QString text = ComboBox1->currentText();
  // The match is exact and case-sensitive: "Word" and "word" are two entries. A word already
  // listed is taken out here and comes back at the top.
  const int at = ComboBox1->findText(trimmed);
  if (at >= 0) ComboBox1->removeItem(at);
  // The oldest word makes room (a full combo box would not take a new one).
  while (ComboBox1->count() >= kWordHistory) ComboBox1->removeItem(ComboBox1->count() - 1);
  // When 20 words were kept and this one is new, the loop has left 19, so the list is at 20 again.
  ComboBox1->insertItem(0, trimmed);
  // Dropping the index clears the edit text, so this has to come before the text is put back.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(text);
}

// ---- the panel's door ----------------------------------------------------------------

QString TDictionaryPanel::Caption() const { return ui::U("辞書"); }

void TDictionaryPanel::Build(const TPanelContext& context) {
  connect(this, &TDictionaryPanel::CaptionChanged, this, [this](const QString& caption) { SetOwnTabText(this, caption); });
  WatchMouseIn(context.editor1->viewport());
}

std::vector<QWidget*> TDictionaryPanel::FocusFields() const { return {ComboBox1, Editor2}; }

}  // namespace lumora::app
