/*
 * Runs a text search over files as a long job and shows its hit lines in Editor3 while the job is
 * still going. The job's side writes lines, their sources and the current file name into a shared
 * TOutput under its mutex; a timer on the window's side takes them out in batches and appends them
 * to the editor. BitBtn7Click starts this, BitBtn8Click asks it to stop, and Finish takes the last
 * batch and gives the controls back. Line N of Editor3 belongs to entry N of sources_, which is
 * how a double click finds the file and line to open.
 */
#include "app/search/filegreppanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/common/controls.h"
#include "app/search/searchdialogs.h"
#include "app/common/dialogs.h"
#include "app/common/editorsetup.h"
#include "app/common/longjob.h"
#include "core/document/extract.h"
#include "core/search/crossfile.h"
#include "core/shell/marlini.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"
#include "app/common/qttext.h"

namespace lumora::app {

namespace {

using ui::U;


// Output waiting for the window: the worker stops adding while this much is
// waiting, so that the search never runs far ahead of what is shown.
constexpr std::size_t kOutputWaiting = 4u << 20;

}  // namespace

// What the search leaves for the window: lines not yet shown (each ended by
// CR LF) with where they come from, and the file being read.
struct TFileGrepPanel::TOutput {
  // Held for each access to the fields below, by the job's callbacks on one side and TakeOutput on
  // the other.
  std::mutex mutex;
  // Signalled by TakeOutput once it has emptied text; a full buffer makes the job's side wait on
  // it.
  std::condition_variable drained;
  std::string text;
  // One entry per line in text, added under the same lock, so that a batch never holds a line
  // without its source.
  std::vector<TSource> sources;
  std::vector<std::string> newPaths;  // paths the sources refer to, after those already taken
  // Keeps counting across batches, so an index stays valid after newPaths is taken. Lines from
  // a.txt, a.txt and b.txt get the indices 0, 0 and 1; if a batch is taken before b.txt, the next
  // newPaths holds b.txt alone, yet its index is still 1, its place in sourcePaths_.
  std::uint32_t pathCount = 0;        // paths handed out so far, taken or not
  std::string lastPath;
  std::string reading;  // the file being read
  // Lets TakeOutput report a name once. Names that come and go between two timer ticks are
  // overwritten and not shown.
  bool readingChanged = false;
};

TFileGrepPanel::TFileGrepPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet3");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // The window may be narrower than the controls' row: it squeezes them
  // rather than growing the window.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  setMinimumWidth(100);
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(U(text), this);
    l->setBuddy(buddy);
    return l;
  };
  auto field = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };

  auto* first = new QHBoxLayout;
  layout->addLayout(first);
  BitBtn7 = NewToolButton("BitBtn7", "スタート(&R)", this);
  BitBtn8 = NewToolButton("BitBtn8", "中断", this);
  BitBtn8->setEnabled(false);
  Edit5 = field("Edit5");
  Edit4 = field("Edit4");
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  SpeedButton1->setToolTip(U(kSearchFolderTitle));
  first->addWidget(BitBtn7);
  first->addWidget(BitBtn8);
  first->addSpacing(8);
  first->addWidget(label("検索語：", Edit5));
  first->addWidget(Edit5, 2);
  first->addSpacing(8);
  first->addWidget(label("検索対象フォルダ/ファイル：", Edit4));
  first->addWidget(Edit4, 3);
  first->addWidget(SpeedButton1);

  auto* second = new QHBoxLayout;
  layout->addLayout(second);
  Edit8 = field("Edit8");
  Edit8->setText(U(kDefaultFileMasks));
  // The built-in masks stay readable whole; the field takes what room is left.
  Edit8->setMinimumWidth(Edit8->fontMetrics().horizontalAdvance(Edit8->text()) + 16);
  CheckBox16 = NewToolCheckBox("CheckBox16", "サブディレクトリ", true, this);
  RadioGroup1 = new QWidget(this);
  RadioGroup1->setObjectName("RadioGroup1");
  auto* radios = new QHBoxLayout(RadioGroup1);
  radios->setContentsMargins(0, 0, 0, 0);
  RadioKwic = new QRadioButton(U("KWIC（中央配列）"), RadioGroup1);
  RadioKwic->setObjectName("RadioKwic");
  RadioGrep = new QRadioButton(U("Grep（行すべて）"), RadioGroup1);
  RadioGrep->setObjectName("RadioGrep");
  RadioKwic->setChecked(true);
  radios->addWidget(new QLabel(U("結果："), RadioGroup1));
  radios->addWidget(RadioKwic);
  radios->addWidget(RadioGrep);
  UpDown1 = new QSpinBox(this);
  UpDown1->setObjectName("UpDown1");
  // The same limits as the clamp in ApplySettings.
  UpDown1->setRange(0, 100);
  UpDown1->setValue(30);
  Edit9 = field("Edit9");
  Edit9->setText(U("≪"));
  Edit10 = field("Edit10");
  Edit10->setText(U("≫"));
  // Room for about four brackets, so that the row's spare width goes to the mask field.
  for (QLineEdit* e : {Edit9, Edit10}) e->setMaximumWidth(fontMetrics().horizontalAdvance(U("≪≪≪≪")) + 12);
  second->addWidget(label("ファイルマスク：", Edit8));
  second->addWidget(Edit8, 2);
  second->addWidget(CheckBox16);
  second->addSpacing(8);
  second->addWidget(RadioGroup1);
  second->addSpacing(8);
  second->addWidget(label("キーワード前：", UpDown1));
  second->addWidget(UpDown1);
  second->addSpacing(8);
  second->addWidget(label("括弧：", Edit9));
  second->addWidget(Edit9);
  second->addWidget(Edit10);

  Editor3 = NewLumoraEditor("Editor3", this);
  Editor3->SetWordWrap(false);
  layout->addWidget(Editor3, 1);
  // Mouse events over the text go to the viewport, not to Editor3 itself; eventFilter picks the
  // double clicks out of them.
  Editor3->viewport()->installEventFilter(this);

  // Often enough that most of a short search's hits are in the output by the
  // time it ends, rather than all appended after it.
  outputTimer_.setInterval(10);
  connect(&outputTimer_, &QTimer::timeout, this, &TFileGrepPanel::TakeOutput);
  connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  connect(BitBtn8, &QPushButton::clicked, this, &TFileGrepPanel::BitBtn8Click);
  // Enter in the search word starts; the key goes no further.
  connect(Edit5, &QLineEdit::returnPressed, this, [this] { BitBtn7Click(); });
  connect(SpeedButton1, &QToolButton::clicked, this, &TFileGrepPanel::SpeedButton1Click);
}

TFileGrepPanel::~TFileGrepPanel() = default;

int TFileGrepPanel::DisplayMethod() const { return RadioGrep->isChecked() ? 1 : 0; }

// Any index other than 1 selects KWIC, so an unknown stored value still leaves one button checked.
void TFileGrepPanel::SetDisplayMethod(int index) { (index == 1 ? RadioGrep : RadioKwic)->setChecked(true); }

void TFileGrepPanel::ApplySettings(const TSettingValues& s) {
  // Empty strings keep what the controls hold.
  auto text = [](QLineEdit* e, const std::string& v) {
    if (!v.empty()) e->setText(QString::fromStdString(v));
  };
  text(Edit4, s.FileGrep);
  text(Edit8, s.FileMask);
  text(Edit9, s.BracketLeft);
  text(Edit10, s.BracketRight);
  CheckBox16->setChecked(s.SubFolder);
  SetDisplayMethod(s.DisplayMethod);
  // A stored 250 becomes 100 and a stored -5 becomes 0.
  UpDown1->setValue(std::clamp(s.GrepLeft, 0, 100));
  htmlReadable_ = s.HtmlReadable;
}

// The counterpart of ApplySettings, except for HtmlReadable: the panel has no control for it and
// never changes it, so it is not written back.
void TFileGrepPanel::ReadSettings(TSettingValues& s) const {
  s.FileGrep = Edit4->text().toStdString();
  s.FileMask = Edit8->text().toStdString();
  s.BracketLeft = Edit9->text().toStdString();
  s.BracketRight = Edit10->text().toStdString();
  s.SubFolder = CheckBox16->isChecked();
  s.DisplayMethod = DisplayMethod();
  s.GrepLeft = UpDown1->value();
}

// Start depends on the job runner as well as on this panel: while any job runs there, the button
// is off. Build connects this to RunningChanged so that it follows jobs started elsewhere.
void TFileGrepPanel::UpdateCommands() {
  BitBtn7->setEnabled(!running_ && !(links_.jobs && links_.jobs->Running()));
}

void TFileGrepPanel::SetRunning(bool on) {
  running_ = on;
  BitBtn8->setEnabled(on);
  // The word and the place stay readable during the run but cannot be changed, so they keep
  // matching the results being written.
  Edit4->setReadOnly(on);
  Edit5->setReadOnly(on);
  UpdateCommands();
}

// ---- the search -------------------------------------------------------------------

bool TFileGrepPanel::BitBtn7Click() {
  // Both refusals come before anything is touched, so the earlier results and their links to files
  // stay in place.
  if (Edit5->text().isEmpty() || Edit4->text().isEmpty()) return false;
  if (!links_.jobs || links_.jobs->Running()) return false;
  // The job gets a copy of these options; changing a control during the run has no effect on it.
  TCrossFileOptions o;
  o.pattern = Edit5->text().toStdString();
  o.path = QFile::encodeName(Edit4->text()).toStdString();
  o.masks = SplitMaskList(Edit8->text().toStdString());
  o.subfolders = CheckBox16->isChecked();
  o.form = DisplayMethod() == 1 ? TGrepForm::Grep : TGrepForm::Kwic;
  o.width = UpDown1->value();
  o.left = Edit9->text().toStdString();
  o.right = Edit10->text().toStdString();
  o.htmlReadable = htmlReadable_;
  // KWIC lines keep their column on screen: they are cut to the width shown.
  o.columns = std::max(1, Editor3->ColumnsThatFit());

  // The editor, sourcePaths_ and sources_ are emptied together, because editor line numbers are
  // used directly as indices into sources_.
  Editor3->SetText("");
  // The output is not an edit to undo; its steps would only double the memory.
  undoLimit_ = Editor3->UndoListMax();
  Editor3->SetUndoListMax(0);
  sourcePaths_.clear();
  sources_.clear();
  searchRoot_ = o.path;
  // Shared by the job's function and the panel, so it lives until both have let go of it.
  auto output = std::make_shared<TOutput>();
  const bool started = links_.jobs->Start(
      [o, output](TJobContext& job) {
        const std::atomic<bool>* stop = job.StopFlag();
        auto sink = [&](const TSourcedLine& line) {
          std::unique_lock lock(output->mutex);
          // The size is tested before the line is added, so the buffer can pass the limit by one
          // line. The 50 ms timeout makes the loop look at the stop flag even if nobody signals;
          // without that test a stopped search could stay here until the next batch is taken.
          while (output->text.size() >= kOutputWaiting && !stop->load()) {
            output->drained.wait_for(lock, std::chrono::milliseconds(50));
          }
          // The count test covers the first line: with lastPath still empty, an empty path would
          // otherwise add no entry and pathCount - 1 would wrap around.
          if (line.path != output->lastPath || output->pathCount == 0) {
            output->lastPath = line.path;
            output->newPaths.push_back(line.path);
            ++output->pathCount;
          }
          output->text.append(line.text);
          output->text += "\r\n";
          output->sources.push_back({output->pathCount - 1, line.lineNumber});
        };
        auto progress = [&](const std::string& path) {
          const std::lock_guard lock(output->mutex);
          output->reading = path;
          output->readingChanged = true;
        };
        return RunCrossFileSearch(o, TSourcedOutputSink(sink), progress, stop);
      },
      [this](TCrossFileResult result, bool stopped) { Finish(std::move(result), stopped); });
  // The editor is already empty at this point; only the undo limit has to be put back, as output_
  // and running_ were not set.
  if (!started) {
    Editor3->SetUndoListMax(undoLimit_);
    return false;
  }
  // Finish must come after these three steps, since it undoes them: it stops the timer, drops
  // output_ and clears running_.
  output_ = std::move(output);
  SetRunning(true);
  outputTimer_.start();
  return true;
}

void TFileGrepPanel::BitBtn8Click() {
  if (!running_ || !links_.jobs) return;
  // This only asks the job to stop. The panel counts as running until Finish is called, and
  // turning the button off keeps a second request from being sent.
  links_.jobs->Stop();
  BitBtn8->setEnabled(false);
}

// Called by the timer and once more by Finish. The buffers are swapped out under the lock and the
// slow editor work is done after it is released, so the search is held up only briefly.
void TFileGrepPanel::TakeOutput() {
  if (!output_) return;
  std::string text;
  std::vector<TSource> sources;
  std::vector<std::string> paths;
  std::string reading;
  bool readingChanged = false;
  {
    const std::lock_guard lock(output_->mutex);
    text.swap(output_->text);
    sources.swap(output_->sources);
    paths.swap(output_->newPaths);
    if (output_->readingChanged) {
      reading = output_->reading;
      readingChanged = true;
      output_->readingChanged = false;
    }
  }
  // Text is empty now, so a waiting sink passes its size test and goes on.
  output_->drained.notify_all();
  if (readingChanged) emit StatusText(QFile::decodeName(QByteArray::fromStdString(reading)));
  // Sources and paths are added together with text, so they are empty too.
  if (text.empty()) return;
  // Appended in the order they were handed out, which keeps the indices in the sources correct.
  for (std::string& p : paths) sourcePaths_.push_back(std::move(p));
  sources_.insert(sources_.end(), sources.begin(), sources.end());
  // Appended below the last line; the caret and selection stay where they are.
  editor::EditorModel& m = Editor3->Model();
  const bool selected = m.HasSelection();
  const std::size_t caret = m.CaretOffset();
  // The anchor is the end of the selection where the caret is not. With 10 to 20 selected and the
  // caret at 10 it is 20, and Select(20, 10) brings back the same selection and direction. Both
  // offsets stay valid because the text is added behind them.
  const std::size_t anchor = !selected ? caret : (caret == m.SelStart() ? m.SelEnd() : m.SelStart());
  m.ClearSelection();
  m.SetCaretOffset(m.TextLength());
  m.ReplaceSelection(text);
  if (selected) m.Select(anchor, caret);
  else m.SetCaretOffset(caret);
  Editor3->Refresh();
}

void TFileGrepPanel::Finish(TCrossFileResult result, bool stopped) {
  // The order matters: the last lines are taken while output_ still exists, and the undo limit
  // returns only after they are appended, so they leave no undo steps.
  outputTimer_.stop();
  TakeOutput();
  output_.reset();
  Editor3->SetUndoListMax(undoLimit_);
  SetRunning(false);
  if (!result.started) return;
  if (!result.ok) {
    emit StatusText(QString());
    if (links_.messages) links_.messages->Show(window(), TMessageKind::Warning, FromUtf8(result.error));
    return;
  }
  // A stopped search still goes on to the unreadable files and the end message below.
  if ((stopped || result.stopped) && links_.messages) {
    links_.messages->Show(window(), TMessageKind::Information, U(kCrossFileStopMessage));
  }
  if (!result.unreadable.empty() && links_.messages) {
    links_.messages->Show(window(), TMessageKind::Warning, FromUtf8(result.UnreadableMessage()));
  }
  emit StatusText(FromUtf8(result.EndMessage()));
}

// ---- folder choice and the way back to a file ---------------------------------------

void TFileGrepPanel::SpeedButton1Click() {
  if (!links_.searchToolDialogs) return;
  const QString chosen = links_.searchToolDialogs->FolderOrFile(window(), U(kSearchFolderTitle), Edit4->text());
  if (!chosen.isEmpty()) Edit4->setText(chosen);
}

bool TFileGrepPanel::OpenResultLine(std::size_t editorLine) {
  if (editorLine >= sources_.size()) return false;
  const TSource& s = sources_[editorLine];
  const std::string& path = sourcePaths_[s.path];
  // Only a line that still begins as it was written leads to its file.
  const std::string prefix = HitPrefix(FileNameText(ShownFileName(searchRoot_, path)), s.line);
  if (!Editor3->Model().Document().Line(editorLine).starts_with(prefix)) return false;
  // Returns true although no file opens: the line was a valid hit, so the double click counts as
  // handled.
  if (DocumentKind(path) != TDocumentKind::PlainText) {
    emit StatusText(U("ワード文書とリッチテキストはエディタで開けません。"));
    return true;
  }
  if (links_.openFileAtLine) links_.openFileAtLine(QFile::decodeName(QByteArray::fromStdString(path)), s.line);
  return true;
}

bool TFileGrepPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Editor3->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      std::size_t row = 0;
      int col = 0;
      Editor3->RowColAtPoint(mouse->position().toPoint(), row, col);
      // A handled double click stops here; one on another line goes on to the editor's own
      // handling.
      if (OpenResultLine(Editor3->Model().Row(row).line)) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- the panel's door ----------------------------------------------------------------

QString TFileGrepPanel::Caption() const { return ui::U("ファイル横断検索"); }

QString TFileGrepPanel::Hint() const { return ui::U(kFileGrepTabHint); }

void TFileGrepPanel::Build(const TPanelContext& context) {
  links_ = context;
  if (links_.jobs) connect(links_.jobs, &TLongJob::RunningChanged, this, &TFileGrepPanel::UpdateCommands);
  // The signal reports later changes only, so a job already running has to be looked up now.
  UpdateCommands();
  connect(this, &TFileGrepPanel::StatusText, this, context.status);
}

void TFileGrepPanel::SetKeyword(const QString& text) { Edit5->setText(text); }

std::vector<QWidget*> TFileGrepPanel::FocusFields() const { return {Edit4, Edit5, Editor3}; }

}  // namespace lumora::app
