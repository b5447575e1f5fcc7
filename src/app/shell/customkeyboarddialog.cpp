/*
 * Lets the user give keys to commands and take them away, working on a private copy of the
 * settings. Choosing a category fills the command list, choosing a command fills its current keys,
 * and a key pressed in the field or picked from the defined list shows which command owns it.
 * Assign and Remove change working_ and then rebuild both key lists from it, so the lists are
 * views and hold no state of their own. The caller reads Working() once the dialog has been
 * accepted.
 */
#include "app/shell/customkeyboarddialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "core/shell/commandtable.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Keys that cannot be shortcuts without Ctrl or Alt: what they type.
bool TypesACharacter(const QKeyEvent* e) {
  // The keypad flag is masked out so that it does not count as a modifier here. With Ctrl, Alt or
  // Meta held the press is a shortcut, on the keypad or not.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
  // Keypad keys are refused as a group, including those that type nothing.
  if (e->modifiers() & Qt::KeypadModifier) return true;
  const int key = e->key();
  // Space itself lies outside the first range, so it can be assigned. A is 0x41 and falls inside
  // it, while F5 is 0x01000034, above both ranges, and passes as a shortcut.
  return (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde) || (key >= Qt::Key_nobreakspace && key <= Qt::Key_ydiaeresis);
}

// Holding Ctrl to press Ctrl+K first sends a key press for Ctrl alone; this test keeps that press
// out of the field.
bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}
}  // namespace

// Builds the widgets, connects them and only then selects the first category, because that
// selection has to reach ShowCategory through its connection to fill the command list.
TfrmCustomKeyboard::TfrmCustomKeyboard(TKeyboardSettings working, TMessageDialogs& messages, QWidget* parent)
    : QDialog(parent), working_(std::move(working)), messages_(messages) {
  setObjectName("frmCustomKeyboard");
  setWindowTitle(U("キーボードのユーザー設定"));
  lbCategories = new QListWidget(this);
  lbCategories->setObjectName("lbCategories");
  lbCommands = new QListWidget(this);
  lbCommands->setObjectName("lbCommands");
  lbCommands->setSortingEnabled(true);
  lbCategories->setMinimumWidth(fontMetrics().horizontalAdvance(U("ブックマーク")) + 40);
  lbCommands->setMinimumWidth(fontMetrics().horizontalAdvance("M_WndAlwaysForeGround") + 30);
  edNewShortcut = new QLineEdit(this);
  edNewShortcut->setObjectName("edNewShortcut");
  // Puts eventFilter ahead of the line edit's own key handling.
  edNewShortcut->installEventFilter(this);
  lblCurrent = new QLabel(U("現在の割り当て："), this);
  lblCurrent->setObjectName("lblCurrent");
  lblAssignedTo = new QLabel(this);
  lblAssignedTo->setObjectName("lblAssignedTo");
  lbCurrentKeys = new QListWidget(this);
  lbCurrentKeys->setObjectName("lbCurrentKeys");
  lbDefinedList = new QListWidget(this);
  lbDefinedList->setObjectName("lbDefinedList");
  lbDefinedList->setSortingEnabled(true);
  lblDescription = new QLabel(this);
  lblDescription->setObjectName("lblDescription");
  lblDescription->setWordWrap(true);
  btnAssign = new QPushButton(U("割り当て(&A)"), this);
  btnAssign->setObjectName("btnAssign");
  btnRemove = new QPushButton(U("削除"), this);
  btnRemove->setObjectName("btnRemove");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);

  auto* grid = new QGridLayout(this);
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(U(text), this);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("分類(&C):", lbCategories), 0, 0);
  grid->addWidget(lbCategories, 1, 0, 5, 1);
  grid->addWidget(label("コマンド(&O):", lbCommands), 0, 1);
  grid->addWidget(lbCommands, 1, 1, 5, 1);
  grid->addWidget(label("割り当てるキーを押してください(&N):", edNewShortcut), 0, 2);
  grid->addWidget(edNewShortcut, 1, 2);
  auto* assigned = new QHBoxLayout;
  assigned->addWidget(lblCurrent);
  assigned->addWidget(lblAssignedTo, 1);
  grid->addLayout(assigned, 2, 2);
  grid->addWidget(label("現在のキー(&U)", lbCurrentKeys), 3, 2);
  grid->addWidget(lbCurrentKeys, 4, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAssign);
  buttons->addWidget(btnRemove);
  grid->addLayout(buttons, 5, 2);
  grid->addWidget(label("定義済みリスト：", lbDefinedList), 0, 3);
  grid->addWidget(lbDefinedList, 1, 3, 5, 1);
  auto* box = new QGroupBox(U("説明"), this);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(lblDescription);
  grid->addWidget(box, 6, 0, 1, 3);
  auto* end = new QHBoxLayout;
  end->addStretch();
  end->addWidget(btnOK);
  end->addWidget(btnCancel);
  grid->addLayout(end, 6, 3);

  connect(lbCategories, &QListWidget::currentRowChanged, this, [this] { ShowCategory(); });
  connect(lbCommands, &QListWidget::currentRowChanged, this, [this] { ShowCommand(); });
  // Choosing an existing key enables Remove and switches Assign off until a key is entered again.
  connect(lbCurrentKeys, &QListWidget::currentRowChanged, this, [this](int row) {
    btnAssign->setEnabled(false);
    btnRemove->setEnabled(row >= 0);
  });
  connect(lbDefinedList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Cuts at the last equals sign, since the key itself may contain one: a line such as
    // Ctrl+==Name gives Ctrl+=.
    edNewShortcut->setText(item->text().section('=', 0, -2));
    lblDescription->clear();
    // setText emits no textChanged when the text stays the same, and that handler does not look up
    // the owner anyway, so the lookup is called directly.
    KeyEntered();
  });
  // Emptying the field, by Backspace or through ShowCategory, hides the owner labels here;
  // KeyEntered shows them again.
  connect(edNewShortcut, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.isEmpty()) {
      lblCurrent->hide();
      lblAssignedTo->hide();
    }
    btnAssign->setEnabled(!t.isEmpty() && lbCommands->currentRow() >= 0);
  });
  connect(btnAssign, &QPushButton::clicked, this, &TfrmCustomKeyboard::Assign);
  connect(btnRemove, &QPushButton::clicked, this, &TfrmCustomKeyboard::Remove);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The categories in their sorted order; the first one shown and focused.
  QStringList categories;
  for (const std::string& c : CommandCategories()) categories << Q(c);
  categories.sort();
  // Shown in the window's language; the table's own name is kept for the lookup.
  for (const QString& c : categories) {
    auto* item = new QListWidgetItem(U(c.toStdString()), lbCategories);
    item->setData(Qt::UserRole, c);
  }
  lblCurrent->hide();
  lblAssignedTo->hide();
  btnAssign->setEnabled(false);
  btnRemove->setEnabled(false);
  lbCategories->setCurrentRow(0);
  lbCategories->setFocus();
  lblDescription->clear();
  ShowDefinedList();
}

QString TfrmCustomKeyboard::SelectedCommand() const {
  const QListWidgetItem* item = lbCommands->currentItem();
  // Undoes the prefix ShowCategory adds, so the two must change together: M_kbdSetting gives
  // kbdSetting. With no command selected the name is empty.
  return item ? item->text().mid(2) : QString();
}

void TfrmCustomKeyboard::ShowCategory() {
  lbCommands->clear();
  const std::string category = lbCategories->currentItem() ? lbCategories->currentItem()->data(Qt::UserRole).toString().toStdString() : "";
  for (const TCommandSpec& c : CommandTable()) {
    if (c.category == category) lbCommands->addItem("M_" + Q(c.name));
  }
  edNewShortcut->clear();
  lbCurrentKeys->clear();
}

void TfrmCustomKeyboard::ShowCommand() {
  const QString name = SelectedCommand();
  const TCommandSpec* spec = FindCommand(name.toStdString());
  const QString shown = captionOf ? captionOf(name) : QString();
  // Prefers the live caption from captionOf, then the table's caption, and shows nothing for a
  // name found in neither.
  lblDescription->setText(!shown.isEmpty() ? shown : spec ? Q(WithoutAccelerator(spec->caption)) : QString());
  ShowCurrentKeys();
  // A key still in the field from the previous command does not carry over: it must be pressed or
  // picked again before Assign is enabled.
  btnAssign->setEnabled(false);
  btnRemove->setEnabled(false);
}

void TfrmCustomKeyboard::ShowCurrentKeys() {
  lbCurrentKeys->clear();
  for (const std::string& k : KeysOf(working_, SelectedCommand().toStdString())) lbCurrentKeys->addItem(Q(k));
}

void TfrmCustomKeyboard::ShowDefinedList() {
  lbDefinedList->clear();
  for (const std::string& line : DefinedKeyList(working_)) lbDefinedList->addItem(Q(line));
}

// Returns true for each key press in the field, so neither the line edit nor the dialog acts on
// it: Enter does not press OK and Tab does not move the focus. Esc and Backspace without modifiers
// act on the dialog and the field, so they cannot be entered as shortcuts by pressing them. Other
// events go to the base class.
bool TfrmCustomKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edNewShortcut || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* e = static_cast<QKeyEvent*>(event);
  // Characters are never typed into the field: every key is taken here.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    reject();
  } else if (e->key() == Qt::Key_Backspace && e->modifiers() == Qt::NoModifier) {
    edNewShortcut->clear();
  } else if (!TypesACharacter(e) && !IsModifierKey(e->key())) {
    // Without the mask, Ctrl with the keypad's 5 would be a different sequence from Ctrl+5.
    const QKeySequence seq(e->keyCombination().toCombined() & ~Qt::KeypadModifier);
    const std::string text = ShortcutTextFromPortable(seq.toString(QKeySequence::PortableText).toStdString());
    // A key that has no text form leaves the field as it was.
    if (!text.empty()) {
      edNewShortcut->setText(Q(text));
      edNewShortcut->end(false);
      KeyEntered();
    }
  }
  return true;
}

// Looks the owner up in working_, so changes made since the dialog opened count. The button is
// enabled even for a key that is taken; the refusal comes later, in Assign.
void TfrmCustomKeyboard::KeyEntered() {
  const std::string text = edNewShortcut->text().toStdString();
  if (text.empty()) return;
  lblCurrent->show();
  lblAssignedTo->show();
  const std::string command = CommandOfKey(working_, text);
  const TCommandSpec* spec = FindCommand(command);
  lblAssignedTo->setText(command.empty() ? "[Unassigned]" : "[" + U(spec ? spec->category : "") + "] M_" + Q(command));
  btnAssign->setEnabled(lbCommands->currentRow() >= 0);
}

void TfrmCustomKeyboard::Assign() {
  const QString command = SelectedCommand();
  const std::string key = CanonicalShortcutText(edNewShortcut->text().toStdString());
  if (command.isEmpty() || key.empty()) {
    messages_.Beep();
    edNewShortcut->setFocus();
    return;
  }
  // Any owner stops the assignment, so a key is not moved silently from one command to another.
  if (!CommandOfKey(working_, key).empty()) {
    messages_.Show(this, TMessageKind::Warning, U("登録済みです。まず削除してください。"));
    return;
  }
  if (!AssignKey(working_, command.toStdString(), key)) {
    messages_.Beep();
    edNewShortcut->setFocus();
    return;
  }
  ShowCurrentKeys();
  ShowDefinedList();
}

void TfrmCustomKeyboard::Remove() {
  const QListWidgetItem* item = lbCurrentKeys->currentItem();
  if (!item) return;
  // Has to run before ShowCurrentKeys, which clears the list and so deletes the item whose text is
  // read here.
  RemoveKey(working_, SelectedCommand().toStdString(), item->text().toStdString());
  ShowCurrentKeys();
  ShowDefinedList();
  btnRemove->setEnabled(false);
}

}  // namespace lumora::app
