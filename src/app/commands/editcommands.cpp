#include "app/commands/editcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "app/langtools/selectionrouter.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "app/common/toolpanel.h"
#include "core/commands/convertactions.h"
#include "core/text/cp932.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

using editor::TEditor;

namespace {

using ui::U;

// "１０" for 10: the bookmark hints count in full-width digits.
QString FullWidthNumber(int n) {
  // The full-width digits follow each other from U+FF10, so adding a digit's distance from '0'
  // gives its wide form: 10 becomes "10", then U+FF11 and U+FF10.
  QString s;
  for (const QChar c : QString::number(n)) s += QChar(0xFF10 + (c.unicode() - '0'));
  return s;
}

// A clipboard text larger than this is offered for clearing at exit.
constexpr std::size_t kLargeClipboardBytes = 6000;

// The values are the indexes of caretNames and caretCaptions in AddCommands, which hands MoveCaret
// the bare index. A new move needs the same position in all three lists.
enum TCaretMove { cmUp, cmDown, cmLeft, cmRight, cmRowStart, cmRowEnd, cmFileTop, cmFileEnd };

}  // namespace

TEditCommands::TEditCommands(TEditor* editor1, const std::vector<TToolPanel*>& panels, TSelectionRouter& router,
                             TMessageDialogs& messages, QWidget* window)
    : QObject(window), editor1_(editor1), router_(router), messages_(messages), window_(window) {
  targets_.push_back(editor1);
  for (const TToolPanel* panel : panels) {
    for (QWidget* field : panel->FocusFields()) targets_.push_back(field);
  }
  for (QWidget* target : targets_) {
    auto* editor = qobject_cast<TEditor*>(target);
    if (!editor) continue;
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
      QMenu* menu = editor == editor1_ ? editorMenu_ : editMenu2_;
      if (menu) menu->popup(editor->viewport()->mapToGlobal(pos));
    });
  }
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEditCommands::OnClipboardChanged);
}

QAction* TEditCommands::Command(const char* name) const { return sink_->Action(QString::fromLatin1(name)); }

TEditor* TEditCommands::FocusedEditor() const {
  return qobject_cast<TEditor*>(targets_[static_cast<std::size_t>(focusTarget_)]);
}

// ---- the command table ---------------------------------------------------------------

void TEditCommands::AddEditCommand(const char* name, TEdit edit) {
  connect(sink_->AddCommand(name), &QAction::triggered, this, [this, edit] { RunFromMenu(edit); });
}

void TEditCommands::AddCommands(TCommandSink& sink) {
  sink_ = &sink;
  const std::pair<const char*, TEdit> commands[] = {
      {"EditUndo", TEdit::Undo},        {"EditRedo", TEdit::Redo},       {"EditCut", TEdit::Cut},
      {"EditCopy", TEdit::Copy},        {"EditPaste", TEdit::Paste},     {"EditPasteBox", TEdit::PasteBox},
      {"EditDelete", TEdit::Delete},    {"SelectAll", TEdit::SelectAll}, {"EditBoxMode", TEdit::BoxMode},
      {"InsertCRCF", TEdit::LineBreak}, {"InsertTab", TEdit::Space}};
  for (const auto& [name, edit] : commands) AddEditCommand(name, edit);
  QAction* box = Command("EditBoxMode");
  box->setToolTip(box->statusTip());
  QAction* clear = sink.AddCommand("ClearClip");
  connect(clear, &QAction::triggered, this, [this] {
    QGuiApplication::clipboard()->clear();
    UpdateEditCommands();
  });

  // Bookmarks: the set and jump commands of number n, each in a submenu.
  auto* setMenu = new QMenu(window_);
  auto* jumpMenu = new QMenu(window_);
  for (int n = 0; n < 10; ++n) {
    const QString number = QString("%1").arg(n + 1, 2, 10, QChar('0'));
    QAction* set = sink.AddCommand("BookMark" + number);
    set->setStatusTip(U("ブックマーク（%1）").arg(FullWidthNumber(n + 1)));
    set->setCheckable(true);
    connect(set, &QAction::triggered, this, [this, n] { ToggleBookmark(editor1_, n); });
    setMenu->addAction(set);
    QAction* jump = sink.AddCommand("Jump" + number);
    jump->setCheckable(true);
    connect(jump, &QAction::triggered, this, [this, n] { JumpToBookmark(editor1_, n); });
    jumpMenu->addAction(jump);
  }
  sink.AddCommand("BookMarkSet")->setMenu(setMenu);
  sink.AddCommand("BookMarkJump")->setMenu(jumpMenu);

  const char* caretNames[] = {"CaretUp",  "CaretDown", "CaretLeft",    "CaretRight",
                              "CaretTop", "CaretTail", "CaretFileTop", "CaretFileEnd"};
  for (int m = 0; m < 8; ++m) {
    connect(sink.AddCommand(caretNames[m]), &QAction::triggered, this, [this, m] { MoveCaret(m); });
  }

  lineNumbers_ = new QActionGroup(this);
  lineNumbers_->setExclusive(true);
  auto* lineMenu = new QMenu(window_);
  const char* lineNames[] = {"LNothing", "LEach", "LLiteral"};
  for (int mode = 0; mode < 3; ++mode) {
    QAction* a = sink.AddCommand(lineNames[mode]);
    lineNumbers_->addAction(a);
    lineMenu->addAction(a);
    connect(a, &QAction::triggered, this, [this, mode] { SetLineNumberMode(mode); });
  }
  sink.AddCommand("DispLineNum")->setMenu(lineMenu);

  // The conversions' submenu command; its items are filled in BuildMenus,
  // when every conversion command exists.
  QAction* convert = sink.Action(U(kConvertMenuName));
  if (!convert) convert = sink.AddCommand(U(kConvertMenuName));
  if (!convert->menu()) convert->setMenu(new QMenu(window_));
}

// ---- menus ------------------------------------------------------------------------------

QAction* TEditCommands::CommandOrPlaceholder(const QString& name, const QString& caption) {
  if (QAction* a = sink_->Action(name)) return a;
  // A command whose own work has not come yet: shown, but not available.
  QAction*& p = placeholders_[name];
  if (!p) {
    p = new QAction(caption, this);
    p->setObjectName(name);
    p->setEnabled(false);
  }
  return p;
}

void TEditCommands::FillConvertMenu(QMenu* menu) {
  // Clearing first lets the menu be filled again without doubled entries. The placeholders belong
  // to this object and not to the menu, so they survive it.
  menu->clear();
  for (std::string_view name : ConvertSubmenuOrder()) {
    const TConvertAction* entry = FindConvertAction(name);
    menu->addAction(CommandOrPlaceholder(U(name), entry ? U(entry->caption) : U(name)));
  }
}

// The name becomes the key in items_, through which the state updates find the item later, so it
// must be unique across both context menus. With a null command, or one the sink does not have,
// the item has no shortcut.
QAction* TEditCommands::AddItem(QMenu* menu, const QString& name, const QString& caption, const char* command) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  items_.insert(name, item);
  if (QAction* main = command ? Command(command) : nullptr) {
    // The item shows the key of its command, also after the keys are customised;
    // the command's own shortcut does the work.
    item->setShortcutContext(Qt::WidgetShortcut);
    item->setShortcut(main->shortcut());
    // The item is the context object of the connection, so the link ends when the item is
    // destroyed and the lambda cannot touch a deleted action.
    connect(main, &QAction::changed, item, [item, main] { item->setShortcut(main->shortcut()); });
  }
  return item;
}

// Needs sink_ and the conversion command, both set up by AddCommands. Commands added after this
// call are not picked up: their items stay placeholders, or have no shortcut.
void TEditCommands::BuildMenus() {
  FillConvertMenu(sink_->Action(U(kConvertMenuName))->menu());

  struct TTagged {
    const char* name;
    const char* caption;
    const char* command;
    int tag;
    TEdit edit;
  };
  const TTagged undoItems[] = {{"Undo", "元に戻す(&U)", "EditUndo", 10, TEdit::Undo},
                               {"Redo", "やり直し(&R)", "EditRedo", 11, TEdit::Redo}};
  const TTagged editItems[] = {{"Cut", "切り取り(&T)", "EditCut", 12, TEdit::Cut},
                               {"Copy", "コピー(&C)", "EditCopy", 13, TEdit::Copy},
                               {"Paste", "貼り付け(&P)", "EditPaste", 14, TEdit::Paste},
                               {"BoxPaste", "Box貼り付け(&B)", "EditPasteBox", 15, TEdit::PasteBox},
                               {"Delete", "削除(&D)", "EditDelete", 16, TEdit::Delete}};
  const TTagged selectAll{"SelectAll", "すべて選択(&A)", "SelectAll", 17, TEdit::SelectAll};
  // The box-mode item is "pmnBoxmode" in the main editor's menu, "pmn2BoxMode" in the other.
  const TTagged boxMode{"Boxmode", "Box選択モード(&K)", "EditBoxMode", 18, TEdit::BoxMode};
  auto addTagged = [this](QMenu* menu, const QString& prefix, const TTagged& t) {
    QString name = prefix + t.name;
    if (t.edit == TEdit::BoxMode && prefix == "pmn2") name = "pmn2BoxMode";
    QAction* item = AddItem(menu, name, U(t.caption), t.command);
    item->setData(t.tag);
    if (t.edit == TEdit::BoxMode) item->setCheckable(true);
    // The edit and the item are captured by value, because the tables are local and gone by the
    // time the item is clicked.
    connect(item, &QAction::triggered, this, [this, edit = t.edit, item] { RunFromContextMenu(edit, item); });
  };

  // What both menus end with.
  auto addEditing = [&](QMenu* menu, const QString& prefix) {
    menu->addSeparator();
    for (const TTagged& t : editItems) addTagged(menu, prefix, t);
    menu->addSeparator();
    addTagged(menu, prefix, selectAll);
    menu->addSeparator();
    addTagged(menu, prefix, boxMode);
  };

  editorMenu_ = new QMenu(window_);
  editorMenu_->setObjectName("EditorMenu");
  QMenu* setMenu = editorMenu_->addMenu(U("しおり設定(&Y)"));
  QMenu* jumpMenu = editorMenu_->addMenu(U("しおりにジャンプ(&Z)"));
  for (int n = 0; n < 10; ++n) {
    const QString number = QString("%1").arg(n + 1, 2, 10, QChar('0'));
    // qPrintable points into a temporary that lives until the end of this statement. That is long
    // enough, as AddItem uses the name only during the call and does not keep the pointer.
    QAction* set = AddItem(setMenu, QString("Set%1").arg(n), QString("&%1").arg(n), qPrintable("BookMark" + number));
    QAction* jump = AddItem(jumpMenu, QString("Jmp%1").arg(n), QString("&%1").arg(n), qPrintable("Jump" + number));
    for (QAction* item : {set, jump}) {
      item->setData(n);
      item->setCheckable(true);
    }
    // The click has already flipped the item's check. ShowBookmarkChecks runs even when a word
    // field is the target and nothing was toggled, which puts the check back to the stored state.
    connect(set, &QAction::triggered, this, [this, n] {
      if (TEditor* e = FocusedEditor()) ToggleBookmark(e, n);
      ShowBookmarkChecks(n);
    });
    connect(jump, &QAction::triggered, this, [this, n] {
      if (TEditor* e = FocusedEditor()) JumpToBookmark(e, n);
      ShowBookmarkChecks(n);
    });
  }
  editorMenu_->addSeparator();
  for (const TTagged& t : undoItems) addTagged(editorMenu_, "pmn", t);
  editorMenu_->addSeparator();
  shellItem_ = CommandOrPlaceholder("StringShellExecute", U("選択文字列でシェル起動"));
  // A placeholder entry means the sink had no such command. UpdateEditCommands reads this flag so
  // that a selection does not enable an item with nothing behind it.
  shellItemLive_ = !placeholders_.contains("StringShellExecute");
  editorMenu_->addAction(shellItem_);
  editorMenu_->addAction(CommandOrPlaceholder("DocumentInfo", U("文書情報(&B)")));
  editorMenu_->addSeparator();
  contextConvert_ = editorMenu_->addMenu(U(kConvertSubmenuCaption));
  FillConvertMenu(contextConvert_);
  addEditing(editorMenu_, "pmn");

  editMenu2_ = new QMenu(window_);
  editMenu2_->setObjectName("EditMenu2");
  for (const TTagged& t : undoItems) addTagged(editMenu2_, "pmn2", t);
  addEditing(editMenu2_, "pmn2");

  for (QMenu* m : {editorMenu_, editMenu2_}) {
    connect(m, &QMenu::aboutToShow, this, [this, m] { PrepareContextMenu(m); });
  }
  // The clipboard signal comes only on a change, so the new paste items take their first state
  // from this call.
  OnClipboardChanged();
}

// Runs just before the menu opens, so these items need no upkeep while it is closed. The paste
// items are left out because OnClipboardChanged keeps them current. With a word field as target, e
// is null and the items set here are disabled.
void TEditCommands::PrepareContextMenu(QMenu* menu) {
  const QString prefix = menu == editorMenu_ ? "pmn" : "pmn2";
  const TEditor* e = FocusedEditor();
  const bool selection = e && e->Model().SelLength() > 0;
  items_.value(prefix + "Undo")->setEnabled(e && e->Model().CanUndo());
  items_.value(prefix + "Redo")->setEnabled(e && e->Model().CanRedo());
  for (const char* name : {"Cut", "Copy", "Delete"}) items_.value(prefix + name)->setEnabled(selection);
  if (menu == editorMenu_) contextConvert_->menuAction()->setEnabled(selection);
}

// ---- running the commands ---------------------------------------------------------------

void TEditCommands::RunOn(TEditor* e, TEdit edit) {
  switch (edit) {
    case TEdit::Undo: e->Undo(); break;
    case TEdit::Redo: e->Redo(); break;
    case TEdit::Cut: e->Cut(); break;
    case TEdit::Copy: e->Copy(); break;
    case TEdit::Paste: e->Paste(); break;
    case TEdit::PasteBox: e->PasteBox(); break;
    case TEdit::Delete: e->DeleteSelection(); break;
    case TEdit::SelectAll: e->SelectAll(); break;
    case TEdit::BoxMode: break;  // the callers know which check leads
    case TEdit::LineBreak: e->ReplaceSelection("\r\n"); break;
    case TEdit::Space: e->ReplaceSelection(" "); break;
  }
}

void TEditCommands::PasteIntoField() {
  QWidget* w = targets_[static_cast<std::size_t>(focusTarget_)];
  auto* combo = qobject_cast<QComboBox*>(w);
  QLineEdit* field = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
  if (field) field->paste();
}

void TEditCommands::RunFromMenu(TEdit edit) {
  TEditor* e = FocusedEditor();
  // Undo and redo return early and refresh only their own two states. They skip
  // UpdateEditCommands, so they do not route the selection or set the cut and copy states.
  if (edit == TEdit::Undo || edit == TEdit::Redo) {
    if (!e) return;
    RunOn(e, edit);
    SetUndoRedoFrom(e);
    return;
  }
  if (edit == TEdit::BoxMode) {
    const bool on = Command("EditBoxMode")->isChecked();  // it has just checked or unchecked itself
    SetBoxModeChecks(on);
    if (e) e->SetBoxMode(on);
  } else if (e) {
    RunOn(e, edit);
  } else if (edit == TEdit::Paste || edit == TEdit::PasteBox) {
    PasteIntoField();
  }
  UpdateEditCommands();
}

// The counterpart of RunFromMenu for the popup items. It has no word-field branch, and undo and
// redo go through the full UpdateEditCommands here.
void TEditCommands::RunFromContextMenu(TEdit edit, QAction* item) {
  TEditor* e = FocusedEditor();
  if (!e) return;
  if (edit == TEdit::BoxMode) {
    const bool on = item->isChecked();  // it has just checked or unchecked itself
    SetBoxModeChecks(on);
    e->SetBoxMode(on);
  } else {
    RunOn(e, edit);
  }
  UpdateEditCommands();
}

void TEditCommands::SetUndoRedoFrom(const TEditor* e) {
  Command("EditUndo")->setEnabled(e->Model().CanUndo());
  Command("EditRedo")->setEnabled(e->Model().CanRedo());
}

// setChecked does not emit triggered, so matching the three checks cannot start the box-mode
// command again. The context items are missing until BuildMenus has run, hence the null test.
void TEditCommands::SetBoxModeChecks(bool on) {
  Command("EditBoxMode")->setChecked(on);
  for (const char* name : {"pmnBoxmode", "pmn2BoxMode"}) {
    if (QAction* item = items_.value(name)) item->setChecked(on);
  }
}

void TEditCommands::UpdateEditCommands() {
  if (!sink_) return;
  if (shellItem_) shellItem_->setEnabled(false);
  QAction* convert = sink_->Action(U(kConvertMenuName));
  const TEditor* e = FocusedEditor();
  if (e) {
    const bool selection = e->Model().SelLength() > 0;
    for (const char* name : {"EditCut", "EditDelete", "EditCopy"}) Command(name)->setEnabled(selection);
    convert->setEnabled(focusTarget_ == ftEditor1 && selection);
    SetUndoRedoFrom(e);
    if (focusTarget_ == ftEditor1 && shellItem_ && shellItemLive_) shellItem_->setEnabled(selection);
    // The checks show the focused control's box mode, also after the control
    // left box mode by itself (select all, a double-click).
    SetBoxModeChecks(e->BoxMode());
    if (!mouseSelecting_) {
      // Always the main editor's selection, whichever editor has the focus.
      router_.RouteEditorSelection();
    }
  } else {
    for (const char* name : {"EditCut", "EditDelete", "EditCopy", "EditUndo", "EditRedo"}) {
      Command(name)->setEnabled(false);
    }
    convert->setEnabled(false);
  }
}

void TEditCommands::OnClipboardChanged() {
  // The clipboard may give no mime data at all, which counts as no text. The null tests below
  // cover a change that arrives before the commands or the menus exist.
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  const bool text = mime && mime->hasText();
  for (const char* name : {"EditPaste", "EditPasteBox"}) {
    if (QAction* a = sink_ ? Command(name) : nullptr) a->setEnabled(text);
  }
  for (const char* name : {"pmnPaste", "pmn2Paste", "pmnBoxPaste", "pmn2BoxPaste"}) {
    if (QAction* item = items_.value(name)) item->setEnabled(text);
  }
}

bool TEditCommands::ConfirmClearLargeClipboard() {
  // Bytes as the user knows them from the selection: a line break counts two.
  QString text = QGuiApplication::clipboard()->text();
  // Pairs are replaced before single carriage returns; the other way round, each "\r\n" would
  // become two line feeds and count double. The sum below then adds one extra byte for each line
  // feed.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  const std::size_t bytes = Cp932Width(text.toStdString()) + static_cast<std::size_t>(text.count('\n'));
  // A text of exactly 6000 bytes is not asked about, one of 6001 is. No and Cancel both give
  // false, so the caller cannot tell them apart.
  if (bytes <= kLargeClipboardBytes) return false;
  return messages_.Confirm(window_, U("クリップボードに大きなデータが残っています。削除しますか"),
                           TButtons::YesNoCancel) == TAnswer::Yes;
}

// ---- bookmarks ---------------------------------------------------------------------------

void TEditCommands::ToggleBookmark(TEditor* e, int n) {
  editor::EditorModel& m = e->Model();
  const std::size_t row = m.CaretRow();
  // Each bookmark number is one bit of the row's mask: number 3 is tested with 1 << 3 = 8, so a
  // row can carry several bookmarks. In a document without rows nothing is set.
  if (m.RowBookmarks(row) & (1u << n)) {
    m.RemoveBookmark(n, row);
    bookmarkOn_[static_cast<std::size_t>(n)] = false;
  } else if (m.RowCount() > 0) {
    m.PutBookmark(n, row);  // the control takes it off any other row
    bookmarkOn_[static_cast<std::size_t>(n)] = true;
  }
  ShowBookmarkChecks(n);
  e->Refresh();
}

void TEditCommands::JumpToBookmark(TEditor* e, int n) {
  // The jump items are checkable only to show the bookmark's state.
  ShowBookmarkChecks(n);
  // A failed jump leaves the caret where it was, so the command states need no update.
  if (e->GotoBookmark(n)) UpdateEditCommands();
}

// Brings all four actions of a number in line with bookmarkOn_. For n = 3 these are BookMark04 and
// Jump04 in the sink and Set3 and Jmp3 in the context menu.
void TEditCommands::ShowBookmarkChecks(int n) {
  const bool on = bookmarkOn_[static_cast<std::size_t>(n)];
  const QString number = QString("%1").arg(n + 1, 2, 10, QChar('0'));
  for (const QString& name : {"BookMark" + number, "Jump" + number}) sink_->Action(name)->setChecked(on);
  for (const QString& name : {QString("Set%1").arg(n), QString("Jmp%1").arg(n)}) {
    if (QAction* item = items_.value(name)) item->setChecked(on);
  }
}

// ---- caret and line numbers -----------------------------------------------------------------

void TEditCommands::MoveCaret(int move) {
  TEditor* e = FocusedEditor();
  if (!e) return;
  editor::EditorModel& m = e->Model();
  switch (move) {
    case cmUp:
      if (m.CaretRow() > 0) m.MoveUp();
      break;
    case cmDown: m.MoveDown(); break;
    case cmLeft:
      // At the start of the document (or of a selection there) nothing happens at all.
      if ((m.HasSelection() ? m.SelStart() : m.CaretOffset()) == 0) return;
      m.MoveLeft();  // at column 0 with Caret.NextLine: the end of the row above
      break;
    case cmRight: m.MoveRight(); break;  // at a row's end with Caret.NextLine: the start of the next
    case cmRowStart: m.MoveRowStart(); break;
    case cmRowEnd: m.MoveRowEnd(); break;
    case cmFileTop: m.SetCaretOffset(0); break;
    case cmFileEnd: m.SetCaretOffset(m.TextLength()); break;
  }
  // The moves above change only the model, so the view has to be scrolled and repainted here.
  e->ScrollCaretIntoView();
  e->Refresh();
  UpdateEditCommands();
}

void TEditCommands::SetLineNumberMode(int mode) {
  TEditor* e1 = editor1_;
  editor::LeftbarOptions bar = e1->Leftbar();
  bar.Visible = mode != 0;
  if (mode != 0) {
    bar.ShowNumber = true;
    bar.NumberMode = mode == 1 ? editor::nmRow : editor::nmLine;
  }
  e1->SetLeftbar(bar);
  lineNumbers_->actions().at(mode)->setChecked(true);
  emit LineNumberModeChanged();
}

void TEditCommands::CheckLineNumberCommand() {
  const editor::LeftbarOptions& bar = editor1_->Leftbar();
  const int mode = !bar.Visible ? 0 : bar.NumberMode == editor::nmLine ? 2 : 1;
  lineNumbers_->actions().at(mode)->setChecked(true);
}

// ---- events of the targets ----------------------------------------------------------------

void TEditCommands::OnFocusChanged(QWidget* now) {
  // The focus may lie on a part of a control (the line edit of the combo box).
  for (QWidget* w = now; w; w = w->parentWidget()) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      if (targets_[i] == w) {
        focusTarget_ = static_cast<int>(i);
        UpdateEditCommands();
        return;
      }
    }
    if (w == window_) return;
  }
}

bool TEditCommands::eventFilter(QObject* watched, QEvent* event) {
  // Keys reach the controls, the mouse their viewports.
  const bool isEditor = qobject_cast<TEditor*>(watched) != nullptr;
  const bool inEditor1 = watched == editor1_->viewport();
  switch (event->type()) {
    case QEvent::KeyRelease:
      if (isEditor) UpdateEditCommands();
      break;
    case QEvent::InputMethod:
      // Text from the input method comes without key releases.
      if (isEditor && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) {
        QMetaObject::invokeMethod(this, &TEditCommands::UpdateEditCommands, Qt::QueuedConnection);
      }
      break;
    case QEvent::MouseButtonPress:
      // Only the left button selects; a right press opens the context menu,
      // which takes its release.
      if (inEditor1) mouseSelecting_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      break;
    case QEvent::MouseButtonRelease:
      if (isEditor) break;
      if (inEditor1) mouseSelecting_ = false;
      UpdateEditCommands();
      break;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::DragLeave:
    case QEvent::Drop:
      // The button is up, whoever took its release (a drag, a popup).
      if (inEditor1 && mouseSelecting_ &&
          (event->type() != QEvent::MouseMove || static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)) {
        mouseSelecting_ = false;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lumora::app
