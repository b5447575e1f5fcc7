// The dialog "設定": its pages and controls, what OK, Cancel and the detailed
// editor settings apply and store, and the desktop buttons with a recording
// xdg-mime, the real xdg-mime and a real launcher.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/settings/formsetting.h"
#include "app/settings/settingsdialogs.h"
#include "app/shell/lumoraeditor.h"
#include "core/settings/desktopintegration.h"
#include "core/shell/profilefile.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorprop.h"
#include "app/langtools/dictionarypanel.h"
#include "core/langtools/dictforms.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

// The literals here hold Japanese captions as UTF-8 bytes, so expected texts go through this
// helper; object names are plain ASCII and use fromLatin1 instead.
QString U(const char* s) { return QString::fromUtf8(s); }

// Plays the user of the settings dialog. The window hands over its form through Run, the test's
// callback works the controls in place, and the answer is read from the form afterwards. No event
// loop runs here, so a test reads the outcome as soon as the command's trigger returns.
class TScriptedSettingsDialogs : public TSettingsDialogs {
 public:
  // What the user does in the dialog; it ends with a button or not at all (closed).
  std::function<void(TFormSetting&)> onRun;
  // The detailed dialog: changes prop and confirms, or returns false.
  std::function<bool(editor::TEditorProp&)> onEditProp;
  // The answers are taken from the front, one for each browse click, and an empty string acts as a
  // cancelled chooser. The other two lists grow on every call, answered or not, so their order is
  // the order of the clicks.
  QStringList programAnswers, programFolders, programFilters;

  // The form is not shown here; a callback that needs visible widgets has to call show() itself.
  bool Run(TFormSetting& form) override {
    if (onRun) onRun(form);
    // A callback that clicks no button leaves the result of a fresh QDialog at 0, which is
    // Rejected, so it counts as closing the window without an answer.
    return form.result() == QDialog::Accepted;
  }
  // The check of onEditProp comes first because calling an empty std::function throws; without a
  // callback the detailed dialog counts as cancelled.
  bool EditEditorProp(QWidget*, editor::TEditorProp& prop) override { return onEditProp && onEditProp(prop); }
  // The offered folder and filter are recorded before the answer is looked up, so cancelled calls
  // show up in the lists as well.
  QString ProgramFileName(QWidget*, const QString& folder, const QString& filter) override {
    programFolders << folder;
    programFilters << filter;
    return programAnswers.isEmpty() ? QString() : programAnswers.takeFirst();
  }
};

// The editor-option check boxes and the caret option each stands for.
struct TCaretRow {
  const char* control;
  // A pointer to member lets one loop reach the same option in different property sets, as in
  // after.Caret.*(r.option) against p.Caret.*(r.option).
  bool editor::CaretOptions::*option;
};
// The tests toggle and compare the caret options by walking this table, so a new check box is
// covered once it has a row here. The tab width is a number, not a bool, and is checked on its
// own.
const TCaretRow kCaretRows[] = {
    {"chkAutoIndent", &editor::CaretOptions::AutoIndent}, {"chkTabIndent", &editor::CaretOptions::TabIndent},
    {"chkFreeCaret", &editor::CaretOptions::FreeCaret},   {"chkFreeRow", &editor::CaretOptions::FreeRow},
    {"chkKeepCaret", &editor::CaretOptions::KeepCaret},   {"chkLockScroll", &editor::CaretOptions::LockScroll},
    {"chkNextLine", &editor::CaretOptions::NextLine},     {"chkPrevSpaceIndent", &editor::CaretOptions::PrevSpaceIndent},
    {"chkRowSelect", &editor::CaretOptions::RowSelect},   {"chkSoftTab", &editor::CaretOptions::SoftTab},
};
// These are toggled by name only. chkWindowAdjust is left out because its value lands in the
// window's settings, not in the editor's wrap options, and the tests set it separately.
const char* const kWrapChecks[] = {"chkWordWrap", "chkFollowRetMark", "chkFollowPunctuation", "chkLeading",
                                   "chkWordBreak"};

// findChild gives null for an unknown name and the callers use the result directly, so the names
// in the tables must match the object names in the form.
QCheckBox* CheckBox(TFormSetting& f, const char* name) { return f.findChild<QCheckBox*>(QString::fromLatin1(name)); }

// Takes a snapshot by value, so that it can be compared with a later one and outlive the window it
// came from.
editor::TEditorProp PropOf(const editor::TEditor* e) {
  editor::TEditorProp p;
  p.AssignFrom(*e);
  return p;
}

// Makes the missing parent folders, replaces an existing file and gives the owner the right to
// execute it, without which a lookup through PATH would pass over it. It also writes plain
// configuration files, where that right plays no part.
void WriteScript(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  f.close();
  QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A file that cannot be opened reads as empty. That lets a test poll a log which another process
// has yet to create.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records every call (arguments joined with "|") and keeps the default in a file.
constexpr const char* kFakeXdgMime = R"(#!/bin/sh
line=""
for a in "$@"; do line="$line|$a"; done
printf '%s\n' "$line" >> "$FAKE_XDG_LOG"
if [ -n "$FAKE_XDG_FAIL" ]; then printf '%s\n' "$FAKE_XDG_FAIL" >&2; exit 3; fi
case "$1" in
  query) cat "$FAKE_XDG_STATE" 2>/dev/null; exit 0 ;;
  default) printf '%s\n' "$2" > "$FAKE_XDG_STATE"; exit 0 ;;
esac
exit 1
)";

}  // namespace

// Each test builds its own window from Seams(), sets onRun, triggers "GeneralSetting" and then
// looks at the editor, the settings file and the recorded messages. The windows are locals of the
// test functions while the scripted dialogs belong to the fixture, so the dialogs outlive the
// windows that point to them. A second window in the same test finds the same folders and so acts
// as a restart.
class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // Kept before any test changes it: several tests put folders of their own in front of PATH or
  // replace it altogether, and init() starts again from this value.
  void initTestCase() { path_ = qgetenv("PATH"); }
  void init() {
    // Replacing the old QTemporaryDir also deletes its folder, so nothing written by one test is
    // found by the next.
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    // The desktop functions write the user's default applications, data and shortcuts. With these
    // variables inside the temporary folder they touch nothing of the account that runs the tests.
    qputenv("XDG_CONFIG_HOME", (Dir() + "/xdgcfg").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (Dir() + "/share").toLocal8Bit());
    qputenv("HOME", (Dir() + "/home").toLocal8Bit());
    qputenv("PATH", path_);
    // The xdg tools also consult files that belong to the named desktop, so a value from the
    // running session could change their answers.
    qunsetenv("XDG_CURRENT_DESKTOP");
    // A session with an input method running would set these and enable the "StartIME" box, while
    // one test needs it disabled. Tests that want it enabled set XMODIFIERS themselves.
    for (const char* im : {"XMODIFIERS", "QT_IM_MODULE", "GTK_IM_MODULE"}) qunsetenv(im);
    // What the system's lists say must not reach the tests.
    qputenv("XDG_CONFIG_DIRS", (Dir() + "/etc-xdg").toLocal8Bit());
    QDir().mkpath(Dir() + "/home");
    messages_ = std::make_unique<TScriptedDialogs>();
    dialogs_ = std::make_unique<TScriptedSettingsDialogs>();
  }
  void cleanup() {
    SetDetectModeSetting(TDetectMode::Utf8First);  // one rule per process: leave it as found
    // No test here queues an answer, so a single confirmation is enough to raise the count and
    // fail the test, even though it was answered with Cancel.
    QVERIFY2(messages_->unexpected == 0, qPrintable("unexpected question: " + messages_->LastText()));
  }

  void theCommandOpensTheDialogWithItsPagesAndControls() {
    TLumoraEditor w({}, Seams());
    QAction* command = w.Action("GeneralSetting");
    QVERIFY(command);
    QCOMPARE(command->text(), U("全般の設定(&Z)"));
    QCOMPARE(command->statusTip(), U("エディタの各種設定変更"));
    QMenu* tools = nullptr;
    // The menu is found by its caption, so the check covers both that the menu exists under this
    // name and that the command hangs in it.
    for (QAction* m : w.menuBar()->actions()) {
      if (m->text() == U("ツール(&Z)")) tools = m->menu();
    }
    QVERIFY(tools && tools->actions().contains(command));

    // The checks below sit in a callback. Without this flag the test would pass if the command
    // never opened the dialog.
    bool ran = false;
    dialogs_->onRun = [&](TFormSetting& f) {
      ran = true;
      QCOMPARE(f.windowTitle(), U("設定"));
      QStringList pages;
      for (int i = 0; i < f.PageControl1->count(); ++i) pages << f.PageControl1->tabText(i);
      // The order matters beyond this test: others pick a page by number, 1 for the file page and
      // 5 for the dictionaries.
      QCOMPARE(pages, QStringList({U("編集"), U("ファイル"), U("ワードラップ"), U("語句分解エンジン"), U("ブラウザの設定"),
                                      U("辞書")}));
      // An empty hint is compared too: it requires that the control has no tooltip.
      const struct {
        const char* name;
        const char* caption;
        const char* hint;
      } controls[] = {
          {"chkAutoIndent", "オートインデント(&I)", "リターンキーを押すと，次の行頭に同じだけのスペースを挿入します。"},
          {"chkStartIME", "起動時にIMEを起動する。(&M)", "最初から，漢字で入力する場合はチェックしてください。"},
          {"chkTabIndent", "タブインデント(&T)", "オートインデントの時，タブを挿入します。"},
          {"chkFreeCaret", "フリーカーソル(&C)", "行末を越えて，カーソルを移動できます。"},
          {"chkFreeRow", "フリーロウ(&R)", "上下移動の時だけ，フリーカーソルになります。"},
          {"chkKeepCaret", "カーソル横位置を記憶(&M)", "上下移動の時に，カーソルの横の位置を記憶します。"},
          {"chkLockScroll", "縦スクロールでカーソル保存(&S)", "スクロールしても，カーソルが消えません。"},
          {"chkNextLine", "行頭から行末，行末から行頭の移動(&G)",
           "カーソルの横移動で，行末から下の行頭，行頭から上の行末へ移動します。"},
          {"chkPrevSpaceIndent", "改行の際，スペースを挿入してインデント(&P)",
           "オートインデントがOnの場合，空白インデントを自動挿入します。"},
          {"chkRowSelect", "行単位選択(&Y)", "左端のレフトマージンでマウスの左ボタンを押すと，１行まとめて選択します。"},
          {"chkSoftTab", "タブをスペースに展開(&B)", "タブを入力すると，スペースに展開します。"},
          {"chkURL", "URL，メールアドレスクリック(&U)", "URLをクリックすると，そこに飛べるようになります。"},
          {"chkWheelOneRow", "ホイールで１行ずつスクロール(&H)",
           "マウスホイールの１目盛りで１行スクロールします。チェックしないときはデスクトップの設定に従います。"},
          {"Button1", "エディタの詳細設定(&E)", ""},
          {"chkBackUp", "バックアップファイルを作成する(&B)",
           "保存するときには，.bakという拡張子のついた，バックアップファイルを作成するようになります。"},
          {"Button2", "ルモラエディタを通常使うエディタにする(&K)", "拡張子が.txtのファイルは，ルモラエディタが開くようになります。"},
          {"Button3", "ファイルマネージャーの右クリック->「送る」に追加", "右クリック［送る］で，ルモラエディタが選択可能になります。"},
          {"Button5", "ルモラエディタのショートカットをデスクトップに追加", "ＰＣ画面に，ルモラエディタのスタートアイコンを作成"},
          {"Button6", ".txt関連付け解除", ".txtファイルを，元のアプリケーションに関連付けます。"},
          {"chkDetectUtf8First", "UTF-8を優先して文字コードを判定する(&U)",
           "ファイル全体がUTF-8として読めるときはUTF-8として開きます。オフにすると，先頭の2049バイトで判定する従来の方法になります。"},
          {"chkWordWrap", "ワードラップを行なう(&W)", ""},
          {"chkFollowRetMark", "改行文字は，前の行にぶらさげる（&B）", "改行だけの空白行ができなくします。"},
          {"chkFollowPunctuation", "句読点は，前の行にぶらさげる(&P)", "句読点を前の行にぶら下げて表示します。"},
          {"chkLeading", "折り返し位置の調整(&O)", "行末禁則文字，行頭禁則文字を考慮して折り返します。"},
          {"chkWindowAdjust", "ウィンドウ幅に合わせる(&A)", "ウィンドウサイズにあわせて，折り返し文字数を調整します。"},
          {"chkWordBreak", "英文ワードラップ(&E)", "英文のワードラップです。"},
          {"OKButton", "&OK", ""},
          {"CancelButton", "&Cancel", ""},
      };
      for (const auto& c : controls) {
        // QAbstractButton is the common base of the check boxes and push buttons in the table, so
        // one lookup serves both.
        auto* b = f.findChild<QAbstractButton*>(QString::fromLatin1(c.name));
        QVERIFY2(b, c.name);
        QCOMPARE(b->text(), U(c.caption));
        QCOMPARE(b->toolTip(), U(c.hint));
      }
      QCOMPARE(f.findChild<QGroupBox*>("GroupBox1")->toolTip(),
               U("横方向の矢印キーで，行頭から上の行の行末，行末から次の行の行頭へカーソルが移動します。"));
      QStringList tabs;
      for (int i = 0; i < f.cmbTabNumber->count(); ++i) tabs << f.cmbTabNumber->itemText(i);
      // Other tests choose by position in this list: index 0 is a width of 2 and index 1 a width
      // of 4.
      QCOMPARE(tabs, QStringList({"2", "4", "6", "8"}));
      QCOMPARE(f.findChild<QGroupBox*>("RGWordBreakEngine")->title(), U("文章が選択されている時，"));
      QCOMPARE(f.RGWordBreakEngine->button(0)->text(), U("常に，文章全体を分解する。"));
      QCOMPARE(f.RGWordBreakEngine->button(1)->text(), U("選択部分のみ分解する。"));
      QCOMPARE(f.RGWordBreakEngine->checkedId(), 0);
      // The code group of the file page: the new document's code offers both UTF-8 forms.
      QCOMPARE(f.chkDetectUtf8First->parentWidget()->objectName(), QString("GroupBoxCode"));
      QStringList codes;
      for (int i = 0; i < f.cmbNewFileCode->count(); ++i) codes << f.cmbNewFileCode->itemText(i);
      // The position is what gets stored, so this order must hold for existing settings files: EUC
      // at index 2 is written as NewFileCode=2.
      QCOMPARE(codes, QStringList({"Shift-JIS", "JIS", "EUC", "Unicode(LE)", U("UTF-8（BOM付き）"), U("UTF-8（BOMなし）")}));
      QCOMPARE(f.cmbNewFileLineEnd->count(), 3);
      QVERIFY(f.chkDetectUtf8First->isChecked());
      // The options after the first sit in the group "オプション".
      QCOMPARE(f.chkWindowAdjust->parentWidget()->objectName(), QString("GroupBox3"));
      QCOMPARE(qobject_cast<QGroupBox*>(f.chkWindowAdjust->parentWidget())->title(), U("オプション"));
      f.CancelButton->click();
    };
    command->trigger();
    QVERIFY(ran);
  }

  // Every option set against what the editor and the settings have, then OK:
  // the editor, the window and the settings file take them, and a restart
  // shows them in the dialog again.
  void okAppliesEveryOptionAndARestartKeepsThem() {
    // A desktop where "StartIME" can act, so that its box may be changed.
    WriteScript(Dir() + "/bin/fcitx5-remote", "#!/bin/sh\n");
    qputenv("PATH", (Dir() + "/bin:" + path_).toLocal8Bit());
    qputenv("XMODIFIERS", "@im=fcitx");
    // Declared outside the block because the check after the restart needs the values from before
    // the first dialog, when that window is long gone.
    editor::TEditorProp before;
    {
      TLumoraEditor w({}, Seams());
      const editor::TEditorProp p = PropOf(w.Editor(1));
      before = p;
      dialogs_->onRun = [](TFormSetting& f) {
        // Toggling works from whatever the defaults are: an option that was on must come out off
        // and the other way round, so each one really changes.
        for (const TCaretRow& r : kCaretRows) CheckBox(f, r.control)->toggle();
        for (const char* name : kWrapChecks) CheckBox(f, name)->toggle();
        f.chkURL->toggle();
        f.cmbTabNumber->setCurrentIndex(1);  // 4
        f.chkBackUp->setChecked(true);
        f.chkStartIME->setChecked(false);
        f.chkWindowAdjust->setChecked(false);
        QVERIFY(!f.chkWheelOneRow->isChecked());  // the desktop's lines per notch by default
        f.chkWheelOneRow->setChecked(true);
        f.RGWordBreakEngine->button(1)->click();
        f.IEPathName->setText("/opt/web/ie");
        // A path with Japanese letters shows that the text survives the way into the settings file
        // and back.
        f.NEPathName->setText(U("/opt/ウェブ/ne"));
        f.OKButton->click();
      };
      w.Action("GeneralSetting")->trigger();
      const editor::TEditorProp after = PropOf(w.Editor(1));
      for (const TCaretRow& r : kCaretRows) QCOMPARE(after.Caret.*(r.option), !(p.Caret.*(r.option)));
      QCOMPARE(after.Caret.TabSpaceCount, 4);
      QCOMPARE(after.View.Url, !p.View.Url);
      QCOMPARE(after.View.Mail, p.View.Mail);  // the mail-address marks are not this dialog's
      QCOMPARE(after.WordWrap, !p.WordWrap);
      QCOMPARE(after.WrapOption.Leading, !p.WrapOption.Leading);
      QCOMPARE(after.WrapOption.FollowRetMark, !p.WrapOption.FollowRetMark);
      const TSettingValues& s = w.Settings();
      QVERIFY(s.MakeBackUp && !s.StartIME && !s.WindowAdjust && s.WheelOneRow);
      // The wheel setting goes to all five editors of the window, while the other options are
      // checked on the first one only.
      for (int n = 1; n <= 5; ++n) QCOMPARE(w.Editor(n)->WheelRows(), 1);
      QCOMPARE(s.WBSetRange, 1);
      QCOMPARE(s.IEPath, std::string("/opt/web/ie"));
      // Written at once, before the window closes.
      const TProfileFile file(w.Ini().IniFileName());
      QCOMPARE(file.ReadString("Setting", "NEPath", ""), std::string("/opt/ウェブ/ne"));
      QCOMPARE(file.ReadInteger("Setting", "WBSetRange", -1), 1LL);
      QCOMPARE(file.ReadBool("Setting", "MakeBackUp", false), true);
      QCOMPARE(file.ReadBool("Setting", "WindowAdjust", true), false);
      editor::TEditorProp stored;
      // The editor's options are kept apart from the window's: they are loaded as a whole from
      // "MainEditor", not from the keys under "Setting".
      QVERIFY(stored.Load(file, "MainEditor", "Data"));
      QVERIFY(stored.Caret.TabSpaceCount == 4 && stored.View.Url == after.View.Url);
    }

    TLumoraEditor again({}, Seams());
    bool ran = false;
    dialogs_->onRun = [&](TFormSetting& f) {
      ran = true;
      // Compared with the state before the first dialog, so an option that was applied but not
      // stored, or stored but not loaded, would show here as unchanged.
      for (const TCaretRow& r : kCaretRows) QCOMPARE(CheckBox(f, r.control)->isChecked(), !(before.Caret.*(r.option)));
      QCOMPARE(f.chkURL->isChecked(), !before.View.Url);
      QCOMPARE(f.chkWordWrap->isChecked(), !before.WordWrap);
      QCOMPARE(f.cmbTabNumber->currentText(), QString("4"));
      QVERIFY(f.chkBackUp->isChecked() && !f.chkStartIME->isChecked() && !f.chkWindowAdjust->isChecked());
      QVERIFY(f.chkWheelOneRow->isChecked());
      QCOMPARE(f.RGWordBreakEngine->checkedId(), 1);
      QCOMPARE(f.NEPathName->text(), U("/opt/ウェブ/ne"));
    };
    again.Action("GeneralSetting")->trigger();
    QVERIFY(ran);
    // The callback pressed no button, so this value comes from the start of the window and not
    // from the dialog.
    QCOMPARE(again.Editor(1)->WheelRows(), 1);
  }

  // The code options of the file page: the user turns "UTF-8 first" off and
  // picks EUC and CR LF for new documents; a file reopened is read by the
  // classic rule, every other reader of the process follows, and a restart
  // keeps all three.
  void codeSettingsReachTheReadersAndLast() {
    const QString fox = Dir() + "/fox.txt";
    // The same bytes read two ways. As UTF-8, E7 8C AB is the one character 猫. As Shift-JIS, E7 8C
    // is a double-byte character and AB a half-width katakana, which gives the 迪ｫ expected further
    // down.
    WriteBytes(fox, QByteArray("fox \xE7\x8C\xAB\n"));  // fox 猫
    {
      TLumoraEditor w({}, Seams());
      QCOMPARE(DetectModeSetting(), TDetectMode::Utf8First);
      w.Document().OpenDocument(fox);
      QCOMPARE(w.StatusText(2), QString("UTF/LF"));
      // The file ends its line with LF, but the editor holds the text with CR LF; the status bar
      // keeps the line end of the file.
      QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), U("fox 猫\r\n"));
      QVERIFY(ShowActive(w));
      dialogs_->onRun = [](TFormSetting& f) {
        // isVisible() is true only when the form is shown and the box is on the current page, so
        // both this call and the page change have to come before the checks.
        f.show();
        f.PageControl1->setCurrentIndex(1);  // ファイル
        QVERIFY(f.chkDetectUtf8First->isVisible());
        QVERIFY(f.chkDetectUtf8First->isChecked());
        QTest::mouseClick(f.chkDetectUtf8First, Qt::LeftButton);
        f.cmbNewFileCode->setCurrentIndex(2);     // EUC
        f.cmbNewFileLineEnd->setCurrentIndex(0);  // CR+LF
        QTest::mouseClick(f.OKButton, Qt::LeftButton);
      };
      w.Action("GeneralSetting")->trigger();
      // The rule belongs to the process and not to the window, so it is asked through the global
      // function.
      QCOMPARE(DetectModeSetting(), TDetectMode::Classic);
      const TProfileFile file(w.Ini().IniFileName());
      QCOMPARE(file.ReadBool("Setting", "DetectUtf8First", true), false);
      QCOMPARE(file.ReadInteger("Setting", "NewFileCode", -1), 2LL);
      // Reopened, the same file is what the classic rule makes of it.
      w.Action("FileClose")->trigger();
      // The choice is made when a file is read, so the file is closed and opened again to see the
      // effect of the new rule.
      w.Document().OpenDocument(fox);
      QCOMPARE(w.StatusText(2), QString("SJIS/LF"));
      QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), U("fox 迪ｫ\r\n"));
    }
    TLumoraEditor again({}, Seams());
    QCOMPARE(DetectModeSetting(), TDetectMode::Classic);
    // No file has been opened in this window, so the status shows what a new document gets from
    // the two stored choices.
    QCOMPARE(again.StatusText(2), QString("EUC/CRLF"));  // the new document's code
    bool ran = false;
    dialogs_->onRun = [&](TFormSetting& f) {
      ran = true;
      QVERIFY(!f.chkDetectUtf8First->isChecked());
      QCOMPARE(f.cmbNewFileCode->currentIndex(), 2);
      QCOMPARE(f.cmbNewFileLineEnd->currentIndex(), 0);
      // Turns the option on again to show that the switch takes effect in this direction as well.
      f.chkDetectUtf8First->setChecked(true);
      f.OKButton->click();
    };
    again.Action("GeneralSetting")->trigger();
    QVERIFY(ran);
    QCOMPARE(DetectModeSetting(), TDetectMode::Utf8First);
  }

  void cancelChangesNothingButStoresTheEditorsView() {
    TLumoraEditor w({}, Seams());
    editor::TEditor* e = w.Editor(1);
    // A view change not yet stored: step 4 stores it whatever the answer.
    editor::MarkOptions marks = e->Marks();
    // Flipped from its present value, so it differs from what was there whatever the default is,
    // and a stored copy can be told from an old one.
    marks.RetMark = !marks.RetMark;
    e->SetMarks(marks);
    // Taken after the mark was flipped: the dialog must leave that change alone too, not only the
    // options it shows itself.
    const editor::TEditorProp before = PropOf(e);
    const TSettingValues settings = w.Settings();
    // The first round presses Cancel and the second leaves the dialog without a button; both must
    // drop the same changes.
    for (bool closeWithoutAnswer : {false, true}) {
      dialogs_->onRun = [&](TFormSetting& f) {
        for (const TCaretRow& r : kCaretRows) CheckBox(f, r.control)->toggle();
        f.chkURL->toggle();
        f.cmbTabNumber->setCurrentIndex(0);
        f.chkBackUp->toggle();
        f.RGWordBreakEngine->button(1)->click();
        f.IEPathName->setText("/opt/other");
        if (!closeWithoutAnswer) f.CancelButton->click();
      };
      w.Action("GeneralSetting")->trigger();
      // Only the wrap width may move: the wrap follows the window again.
      editor::TEditorProp after = PropOf(e);
      // Evens out the one field that may differ, so that the comparison below can cover all the
      // others at once.
      after.WrapWidth = before.WrapWidth;
      QVERIFY(after == before);
      QCOMPARE(w.Settings().MakeBackUp, settings.MakeBackUp);
      QCOMPARE(w.Settings().WBSetRange, settings.WBSetRange);
      QCOMPARE(w.Settings().IEPath, settings.IEPath);
    }
    editor::TEditorProp stored;
    QVERIFY(stored.Load(TProfileFile(w.Ini().IniFileName()), "MainEditor", "Data"));
    QCOMPARE(stored.Marks.RetMark, marks.RetMark);
  }

  // The detailed dialog closes the settings dialog as cancelled; its changes
  // stay and last; a tab width of 3 then selects no entry of the list.
  void detailedSettingsCloseTheDialogAndLast() {
    {
      TLumoraEditor w({}, Seams());
      const bool autoIndent = w.Editor(1)->Caret().AutoIndent;
      dialogs_->onEditProp = [](editor::TEditorProp& p) {
        p.Caret.TabSpaceCount = 3;
        // One option the settings dialog also offers, the tab width, and one it does not, the
        // underline; both have to last through the restart.
        p.Marks.Underline = true;
        return true;
      };
      bool closed = false;
      dialogs_->onRun = [&](TFormSetting& f) {
        f.chkAutoIndent->toggle();  // dropped: the dialog closes as cancelled
        f.Button1->click();
        closed = f.result() == QDialog::Rejected;
      };
      w.Action("GeneralSetting")->trigger();
      QVERIFY(closed);
      QCOMPARE(w.Editor(1)->Caret().TabSpaceCount, 3);
      QVERIFY(w.Editor(1)->Marks().Underline);
      QCOMPARE(w.Editor(1)->Caret().AutoIndent, autoIndent);
    }
    TLumoraEditor again({}, Seams());
    QCOMPARE(again.Editor(1)->Caret().TabSpaceCount, 3);
    QVERIFY(again.Editor(1)->Marks().Underline);
    // What is left in the list's field on OK: a width the editor takes, else
    // the width stays.
    const struct {
      const char* typed;
      // The width expected after OK. Blanks around a number are ignored, a number need not be in
      // the list, and an empty field, 0 or 65 leaves the starting width of 3.
      int width;
    } cases[] = {{"", 3}, {"0", 3}, {"65", 3}, {"5", 5}, {" 12 ", 12}};
    for (const auto& c : cases) {
      // Starts at a value that currentIndex() never gives. The combo box reports -1 for "no
      // entry", so a callback that did not run cannot pass for the expected result.
      int shownIndex = -2;
      dialogs_->onRun = [&](TFormSetting& f) {
        shownIndex = f.cmbTabNumber->currentIndex();
        f.cmbTabNumber->setEditText(QString::fromLatin1(c.typed));
        f.OKButton->click();
      };
      // Puts the width back to 3 before each case, since an earlier one may have left 5 or 12 and
      // the refused inputs are expected to end at 3. The lambda copies the current options and
      // changes one field, so the others stay as they are.
      again.Editor(1)->SetCaretOptions([&] {
        editor::CaretOptions o = again.Editor(1)->Caret();
        o.TabSpaceCount = 3;
        return o;
      }());
      again.Action("GeneralSetting")->trigger();
      QCOMPARE(shownIndex, -1);
      QCOMPARE(again.Editor(1)->Caret().TabSpaceCount, c.width);
    }
  }

  void browseButtonsFillTheirFieldFromItsFolder() {
    TLumoraEditor w({}, Seams());
    // The folder has to exist, because the chooser starts there only then; /nowhere below does not
    // exist and leads to /usr/bin instead.
    QDir().mkpath(Dir() + "/browsers");
    // One answer for each click below, in order; the empty one in the middle is the cancelled
    // choice.
    dialogs_->programAnswers = {"/opt/chosen/ie", "", "/opt/chosen/ne"};
    dialogs_->onRun = [&](TFormSetting& f) {
      f.IEPathName->setText(Dir() + "/browsers/ie");
      f.SpeedButton2->click();
      QCOMPARE(f.IEPathName->text(), QString("/opt/chosen/ie"));
      f.NEPathName->setText("/nowhere/ne");
      f.SpeedButton1->click();  // cancelled
      QCOMPARE(f.NEPathName->text(), QString("/nowhere/ne"));
      f.SpeedButton1->click();
      QCOMPARE(f.NEPathName->text(), QString("/opt/chosen/ne"));
      f.OKButton->click();
    };
    w.Action("GeneralSetting")->trigger();
    // The folder of the field's path, or the programs' folder when it has none.
    QCOMPARE(dialogs_->programFolders, QStringList({Dir() + "/browsers", "/usr/bin", "/usr/bin"}));
    QCOMPARE(w.Settings().IEPath, std::string("/opt/chosen/ie"));
    QCOMPARE(w.Settings().NEPath, std::string("/opt/chosen/ne"));
  }

  // The dictionaries page: the list as the dictionary tab asks it, files
  // added, moved and removed, and OK writing the order and opening them.
  void dictionaryListInItsOrder() {
    const QString data = QString(LUMORA_TEST_DATA) + "/langtools/";
    const QString a = data + "pdic-sjis.txt", b = data + "eijiro-utf8.txt", c = data + "pdic-utf8.txt";
    const std::string ini = (Dir() + "/cfg/lumora/" + QCoreApplication::applicationName() + ".ini").toStdString();
    // Written before the window is built, so that it finds one dictionary already listed when it
    // starts.
    WriteBytes(QString::fromStdString(ini), ("[Setting]\nDictionaryFile=" + a + "\n").toUtf8());
    TLumoraEditor w({}, Seams());
    dialogs_->programAnswers = {b, c, b};
    QStringList seen;
    dialogs_->onRun = [&](TFormSetting& f) {
      f.PageControl1->setCurrentIndex(5);
      for (int i = 0; i < f.DictionaryList->count(); ++i) seen << f.DictionaryList->item(i)->text();
      // The list goes a; a b; a b c. The second b adds no row but selects the one there, so moving
      // up gives b a c. Removing row 2 leaves b a with a selected, and as a is last the move down
      // changes nothing.
      f.DictAdd->click();   // b
      f.DictAdd->click();   // c
      f.DictAdd->click();   // b again: taken once, and selected
      f.DictUp->click();    // b before a
      f.DictionaryList->setCurrentRow(2);
      f.DictRemove->click();  // c
      f.DictDown->click();    // at the end: nothing moves
      f.OKButton->click();
    };
    w.Action("GeneralSetting")->trigger();
    QCOMPARE(seen, QStringList{a});
    // The first choice starts in the folder of the dictionary already listed.
    QCOMPARE(dialogs_->programFolders.first(), QFileInfo(a).absolutePath());
    const std::vector<std::string> order{b.toStdString(), a.toStdString()};
    // Read from the file while the window is still open, so OK itself must have written the list.
    QCOMPARE(ReadDictionaryList(ini), order);
    QCOMPARE(w.Part<TDictionaryPanel>()->Link()->Dictionaries(), order);
    // The new one's index is made as a long job, which says so on the status bar.
    QTRY_COMPARE(w.StatusText(4), U("辞書の索引を作成しました。"));
    QVERIFY(w.Part<TDictionaryPanel>()->Link()->BuiltinReady());
    // The tab answers from both, in that order, naming them.
    w.Part<TDictionaryPanel>()->CheckBox14->setChecked(false);
    w.Part<TDictionaryPanel>()->CheckBox6->setChecked(false);
    w.Part<TDictionaryPanel>()->ComboBox1->setEditText("fly");
    QTest::mouseClick(w.Part<TDictionaryPanel>()->BitBtn5, Qt::LeftButton);
    // The search goes on after the click returns, so the answer is read only once the panel says
    // it has finished.
    QTRY_VERIFY(!w.Part<TDictionaryPanel>()->Searching());
    QVERIFY2(w.Part<TDictionaryPanel>()->Editor2->Text().starts_with("【eijiro-utf8.txt】\r\nfly\r\n"),
             w.Part<TDictionaryPanel>()->Editor2->Text().c_str());
    QVERIFY(w.Part<TDictionaryPanel>()->Editor2->Text().find("【pdic-sjis.txt】\r\nfly") != std::string::npos);

    // Cancel keeps the list.
    dialogs_->onRun = [](TFormSetting& f) {
      f.PageControl1->setCurrentIndex(5);
      // Emptying the list is the largest change possible, so a list written in spite of Cancel
      // could not be missed.
      f.DictionaryList->clear();
      f.CancelButton->click();
    };
    w.Action("GeneralSetting")->trigger();
    QCOMPARE(ReadDictionaryList(ini), order);
  }

  // "StartIME" where no framework can switch the input method on, and where fcitx5 can.
  void startImeFollowsTheFramework() {
    {
      TLumoraEditor w({}, Seams());
      bool checked = false;
      dialogs_->onRun = [&](TFormSetting& f) {
        QVERIFY(!f.chkStartIME->isEnabled());
        QVERIFY(f.lblStartIMENote->isVisibleTo(&f));
        QCOMPARE(f.lblStartIMENote->text(), U("fcitx5 も IBus も動いていないため，起動時に入力メソッドをオンにできません。"));
        checked = f.chkStartIME->isChecked();
        // OK is pressed with the box disabled but still checked; the stored choice must come from
        // its state and not be dropped because it is greyed out.
        f.OKButton->click();
      };
      w.Action("GeneralSetting")->trigger();
      // The choice stays for a desktop that can.
      QVERIFY(checked && w.Settings().StartIME);
    }
    const QString bin = Dir() + "/bin", log = Dir() + "/fcitx.log";
    WriteScript(bin + "/fcitx5-remote", ("#!/bin/sh\necho \"$@\" >> '" + log + "'\n").toUtf8());
    qputenv("PATH", (bin + ":" + path_).toLocal8Bit());
    qputenv("XMODIFIERS", "@im=fcitx");
    TLumoraEditor w({}, Seams());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Switched on once the editor has the focus.
    w.activateWindow();
    w.Editor(1)->setFocus();
    // The command runs as a process of its own some time after the focus arrives, so the log is
    // polled; until it exists it reads as empty.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(ReadAll(log)), QString("-o\n"), 5000);
    dialogs_->onRun = [&](TFormSetting& f) {
      QVERIFY(f.chkStartIME->isEnabled());
      QVERIFY(!f.lblStartIMENote->isVisibleTo(&f));
      f.CancelButton->click();
    };
    w.Action("GeneralSetting")->trigger();
  }

  // The buttons with a recording xdg-mime: what is run, what is written and
  // what the user is told, also when xdg-mime fails or is missing.
  void txtAssociationThroughXdgMime() {
    const QString bin = Dir() + "/bin";
    WriteScript(bin + "/xdg-mime", kFakeXdgMime);
    qputenv("PATH", (bin + ":" + path_).toLocal8Bit());
    const QString log = Dir() + "/xdg.log", state = Dir() + "/xdg.state";
    qputenv("FAKE_XDG_LOG", log.toLocal8Bit());
    qputenv("FAKE_XDG_STATE", state.toLocal8Bit());
    // init() does not touch this variable, so it is cleared here to keep the first two clicks from
    // failing.
    qunsetenv("FAKE_XDG_FAIL");
    QFile stateFile(state);
    QVERIFY(stateFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The default that was set before Lumora: the first button has to remember it so that the
    // other one can bring it back.
    stateFile.write("org.gnome.TextEditor.desktop\n");
    stateFile.close();

    TLumoraEditor w({}, Seams());
    // The blank in the folder name shows whether the desktop entry quotes the program's path.
    const QString program = Dir() + "/My Apps/lumora";
    w.SetProgramPath(program);
    // Four clicks in one run of the dialog: associate, restore, associate with a failing xdg-mime,
    // and associate with none to be found. Each gives one message, so their positions in the
    // record match this order.
    dialogs_->onRun = [](TFormSetting& f) {
      f.Button2->click();
      f.Button6->click();
      qputenv("FAKE_XDG_FAIL", "xdg-mime: permission denied");
      f.Button2->click();
      qunsetenv("FAKE_XDG_FAIL");
      qputenv("PATH", "/nonexistent");
      f.Button2->click();
    };
    w.Action("GeneralSetting")->trigger();

    QCOMPARE(messages_->asked.size(), 4);
    QCOMPARE(messages_->asked[0].kind, TMessageKind::Information);
    QCOMPARE(messages_->asked[0].text, U(kAssociatedMessage));
    QCOMPARE(messages_->asked[1].kind, TMessageKind::Information);
    QCOMPARE(messages_->asked[1].text, U(kRestoredMessagePrefix) + "org.gnome.TextEditor.desktop]");
    QCOMPARE(messages_->asked[2].kind, TMessageKind::Error);
    // What xdg-mime wrote to its error output is passed on to the user below the general message.
    QCOMPARE(messages_->asked[2].text, U(kAssociateFailedMessage) + "\nxdg-mime: permission denied");
    QCOMPARE(messages_->asked[3].kind, TMessageKind::Error);
    QCOMPARE(messages_->asked[3].text, U(kXdgMimeMissingMessage));
    const QStringList calls = QString::fromUtf8(ReadAll(log)).split('\n', Qt::SkipEmptyParts);
    // Each argument gets a "|" in front, hence the leading one. Only the first six calls are
    // compared because the failing click is logged as well. The first query learns the old
    // default, which the later call to default puts back.
    QCOMPARE(calls.mid(0, 6), QStringList({"|query|default|text/plain", "|default|lumora-user.desktop|text/plain",
                                           "|query|default|text/plain", "|query|default|text/plain",
                                           "|default|org.gnome.TextEditor.desktop|text/plain",
                                           "|query|default|text/plain"}));
    const QByteArray entry = ReadAll(Dir() + "/data/applications/lumora-user.desktop");
    QVERIFY2(entry.contains(("\nExec=\"" + program + "\" %f\n").toUtf8()), entry.constData());
    QCOMPARE(ReadAll(state), QByteArray("org.gnome.TextEditor.desktop\n"));
  }

  // The real xdg-mime sets the default, and a real launcher then opens a .txt
  // file with the Lumora of a folder with blanks, the file as its one argument.
  void aTxtFileOpensInLumoraFromTheDesktop() {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty() || QStandardPaths::findExecutable("gio").isEmpty()) {
      QSKIP("xdg-mime or gio is not installed");
    }
    // The system's mime database tells a .txt file's type, but no installed
    // application is seen: what else handles text/plain (or an installed
    // Lumora) would change xdg-mime's answers.
    QVERIFY(QDir().mkpath(Dir() + "/system"));
    // Each folder in XDG_DATA_DIRS is searched for a subfolder named mime, so the link must have
    // that name. Linking it alone leaves the system's applications folder out.
    QVERIFY(QFile::link("/usr/share/mime", Dir() + "/system/mime"));
    qputenv("XDG_DATA_DIRS", (Dir() + "/share:" + Dir() + "/system").toLocal8Bit());
    // The "$HOME" is part of the folder's name. An entry that does not escape it, or does not
    // quote the blank, would start some other path and leave no record.
    const QString folder = Dir() + "/My Apps $HOME";
    const QString recorder = folder + "/lumora";
    // The arguments go to a temporary file that is renamed at the end. The test waits for the
    // record to exist, and this way it cannot find one that is half written.
    WriteScript(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$RECORD_TO.tmp\"\n"
                          "mv \"$RECORD_TO.tmp\" \"$RECORD_TO\"\n");
    const QString record = Dir() + "/opened.log";
    qputenv("RECORD_TO", record.toLocal8Bit());

    TLumoraEditor w({}, Seams());
    w.SetProgramPath(recorder);
    dialogs_->onRun = [](TFormSetting& f) { f.Button2->click(); };
    w.Action("GeneralSetting")->trigger();
    QCOMPARE(messages_->LastText(), U(kAssociatedMessage));

    const QString text = Dir() + "/memo 1.txt";
    QFile t(text);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("hello\n");
    t.close();
    QProcess gio;
    gio.start("gio", {"open", text});
    QVERIFY(gio.waitForFinished(20000));
    QCOMPARE(gio.exitCode(), 0);
    // gio may end before the program it launched has done its work, so its exit says nothing yet
    // about the record.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    // One bracketed line for each argument: if the name were split at its blank, "memo" and
    // "1.txt" would end up on two lines.
    QCOMPARE(QString::fromUtf8(ReadAll(record)), "[" + text + "]\n");

    dialogs_->onRun = [](TFormSetting& f) { f.Button6->click(); };
    w.Action("GeneralSetting")->trigger();
    // Nothing else handles text/plain, so xdg-mime still falls back to
    // Lumora's own desktop file: the association is undone all the same.
    QCOMPARE(messages_->asked.last().kind, TMessageKind::Information);
    QCOMPARE(messages_->LastText(), U(kUnassociatedMessage));
    // Looks at the file where the user's defaults are kept, because the answer of xdg-mime alone
    // cannot tell an association from the fallback.
    QVERIFY(!ReadAll(Dir() + "/xdgcfg/mimeapps.list").contains("lumora"));
    QProcess query;
    query.start("xdg-mime", {"query", "default", "text/plain"});
    QVERIFY(query.waitForFinished(20000));
    QCOMPARE(query.readAllStandardOutput().trimmed(), QByteArray(kUserDesktopId));
  }

  void desktopShortcutAndSendTo() {
    const QString desktop = Dir() + "/home/" + U("デスクトップ");
    // The name of the desktop folder comes from this file, with $HOME to be replaced by the test's
    // home folder, so a shortcut placed in a fixed "Desktop" would not be found below.
    WriteScript(Dir() + "/xdgcfg/user-dirs.dirs", U("XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n").toUtf8());
    TLumoraEditor w({}, Seams());
    const QString program = Dir() + "/My Apps/lumora";
    w.SetProgramPath(program);
    const QString fakeBin = Dir() + "/fm", emptyBin = Dir() + "/empty";
    // Being found in PATH is all this has to do. The two folders replace PATH instead of extending
    // it, so file managers installed on the machine cannot influence the answer.
    WriteScript(fakeBin + "/nautilus", "#!/bin/sh\n");
    QDir().mkpath(emptyBin);
    dialogs_->onRun = [&](TFormSetting& f) {
      f.Button5->click();  // no desktop folder yet
      // The folder is named in the configuration but made only now, so the first click has to fail
      // and the second to succeed.
      QDir().mkpath(desktop);
      f.Button5->click();
      qputenv("PATH", fakeBin.toLocal8Bit());
      f.Button3->click();
      qputenv("PATH", emptyBin.toLocal8Bit());
      f.Button3->click();
    };
    w.Action("GeneralSetting")->trigger();

    QCOMPARE(messages_->asked.size(), 4);
    QCOMPARE(messages_->asked[0].kind, TMessageKind::Error);
    QVERIFY(messages_->asked[0].text.startsWith(U(kNoDesktopFolderMessage)));
    QCOMPARE(messages_->asked[1].text, U(kShortcutMessage));
    const QString shortcut = desktop + U("/ルモラエディタ.desktop");
    QVERIFY(QFileInfo(shortcut).isExecutable());
    // The entry is compared as a whole with the text the core function makes for the same program
    // and home folder.
    QCOMPARE(ReadAll(shortcut), QByteArray::fromStdString(ShortcutEntryText(program.toStdString(), (Dir() + "/home").toStdString())));
    QCOMPARE(messages_->asked[2].kind, TMessageKind::Information);
    QVERIFY(messages_->asked[2].text.contains(U("［スクリプト］")));
    const QString script = Dir() + U("/data/nautilus/scripts/ルモラエディタ");
    QVERIFY(QFileInfo(script).isExecutable());
    // The program's path is in single quotes and the file in double quotes, so blanks in either
    // one do not break the command apart.
    QVERIFY(ReadAll(script).contains(("'" + program + "' \"$f\"").toUtf8()));
    QCOMPARE(messages_->asked[3].text, U(kNoSendToMessage));
  }

 private:
  QString Dir() const { return dir_->path(); }
  // The message recorder also stands in for the document dialogs, and the settings dialogs are
  // added to it. The window gets plain pointers, so a window must not live on into the next
  // init(), which replaces both objects.
  TDialogSeams Seams() {
    TDialogSeams s = messages_->Seams();
    s.settings = dialogs_.get();
    return s;
  }

  QByteArray path_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> messages_;
  std::unique_ptr<TScriptedSettingsDialogs> dialogs_;
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
