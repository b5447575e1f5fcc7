/*
 * Analyses the editor's text into four word lists shown side by side, and keeps the lists, the
 * keyword field and the editor's selection in step. StartAnalysis gives a copy of the text to a
 * long job that builds an engine and four grids; TakeResult moves them into the panel and sets
 * analysisReady_. The rows refer to entries of the engine, so the lists are emptied before engine_
 * is dropped, and an export job shares ownership of it. While the panel itself moves lists,
 * listSyncing_ keeps those moves from counting as clicks. Build supplies links_, whose pointers
 * are tested before use.
 */
#include "app/analysis/instantindexpanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/analysis/analysisdialogs.h"
#include "app/analysis/quickmap.h"
#include "app/analysis/repsetting.h"
#include "app/analysis/wordlistview.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "app/common/longjob.h"
#include "core/analysis/indexlists.h"
#include "core/analysis/statexport.h"
#include "core/analysis/wordbreak.h"
#include "core/document/marlfileunit.h"
#include "core/shell/marlini.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"
#include "app/common/qttext.h"

namespace lumora::app {

namespace {

using ui::U;


// What the status bar says after a click, per list.
const char* const kListNames[4] = {"項目（単語）", "項目（単語逆引き）", "項目（固有名詞類）", "項目（固有名詞類逆引き）"};

// The statuses of the four fills, in their order.
const char* const kFillTexts[4] = {"単語リスト作成中...", "単語逆引きリスト作成中...", "固有名詞類リスト作成中...",
                                   "固有名詞類逆引きリスト作成中..."};

// Takes a list's Tag, 1 to 4, not its array index: index 1 has Tag 2 and gives true, index 2 has
// Tag 3 and gives false.
bool IsReverseList(int tag) { return tag == 2 || tag == 4; }


}  // namespace

// What the analysis job hands to TakeResult. The engine travels with the grids because their rows
// refer to its entries.
struct TInstantIndexPanel::TAnalysisResult {
  std::shared_ptr<TWordBreakEngine> engine;
  std::array<TWordGrid, 4> grids;
};

TInstantIndexPanel::TInstantIndexPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  BitBtn1 = new QPushButton(U("文章解析(&K)"), this);
  BitBtn1->setObjectName("BitBtn1");
  CheckBox2 = new QCheckBox(U("畳み込み"), this);
  CheckBox2->setObjectName("CheckBox2");
  Label5 = new QLabel("KeyWord", this);
  Label5->setObjectName("Label5");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Label5->setBuddy(Edit1);
  BitBtn2 = new QPushButton(U("リスト(&L)"), this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn3 = new QPushButton(U("次(&N)"), this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn4 = new QPushButton(U("前(&B)"), this);
  BitBtn4->setObjectName("BitBtn4");
  BitBtn15 = new QPushButton(U("統計"), this);
  BitBtn15->setObjectName("BitBtn15");
  // The first three wait for a keyword (Edit1Change), BitBtn15 for a completed analysis
  // (UpdateCommands).
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn15}) b->setEnabled(false);
  row->addWidget(BitBtn1);
  row->addWidget(CheckBox2);
  row->addSpacing(8);
  row->addWidget(Label5);
  row->addWidget(Edit1, 1);
  row->addWidget(BitBtn2);
  row->addWidget(BitBtn3);
  row->addWidget(BitBtn4);
  row->addSpacing(8);
  row->addWidget(BitBtn15);
  row->addStretch(1);
  BuildPanel6();
  layout->addWidget(Panel6, 1);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { StartAnalysis(); });
  connect(BitBtn2, &QPushButton::clicked, this, &TInstantIndexPanel::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TInstantIndexPanel::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TInstantIndexPanel::BitBtn4Click);
  connect(BitBtn15, &QPushButton::clicked, this, &TInstantIndexPanel::BitBtn15Click);
  connect(Edit1, &QLineEdit::textChanged, this, &TInstantIndexPanel::Edit1Change);
  // Enter in the keyword field moves the lists; the key goes no further.
  connect(Edit1, &QLineEdit::returnPressed, this, &TInstantIndexPanel::BitBtn2Click);
  // Ticks made by code pass through here as well, so SetFolding also writes the setting. Until
  // Build has filled links_ there is nothing to write to.
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
    if (links_.settings) links_.settings->Folding = on;
  });
}

TInstantIndexPanel::~TInstantIndexPanel() = default;

// Creates the lists with their buttons and check boxes, but gives them no layout: Panel6Resize
// places them by hand.
void TInstantIndexPanel::BuildPanel6() {
  Panel6 = new QWidget(this);
  Panel6->setObjectName("Panel6");
  const char* gridNames[4] = {"StringGrid2", "StringGrid3", "StringGrid4", "StringGrid5"};
  const char* boxNames[4] = {"CheckBox1", "CheckBox3", "CheckBox4", "CheckBox5"};
  const char* boxCaptions[4] = {"単語(&O)", "単語逆引き(&P)", "固有名詞類(&Q)", "固名類逆引き(&M)"};
  for (int k = 0; k < 4; ++k) {
    // Lists carry Tags 1 to 4 while the arrays and the quick-pick buttons count from 0, hence the
    // k + 1 here and the plain k given to QuickMapClick.
    auto* list = new TWordListView(gridNames[k], k + 1, Panel6);
    lists_[static_cast<std::size_t>(k)] = list;
    auto* box = new QCheckBox(U(boxCaptions[k]), Panel6);
    box->setObjectName(boxNames[k]);
    box->setChecked(true);
    follow_[static_cast<std::size_t>(k)] = box;
    auto* quick = new QToolButton(Panel6);
    quick->setObjectName(QString("BBQuickMap%1").arg(k + 1));
    quick->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    quick->setToolTip(U("リストからクイック検索"));
    quick->setAutoRaise(true);
    quickMaps_[static_cast<std::size_t>(k)] = quick;
    connect(quick, &QToolButton::clicked, this, [this, k] { QuickMapClick(k); });
    connect(list, &TWordListView::RowPicked, this, [this, list] { ListClick(list); });
    // Remembers the list for the copy commands, because opening the menu or a dialog can take the
    // focus away from it.
    connect(list, &TWordListView::Entered, this, [this](int tag) { activeListTag_ = tag; });
    // The position is relative to the viewport, as in any Qt scroll area, so it is mapped from
    // there. PopupMenu2 is made further down; the lambda reads the member when a menu is asked
    // for.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& at) { PopupMenu2->popup(list->viewport()->mapToGlobal(at)); });
  }
  StringGrid2 = lists_[0];
  StringGrid3 = lists_[1];
  StringGrid4 = lists_[2];
  StringGrid5 = lists_[3];
  CheckBox1 = follow_[0];
  CheckBox3 = follow_[1];
  CheckBox4 = follow_[2];
  CheckBox5 = follow_[3];
  BBQuickMap1 = quickMaps_[0];
  BBQuickMap2 = quickMaps_[1];
  BBQuickMap3 = quickMaps_[2];
  BBQuickMap4 = quickMaps_[3];

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  C2 = PopupMenu2->addAction(U("選択範囲をコピー（&C）"), this, &TInstantIndexPanel::C2Click);
  C2->setObjectName("C2");
  M2 = PopupMenu2->addAction(U("すべての列をコピー(&M)"), this, &TInstantIndexPanel::M2Click);
  M2->setObjectName("M2");
  PopupMenu2->addSeparator();
  Toukei = PopupMenu2->addAction(U("統計情報も出力する(&T)"));
  Toukei->setObjectName("Toukei");
  Syosyutu = PopupMenu2->addAction(U("初出項目のみリストアップ(&L)"));
  Syosyutu->setObjectName("Syosyutu");
  for (QAction* a : {Toukei, Syosyutu}) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  // PopupMenu2Popup: first occurrences only make sense with the statistics.
  connect(PopupMenu2, &QMenu::aboutToShow, this, [this] { Syosyutu->setEnabled(Toukei->isChecked()); });

  ClearIndexLists();
  // Installed last, so that a resize finds all the lists, buttons and check boxes that
  // Panel6Resize reads.
  Panel6->installEventFilter(this);
}

// Watches Panel6 for size changes and passes the event on, so Panel6 still handles it itself.
bool TInstantIndexPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel6 && event->type() == QEvent::Resize) Panel6Resize();
  return QWidget::eventFilter(watched, event);
}

// Divides the width into four equal columns. The 10 pixels taken off are a margin of 2 at each
// side and three gaps of 2: a width of 810 gives v = 200 and left edges 2, 204, 406 and 608. A
// remainder of up to 3 pixels stays free at the right.
void TInstantIndexPanel::Panel6Resize() {
  const int w = Panel6->width();
  const int v = std::max(0, (w - 10) / 4);
  int strip = 0;
  // The strip above the lists is as high as the tallest button or check box, and the lower ones
  // are centred in it.
  for (std::size_t k = 0; k < 4; ++k) {
    strip = std::max({strip, follow_[k]->sizeHint().height(), quickMaps_[k]->sizeHint().height()});
  }
  const int listTop = strip + 2;
  const int listHeight = std::max(0, Panel6->height() - listTop);
  for (std::size_t k = 0; k < 4; ++k) {
    const int left = 2 + static_cast<int>(k) * (v + 2);
    lists_[k]->setGeometry(left, listTop, v, listHeight);
    const QSize q = quickMaps_[k]->sizeHint();
    quickMaps_[k]->setGeometry(left + 5, (strip - q.height()) / 2, q.width(), q.height());
    const QSize b = follow_[k]->sizeHint();
    // The check box begins 32 pixels into its column to leave room for the quick-pick button, and
    // is cut to the column's width. In a column narrower than 32 pixels its width becomes 0
    // instead of negative.
    follow_[k]->setGeometry(left + 32, (strip - b.height()) / 2, std::max(0, std::min(b.width(), v - 32)), b.height());
  }
}

// Registers the panel's four commands beside the buttons that do the same work. The action
// pointers are null until then, which is why Edit1Change and UpdateCommands test them.
void TInstantIndexPanel::AddCommands(TCommandSink& sink) {
  sink_ = &sink;
  startCommand_ = sink.AddCommand("InstantIndexStart");
  connect(startCommand_, &QAction::triggered, this, [this] { StartAnalysis(); });
  nextCommand_ = sink.AddCommand("InstantIndexNext");
  connect(nextCommand_, &QAction::triggered, this, &TInstantIndexPanel::BitBtn3Click);
  beforeCommand_ = sink.AddCommand("InstantBefore");
  connect(beforeCommand_, &QAction::triggered, this, &TInstantIndexPanel::BitBtn4Click);
  toukeiCommand_ = sink.AddCommand("InstantIndexToukei");
  connect(toukeiCommand_, &QAction::triggered, this, &TInstantIndexPanel::BitBtn15Click);
  startCommand_->setStatusTip(U("文章を単語と固有名詞類に分解して一覧にする"));
  nextCommand_->setStatusTip(U("キーワードを文書の先へ検索"));
  beforeCommand_->setStatusTip(U("キーワードを文書の前へ検索"));
  toukeiCommand_->setStatusTip(U("一覧の頻度情報を表計算ファイルに書き出す"));
  // The new actions take over the state their buttons already have.
  Edit1Change();
  UpdateCommands();
}

TWordListView* TInstantIndexPanel::List(int tag) const {
  return tag >= 1 && tag <= 4 ? lists_[static_cast<std::size_t>(tag - 1)] : lists_[0];
}

// Uses the Tag as an index into follow_, so the list must be one of the panel's own four.
bool TInstantIndexPanel::Follows(const TWordListView* list) const {
  return follow_[static_cast<std::size_t>(list->Tag() - 1)]->isChecked();
}

// Sets the analysis and export controls from two facts: whether a job is running and whether the
// lists hold a result. It has to be called after each change of either; RunningChanged covers the
// first.
void TInstantIndexPanel::UpdateCommands() {
  const bool running = links_.jobs && links_.jobs->Running();
  BitBtn1->setEnabled(!running);
  if (startCommand_) startCommand_->setEnabled(!running);
  const bool exportable = analysisReady_ && !running;
  BitBtn15->setEnabled(exportable);
  if (toukeiCommand_) toukeiCommand_->setEnabled(exportable);
}

void TInstantIndexPanel::ClearIndexLists() {
  // Each list keeps one empty row that refers to no entry.
  for (TWordListView* list : lists_) list->Model().Replace(TWordGrid());
}

// The lists go first, since their rows refer to the engine's entries. An export still running
// holds its own share of the engine, and then the memory is freed when that job lets go.
void TInstantIndexPanel::ReleaseAnalysis() {
  ClearIndexLists();
  engine_.reset();
  analysisReady_ = false;
  UpdateCommands();
}

void TInstantIndexPanel::SetFolding(bool on) { CheckBox2->setChecked(on); }

// ---- analysis ----------------------------------------------------------------

bool TInstantIndexPanel::StartAnalysis() {
  if (!links_.jobs || !links_.editor1 || links_.jobs->Running()) return false;
  const editor::TEditor* e = links_.editor1;
  // The job gets its own copy, so editing during the analysis does not disturb it.
  std::string text = e->Text();
  // The range is counted from 1 in code page 932 widths with both ends included: a text of width 7
  // gives 1 to 7.
  int first = 1;
  int last = static_cast<int>(Cp932Width(text));
  if (links_.settings && links_.settings->WBSetRange != 0) {
    // Only the selection; none makes an empty range.
    first = static_cast<int>(e->Model().Cp932SelStart()) + 1;
    // The selection start counts from 0. Start 10 and length 4 give 11 to 14; length 0 gives 11 to
    // 10, which is empty.
    last = first - 1 + static_cast<int>(e->Model().SelLength());
  }
  // Read once here, so ticking the box during the run affects the next analysis, not this one.
  const bool folding = CheckBox2->isChecked();
  // The rows must let go of the old engine before it is released below. With analysisReady_ false,
  // ListClick ignores the lists until a new result is in.
  ClearIndexLists();
  analysisReady_ = false;
  const bool started = links_.jobs->Start(
      [text = std::move(text), first, last, folding](TJobContext& job) {
        TAnalysisResult r;
        r.engine = std::make_shared<TWordBreakEngine>();
        TWordBreakEngine& engine = *r.engine;
        engine.SortType = 4;
        engine.Folding = folding;
        // Progress reports double as the point where a stop is noticed: the request is passed to
        // the engine at its next report.
        engine.OnNoticeProgress = [&job](TWordBreakEngine& en) {
          job.Progress(en.ProgressRate());
          if (job.StopRequested()) en.SetStopAnalyze(true);
        };
        engine.Analyze(text, first, last);
        if (engine.WordCount() > 0) {
          // Indexes 0 and 1 are filled with words, 2 and 3 with proper nouns; the odd ones are the
          // reversed lists. So k = 3 has Tag 4 and becomes proper nouns, reversed. A stop is also
          // checked between two fills.
          for (int k = 0; k < 4 && !job.StopRequested(); ++k) {
            job.Status(kFillTexts[k]);
            engine.FillGrid(r.grids[static_cast<std::size_t>(k)],
                            k < 2 ? TWordListKind::Words : TWordListKind::ProperNouns, IsReverseList(k + 1));
          }
        }
        // The callback holds a reference to job, while the engine lives on in the panel after the
        // job has ended.
        engine.OnNoticeProgress = nullptr;
        return r;
      },
      [this](TAnalysisResult r, bool stopped) { TakeResult(std::move(r), stopped); });
  if (!started) return false;
  // Relies on the finished callback running later: a result taken before this line would lose its
  // engine here.
  engine_.reset();
  emit StatusText(U("文章解析中..."));
  return true;
}

// Receives the end of the analysis job. After a stop the partial result is dropped, which leaves
// the lists empty and engine_ null.
void TInstantIndexPanel::TakeResult(TAnalysisResult result, bool stopped) {
  if (stopped) {
    emit StatusText(U("解析を中断しました"));
    return;
  }
  engine_ = std::move(result.engine);
  // The engine is kept even without words, but analysisReady_ stays false, so clicks and the
  // export remain off.
  if (engine_->WordCount() == 0) {
    emit StatusText(U("データなし"));
    return;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    // An empty proper-noun list leaves its grids with their one empty row.
    if (result.grids[k].Entry(0) == nullptr) continue;
    lists_[k]->Model().Replace(std::move(result.grids[k]));
  }
  analysisReady_ = true;
  emit StatusText(U("解析終了"));
  // The job may or may not still count as running here. If it does, RunningChanged repeats this
  // call when it ends.
  UpdateCommands();
}

// ---- lists -------------------------------------------------------------------

void TInstantIndexPanel::ListClick(TWordListView* list) {
  // Moving the other lists below may raise RowPicked for them; the flag makes such nested calls
  // return at once.
  if (listSyncing_ || !analysisReady_) return;
  listSyncing_ = true;
  const int row = list->CurrentRow();
  const std::string_view word = list->Grid().Word(row);
  // The row of an emptied list has no word. The flag has to be cleared on this way out too, or
  // later clicks would be ignored.
  if (word.empty()) {
    listSyncing_ = false;
    return;
  }
  const int position = list->Grid().Position(row);
  if (editor::TEditor* e = links_.editor1) {
    // Position counts from 1 and the model from 0, so position 1 selects from 0. The length is the
    // word's code page 932 width, not its UTF-8 byte count.
    e->Model().SetCp932Selection(static_cast<std::size_t>(position - 1), Cp932Width(word));
    e->setFocus();
    e->ScrollCaretIntoView();
  }
  for (TWordListView* other : lists_) {
    if (other != list && Follows(other)) SyncList(other, word);
  }
  // The editor had the focus for a moment; giving it back lets the arrow keys go on through this
  // list.
  list->setFocus();
  // The fifth of 120 rows in the first list reads "5項目/120項目（単語）".
  emit StatusText(QString::number(row + 1) + U("項目/") + QString::number(list->Model().rowCount()) +
                  U(kListNames[list->Tag() - 1]));
  // Sent while the flag is still set, so a receiver that moves the lists in response does not
  // start another ListClick.
  emit WordPicked(FromUtf8(word));
  listSyncing_ = false;
}

// Finds the row for word with the free function of the same name, which needs the lumora:: prefix
// because this method hides it. The reverse flag tells it how the list is sorted.
void TInstantIndexPanel::SyncList(TWordListView* list, std::string_view word) {
  const int row = lumora::SyncList(list->Model().Grid(), word, IsReverseList(list->Tag()), collation_);
  list->SetCurrentRow(row);
}

// ---- keyword -------------------------------------------------------------------

void TInstantIndexPanel::SetKeyword(const QString& word) { Edit1->setText(word); }

// Keeps the keyword buttons and commands enabled exactly while the field has text.
void TInstantIndexPanel::Edit1Change() {
  const bool on = !Edit1->text().isEmpty();
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4}) b->setEnabled(on);
  if (nextCommand_) nextCommand_->setEnabled(on);
  if (beforeCommand_) beforeCommand_->setEnabled(on);
  // The internet search of the keyword, when that command exists.
  if (sink_) {
    // Looked up by name at each change, so the command may be added after this panel's own or not
    // at all.
    if (QAction* a = sink_->Action("mnuInternetSearch")) a->setEnabled(on);
  }
}

void TInstantIndexPanel::BitBtn2Click() {
  // With the flag set, a RowPicked from these moves does not reach the editor, so its selection
  // stays where it is.
  listSyncing_ = true;
  const std::string word = Edit1->text().toStdString();
  for (TWordListView* list : lists_) {
    if (Follows(list)) SyncList(list, word);
  }
  listSyncing_ = false;
}

void TInstantIndexPanel::BitBtn3Click() { FindKeyword(true); }

void TInstantIndexPanel::BitBtn4Click() { FindKeyword(false); }

// Searches from Editor1 with the options behind searchOptions_, which may be shared with others.
// Just the direction bit is set or cleared and NoMatchZenkaku added; the other options stay as
// they were. This happens even when there is no editor or keyword.
void TInstantIndexPanel::FindKeyword(bool forward) {
  // The options stay changed for the find commands.
  *searchOptions_ |= editor::SearchOption::NoMatchZenkaku;
  if (forward) {
    *searchOptions_ |= editor::SearchOption::Forward;
  } else {
    *searchOptions_ &= static_cast<editor::SearchOptions>(~editor::SearchOption::Forward);
  }
  editor::TEditor* e = links_.editor1;
  const std::string keyword = Edit1->text().toStdString();
  if (!e || keyword.empty()) return;
  // Nothing found: nothing changes and nothing is said.
  if (e->Model().Search(keyword, *searchOptions_)) e->ScrollCaretIntoView();
}

// ---- copy and quick pick -----------------------------------------------------------

void TInstantIndexPanel::C2Click() { CopyRows(false); }

void TInstantIndexPanel::M2Click() { CopyRows(true); }

void TInstantIndexPanel::CopyRows(bool all) {
  // A Tag outside 1 to 4, such as the 5 of the word-group grid, makes List return the first list.
  const TWordListView* list = List(activeListTag_);
  const TBusyCursor busy;
  TCopyOptions options;
  options.Statistics = Toukei->isChecked();
  options.FirstOnly = Syosyutu->isChecked();
  if (NeedsFoldingWarning(options.Statistics, CheckBox2->isChecked()) && links_.messages) {
    links_.messages->Show(window(), TMessageKind::Information, U(kFoldingWarning));
  }
  // Both ends are included: for 120 rows, copying all means 0 to 119.
  const auto [top, bottom] = all ? std::pair<int, int>{0, list->Grid().RowCount() - 1} : list->SelectedRange();
  const std::string text = CopyRowsText(list->Grid(), top, bottom, options);
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  clip->setText(FromUtf8(text));
}

// Takes a button's number, 0 to 3, and turns it into a list Tag: 2 becomes Tag 3, StringGrid4.
// Other values fall back to the first list.
void TInstantIndexPanel::QuickMapClick(int tag) {
  if (!links_.analysisDialogs) return;
  const TWordListView* source = List(tag >= 1 && tag <= 3 ? tag + 1 : 1);
  // Held by pointer so that the dialog can be built inside the busy-cursor block and outlive it;
  // the normal cursor is back before the dialog runs.
  std::unique_ptr<TFormquickMap> dialog;
  {
    const TBusyCursor busy;
    dialog = std::make_unique<TFormquickMap>(
        BuildQuickPick(source->Grid(), Edit1->text().toStdString(), collation_), window());
  }
  // Cancelling leaves the keyword and the lists alone. Otherwise setText updates the buttons
  // through Edit1Change, and the lists follow.
  if (!links_.analysisDialogs->Run(*dialog)) return;
  Edit1->setText(dialog->QuickMapChoice());
  BitBtn2Click();
}

// ---- statistics export -----------------------------------------------------------

void TInstantIndexPanel::BitBtn15Click() {
  if (!analysisReady_ || !links_.analysisDialogs || !links_.settings) return;
  TSettingValues& s = *links_.settings;
  TFormRepSetting dialog(*links_.analysisDialogs, window());
  // File name and list type are remembered together, so without a name both start from defaults. A
  // stored type outside 0 to 3 would match no entry and becomes 0.
  if (!s.RepFileName.empty()) {
    dialog.Edit4->setText(QString::fromStdString(s.RepFileName));
    dialog.TypeName->setCurrentIndex(s.RepItem >= 0 && s.RepItem <= 3 ? s.RepItem : 0);
  } else {
    dialog.TypeName->setCurrentIndex(0);
    dialog.Edit4->setText(U(kDefaultStatisticsFile));
  }
  if (!links_.analysisDialogs->Run(dialog)) return;
  // Stored as soon as the dialog is accepted, so the choices are remembered even if the export is
  // then declined or fails.
  s.RepFileName = dialog.Edit4->text().toStdString();
  s.RepItem = dialog.TypeName->currentIndex();
  Export(dialog.Edit4->text(), s.RepItem, dialog.ListUp->isChecked());
}

// Writes one list to a file as a long job, after the questions that need the user. The engine must
// exist, because the rows refer to its entries.
void TInstantIndexPanel::Export(const QString& fileName, int item, bool firstOnly) {
  if (!links_.jobs || !engine_) return;
  // The warning first, so that its box is not shown under the busy cursor.
  if (CheckBox2->isChecked() && links_.messages) {
    links_.messages->Show(window(), TMessageKind::Information, U(kFoldingWarning));
  }
  // The type's index 0 to 3 maps to Tags 1 to 4; anything else, such as the -1 of a combo box
  // without a choice, means the first list.
  const TWordGrid& rows = List(item >= 0 && item <= 3 ? item + 1 : 1)->Grid();
  if (ExportFormatOf(fileName.toStdString()) == TExportFormat::Xls && links_.messages) {
    // An .xls holds its labels in code page 932: never lose a character
    // without asking, and name the format that keeps them all.
    const TEncodeReport loss = StatisticsXlsLoss(rows, firstOnly);
    if (!loss.ok()) {
      const QString first = IsRawByte(loss.firstChar) ? U("読み込めなかったバイト")
                                                      : U("「%1」").arg(QString::fromStdString(Utf8Of(loss.firstChar)));
      const QString question = U("xls (Excel 2.1) 形式では表せない文字が %1 文字あります（最初は%2）。\r"
                                 "すべての文字を残すには、ファイル名の拡張子を .xlsx にしてください。\r"
                                 "表せない文字を「?」に置き換えて書き出しますか？")
                                   .arg(loss.count)
                                   .arg(first);
      // Any answer but Yes ends here, before the cursor is changed or the job started.
      if (links_.messages->Confirm(window(), question, TButtons::YesNo) != TAnswer::Yes) return;
    }
  }
  // Override cursors stack in Qt, so this one needs exactly one restore: in the finished callback,
  // or below when the job did not start.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The job reads its own copy of the rows, and keeps the engine they refer
  // to alive, so the lists may move or be emptied meanwhile.
  struct TOutcome {
    bool written = false;
    QString error;
  };
  const bool started = links_.jobs->Start(
      [engine = engine_, grid = rows,
       path = QFileInfo(fileName).absoluteFilePath().toStdString(), firstOnly](TJobContext& job) {
        TOutcome out;
        // A file error is carried out of the job as text, and the finished callback shows it.
        try {
          out.written = ExportStatistics(
              grid, firstOnly, path, [&job](int p) { job.Progress(p); }, [&job] { return job.StopRequested(); });
        } catch (const TFileError& e) {
          out.error = QString::fromStdString(e.what());
        }
        return out;
      },
      [this](TOutcome out, bool) {
        // Restored before the error box, so that the box does not appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        if (!out.error.isEmpty() && links_.messages) links_.messages->Show(window(), TMessageKind::Error, out.error);
      });
  if (!started) QApplication::restoreOverrideCursor();
}

// ---- the panel's door ----------------------------------------------------------------

QString TInstantIndexPanel::Caption() const { return ui::U("インスタントインデックス"); }

// Stores the window's services. links_ is set first because ticking CheckBox2 calls the toggled
// handler, which writes the same value back to the settings.
void TInstantIndexPanel::Build(const TPanelContext& context) {
  links_ = context;
  if (links_.settings) CheckBox2->setChecked(links_.settings->Folding);
  if (links_.jobs) connect(links_.jobs, &TLongJob::RunningChanged, this, &TInstantIndexPanel::UpdateCommands);
  // With this as the context object, the connection ends together with the panel.
  connect(this, &TInstantIndexPanel::StatusText, this, context.status);
}

std::vector<QWidget*> TInstantIndexPanel::FocusFields() const { return {Edit1}; }

void TInstantIndexPanel::ApplySettings(const TSettingValues& settings) { SetFolding(settings.Folding); }

}  // namespace lumora::app
