/*
 * Runs the keywords of a word-group file over a copy of the editor's rows and shows the hits in a
 * grid. BitBtn6Click takes the old hits out of the grid and starts the job; its work function
 * builds a TOutcome, and its finish function hands that to TakeOutcome, which fills the grid and
 * reports. Between the two, running_ stays true and keeps the start button disabled, even after a
 * stop has been asked for. The window's editor, job runner and dialogs come in through Build, so
 * the handlers test them before use. PageChanged keeps the editor's underline in step with the
 * tab.
 */
#include "app/search/capturepanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <memory>
#include <tuple>
#include <vector>

#include "app/common/controls.h"
#include "app/search/searchdialogs.h"
#include "app/search/strsortgrid.h"
#include "app/common/dialogs.h"
#include "app/common/longjob.h"
#include "core/search/capture.h"
#include "core/shell/marlini.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"
#include "app/common/qttext.h"

namespace lumora::app {

namespace {

using ui::U;



}  // namespace

const char* const kCaptureTips =
    "【語群捕捉機能について】\r"
    "語群捕捉とは，エディタ内の文章を，語群ファイルのキーワードで\r"
    "連続検索する機能です。\r"
    "\r"
    "語群ファイルとは，CSV（カンマ区切り）形式のファイルです。\r"
    "“漢字校正語群ファイル”やご自分の“速読キーワード語群ファイル”などを作成してください。\r"
    "形式：（テキストファイル）\r"
    "\"キーワード（正規表現可）\",\"情報１\",\"情報２\"\r"
    "という行が並んでいるファイルを作成してください。\r"
    "カンマは半角です。\r"
    "\r"
    "【正規表現について】\r"
    "単なるキーワードだけでなく，正規表現による複雑な語群捕捉が可能です。\r"
    "使用できる正規表現には，以下のようなものがあります。\r"
    "\r"
    "\\n 改行コード（これは，一つのみ指定可能です。）\r"
    "\\t タブ\r"
    ".（ピリオド）  任意の１文字\r"
    "^（キャレット）  文頭にマッチ。\r"
    "$  文末にマッチ。\r"
    "[] 括弧内の文字のどれかにマッチ。（[0-9０-９] で，半角，全角の数字１文字にマッチします。）\r"
    "[^（キャレット）]  括弧内の文字以外にマッチ。（た[^ま]ご で，\"たんご\"にはヒットしますが，\"たまご\"にはヒットしません。\r"
    "A|B  AまたはBにマッチします。\r"
    "A* ０回以上の繰り返し。（AAAA などにマッチします。Aがなくてもマッチ。）\r"
    "A+ １回以上の繰り返し。（AAAA などにマッチします。Aがなければマッチしません。）\r"
    "A? は，Aがある場合とない場合にマッチ。\r"
    "(abc)+ は，abc と，abcabc, abcabcabc, ... にマッチ。\r"
    "(X|) は，X?と同じ意味になります。\r"
    "\r"
    "★画面サイズを変更した時には，行数を合わせるために捕捉し直してください。\r"
    "★詳しくは，正規表現の解説書などをご覧ください。\r"
    "★スペース，カンマ，引用符が含まれる場合は，ダブルクオーテーションで囲んでください。\r"
    "\r";

// What the work function hands to the finish function. With read false only message counts, and
// result stays empty.
struct TCapturePanel::TOutcome {
  bool read = false;    // the word-group file could be used
  std::string message;  // why not
  TCaptureResult result;
};

TCapturePanel::TCapturePanel(QWidget* parent) : QWidget(parent), model_(new TCaptureGridModel(this)) {
  setObjectName("TabSheet2");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // The window may be narrower than the controls' row: it squeezes them
  // rather than growing the window.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  // An explicit minimum takes the place of the one the layout would ask for, so the panel can
  // shrink to 100 pixels.
  setMinimumWidth(100);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  BitBtn6 = NewToolButton("BitBtn6", "スタート(&R)", this);
  BitBtn13 = NewToolButton("BitBtn13", "中断", this);
  BitBtn13->setEnabled(false);
  Button2 = NewToolButton("Button2", "Tips", this);
  auto* label = new QLabel(U("語群ファイル："), this);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName("Edit3");
  label->setBuddy(Edit3);
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName("SpeedButton2");
  SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  SpeedButton2->setToolTip(U("語群ファイルを選ぶ"));
  row->addWidget(BitBtn6);
  row->addWidget(BitBtn13);
  row->addWidget(Button2);
  row->addSpacing(8);
  row->addWidget(label);
  row->addWidget(Edit3, 1);
  row->addWidget(SpeedButton2);

  StrSortGrid1 = new TStrSortGrid("StrSortGrid1", model_, this);
  StrSortGrid1->SetSortOps(TSortOps::soBoth);
  StrSortGrid1->SetSpacing(2);
  // The design's widths at a 12-pixel font, grown with a larger one, and
  // never so narrow that the sort arrow after a caption is cut off.
  const double scale = std::max(1.0, QFontInfo(font()).pixelSize() / 12.0);
  const int widths[6] = {54, 93, 64, 64, 328, 64};
  for (int c = 0; c < 6; ++c) {
    // The arrow's right end is measured from the left edge of its own column, since ArrowRect
    // counts from the header's edge.
    const int arrowEnd = StrSortGrid1->Header()->ArrowRect(c).right() - StrSortGrid1->Header()->sectionViewportPosition(c);
    // An 18-pixel font gives a scale of 1.5, so the first column gets 81 pixels instead of 54, or
    // more if its arrow ends beyond 77. Fonts under 12 pixels keep the design's widths.
    StrSortGrid1->setColumnWidth(c, std::max(static_cast<int>(widths[c] * scale), arrowEnd + 4));
  }
  layout->addWidget(StrSortGrid1, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  CopySelection1 = PopupMenu1->addAction(U("選択範囲をコピー（&C）"), this, [this] { CopyRows(false); });
  CopySelection1->setObjectName("CopySelection1");
  CopyAll1 = PopupMenu1->addAction(U("すべての列をコピー(&M)"), this, [this] { CopyRows(true); });
  CopyAll1->setObjectName("CopyAll1");

  connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connect(BitBtn13, &QPushButton::clicked, this, &TCapturePanel::BitBtn13Click);
  connect(Button2, &QPushButton::clicked, this, &TCapturePanel::Button2Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TCapturePanel::SpeedButton2Click);
  connect(StrSortGrid1, &TStrSortGrid::RowPicked, this, &TCapturePanel::StrSortGrid1Click);
  connect(StrSortGrid1, &TStrSortGrid::Entered, this, &TCapturePanel::GridEntered);
  connect(StrSortGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(StrSortGrid1->viewport()->mapToGlobal(at)); });
}

TCapturePanel::~TCapturePanel() = default;

void TCapturePanel::ApplySettings(const TSettingValues& settings) {
  // An empty setting leaves the field as it is; ReadSettings, however, writes an empty field back
  // as empty.
  if (!settings.SearchList.empty()) Edit3->setText(QString::fromStdString(settings.SearchList));
}

void TCapturePanel::ReadSettings(TSettingValues& settings) const { settings.SearchList = Edit3->text().toStdString(); }

void TCapturePanel::UpdateCommands() {
  // Start waits until a run has really ended, and for any other long job.
  const bool busy = running_ || (links_.jobs && links_.jobs->Running());
  BitBtn6->setEnabled(!busy);
}

// ---- the capture ------------------------------------------------------------------

bool TCapturePanel::BitBtn6Click() {
  // A job already running is refused before the grid is touched, so its rows stay.
  if (!links_.jobs || !links_.editor1 || links_.jobs->Running()) return false;
  const QString file = Edit3->text();
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    if (links_.messages) links_.messages->Show(window(), TMessageKind::Warning, U(kCaptureNoFileMessage));
    return false;
  }
  // The rows as they are now: editing Editor1 during the run does no harm.
  const editor::EditorModel& m = links_.editor1->Model();
  // Text and flag are copied side by side, with one entry in each for every display row. The flag
  // marks the rows that end a line, which the capture could not tell from the text of wrapped
  // rows.
  std::vector<std::string> rows(m.RowCount());
  std::vector<bool> endsLine(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    rows[r] = m.RowText(r);
    endsLine[r] = m.Row(r).endsLine;
  }
  // The old hits are kept aside for the two ways a run can come to nothing: the job does not
  // start, or the file cannot be read. They are shared because the finish function and the code
  // after Start both need them; moved into the function, they would be gone when Start refuses.
  auto previous = std::make_shared<TCaptureGridModel::TRows>(model_->Take());
  // The work function owns its rows, flags and path and does not capture the panel, so it touches
  // no widget. Only the finish function uses the panel and its grid.
  const bool started = links_.jobs->Start(
      [rows = std::move(rows), endsLine = std::move(endsLine), path = file.toStdString()](TJobContext& job) {
        TOutcome out;
        std::vector<TKeywordLine> lines;
        out.read = ReadWordGroupFile(path, lines, out.message);
        if (!out.read) return out;
        // At least 1, so that a file without keywords does not lead to a division by zero below.
        const std::size_t total = std::max<std::size_t>(1, lines.size());
        // The status bar shows a few numbers a second, the last one always.
        auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        const TWordGroupCapture capture(rows, endsLine);
        out.result = capture.Run(
            lines,
            [&](std::size_t n) {
              // Whole per cent, rounded down: 7 of 40 keywords give 700 / 40 = 17. The
              // multiplication comes first, as 7 / 40 alone would be 0.
              job.Progress(static_cast<int>(n * 100 / total));
              const auto now = std::chrono::steady_clock::now();
              // Status texts are at least 30 milliseconds apart, except that the last keyword is
              // shown however soon it follows. The starting time lies a second back, so the first
              // one passes too.
              if (n >= total || now - last >= std::chrono::milliseconds(30)) {
                last = now;
                job.Status(CaptureProgressText(n));
              }
            },
            job.StopFlag());
        return out;
      },
      [this, previous](TOutcome out, bool stopped) {
        // The old hits return before TakeOutcome shows its warning. After a stop they do not
        // return: the hits found so far replace them.
        if (!out.read) model_->Replace(std::move(*previous));
        TakeOutcome(std::move(out), stopped);
      });
  if (!started) {
    model_->Replace(std::move(*previous));
    return false;
  }
  // Set only after Start has succeeded. This relies on the finish function running later than this
  // line; run inside Start, it would clear running_ first and the panel would stay busy.
  running_ = true;
  BitBtn13->setEnabled(true);
  UpdateCommands();
  return true;
}

void TCapturePanel::BitBtn13Click() {
  if (!running_ || !links_.jobs) return;
  // This only asks for the stop. The run ends in TakeOutcome, and until then running_ stays true,
  // so a new start has to wait.
  links_.jobs->Stop();
  BitBtn13->setEnabled(false);
}

void TCapturePanel::TakeOutcome(TOutcome out, bool stopped) {
  // The buttons are put right before any message is shown, also on the early returns below.
  running_ = false;
  BitBtn13->setEnabled(false);
  UpdateCommands();
  emit StatusText(QString());
  if (!out.read) {
    if (links_.messages) links_.messages->Show(window(), TMessageKind::Warning, FromUtf8(out.message));
    return;
  }
  TCaptureResult& r = out.result;
  // The capture may have seen the stop itself, or only the job runner knows of it; either one
  // makes the result a partial one.
  r.stopped = r.stopped || stopped;
  // Both messages are made while the result is still complete, because the hits are moved into the
  // grid next.
  const std::string bad = r.BadLinesMessage();
  const std::string message = r.Message();
  // Hits found before a stop stay, with the blank row after them.
  model_->Replace({std::move(r.hits), r.stopped});
  if (!bad.empty() && links_.messages) links_.messages->Show(window(), TMessageKind::Warning, FromUtf8(bad));
  // Only the hits were moved away, so the flag can still be read. A stopped run gets neither the
  // underline nor the finished status.
  if (out.result.stopped) {
    if (links_.messages) links_.messages->Show(window(), TMessageKind::None, FromUtf8(message));
    return;
  }
  // Left on only where it stays visible: another tab resets it when the tab
  // changes, and a run may end while another tab is shown.
  if (current_) ShowUnderline(true);
  if (links_.messages) links_.messages->Show(window(), TMessageKind::Information, FromUtf8(message));
  emit StatusText(U(kCaptureFinishedStatus));
}

// ---- grid ---------------------------------------------------------------------------

void TCapturePanel::StrSortGrid1Click() {
  // The selected row may have no hit behind it, such as the blank row after a stopped run; the
  // caret then stays where it is. Row numbers date from the start of the run, so after the lines
  // wrap differently they may lead to other rows.
  const TCaptureHit* hit = model_->Hit(StrSortGrid1->SelectedRange().first);
  editor::TEditor* e = links_.editor1;
  if (!hit || !e) return;
  // The hit's own number, not the six digits the cell shows.
  e->Model().SetCaretRowCol(hit->row - 1, 0);
  e->ScrollCaretIntoView();
}

void TCapturePanel::CopyRows(bool all) {
  const TBusyCursor busy;
  std::string text;
  // Both ends are included: three rows give 0 to 2. An empty grid gives a bottom of -1, so the
  // loop is skipped and copying everything yields just the header.
  int top = 0, bottom = model_->rowCount() - 1;
  if (all) {
    text = StrSortGrid1->HeaderText() + "\r\n";
  } else {
    std::tie(top, bottom) = StrSortGrid1->SelectedRange();
    // With no row selected the clipboard keeps its content, as it is cleared only further down.
    if (top < 0) return;
  }
  for (int r = top; r <= bottom; ++r) text += StrSortGrid1->RowText(r) + "\r\n";
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  clip->setText(FromUtf8(text));
}

// ---- the other buttons and the tab ----------------------------------------------------

void TCapturePanel::Button2Click() {
  if (links_.messages) links_.messages->Show(window(), TMessageKind::Information, U(kCaptureTips));
}

void TCapturePanel::SpeedButton2Click() {
  if (!links_.searchToolDialogs) return;
  const QString current = Edit3->text();
  // A path with a slash opens the dialog in its own folder; a bare name such as words.csv, or an
  // empty field, opens it in the program's folder.
  const QString folder = current.contains('/') ? QFileInfo(current).absolutePath() : QCoreApplication::applicationDirPath();
  const QString chosen = links_.searchToolDialogs->OpenFileName(window(), U("開く"), folder, U(kWordGroupFilter));
  // An empty answer means the dialog was cancelled, and the field keeps its file.
  if (!chosen.isEmpty()) Edit3->setText(chosen);
}

void TCapturePanel::ShowUnderline(bool on) {
  editor::TEditor* e = links_.editor1;
  // Marks that are already right are not set again.
  if (!e || e->Marks().Underline == on) return;
  // The marks are changed on a copy, so the editor's other marks keep their values.
  editor::MarkOptions marks = e->Marks();
  marks.Underline = on;
  e->SetMarks(marks);
}

void TCapturePanel::PageChanged(bool current) {
  // Stored before the editor is tested, since TakeOutcome reads it when a run ends.
  current_ = current;
  editor::TEditor* e = links_.editor1;
  if (!e) return;
  if (current) {
    // The underline shows the row a hit jumps to; a selection would hide it.
    e->setFocus();
    // Putting the caret at the selection's start drops the selection without moving to another
    // place in the text.
    e->Model().SetCaretOffset(e->Model().SelStart());
    e->Refresh();
    ShowUnderline(true);
  } else {
    // Leaving the tab gives the underline back to the user's preference; with no preference
    // function it is turned off.
    ShowUnderline(links_.underlinePreference && links_.underlinePreference());
  }
}

// ---- the panel's door ----------------------------------------------------------------

QString TCapturePanel::Caption() const { return ui::U("文書内 語群捕捉"); }

QString TCapturePanel::Hint() const { return ui::U(kCaptureTabHint); }

// Call this once, before the panel is used: the links are stored first because UpdateCommands
// reads them, and a second call would connect the signals twice.
void TCapturePanel::Build(const TPanelContext& context) {
  links_ = context;
  // The signal comes for jobs of other panels too, so the start button follows them as well.
  if (links_.jobs) connect(links_.jobs, &TLongJob::RunningChanged, this, &TCapturePanel::UpdateCommands);
  UpdateCommands();
  connect(this, &TCapturePanel::StatusText, this, context.status);
}

std::vector<QWidget*> TCapturePanel::FocusFields() const { return {Edit3}; }

}  // namespace lumora::app
