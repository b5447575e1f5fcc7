/*
 * Builds a tabbed form from a copy of the properties and reads the copy back from the controls.
 * The constructor creates the check and spin boxes by name through Check and Spin, which also file
 * them in maps; Prop looks the same names up again, so the two lists of names must agree. Colours
 * take another path: buttons only display them, and the current values live in colors_ until Prop
 * collects them. Edit runs the whole cycle, from AssignFrom through the modal dialog to AssignTo,
 * and leaves the control untouched on cancel.
 */
#include "editor/view/teditorpropdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/view/accessiblenames.h"

namespace lumora::editor {

// Shared by all dialogs and read at each click, so a replacement also takes effect in a dialog
// already open. An invalid colour as the answer means cancelled.
std::function<QColor(const QColor&, QWidget*)> TEditorPropDialog::pickColor = [](const QColor& initial,
                                                                                 QWidget* parent) {
  return QColorDialog::getColor(initial, parent);
};

namespace {

// The dialog's texts in the interface's language: the program installs the
// translation, under the one context all of its texts share.
QString U(const char* japanese) { return QCoreApplication::translate("Lumora", japanese); }

// Ties a colour member to its key and caption; the constructor and Prop both walk the table of
// these.
struct ColorRole {
  const char* name;
  const char* caption;
  QColor EditorColors::*member;
};

// The rows appear on the colour tab in this order. The name is the key into colors_ and, after the
// prefix color, the button's object name, as in colorUrl.
const ColorRole kColorRoles[] = {
    {"Background", "背景色", &EditorColors::Background},
    {"Text", "文字色", &EditorColors::Text},
    {"SelectText", "選択文字色", &EditorColors::SelectText},
    {"SelectBack", "選択背景色", &EditorColors::SelectBack},
    {"Url", "URL", &EditorColors::Url},
    {"Mail", "メールアドレス", &EditorColors::Mail},
    {"EofMark", "EOFマーク", &EditorColors::EofMark},
    {"RetMark", "改行マーク", &EditorColors::RetMark},
    {"UnderlineMark", "アンダーライン", &EditorColors::UnderlineMark},
};

}  // namespace

// The name serves twice, as object name and as key for Prop; a repeated name would replace the
// earlier box in the map, and Prop would no longer read that one.
QCheckBox* TEditorPropDialog::Check(const char* name, const QString& caption, bool on) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(on);
  checks_[QString::fromLatin1(name)] = box;
  return box;
}

// The ranges passed in match those of the field table in teditorprop.cpp, so a number entered here
// is accepted when the stored text is parsed; change both together.
QSpinBox* TEditorPropDialog::Spin(const char* name, int lo, int hi, int value) {
  auto* spin = new QSpinBox(this);
  spin->setObjectName(QString::fromLatin1(name));
  // The range must come before the value: a new spin box allows 0 to 99, and the default undo
  // count of 100 would be cut to 99.
  spin->setRange(lo, hi);
  spin->setValue(value);
  spins_[QString::fromLatin1(name)] = spin;
  return spin;
}

void TEditorPropDialog::ShowColor(QPushButton* button, const QColor& c) {
  button->setText(c.name());
  // The text colour follows the background's lightness, 0 to 255: white (255) gets black text,
  // black (0) gets white.
  button->setStyleSheet(QStringLiteral("background:%1; color:%2").arg(c.name(), c.lightness() > 128 ? "black" : "white"));
}

TEditorPropDialog::TEditorPropDialog(const TEditorProp& p, QWidget* parent) : QDialog(parent), base_(p) {
  setWindowTitle(U("エディタの詳細設定"));
  auto* tabs = new QTabWidget(this);

  // Display: font, ruler, left bar, marks, links, margins, undo.
  auto* display = new QWidget;
  auto* dl = new QVBoxLayout(display);
  auto* fontBox = new QGroupBox(U("フォント"));
  auto* fl = new QFormLayout(fontBox);
  fontName_ = new QFontComboBox(this);
  fontName_->setObjectName(QStringLiteral("fontName"));
  fontName_->setCurrentFont(QFont(p.FontName));
  // The font may not be installed, and the box could then show another one; setting the text keeps
  // the given name, which Prop reads back.
  fontName_->setEditText(p.FontName);
  fontSize_ = Spin("fontSize", 1, 200, p.FontSize);
  fl->addRow(U("フォント名(&F)"), fontName_);
  fl->addRow(U("サイズ(&S)"), fontSize_);
  dl->addWidget(fontBox);

  auto* barBox = new QGroupBox(U("ルーラーと行番号"));
  auto* bl = new QGridLayout(barBox);
  bl->addWidget(Check("rulerVisible", U("ルーラーを表示(&R)"), p.Ruler.Visible), 0, 0);
  bl->addWidget(Check("leftbarVisible", U("レフトバーを表示(&L)"), p.Leftbar.Visible), 1, 0);
  bl->addWidget(Check("leftbarShowNumber", U("行番号を表示(&N)"), p.Leftbar.ShowNumber), 1, 1);
  numberMode_ = new QComboBox(this);
  numberMode_->setObjectName(QStringLiteral("leftbarNumberMode"));
  numberMode_->addItem(U("表示行ごと"));
  numberMode_->addItem(U("改行ごと（実際の行）"));
  // Index 1 is the second item added above; Prop relies on the same order, so the items cannot be
  // swapped without changing both.
  numberMode_->setCurrentIndex(p.Leftbar.NumberMode == nmLine ? 1 : 0);
  bl->addWidget(new QLabel(U("番号の数え方")), 2, 0);
  bl->addWidget(numberMode_, 2, 1);
  bl->addWidget(new QLabel(U("桁数")), 3, 0);
  bl->addWidget(Spin("leftbarColumn", 1, 12, p.Leftbar.Column), 3, 1);
  dl->addWidget(barBox);

  auto* markBox = new QGroupBox(U("マーク"));
  auto* ml = new QGridLayout(markBox);
  ml->addWidget(Check("retMark", U("改行マーク(&K)"), p.Marks.RetMark), 0, 0);
  ml->addWidget(Check("eofMark", U("EOFマーク(&E)"), p.Marks.EofMark), 0, 1);
  ml->addWidget(Check("underlineMark", U("カーソル行アンダーライン(&U)"), p.Marks.Underline), 1, 0);
  ml->addWidget(Check("viewUrl", U("URLを強調(&H)"), p.View.Url), 2, 0);
  ml->addWidget(Check("viewMail", U("メールアドレスを強調(&M)"), p.View.Mail), 2, 1);
  dl->addWidget(markBox);

  auto* marginBox = new QGroupBox(U("間隔（ピクセル）"));
  auto* gl = new QFormLayout(marginBox);
  gl->addRow(U("文字間"), Spin("marginCharacter", 0, 32, p.Margin.Character));
  gl->addRow(U("行間"), Spin("marginLine", 0, 64, p.Margin.Line));
  gl->addRow(U("左余白"), Spin("marginLeft", 0, 200, p.Margin.Left));
  gl->addRow(U("アンドゥの回数"), Spin("undoListMax", 0, 100000, p.UndoListMax));
  dl->addWidget(marginBox);
  dl->addStretch();
  tabs->addTab(display, U("表示"));

  // Colours.
  auto* colours = new QWidget;
  auto* cl = new QFormLayout(colours);
  for (const ColorRole& r : kColorRoles) {
    const QString name = QString::fromLatin1(r.name);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("color") + name);
    // The starting colour goes into the map as well, as Prop reads every role from there, picked
    // or not.
    colors_[name] = p.Colors.*(r.member);
    colorButtons_[name] = button;
    ShowColor(button, colors_[name]);
    // name and button are captured by value because both are locals of this loop pass, gone by the
    // time of a click.
    connect(button, &QPushButton::clicked, this, [this, name, button] {
      const QColor c = pickColor(colors_[name], this);
      // Cancelling the colour dialog gives an invalid colour; map and button then stay as they
      // are.
      if (!c.isValid()) return;
      colors_[name] = c;
      ShowColor(button, c);
    });
    cl->addRow(U(r.caption), button);
  }
  tabs->addTab(colours, U("色"));

  // Wrap.
  auto* wrap = new QWidget;
  auto* wl = new QFormLayout(wrap);
  wl->addRow(Check("wordWrap", U("ワードラップ(&W)"), p.WordWrap));
  wl->addRow(U("折り返し桁数"), Spin("wrapWidth", 1, 10000, p.WrapWidth));
  wl->addRow(Check("wrapLeading", U("禁則処理(&O)"), p.WrapOption.Leading));
  wl->addRow(Check("wrapFollowPunctuation", U("句読点のぶら下げ(&P)"), p.WrapOption.FollowPunctuation));
  wl->addRow(Check("wrapFollowRetMark", U("改行マークのぶら下げ(&B)"), p.WrapOption.FollowRetMark));
  wl->addRow(Check("wrapWordBreak", U("英文ワードラップ(&E)"), p.WrapOption.WordBreak));
  tabs->addTab(wrap, U("折り返し"));

  // Caret.
  auto* caret = new QWidget;
  auto* kl = new QFormLayout(caret);
  const CaretOptions& c = p.Caret;
  kl->addRow(Check("caretNextLine", U("行頭から行末，行末から行頭へ移動"), c.NextLine));
  kl->addRow(Check("caretFreeCaret", U("フリーカーソル"), c.FreeCaret));
  kl->addRow(Check("caretFreeRow", U("フリーロウ"), c.FreeRow));
  kl->addRow(Check("caretKeepCaret", U("カーソル横位置を記憶"), c.KeepCaret));
  kl->addRow(Check("caretLockScroll", U("縦スクロールでカーソル保存"), c.LockScroll));
  kl->addRow(Check("caretAutoIndent", U("オートインデント"), c.AutoIndent));
  kl->addRow(Check("caretTabIndent", U("タブインデント"), c.TabIndent));
  kl->addRow(Check("caretPrevSpaceIndent", U("スペースでインデント"), c.PrevSpaceIndent));
  kl->addRow(Check("caretSoftTab", U("タブをスペースに展開"), c.SoftTab));
  kl->addRow(U("タブ幅"), Spin("caretTabSpaceCount", 1, 64, c.TabSpaceCount));
  kl->addRow(Check("caretRowSelect", U("行単位選択"), c.RowSelect));
  tabs->addTab(caret, U("カーソル"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(tabs);
  top->addWidget(buttons);
  tabs->setAccessibleName(QStringLiteral("設定の種類"));
  NameControlsForScreenReaders(this);
}

TEditorProp TEditorPropDialog::Prop() const {
  // Starting from the copy given to the constructor carries over what has no control here: the top
  // margin and the three line-break character sets.
  TEditorProp p = base_;
  // at() throws for a name the constructor did not register, so a misspelt name fails on the first
  // call instead of reading as off.
  auto on = [this](const char* n) { return checks_.at(QString::fromLatin1(n))->isChecked(); };
  auto val = [this](const char* n) { return spins_.at(QString::fromLatin1(n))->value(); };
  const QString family = fontName_->currentText().trimmed();
  // A blank font name is no choice: the name from base_ stays.
  if (!family.isEmpty()) p.FontName = family;
  p.FontSize = fontSize_->value();
  p.Ruler.Visible = on("rulerVisible");
  p.Leftbar.Visible = on("leftbarVisible");
  p.Leftbar.ShowNumber = on("leftbarShowNumber");
  p.Leftbar.NumberMode = numberMode_->currentIndex() == 1 ? nmLine : nmRow;
  p.Leftbar.Column = val("leftbarColumn");
  p.Marks.RetMark = on("retMark");
  p.Marks.EofMark = on("eofMark");
  p.Marks.Underline = on("underlineMark");
  p.View.Url = on("viewUrl");
  p.View.Mail = on("viewMail");
  p.Margin.Character = val("marginCharacter");
  p.Margin.Line = val("marginLine");
  p.Margin.Left = val("marginLeft");
  p.UndoListMax = val("undoListMax");
  for (const ColorRole& r : kColorRoles) p.Colors.*(r.member) = colors_.at(QString::fromLatin1(r.name));
  p.WordWrap = on("wordWrap");
  p.WrapWidth = val("wrapWidth");
  p.WrapOption.Leading = on("wrapLeading");
  p.WrapOption.FollowPunctuation = on("wrapFollowPunctuation");
  p.WrapOption.FollowRetMark = on("wrapFollowRetMark");
  p.WrapOption.WordBreak = on("wrapWordBreak");
  p.Caret.NextLine = on("caretNextLine");
  p.Caret.FreeCaret = on("caretFreeCaret");
  p.Caret.FreeRow = on("caretFreeRow");
  p.Caret.KeepCaret = on("caretKeepCaret");
  p.Caret.LockScroll = on("caretLockScroll");
  p.Caret.AutoIndent = on("caretAutoIndent");
  p.Caret.TabIndent = on("caretTabIndent");
  p.Caret.PrevSpaceIndent = on("caretPrevSpaceIndent");
  p.Caret.SoftTab = on("caretSoftTab");
  p.Caret.TabSpaceCount = val("caretTabSpaceCount");
  p.Caret.RowSelect = on("caretRowSelect");
  return p;
}

bool TEditorPropDialog::Edit(TEditor& editor, QWidget* parent) {
  TEditorProp copy;
  copy.AssignFrom(editor);
  TEditorPropDialog dialog(copy, parent);
  // exec() blocks here with its own event loop, so the editor must stay alive until the dialog
  // closes.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Prop().AssignTo(editor);
  return true;
}

}  // namespace lumora::editor
