/*
 * Builds the tabbed settings dialog and copies values between its controls and an editor property
 * object handed in by the caller. The constructor creates the pages without stored values, so the
 * caller fills the controls first, runs the dialog and reads them back after OK; accepting by
 * itself saves nothing. Editor options travel through ReadEditorOptions and WriteEditorOptions,
 * the dictionary list through SetDictionaries and Dictionaries, and the remaining values through
 * the public controls. The shell buttons work right away, and Button1 can write to the editor
 * itself and then closes the dialog as rejected.
 */
#include "app/settings/formsetting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "app/settings/settingsdialogs.h"
#include "app/settings/shellintegration.h"
#include "editor/view/accessiblenames.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorprop.h"
#include "app/common/uitext.h"

namespace lumora::app {
namespace {

using ui::U;

// Programs here carry no extension: the chooser offers every file.
constexpr const char* kProgramFilter = "すべてのファイル(*)|*";

// Gives back the pointer with its own type, so a control can be created, named and stored in its
// member in one expression. A null hint leaves the widget without a tooltip. The name is read as
// Latin-1 while the hint goes through U, so Japanese text belongs in the hint.
template <typename T>
T* Named(T* w, const char* name, const char* hint = nullptr) {
  w->setObjectName(QString::fromLatin1(name));
  if (hint) w->setToolTip(U(hint));
  return w;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, const char* hint) {
  return Named(new QCheckBox(U(caption), parent), name, hint);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint) {
  return Named(new QPushButton(U(caption), parent), name, hint);
}

}  // namespace

// The members are plain pointers owned through the Qt parent tree: a page is created without a
// parent and gets one from addTab, and its controls are deleted with it. The editor, dialogs and
// shell are not owned and must outlive the dialog.
TFormSetting::TFormSetting(editor::TEditor* editor, TSettingsDialogs& dialogs, TShellIntegration& shell,
                           QWidget* parent)
    : QDialog(parent), editor_(editor), dialogs_(dialogs), shell_(shell) {
  setObjectName("FormSetting");
  setWindowTitle(U("設定"));
  PageControl1 = Named(new QTabWidget(this), "PageControl1");

  // 編集
  auto* editPage = new QWidget;
  auto* editGroup = Named(new QGroupBox(U("編集設定"), editPage), "GroupBox1",
                          "横方向の矢印キーで，行頭から上の行の行末，行末から次の行の行頭へカーソルが移動します。");
  chkAutoIndent = Check(editGroup, "chkAutoIndent", "オートインデント(&I)",
                        "リターンキーを押すと，次の行頭に同じだけのスペースを挿入します。");
  chkStartIME = Check(editGroup, "chkStartIME", "起動時にIMEを起動する。(&M)",
                      "最初から，漢字で入力する場合はチェックしてください。");
  chkTabIndent = Check(editGroup, "chkTabIndent", "タブインデント(&T)", "オートインデントの時，タブを挿入します。");
  chkFreeCaret = Check(editGroup, "chkFreeCaret", "フリーカーソル(&C)", "行末を越えて，カーソルを移動できます。");
  chkFreeRow = Check(editGroup, "chkFreeRow", "フリーロウ(&R)", "上下移動の時だけ，フリーカーソルになります。");
  chkKeepCaret = Check(editGroup, "chkKeepCaret", "カーソル横位置を記憶(&M)",
                       "上下移動の時に，カーソルの横の位置を記憶します。");
  chkLockScroll = Check(editGroup, "chkLockScroll", "縦スクロールでカーソル保存(&S)",
                        "スクロールしても，カーソルが消えません。");
  chkNextLine = Check(editGroup, "chkNextLine", "行頭から行末，行末から行頭の移動(&G)",
                      "カーソルの横移動で，行末から下の行頭，行頭から上の行末へ移動します。");
  chkPrevSpaceIndent = Check(editGroup, "chkPrevSpaceIndent", "改行の際，スペースを挿入してインデント(&P)",
                             "オートインデントがOnの場合，空白インデントを自動挿入します。");
  chkRowSelect = Check(editGroup, "chkRowSelect", "行単位選択(&Y)",
                       "左端のレフトマージンでマウスの左ボタンを押すと，１行まとめて選択します。");
  chkSoftTab = Check(editGroup, "chkSoftTab", "タブをスペースに展開(&B)", "タブを入力すると，スペースに展開します。");
  cmbTabNumber = Named(new QComboBox(editGroup), "cmbTabNumber");
  cmbTabNumber->setEditable(true);
  cmbTabNumber->addItems({"2", "4", "6", "8"});
  // The list offers four widths, but the field is editable and takes others from 1 to 64. A
  // validator still lets unfinished input such as an empty field stand, so WriteEditorOptions
  // checks the number again.
  cmbTabNumber->setValidator(new QIntValidator(kMinTabWidth, kMaxTabWidth, cmbTabNumber));
  cmbTabNumber->setMinimumContentsLength(3);
  // Sizes the field by the three characters set above instead of by its items, which is enough for
  // the two digits of 64.
  cmbTabNumber->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  chkURL = Check(editGroup, "chkURL", "URL，メールアドレスクリック(&U)",
                 "URLをクリックすると，そこに飛べるようになります。");
  // Belongs to the window's settings and not to the editor's properties, so ReadEditorOptions and
  // WriteEditorOptions leave it alone; the caller sets and reads it, as it does chkStartIME.
  chkWheelOneRow = Check(editGroup, "chkWheelOneRow", "ホイールで１行ずつスクロール(&H)",
                         "マウスホイールの１目盛りで１行スクロールします。チェックしないときはデスクトップの設定に従います。");
  Button1 = Button(editPage, "Button1", "エディタの詳細設定(&E)", nullptr);

  auto* editGrid = new QGridLayout(editGroup);
  // Each list is one column from top to bottom, the index being the grid row. chkSoftTab is in
  // neither list because it shares a row with its width field.
  const QList<QCheckBox*> left{chkAutoIndent, chkTabIndent, chkPrevSpaceIndent, chkFreeCaret, chkFreeRow, chkKeepCaret};
  const QList<QCheckBox*> right{chkStartIME, chkLockScroll, chkNextLine, chkRowSelect, chkURL, chkWheelOneRow};
  for (int i = 0; i < left.size(); ++i) editGrid->addWidget(left[i], i, 0);
  for (int i = 0; i < right.size(); ++i) editGrid->addWidget(right[i], i, 1);
  auto* tabRow = new QHBoxLayout;
  tabRow->addWidget(chkSoftTab);
  tabRow->addWidget(new QLabel(U("（"), editGroup));
  tabRow->addWidget(cmbTabNumber);
  tabRow->addWidget(new QLabel(U("文字に展開）"), editGroup));
  tabRow->addStretch();
  // With six boxes on the left in rows 0 to 5, this lands in row 6 and spans both columns. The row
  // follows the left list alone, so the right list must not grow longer than the left or its last
  // box would share this row.
  editGrid->addLayout(tabRow, static_cast<int>(left.size()), 0, 1, 2);
  lblStartIMENote = Named(new QLabel(editPage), "lblStartIMENote");
  lblStartIMENote->setWordWrap(true);
  // Stays hidden until SetStartImeNote brings a text; a hidden label takes no room in the layout.
  lblStartIMENote->hide();
  auto* editLayout = new QVBoxLayout(editPage);
  editLayout->addWidget(editGroup);
  editLayout->addWidget(lblStartIMENote);
  auto* detailRow = new QHBoxLayout;
  detailRow->addStretch();
  detailRow->addWidget(Button1);
  editLayout->addLayout(detailRow);
  editLayout->addStretch();
  PageControl1->addTab(editPage, U("編集"));

  // ファイル
  auto* filePage = new QWidget;
  auto* fileGroup = Named(new QGroupBox(U("ファイル設定"), filePage), "GroupBox2");
  chkBackUp = Check(fileGroup, "chkBackUp", "バックアップファイルを作成する(&B)",
                    "保存するときには，.bakという拡張子のついた，バックアップファイルを作成するようになります。");
  Button2 = Button(fileGroup, "Button2", "ルモラエディタを通常使うエディタにする(&K)",
                   "拡張子が.txtのファイルは，ルモラエディタが開くようになります。");
  Button3 = Button(fileGroup, "Button3", "ファイルマネージャーの右クリック->「送る」に追加",
                   "右クリック［送る］で，ルモラエディタが選択可能になります。");
  Button5 = Button(fileGroup, "Button5", "ルモラエディタのショートカットをデスクトップに追加",
                   "ＰＣ画面に，ルモラエディタのスタートアイコンを作成");
  Button6 = Button(fileGroup, "Button6", ".txt関連付け解除", ".txtファイルを，元のアプリケーションに関連付けます。");
  auto* fileLayout = new QVBoxLayout(fileGroup);
  fileLayout->addWidget(chkBackUp);
  fileLayout->addSpacing(8);
  // The order on screen differs from the numbers, so that making the .txt association and undoing
  // it stand next to each other.
  for (QPushButton* b : {Button2, Button6, Button3, Button5}) fileLayout->addWidget(b);
  auto* codeGroup = Named(new QGroupBox(U("文字コード"), filePage), "GroupBoxCode");
  chkDetectUtf8First = Check(codeGroup, "chkDetectUtf8First", "UTF-8を優先して文字コードを判定する(&U)",
                             "ファイル全体がUTF-8として読めるときはUTF-8として開きます。"
                             "オフにすると，先頭の2049バイトで判定する従来の方法になります。");
  cmbNewFileCode = Named(new QComboBox(codeGroup), "cmbNewFileCode", "新しく作る文書を保存する漢字コードです。");
  // The position in this list is the value kept as NewFileCode, for example 2 for "EUC". Inserting
  // or reordering items would change the meaning of settings already stored. There is no entry for
  // "follow the locale"; the caller translates a negative setting to a position and back.
  for (const char* item : {"Shift-JIS", "JIS", "EUC", "Unicode(LE)", "UTF-8（BOM付き）", "UTF-8（BOMなし）"}) {
    cmbNewFileCode->addItem(U(item));
  }
  cmbNewFileLineEnd = Named(new QComboBox(codeGroup), "cmbNewFileLineEnd", "新しく作る文書を保存する改行コードです。");
  // Here too the position is the stored value, NewFileLineEnd: 0 for CR+LF, 1 for CR, 2 for LF.
  for (const char* item : {"CR+LF", "CR", "LF"}) cmbNewFileLineEnd->addItem(U(item));
  auto* codeLayout = new QGridLayout(codeGroup);
  codeLayout->addWidget(chkDetectUtf8First, 0, 0, 1, 2);
  auto* codeLabel = new QLabel(U("新規文書の漢字コード(&N)"), codeGroup);
  // A label cannot take the focus, so its mnemonic needs a buddy to pass it to.
  codeLabel->setBuddy(cmbNewFileCode);
  auto* lineEndLabel = new QLabel(U("新規文書の改行コード(&L)"), codeGroup);
  lineEndLabel->setBuddy(cmbNewFileLineEnd);
  codeLayout->addWidget(codeLabel, 1, 0);
  codeLayout->addWidget(cmbNewFileCode, 1, 1);
  codeLayout->addWidget(lineEndLabel, 2, 0);
  codeLayout->addWidget(cmbNewFileLineEnd, 2, 1);
  codeLayout->setColumnStretch(1, 1);
  auto* filePageLayout = new QVBoxLayout(filePage);
  filePageLayout->addWidget(fileGroup);
  filePageLayout->addWidget(codeGroup);
  filePageLayout->addStretch();
  PageControl1->addTab(filePage, U("ファイル"));

  // ワードラップ
  auto* wrapPage = new QWidget;
  chkWordWrap = Check(wrapPage, "chkWordWrap", "ワードラップを行なう(&W)", nullptr);
  auto* options = Named(new QGroupBox(U("オプション"), wrapPage), "GroupBox3");
  chkFollowRetMark = Check(options, "chkFollowRetMark", "改行文字は，前の行にぶらさげる（&B）",
                           "改行だけの空白行ができなくします。");
  chkFollowPunctuation = Check(options, "chkFollowPunctuation", "句読点は，前の行にぶらさげる(&P)",
                               "句読点を前の行にぶら下げて表示します。");
  chkLeading = Check(options, "chkLeading", "折り返し位置の調整(&O)",
                     "行末禁則文字，行頭禁則文字を考慮して折り返します。");
  // The one box in this group that is not an editor wrap option: its value comes from the window's
  // settings through the caller.
  chkWindowAdjust = Check(options, "chkWindowAdjust", "ウィンドウ幅に合わせる(&A)",
                          "ウィンドウサイズにあわせて，折り返し文字数を調整します。");
  chkWordBreak = Check(options, "chkWordBreak", "英文ワードラップ(&E)", "英文のワードラップです。");
  auto* optionLayout = new QVBoxLayout(options);
  for (QCheckBox* c : {chkFollowRetMark, chkFollowPunctuation, chkLeading, chkWindowAdjust, chkWordBreak}) {
    optionLayout->addWidget(c);
  }
  auto* wrapLayout = new QVBoxLayout(wrapPage);
  wrapLayout->addWidget(chkWordWrap);
  wrapLayout->addWidget(options);
  wrapLayout->addStretch();
  PageControl1->addTab(wrapPage, U("ワードラップ"));

  // 語句分解エンジン
  auto* enginePage = new QWidget;
  auto* engineGroup = Named(new QGroupBox(U("語句分解エンジン"), enginePage), "GroupBox4");
  // The object name sits on the group box because QButtonGroup is not a widget; the member of the
  // same name is the button group, which keeps the two choices exclusive.
  auto* range = Named(new QGroupBox(U("文章が選択されている時，"), engineGroup), "RGWordBreakEngine");
  RGWordBreakEngine = new QButtonGroup(range);
  auto* rangeLayout = new QVBoxLayout(range);
  const char* items[] = {"常に，文章全体を分解する。", "選択部分のみ分解する。"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(U(items[i]), range);
    radio->setObjectName(QString("RGWordBreakEngine%1").arg(i));
    // The explicit id makes checkedId() return the stored WBSetRange value, 0 or 1. Without it
    // QButtonGroup would hand out negative ids, which the caller takes as nothing checked.
    RGWordBreakEngine->addButton(radio, i);
    rangeLayout->addWidget(radio);
  }
  auto* engineLayout = new QVBoxLayout(engineGroup);
  engineLayout->addWidget(range);
  auto* enginePageLayout = new QVBoxLayout(enginePage);
  enginePageLayout->addWidget(engineGroup);
  enginePageLayout->addStretch();
  PageControl1->addTab(enginePage, U("語句分解エンジン"));

  // ブラウザの設定
  auto* browserPage = new QWidget;
  IEPathName = Named(new QLineEdit(browserPage), "IEPathName");
  NEPathName = Named(new QLineEdit(browserPage), "NEPathName");
  SpeedButton2 = Named(new QToolButton(browserPage), "SpeedButton2");
  SpeedButton1 = Named(new QToolButton(browserPage), "SpeedButton1");
  auto* browserLayout = new QGridLayout(browserPage);
  int row = 0;
  // Both tuples deduce to the same type, with the label as const char*, which the braced list
  // needs. The button numbers run against the order of the fields: SpeedButton2 serves the first
  // field and SpeedButton1 the second, matching their click handlers.
  for (auto [label, field, browse] : {std::tuple{"IEのパス", IEPathName, SpeedButton2},
                                      std::tuple{"NetScapeのパス", NEPathName, SpeedButton1}}) {
    browse->setText(QStringLiteral("..."));
    auto* l = new QLabel(U(label), browserPage);
    l->setBuddy(field);
    // Each pass uses two rows, the label above and the field with its button below: rows 0 and 1,
    // then 2 and 3. The loop leaves row at 4, and the stretch given to that empty row keeps the
    // fields at the top.
    browserLayout->addWidget(l, row++, 0, 1, 2);
    browserLayout->addWidget(field, row, 0);
    browserLayout->addWidget(browse, row++, 1);
  }
  browserLayout->setRowStretch(row, 1);
  PageControl1->addTab(browserPage, U("ブラウザの設定"));

  // 辞書
  auto* dictPage = new QWidget;
  auto* dictLabel = new QLabel(U("内蔵辞書のファイル（EDICT，英辞郎テキスト，PDIC 1行テキスト）。上から順に引きます。"),
                               dictPage);
  dictLabel->setWordWrap(true);
  DictionaryList = Named(new QListWidget(dictPage), "DictionaryList", "辞書ファイル。上にあるものから順に引きます。");
  dictLabel->setBuddy(DictionaryList);
  DictAdd = Button(dictPage, "DictAdd", "追加(&A)...", "辞書ファイルを選んで一覧の最後に加えます。");
  DictRemove = Button(dictPage, "DictRemove", "削除(&R)", "選んだ辞書を一覧から外します（ファイルは消しません）。");
  DictUp = Button(dictPage, "DictUp", "上へ(&U)", "選んだ辞書を先に引くようにします。");
  DictDown = Button(dictPage, "DictDown", "下へ(&N)", "選んだ辞書を後に引くようにします。");
  auto* dictButtons = new QVBoxLayout;
  for (QPushButton* b : {DictAdd, DictRemove, DictUp, DictDown}) dictButtons->addWidget(b);
  dictButtons->addStretch();
  auto* dictRow = new QHBoxLayout;
  dictRow->addWidget(DictionaryList, 1);
  dictRow->addLayout(dictButtons);
  auto* dictLayout = new QVBoxLayout(dictPage);
  dictLayout->addWidget(dictLabel);
  dictLayout->addLayout(dictRow, 1);
  dictLayout->addWidget(new QLabel(U("空にすると，見つかった EDICT（/usr/share/edict/edict）を引きます。"), dictPage));
  PageControl1->addTab(dictPage, U("辞書"));

  OKButton = Named(new QPushButton(QStringLiteral("&OK"), this), "OKButton");
  CancelButton = Named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelButton");
  // Enter in a text field then accepts the dialog.
  OKButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* top = new QVBoxLayout(this);
  top->addWidget(PageControl1);
  top->addLayout(buttons);

  // accept() ends the modal run with the Accepted result that TQtSettingsDialogs::Run turns into
  // true; the controls keep their values for the caller to read afterwards.
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, &TFormSetting::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormSetting::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFormSetting::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &TFormSetting::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TFormSetting::Button6Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TFormSetting::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TFormSetting::SpeedButton2Click);
  connect(DictAdd, &QPushButton::clicked, this, &TFormSetting::DictAddClick);
  connect(DictRemove, &QPushButton::clicked, this, &TFormSetting::DictRemoveClick);
  // Lambdas supply the direction, since up and down share DictMove: -1 towards the top, which is
  // asked first, and 1 towards the end.
  connect(DictUp, &QPushButton::clicked, this, [this] { DictMove(-1); });
  connect(DictDown, &QPushButton::clicked, this, [this] { DictMove(1); });
  // Comes after the controls exist and have their object names, because the call gets the dialog
  // as a whole and refers to the tab widget by name.
  editor::NameControlsForScreenReaders(this, {{"PageControl1", "設定の種類"}});
}

// An empty note means the setting can act here: the box is enabled and the label hidden. Any other
// text disables the box and shows the reason. The caller also reads the disabled state after OK
// and then leaves the stored StartIME as it was, so enabling the box elsewhere would change what
// is saved.
void TFormSetting::SetStartImeNote(const QString& note) {
  chkStartIME->setEnabled(note.isEmpty());
  lblStartIMENote->setText(note);
  lblStartIMENote->setVisible(!note.isEmpty());
}

// Replaces the whole list, so calling it again does not add to the old entries. The first row
// becomes current so that the remove and move buttons have something to act on; an empty list has
// no current row and those buttons then do nothing.
void TFormSetting::SetDictionaries(const std::vector<std::string>& paths) {
  DictionaryList->clear();
  for (const std::string& p : paths) DictionaryList->addItem(QString::fromStdString(p));
  if (DictionaryList->count() > 0) DictionaryList->setCurrentRow(0);
}

// Reads the paths back from the item texts in row order, which is the order of asking. The texts
// must therefore stay the plain paths, without any decoration for display.
std::vector<std::string> TFormSetting::Dictionaries() const {
  std::vector<std::string> out;
  for (int i = 0; i < DictionaryList->count(); ++i) out.push_back(DictionaryList->item(i)->text().toStdString());
  return out;
}

// Starts the chooser in the folder of the current entry, or in the home folder when no entry is
// current. A cancelled chooser returns an empty name and changes nothing. A file already listed,
// compared by its path text, is selected where it stands; a new one goes to the end, is asked last
// and becomes current.
void TFormSetting::DictAddClick() {
  const QString current = DictionaryList->currentItem() ? DictionaryList->currentItem()->text() : QString();
  const QString folder = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
  const QString file = dialogs_.ProgramFileName(this, folder, U("すべてのファイル(*)|*"));
  if (file.isEmpty()) return;
  // A dictionary is asked once.
  if (const auto same = DictionaryList->findItems(file, Qt::MatchExactly); !same.isEmpty()) {
    DictionaryList->setCurrentItem(same.first());
    return;
  }
  DictionaryList->addItem(file);
  DictionaryList->setCurrentRow(DictionaryList->count() - 1);
}

void TFormSetting::DictRemoveClick() {
  const int row = DictionaryList->currentRow();
  if (row < 0) return;
  // takeItem removes the row from the list and hands its ownership over, so the item has to be
  // deleted here.
  delete DictionaryList->takeItem(row);
  // Selects the entry that moved into the freed row, or the new last one. Removing row 2 of three
  // leaves a count of 2, and min(2, 1) selects row 1.
  if (DictionaryList->count() > 0) DictionaryList->setCurrentRow(std::min(row, DictionaryList->count() - 1));
}

void TFormSetting::DictMove(int by) {
  const int row = DictionaryList->currentRow();
  const int to = row + by;
  // The test on row is needed besides those on the target: with no current row, row is -1 and
  // moving down would give the valid looking target 0.
  if (row < 0 || to < 0 || to >= DictionaryList->count()) return;
  // The item is taken out before it is inserted, so the target is an index in the shortened list
  // and also its final row. Moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A,
  // C. No item is created or deleted.
  DictionaryList->insertItem(to, DictionaryList->takeItem(row));
  DictionaryList->setCurrentRow(to);
}

// Fills the editor controls from prop without changing it. It has to run before the dialog is
// shown, because WriteEditorOptions later writes back each of these boxes whether the user touched
// it or not. A new editor option needs a line in both methods.
void TFormSetting::ReadEditorOptions(const editor::TEditorProp& prop) {
  const editor::CaretOptions& c = prop.Caret;
  const std::pair<QCheckBox*, bool> caret[] = {
      {chkAutoIndent, c.AutoIndent}, {chkTabIndent, c.TabIndent},   {chkFreeCaret, c.FreeCaret},
      {chkFreeRow, c.FreeRow},       {chkKeepCaret, c.KeepCaret},   {chkLockScroll, c.LockScroll},
      {chkNextLine, c.NextLine},     {chkPrevSpaceIndent, c.PrevSpaceIndent}, {chkRowSelect, c.RowSelect},
      {chkSoftTab, c.SoftTab}};
  for (const auto& [box, on] : caret) box->setChecked(on);
  // A width of 4 finds the second entry. A width of 3 finds none and gives -1, so the field is
  // left empty, and WriteEditorOptions then keeps the 3 unless the user enters another width.
  const int index = cmbTabNumber->findText(QString::number(c.TabSpaceCount));
  cmbTabNumber->setCurrentIndex(index);
  if (index < 0) cmbTabNumber->setEditText(QString());
  chkURL->setChecked(prop.View.Url);
  chkWordWrap->setChecked(prop.WordWrap);
  chkFollowRetMark->setChecked(prop.WrapOption.FollowRetMark);
  chkFollowPunctuation->setChecked(prop.WrapOption.FollowPunctuation);
  chkLeading->setChecked(prop.WrapOption.Leading);
  chkWordBreak->setChecked(prop.WrapOption.WordBreak);
}

// Overwrites just the options this dialog shows. The caller must pass properties already loaded
// from the editor, so that the others go back unchanged.
void TFormSetting::WriteEditorOptions(editor::TEditorProp& prop) const {
  editor::CaretOptions& c = prop.Caret;
  c.AutoIndent = chkAutoIndent->isChecked();
  c.TabIndent = chkTabIndent->isChecked();
  c.FreeCaret = chkFreeCaret->isChecked();
  c.FreeRow = chkFreeRow->isChecked();
  c.KeepCaret = chkKeepCaret->isChecked();
  c.LockScroll = chkLockScroll->isChecked();
  c.NextLine = chkNextLine->isChecked();
  c.PrevSpaceIndent = chkPrevSpaceIndent->isChecked();
  c.RowSelect = chkRowSelect->isChecked();
  c.SoftTab = chkSoftTab->isChecked();
  bool number = false;
  const int width = cmbTabNumber->currentText().trimmed().toInt(&number);
  // An empty field or a number outside 1 to 64, such as 0, leaves TabSpaceCount at the value prop
  // came with, and the user gets no message. A typed 3 is stored although the list does not offer
  // it.
  if (number && width >= kMinTabWidth && width <= kMaxTabWidth) c.TabSpaceCount = width;
  // The mail-address marks are the detailed dialog's alone.
  prop.View.Url = chkURL->isChecked();
  prop.WordWrap = chkWordWrap->isChecked();
  prop.WrapOption.FollowRetMark = chkFollowRetMark->isChecked();
  prop.WrapOption.FollowPunctuation = chkFollowPunctuation->isChecked();
  prop.WrapOption.Leading = chkLeading->isChecked();
  prop.WrapOption.WordBreak = chkWordBreak->isChecked();
}

// Edits a copy, so cancelling the detailed dialog leaves the editor untouched. The editor pointer
// must not be null here.
void TFormSetting::Button1Click() {
  editor::TEditorProp copy;
  copy.AssignFrom(*editor_);
  if (dialogs_.EditEditorProp(this, copy)) copy.AssignTo(*editor_);
  // The detailed settings stand on their own: this dialog's controls are dropped.
  reject();
}

// The shell handlers run outside the OK and Cancel path: closing the dialog with Cancel afterwards
// does not reverse them. The dialog passes itself along as the widget they work from.
void TFormSetting::Button2Click() { shell_.AssociateText(this); }
void TFormSetting::Button3Click() { shell_.AddToSendTo(this); }
void TFormSetting::Button5Click() { shell_.AddDesktopShortcut(this); }
void TFormSetting::Button6Click() { shell_.RestoreText(this); }
void TFormSetting::SpeedButton1Click() { BrowseProgram(NEPathName); }
void TFormSetting::SpeedButton2Click() { BrowseProgram(IEPathName); }

void TFormSetting::BrowseProgram(QLineEdit* field) {
  const QString current = field->text().trimmed();
  QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  // An empty field, or a path whose folder does not exist, starts the chooser in /usr/bin. With an
  // existing folder, /usr/local/bin/browser starts it in /usr/local/bin.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QStringLiteral("/usr/bin");
  const QString chosen = dialogs_.ProgramFileName(this, folder, U(kProgramFilter));
  // A cancelled chooser gives an empty name, and the field keeps its text.
  if (!chosen.isEmpty()) field->setText(chosen);
}

// Centres the dialog on the part of its screen left free by panels. This waits for the show event
// because the layout has given the dialog its size by then. With 1920 by 1040 free at the origin
// and a dialog of 600 by 500, (959, 519) minus (299, 249) puts the top left corner at (660, 270).
void TFormSetting::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

}  // namespace lumora::app
