/*
 * Finds and replaces text in one editor, with dialogs that collect the words, options and history.
 * A command takes the selection or the word at the caret as its first proposal, shows a form
 * through TSearchDialogs, and reads the form back into searchText_, replaceText_, options_ and the
 * two histories. These stay in TFindReplace between commands, so a repeated search can go on
 * without a dialog. The hits are then found by the editor's Search, and ReplaceLoop decides from
 * the option bits whether to replace one, ask for each, or do the rest in one go.
 */
#include "app/search/findreplace.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

using editor::SearchOptions;
namespace Opt = editor::SearchOption;

namespace {

using ui::U;

QComboBox* NewHistoryBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // The list is the history; typing neither completes from it nor adds to it.
  box->setCompleter(nullptr);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumContentsLength(28);
  // The width follows the 28 characters above, not the entries, so a long word in the history does
  // not widen the dialog.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(U(caption), parent);
  c->setObjectName(name);
  return c;
}

}  // namespace

// Moves a known entry to the front instead of storing it twice, then drops the oldest beyond max.
// With a, b, c and a max of 3, adding b gives b, a, c; adding d after that gives d, b, a.
void AddToHistory(QStringList& history, const QString& entry, int max) {
  const qsizetype at = history.indexOf(entry);
  if (at >= 0) history.removeAt(at);
  history.prepend(entry);
  while (history.size() > max) history.removeLast();
}

// ---- the dialogs ------------------------------------------------------------------------

TFormSearch::TFormSearch(QWidget* parent) : TFormSearch(false, parent) {}

// The flag changes only the names and the title; the controls for replacing are added by
// TFormReplace after Build has run.
TFormSearch::TFormSearch(bool replace, QWidget* parent) : QDialog(parent) {
  setObjectName(replace ? "TFormReplace" : "TFormSearch");
  setWindowTitle(U(replace ? "置換" : "検索"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Build();
}

void TFormSearch::Build() {
  auto* grid = new QGridLayout;
  // Kept, like buttonColumn_ and entries_, so that TFormReplace can add its own row, button and
  // history box to the finished form.
  entryGrid_ = grid;
  Label1 = new QLabel(U("検索する文字列(&T):"), this);
  ComboBox1 = NewHistoryBox(this, "ComboBox1");
  Label1->setBuddy(ComboBox1);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  entries_ << ComboBox1;

  GroupBox1 = new QGroupBox(U(" ｵﾌﾟｼｮﾝ "), this);
  GroupBox1->setObjectName("GroupBox1");
  auto* options = new QVBoxLayout(GroupBox1);
  chkMatchCase = NewCheck(GroupBox1, "chkMatchCase", "大/小文字の区別(&C)");
  chkWholeWord = NewCheck(GroupBox1, "chkWholeWord", "単語単位で探す(&W)");
  chkNoMatchZenkaku = NewCheck(GroupBox1, "chkNoMatchZenkaku", "全角・半角を区別しない(&Z)");
  chkIncludeCRLF = NewCheck(GroupBox1, "chkIncludeCRLF", "改行・スペースを無視(&L)");
  for (QCheckBox* c : {chkMatchCase, chkWholeWord, chkNoMatchZenkaku, chkIncludeCRLF}) options->addWidget(c);

  RadioGroup1 = new QGroupBox(U(" 検索方向 "), this);
  RadioGroup1->setObjectName("RadioGroup1");
  auto* directions = new QHBoxLayout(RadioGroup1);
  direction_ = new QButtonGroup(this);
  const char* items[] = {"後方(&B)", "前方(&D)"};
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(U(items[i]), RadioGroup1);
    r->setObjectName(QString("RadioGroup1Item%1").arg(i));
    // The button's id is the item index: 0 searches backward, 1 forward, as ShowOptions and
    // ChosenOptions read it.
    direction_->addButton(r, i);
    directions->addWidget(r);
  }

  btnOK = new QPushButton(U("OK"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton(U("キャンセル"), this);
  btnCancel->setObjectName("btnCancel");
  btnHelp = new QPushButton(U("ヘルプ(&H)"), this);
  btnHelp->setObjectName("btnHelp");
  btnHelp->hide();
  connect(btnOK, &QPushButton::clicked, this, [this] { TakeEntries(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addWidget(GroupBox1);
  left->addWidget(RadioGroup1);
  auto* buttons = new QVBoxLayout;
  buttonColumn_ = buttons;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 1);
  top->addLayout(buttons);
  // The dialog always takes the size its contents ask for, so it grows by itself when TFormReplace
  // adds controls, and the user cannot resize it.
  top->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen's free area at each showing, wherever the dialog stood before.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

int TFormSearch::ItemIndex() const { return direction_->checkedId(); }

void TFormSearch::SetItemIndex(int index) {
  // An index without a button is ignored and the present choice stays.
  if (QAbstractButton* b = direction_->button(index)) b->setChecked(true);
}

void TFormSearch::ShowOptions(SearchOptions options) {
  chkMatchCase->setChecked(options & Opt::MatchCase);
  chkWholeWord->setChecked(options & Opt::WholeWord);
  chkNoMatchZenkaku->setChecked(options & Opt::NoMatchZenkaku);
  chkIncludeCRLF->setChecked(options & Opt::IncludeCRLF);
  SetItemIndex((options & Opt::Forward) ? 1 : 0);
}

SearchOptions TFormSearch::ChosenOptions() const {
  // Built from nothing, so replace bits left in the old options drop out here; ShowReplaceDialog
  // sets them anew.
  SearchOptions o = 0;
  if (chkWholeWord->isChecked()) o |= Opt::WholeWord;
  if (chkMatchCase->isChecked()) o |= Opt::MatchCase;
  if (chkNoMatchZenkaku->isChecked()) o |= Opt::NoMatchZenkaku;
  if (ItemIndex() == 1) o |= Opt::Forward;
  // One box stands for two bits, which are set together; ShowOptions needs to look at only one of
  // them.
  if (chkIncludeCRLF->isChecked()) o |= Opt::IncludeCRLF | Opt::IncludeSpace;
  return o;
}

// Moves what was typed to the front of each box's list before the dialog closes, which is why the
// callers can take their history straight from the box. Cancel does not come through here and
// leaves the lists as they were.
void TFormSearch::TakeEntries(int result) {
  for (QComboBox* box : entries_) {
    const QString entry = box->currentText();
    // An empty field adds nothing to the history, but the dialog still closes; the caller decides
    // whether an empty entry counts.
    if (entry.isEmpty()) continue;
    QStringList items = Items(box);
    AddToHistory(items, entry);
    // Clearing the box also empties its edit field, so the text is saved above and set again
    // below.
    box->clear();
    box->addItems(items);
    box->setEditText(entry);
  }
  done(result);
}

TFormReplace::TFormReplace(QWidget* parent) : TFormSearch(true, parent) {
  Label2 = new QLabel(U("置換える文字列(&R):"), this);
  ComboBox2 = NewHistoryBox(this, "ComboBox2");
  Label2->setBuddy(ComboBox2);
  entryGrid_->addWidget(Label2, 1, 0);
  entryGrid_->addWidget(ComboBox2, 1, 1);
  entries_ << ComboBox2;
  setTabOrder(ComboBox1, ComboBox2);
  setTabOrder(ComboBox2, chkMatchCase);
  chkReplaceConfirm = NewCheck(GroupBox1, "chkReplaceConfirm", "置換え動作の確認(&P)");
  GroupBox1->layout()->addWidget(chkReplaceConfirm);
  // Asking before each replacement is the safe start, whatever was chosen last time.
  chkReplaceConfirm->setChecked(true);
  setTabOrder(chkIncludeCRLF, chkReplaceConfirm);
  btnAll = new QPushButton(U("すべて置換(&A)"), this);
  btnAll->setObjectName("btnAll");
  // Position 1 puts it between OK and Cancel.
  buttonColumn_->insertWidget(1, btnAll);
  setTabOrder(btnOK, btnAll);
  connect(btnAll, &QPushButton::clicked, this, [this] {
    replaceFlags_ = Opt::ReplaceAll;
    // A result code of its own lets ShowReplaceDialog tell this button from OK.
    TakeEntries(kAll);
  });
  // Slots run in the order they were connected, so the base class's TakeEntries has already called
  // done when this one sets the flag. Read replaceFlags_ after the dialog has returned, not while
  // it closes.
  connect(btnOK, &QPushButton::clicked, this, [this] { replaceFlags_ = Opt::ReplaceOne; });
}

void TFormReplace::showEvent(QShowEvent* event) {
  // Cleared at each showing, so a form that is cancelled does not keep the flag of an earlier use.
  replaceFlags_ = 0;
  TFormSearch::showEvent(event);
}

// Places the box above the caret's row, or below it if there is no room. With the caret at (100,
// 500), a box of 300 x 120 and rows of 20, the top is 500 - 120 - 20 = 360 and the left 102. With
// the caret at y 100 the top would be -40, so on a screen starting at 0 it becomes 120. On a
// screen 1920 wide, a caret at x 1800 would end the box at 2102, so the left becomes 1920 - 300 -
// 4 = 1616.
QPoint ReplaceQuestionPosition(QPoint caret, QSize box, int rowHeight, const QRect& screen) {
  int top = caret.y() - box.height() - rowHeight;
  if (top < screen.top()) top = caret.y() + rowHeight;
  int left = caret.x() + 2;
  if (left + box.width() > screen.x() + screen.width()) left = screen.x() + screen.width() - box.width() - 4;
  return {left, top};
}

int TQtSearchDialogs::Run(QDialog& dialog) { return dialog.exec(); }

TReplaceAnswer TQtSearchDialogs::AskReplace(QWidget* parent, const QString& text, QPoint caret, int rowHeight) {
  QString shown = text;
  shown.replace("\r\n", "\n");
  QMessageBox box(QMessageBox::Question, U("確認"), shown,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll, parent);
  // Escape and closing the window answer Cancel, which ends the whole replacing, not just this
  // hit.
  box.setEscapeButton(QMessageBox::Cancel);
  // The position is worked out from the box's size, so the size has to be settled before the box
  // is shown.
  box.adjustSize();
  const QScreen* screen = QGuiApplication::screenAt(caret);
  // No screen is found when the caret lies outside them all, for example with the window partly
  // off the desktop; the parent's screen is used then.
  if (!screen) screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) box.move(ReplaceQuestionPosition(caret, box.size(), rowHeight, screen->geometry()));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == box.button(QMessageBox::Yes)) return TReplaceAnswer::Yes;
  if (clicked == box.button(QMessageBox::No)) return TReplaceAnswer::No;
  if (clicked == box.button(QMessageBox::YesToAll)) return TReplaceAnswer::All;
  return TReplaceAnswer::Cancel;
}

// ---- the commands -----------------------------------------------------------------------

TFindReplace::TFindReplace(editor::TEditor* editor1, TMessageDialogs& messages, TSearchDialogs* dialogs,
                           QWidget* window)
    : QObject(window), editor1_(editor1), messages_(messages), dialogs_(dialogs), window_(window) {
  // Dialogs passed in are not owned and must outlive this object; only the default ones made here
  // are kept in ownDialogs_.
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<TQtSearchDialogs>();
    dialogs_ = ownDialogs_.get();
  }
}

TFindReplace::~TFindReplace() = default;

void TFindReplace::AddCommands(TCommandSink& sink) {
  const std::pair<const char*, void (TFindReplace::*)()> commands[] = {
      {"Search", &TFindReplace::Search},
      {"ForwardSearch", &TFindReplace::ForwardSearch},
      {"BackSearch", &TFindReplace::BackSearch},
      {"Replace", &TFindReplace::Replace},
  };
  for (const auto& [name, run] : commands) {
    // The member pointer is copied into the lambda, because the table is local and gone by the
    // time an action is triggered.
    connect(sink.AddCommand(name), &QAction::triggered, this, [this, run = run] { (this->*run)(); });
  }
}

QString TFindReplace::SelectionOrWord() const {
  std::string s = editor1_->Model().SelectedText();
  if (s.empty()) s = editor1_->Model().WordAtCaret();
  return QString::fromStdString(s);
}

bool TFindReplace::ShowSearchDialog() {
  TFormSearch form(window_);
  form.ComboBox1->addItems(searchHistory_);
  form.ComboBox1->setEditText(searchText_);
  // The word now lives in the form alone. If the dialog is cancelled, searchText_ stays empty, and
  // the next SearchAgain starts from the word at the caret.
  searchText_.clear();
  form.ShowOptions(options_);
  const int result = dialogs_->Run(form);
  // The dialog decides the options however it was closed.
  options_ = form.ChosenOptions();
  const QString entered = form.ComboBox1->currentText();
  if (result != QDialog::Accepted || entered.isEmpty()) return false;
  searchText_ = entered;
  // Already holds the new word at the front, put there by TakeEntries.
  searchHistory_ = Items(form.ComboBox1);
  return true;
}

bool TFindReplace::ShowReplaceDialog() {
  replaceText_.clear();
  TFormReplace form(window_);
  form.ComboBox1->addItems(searchHistory_);
  form.ComboBox1->setEditText(searchText_);
  searchText_.clear();
  form.ComboBox2->addItems(replaceHistory_);
  form.ComboBox2->setEditText(QString());
  form.ShowOptions(options_);
  const int result = dialogs_->Run(form);
  // Replaces the old bits as a whole; the three lines after it add the replace bits for this run,
  // so nothing is left over from the last one.
  options_ = form.ChosenOptions();
  if (form.chkReplaceConfirm->isChecked()) options_ |= Opt::ReplaceConfirm;
  if (result == QDialog::Accepted) options_ |= Opt::ReplaceOne;
  if (result == TFormReplace::kAll) options_ |= Opt::ReplaceAll;
  const QString search = form.ComboBox1->currentText();
  const QString replacement = form.ComboBox2->currentText();
  // Both fields must hold text: an empty replacement ends the command just as Cancel does.
  if ((result != QDialog::Accepted && result != TFormReplace::kAll) || search.isEmpty() || replacement.isEmpty()) {
    return false;
  }
  searchText_ = search;
  replaceText_ = replacement;
  searchHistory_ = Items(form.ComboBox1);
  replaceHistory_ = Items(form.ComboBox2);
  return true;
}

// Says so itself when nothing is found, so callers need only stop on false.
bool TFindReplace::FindNext() {
  if (editor1_->Search(searchText_.toStdString(), options_)) return true;
  SayNotFound();
  return false;
}

void TFindReplace::SayNotFound() {
  messages_.Show(window_, TMessageKind::None,
                 U("検索文字列  ' ") + searchText_ + U(" '\r\nは見つかりませんでした。"));
}

void TFindReplace::ReplaceHit() {
  editor::EditorModel& m = editor1_->Model();
  // With another hit style the hit is marked but not selected, and ReplaceSelection works on the
  // selection. The start is read after this step for the same reason.
  if (m.HitStyle() != editor::hsSelect) editor1_->SelectHit();
  const std::size_t start = m.SelStart();
  editor1_->ReplaceSelection(replaceText_.toStdString());
  if (!(options_ & Opt::Forward)) {
    // Before the inserted text, so that the next backward search does not find it.
    m.SetCaretOffset(start);
    editor1_->Refresh();
  }
}

void TFindReplace::Search() {
  searchText_ = SelectionOrWord();
  if (ShowSearchDialog()) FindNext();
  emit Done();
}

void TFindReplace::SearchAgain(bool forward) {
  // A word from the last dialog goes first; the one at the caret is used only when there is none.
  // With neither, the command ends without a message.
  if (searchText_.isEmpty()) searchText_ = QString::fromStdString(editor1_->Model().WordAtCaret());
  if (searchText_.isEmpty()) return;
  // The direction is stored in options_, so the next dialog opens with it chosen.
  if (forward) options_ |= Opt::Forward;
  else options_ &= static_cast<SearchOptions>(~Opt::Forward);
  FindNext();
  emit Done();
}

void TFindReplace::Replace() {
  searchText_ = SelectionOrWord();
  if (!ShowReplaceDialog()) {
    emit Done();
    return;
  }
  editor::EditorModel& m = editor1_->Model();
  // The style is put back here and not in ReplaceLoop, which has several ways out.
  const editor::THitStyle kept = m.HitStyle();
  if (kept == editor::hsCaret) m.SetHitStyle(editor::hsDraw);
  ReplaceLoop();
  m.SetHitStyle(kept);
  emit Done();
}

// Each turn handles one hit, except in the first branch, which does the rest at once. With neither
// ReplaceAll nor ReplaceConfirm, one hit is replaced and the loop ends. With ReplaceConfirm alone,
// one question is asked and the loop ends even after No. With both, it asks hit by hit until
// Cancel or until nothing more is found.
void TFindReplace::ReplaceLoop() {
  editor::EditorModel& m = editor1_->Model();
  for (;;) {
    if ((options_ & Opt::ReplaceAll) && !(options_ & Opt::ReplaceConfirm)) {
      // Every remaining hit without asking: built in one pass as one undo
      // step; the model leaves to the hit-by-hit loop the few hits it cannot
      // take at once, and the loop ends with the not-found message.
      const std::string search = searchText_.toStdString();
      // The one-pass replacement and the hits after it share this group, so a single undo takes
      // them all back. It is closed before the message is shown.
      m.BeginUndoGroup();
      m.ReplaceAll(search, options_, replaceText_.toStdString());
      editor1_->Refresh();
      while (editor1_->Search(search, options_)) ReplaceHit();
      m.EndUndoGroup();
      editor1_->Refresh();
      editor1_->ScrollCaretIntoView();
      SayNotFound();
      return;
    }
    if (!FindNext()) return;
    if (options_ & Opt::ReplaceConfirm) {
      switch (Ask()) {
        case TReplaceAnswer::Cancel: return;
        case TReplaceAnswer::Yes: ReplaceHit(); break;
        case TReplaceAnswer::No: break;
        // Replaces the hit being asked about, then changes the bits so that the next turn takes
        // the branch without questions. This works even if the dialog was closed with OK for a
        // single replacement.
        case TReplaceAnswer::All:
          ReplaceHit();
          options_ |= Opt::ReplaceAll;
          options_ &= static_cast<SearchOptions>(~Opt::ReplaceConfirm);
          break;
      }
    } else {
      ReplaceHit();
    }
    // ReplaceAll is read after the question, so an answer of All keeps the loop going.
    if (!(options_ & Opt::ReplaceAll)) return;
  }
}

TReplaceAnswer TFindReplace::Ask() {
  const QString text = U(" ") + searchText_ + U(" ") + U("  を") + U("\r\n") + U(" ") + replaceText_ + U(" ") +
                       U("  に 置き換えますか？");
  // The caret's point is relative to the viewport, while AskReplace compares it with screen areas,
  // so it is converted to global coordinates first.
  const QPoint caret = editor1_->viewport()->mapToGlobal(editor1_->PointOfRowCol(editor1_->CaretRow(), editor1_->CaretCol()));
  return dialogs_->AskReplace(window_, text, caret, editor1_->RowHeight());
}

}  // namespace lumora::app
