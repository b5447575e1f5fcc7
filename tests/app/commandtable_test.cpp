/*
 * Exercises the command table, the bars built from it, the keyboard file, the recent files and the
 * layout file, watching QActions, files on disk and scripted message boxes. The first test builds
 * bars over a bare window with its own sink; the others that need a window construct a real
 * TLumoraEditor, after pointing the program at a temporary folder. Settings files a test prepares
 * are written before the window is constructed or before a bus message makes it read them again.
 * No second copy of the program is started: its messages are imitated by emitting MessageReceived
 * on the window's own bus.
 */
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/commands/editcommands.h"
#include "app/common/commandsink.h"
#include "app/shell/customkeyboard.h"
#include "app/shell/customkeyboarddialog.h"
#include "app/shell/lumoraeditor.h"
#include "app/shell/menulayout.h"
#include "app/shell/runningcopies.h"
#include "core/shell/barlayoutfile.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A window with its own sink, so that the test decides which commands exist.
class TSinkWindow : public QMainWindow, public TCommandSink {
 public:
  // A name registered again gives back the same QAction when TakeOverPlaceholder accepts it, so
  // menus and tool bars already holding that pointer stay valid. For an unknown name value()
  // yields null and the helper is called with that null, after which a new action is made, owned
  // by the window through its parent.
  QAction* AddCommand(const QString& name, const QString& caption, const QKeySequence& key = {}) override {
    if (QAction* p = actions.value(name); TakeOverPlaceholder(p, caption, key)) return p;
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(key);
    actions.insert(name, a);
    return a;
  }
  // Null for a name that was never added, since value() returns a default-constructed pointer.
  QAction* Action(const QString& name) const override { return actions.value(name); }
  QHash<QString, QAction*> actions;
};

// The caption must match exactly, accelerator included. Null means either that no entry matches or
// that the matching entry has no menu.
QMenu* TopMenu(QMenuBar* bar, const QString& caption) {
  for (QAction* a : bar->actions()) {
    if (a->text() == caption) return a->menu();
  }
  return nullptr;
}

// Looks at direct entries only, not into submenus, and returns the first match; menu must not be
// null.
QAction* ItemOf(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
  }
  return nullptr;
}

}  // namespace

// Qt Test runs each private slot as one test. QCOMPARE and QVERIFY leave only the function they
// stand in, so a failure inside a helper lambda is recorded but the calling test carries on.
class CommandTableTest : public QObject {
  Q_OBJECT

 private slots:
  // Four commands are registered before gathering and the rest is left to the layout, so both
  // kinds can be compared side by side: 211 actions in the end, less these four, makes 207
  // placeholders.
  void theBarsShowEveryCommandAndOnlyTheCarriedOnesRun() {
    TSinkWindow w;
    int opened = 0, euc = 0;
    connect(w.AddCommand("FileOpen", U("開く(&O)"), QKeySequence("Ctrl+O")), &QAction::triggered, [&] { ++opened; });
    connect(w.AddCommand("KCodeEUC", "KCodeEUC"), &QAction::triggered, [&] { ++euc; });
    // An action group is exclusive by default, so checking one of the two unchecks the other,
    // which the radio item steps below depend on.
    auto* fountains = new QActionGroup(&w);
    for (const char* n : {"FStandard", "FHTML"}) {
      // The QByteArray makes this a comparison of contents; two plain char pointers would be
      // compared by address.
      QAction* a = w.AddCommand(n, n == QByteArray("FHTML") ? "HTML" : "Standard");
      a->setCheckable(true);
      fountains->addAction(a);
    }
    w.Action("FStandard")->setChecked(true);
    // Set before gathering, to show that a hint a command already has is not overwritten by the
    // one from the table.
    w.Action("FStandard")->setStatusTip(U("色分けなし"));

    TMenuLayout layout(w);
    // Has to follow the registrations above: names already present keep their action, and the
    // others get a disabled one marked with kPlaceholderProperty.
    layout.GatherCommands();
    QCOMPARE(w.actions.size(), 211);
    // A command nobody carries: its caption, key, hint and category, not available.
    QAction* fileNew = w.Action("FileNew");
    QVERIFY(fileNew->property(kPlaceholderProperty).toBool());
    QVERIFY(!fileNew->isEnabled());
    QCOMPARE(fileNew->text(), U("新規作成(&N)"));
    QCOMPARE(fileNew->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(fileNew->statusTip(), U("新規作成"));
    QCOMPARE(fileNew->property(kCategoryProperty).toString(), U("ファイル"));
    QCOMPARE(w.Action("Tool3")->data().toInt(), 3);
    QVERIFY(w.Action("WndAlwaysForeGround")->isCheckable());
    // The carried ones keep what their subsystem gave them and get the rest.
    QAction* open = w.Action("FileOpen");
    QVERIFY(open->isEnabled());
    // FileOpen was registered without a hint, so it receives one here, while FStandard two lines
    // on keeps its own.
    QCOMPARE(open->statusTip(), U("開く"));
    QCOMPARE(open->property(kCategoryProperty).toString(), U("ファイル"));
    QCOMPARE(w.Action("FStandard")->statusTip(), U("色分けなし"));
    QVERIFY(!open->icon().isNull());  // from the theme or drawn

    layout.BuildBars(w.menuBar(), w.addToolBar("bar"), BuiltInLayout());
    QStringList tops;
    for (QAction* a : w.menuBar()->actions()) tops << a->text();
    QCOMPARE(tops, QStringList({U("ファイル(&F)"), U("編集(&E)"), U("検索(&S)"), U("表示(&I)"), U("ツール(&Z)"),
                                U("外部ツール(&Y)"), U("ウィンドウ(&X)"), U("ヘルプ(&H)")}));
    QMenu* file = TopMenu(w.menuBar(), U("ファイル(&F)"));
    // The item's own accelerator: a stand-in showing the command's state and key.
    QAction* newItem = file->actions().at(0);
    QCOMPARE(newItem->text(), U("新規作成(&Y)"));
    QVERIFY(!newItem->isEnabled());
    QCOMPARE(newItem->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(file->actions().at(1), open);  // the same caption: the command itself
    file->actions().at(1)->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(file->actions().at(2)->menu(), layout.ReopenMenu());
    // A submenu follows its command: the reload submenu is off until reloading is possible.
    QAction* reload = file->actions().at(3);
    QCOMPARE(reload->text(), U("コード指定再読み込み(&W)"));
    QVERIFY(!reload->isEnabled());
    // The property is cleared first, so it is already false when setEnabled announces the change
    // that the submenu's entry follows.
    w.Action("ReloadwithChar")->setProperty(kPlaceholderProperty, false);
    w.Action("ReloadwithChar")->setEnabled(true);
    QVERIFY(reload->isEnabled());
    QAction* eucItem = ItemOf(reload->menu(), "KCodeEUC(&o)");
    QVERIFY(eucItem && eucItem->isEnabled());
    eucItem->trigger();
    QCOMPARE(euc, 1);

    // A radio item already on stays on when chosen again through its stand-in.
    QMenu* view = TopMenu(w.menuBar(), U("表示(&I)"));
    QMenu* colouring = nullptr;
    for (QAction* a : view->actions()) {
      // The submenu is recognised by what it holds, not by its caption. Plain items have no menu,
      // so that is tested first; ItemOf would dereference the null.
      if (a->menu() && ItemOf(a->menu(), U("Standard(&a)"))) colouring = a->menu();
    }
    QVERIFY(colouring);
    QAction* standard = ItemOf(colouring, U("Standard(&a)"));
    QAction* html = ItemOf(colouring, U("HTML(&M)"));
    QVERIFY(standard->isChecked() && !html->isChecked());
    standard->trigger();
    QVERIFY(standard->isChecked() && w.Action("FStandard")->isChecked());
    html->trigger();
    QVERIFY(!standard->isChecked() && html->isChecked() && w.Action("FHTML")->isChecked());
    QCOMPARE(standard->statusTip(), U("色分けなし"));

    // The tool bar: images only, the Open button with the recent files beneath it.
    QToolBar* bar = w.findChild<QToolBar*>();
    QCOMPARE(bar->actions().size(), 31);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // widgetForAction finds the button the tool bar made for the command itself; the cast gives
    // null if the widget is of another kind, which the next line catches.
    auto* openButton = qobject_cast<QToolButton*>(bar->widgetForAction(open));
    QVERIFY(openButton);
    QCOMPARE(openButton->menu(), layout.OpenButtonMenu());
    QCOMPARE(openButton->popupMode(), QToolButton::MenuButtonPopup);
    QVERIFY(layout.RunningMenu());

    // A subsystem that registers a command after the bars were built takes over
    // the placeholder the bars already show.
    int created = 0;
    QAction* late = w.AddCommand("FileNew", U("新規作成(&N)"), QKeySequence("Ctrl+N"));
    QCOMPARE(late, fileNew);
    connect(late, &QAction::triggered, [&] { ++created; });
    QVERIFY(newItem->isEnabled());
    newItem->trigger();
    QCOMPARE(created, 1);

    // Building again replaces the bars instead of adding to them.
    layout.BuildBars(w.menuBar(), bar, BuiltInLayout());
    QCOMPARE(w.menuBar()->actions().size(), 8);
    QCOMPARE(bar->actions().size(), 31);
  }

  // Walks the table itself, not a list of names kept here, so a command added later is covered
  // without changing this test.
  void theWindowGathersTheTableIntoItsBars() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    int placeholders = 0;
    for (const TCommandSpec& spec : CommandTable()) {
      QAction* a = w.Action(QString::fromStdString(spec.name));
      QVERIFY2(a, spec.name.c_str());
      QCOMPARE(a->property(kCategoryProperty).toString(), QString::fromStdString(spec.category));
      if (a->property(kPlaceholderProperty).toBool()) {
        ++placeholders;
        QVERIFY2(!a->isEnabled(), spec.name.c_str());
      }
    }
    // 207 is what the bare window above leaves over with four carried commands; fewer means that
    // the subsystems of the real window carry more than those four.
    QVERIFY(placeholders < 207);
    QVERIFY(w.Action("FileOpen")->isEnabled());
    QCOMPARE(w.menuBar()->actions().size(), 8);
  }

  void theKeyboardFileSetsOwnAndAdditionalKeys() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    const QString folder = dir.path() + "/cfg/lumora/";
    QDir().mkpath(folder);
    // The name is "14", the program's base name and ".kbd", so a program called demo would read
    // 14demo.kbd. The check against FilePath() below fails if the two ever drift apart.
    const QString kbd = folder + "14" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".kbd";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the window reads it. An empty value takes a key away, and the line for the unknown command
    // is dropped, leaving two additional keys out of three.
    std::ofstream(kbd.toStdString()) << "[DEFAULT]\nM_FileNew=\nM_EditCut=Shift+Ctrl+K\n[DYNAMIC]\nShift+Ctrl+N=M_FileOpen\n"
                                        "Ctrl+Equal=M_SizeLarger\nCtrl+J=M_NoSuchCommand\n";
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    QCOMPARE(w.Part<TKeyboardCommands>()->FilePath(), kbd);
    QVERIFY(w.Action("FileNew")->shortcut().isEmpty());
    QCOMPARE(w.Action("FileOpen")->shortcut(), QKeySequence("Ctrl+O"));  // not in the file: built in
    QCOMPARE(w.Action("EditCut")->shortcut(), QKeySequence("Ctrl+Shift+K"));
    // The editor's context menu shows the new key.
    QCOMPARE(w.Part<TEditCommands>()->Item("pmnCut")->shortcut(), QKeySequence("Ctrl+Shift+K"));
    const QList<QAction*>& extra = w.Part<TKeyboardCommands>()->DynamicSCTList();
    QCOMPARE(extra.size(), 2);
    // Each additional key is an action of its own, named after the key with "+" turned into "_",
    // and its hint holds the command name without the "M_" prefix.
    QCOMPARE(extra[0]->objectName(), QString("Shift_Ctrl_N"));
    QCOMPARE(extra[0]->shortcut(), QKeySequence("Ctrl+Shift+N"));
    QCOMPARE(extra[0]->statusTip(), QString("FileOpen"));
    // In the file "=" separates key and command, so this key is written there as Equal; in memory
    // it is "Ctrl+=", as the Current().extra check below shows.
    QCOMPARE(extra[1]->shortcut(), QKeySequence("Ctrl+="));
    QSignalSpy larger(w.Action("SizeLarger"), &QAction::triggered);
    // Triggering the additional action must arrive as a trigger of the command, so whatever is
    // connected to the command runs for either key.
    extra[1]->trigger();
    QCOMPARE(larger.size(), 1);
    QCOMPARE(w.Part<TKeyboardCommands>()->Current().extra,
             (std::vector<std::pair<std::string, std::string>>{{"Shift+Ctrl+N", "FileOpen"}, {"Ctrl+=", "SizeLarger"}}));

    // Another copy changed the file: this one takes the new keys at once.
    std::ofstream(kbd.toStdString(), std::ios::trunc) << "[DEFAULT]\nM_FileNew=Ctrl+N\n[DYNAMIC]\nAlt+F5=M_EditCut\n";
    // The new file replaces the earlier assignments and is not laid over them: EditCut, no longer
    // listed, returns to its built-in Ctrl+X, and the two additional keys give way to the single
    // new one.
    emit w.Bus().MessageReceived(MsgKeyboardChanged);
    QCOMPARE(w.Action("FileNew")->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(w.Action("EditCut")->shortcut(), QKeySequence("Ctrl+X"));
    QCOMPARE(w.Part<TKeyboardCommands>()->DynamicSCTList().size(), 1);
    QCOMPARE(w.Part<TKeyboardCommands>()->DynamicSCTList()[0]->objectName(), QString("Alt_F5"));

    // A damaged file: set aside, said, and the built-in keys apply.
    std::ofstream(kbd.toStdString(), std::ios::trunc) << std::string("[DEFAULT]\nM_FileNew=\0\n", 22);
    emit w.Bus().MessageReceived(MsgKeyboardChanged);
    QVERIFY(!QFileInfo::exists(kbd));
    QVERIFY(QFileInfo::exists(kbd + ".damaged"));
    QCOMPARE(dialogs.Count(TMessageKind::Warning), 1);
    QCOMPARE(w.Part<TKeyboardCommands>()->DynamicSCTList().size(), 0);
    QCOMPARE(w.Action("FileNew")->shortcut(), QKeySequence("Ctrl+N"));
    QVERIFY(dialogs.LastText().startsWith(U("キーボードの設定ファイルが壊れているため，使わずに別の名前で残しました。\r") + kbd +
                                          ".damaged"));

    // A FIFO in its place cannot be renamed out of the way, and is not said to be.
    QCOMPARE(::mkfifo(QFile::encodeName(kbd).constData(), 0600), 0);
    emit w.Bus().MessageReceived(MsgKeyboardChanged);
    QCOMPARE(dialogs.Count(TMessageKind::Warning), 2);
    QCOMPARE(dialogs.LastText(), U("キーボードの設定ファイルが壊れているか通常のファイルではないため，使いませんでした。\r") + kbd +
                                     U("\r既定のキー割り当てを使います。"));
    QVERIFY(QFileInfo::exists(kbd));
  }

  // A hand-edited file giving one key to two commands: the first keeps it and
  // the key works when pressed; the user hears of it once.
  void aKeyGivenTwiceStaysWithTheFirstCommand() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    const QString folder = dir.path() + "/cfg/lumora/";
    QDir().mkpath(folder);
    const QString kbd = folder + "14" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".kbd";
    // Three commands want Ctrl+O: FileOpen through its built-in key, though it is not in the file,
    // FileClose through its own entry, and FileNew through an additional key. FileOpen keeps it;
    // the other two get nothing, and one warning covers both.
    std::ofstream(kbd.toStdString()) << "[DEFAULT]\nM_FileClose=Ctrl+O\n[DYNAMIC]\nCtrl+O=M_FileNew\n";
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    w.show();
    w.activateWindow();
    // Shortcuts of a window react to key presses only while it is active, so the key press below
    // has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(dialogs.Count(TMessageKind::Warning), 1);
    QVERIFY(dialogs.LastText().contains("Ctrl+O"));
    QVERIFY(w.Action("FileClose")->shortcut().isEmpty());
    QCOMPARE(w.Part<TKeyboardCommands>()->DynamicSCTList().size(), 0);
    QSignalSpy opened(w.Action("FileOpen"), &QAction::triggered);
    // A real key press is needed here: when two enabled actions share a sequence, Qt reports it as
    // ambiguous and triggers neither, which calling trigger() would not show.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(opened.size(), 1);
    // Reading the same unchanged file again must not repeat the warning.
    emit w.Bus().MessageReceived(MsgKeyboardChanged);
    QCOMPARE(dialogs.Count(TMessageKind::Warning), 1);
  }

  void theKeyboardDialogAssignsAndRemovesKeys() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    const QString kbd = w.Part<TKeyboardCommands>()->FilePath();
    // "&*" makes a plain pointer, which QSignalSpy takes, from whatever pointer-like value Part
    // returns.
    QSignalSpy changed(&*w.Part<TKeyboardCommands>(), &TKeyboardCommands::Changed);
    auto select = [](QListWidget* list, const QString& text) {
      const auto found = list->findItems(text, Qt::MatchExactly);
      QVERIFY2(!found.isEmpty(), qPrintable(text));
      list->setCurrentItem(found.first());
    };
    auto keys = [](QListWidget* list) {
      QStringList out;
      for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
      return out;
    };

    // Cancel after assigning: nothing stored, nothing applied.
    w.Part<TKeyboardCommands>()->runDialog = [&](TfrmCustomKeyboard& d) {
      select(d.lbCategories, U("ファイル"));
      select(d.lbCommands, "M_FileClose");
      QTest::keyClick(d.edNewShortcut, Qt::Key_W, Qt::ControlModifier);
      d.btnAssign->click();
      return false;
    };
    // The hook runs inside trigger(), so the outcome can be checked straight afterwards. No
    // keyboard file was written beforehand, so one existing now would mean that Cancel had saved
    // something.
    w.Action("kbdSetting")->trigger();
    QVERIFY(!QFileInfo::exists(kbd));
    QVERIFY(w.Action("FileClose")->shortcut().isEmpty());

    // Kept apart from the hook because the checks return without a value, which a lambda returning
    // bool cannot do.
    auto script = [&](TfrmCustomKeyboard& d) {
      QCOMPARE(d.windowTitle(), U("キーボードのユーザー設定"));
      QCOMPARE(d.lbCategories->count(), 15);
      QCOMPARE(d.lbCategories->currentRow(), 0);
      select(d.lbCategories, U("ファイル"));
      select(d.lbCommands, "M_FileOpen");
      QCOMPARE(d.lblDescription->text(), U("開く"));
      QCOMPARE(keys(d.lbCurrentKeys), QStringList{"Ctrl+O"});
      // Keys that type characters are not shortcuts; with Ctrl they are.
      QTest::keyClick(d.edNewShortcut, Qt::Key_A);
      QTest::keyClick(d.edNewShortcut, Qt::Key_A, Qt::ShiftModifier);
      QTest::keyClick(d.edNewShortcut, Qt::Key_Control, Qt::ControlModifier);
      QCOMPARE(d.edNewShortcut->text(), QString());
      QTest::keyClick(d.edNewShortcut, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(d.edNewShortcut->text(), QString("Shift+Ctrl+N"));
      QCOMPARE(d.lblAssignedTo->text(), QString("[Unassigned]"));
      QVERIFY(d.btnAssign->isEnabled());
      d.btnAssign->click();
      QCOMPARE(keys(d.lbCurrentKeys), QStringList({"Ctrl+O", "Shift+Ctrl+N"}));
      QVERIFY(!d.lbDefinedList->findItems("Shift+Ctrl+N=M_FileOpen", Qt::MatchExactly).isEmpty());
      // A key in use is refused until it is removed where it is.
      select(d.lbCommands, "M_FileClose");
      // Typing a key already in use only shows who has it. The refusal comes on Assign, with a
      // message and an unchanged key list.
      QTest::keyClick(d.edNewShortcut, Qt::Key_N, Qt::ControlModifier);
      QCOMPARE(d.lblAssignedTo->text(), U("[ファイル] M_FileNew"));
      d.btnAssign->click();
      QCOMPARE(dialogs.LastText(), U("登録済みです。まず削除してください。"));
      QVERIFY(keys(d.lbCurrentKeys).isEmpty());
      select(d.lbCommands, "M_FileNew");
      // The Remove button works on the selected row, so a key has to be chosen first.
      d.lbCurrentKeys->setCurrentRow(0);
      QVERIFY(d.btnRemove->isEnabled());
      d.btnRemove->click();
      QVERIFY(keys(d.lbCurrentKeys).isEmpty());
      // The refused Ctrl+N is still in the field; Backspace clears it and is not itself taken as a
      // key.
      QTest::keyClick(d.edNewShortcut, Qt::Key_Backspace);
      QCOMPARE(d.edNewShortcut->text(), QString());
      // Ctrl+= is a key like any other.
      select(d.lbCategories, U("文字サイズ"));
      select(d.lbCommands, "M_SizeLarger");
      QTest::keyClick(d.edNewShortcut, Qt::Key_Equal, Qt::ControlModifier);
      QCOMPARE(d.edNewShortcut->text(), QString("Ctrl+="));
      d.btnAssign->click();
    };
    w.Part<TKeyboardCommands>()->runDialog = [&](TfrmCustomKeyboard& d) {
      script(d);
      // A failed check inside the script only left the script, so this turns it into Cancel and
      // nothing half-done is stored.
      return !QTest::currentTestFailed();
    };
    w.Action("kbdSetting")->trigger();
    // Two assignments and one removal are announced as a single change, once the dialog is
    // accepted.
    QCOMPARE(changed.size(), 1);
    QVERIFY(w.Action("FileNew")->shortcut().isEmpty());
    QCOMPARE(w.Part<TKeyboardCommands>()->DynamicSCTList().size(), 2);
    QFile f(kbd);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The line breaks on both sides make these matches of whole lines, so "M_FileNew=" must really
    // have an empty value. FileOpen keeps Ctrl+O as its own key, and the second key goes under
    // [DYNAMIC].
    QVERIFY(text.contains("\nM_FileOpen=Ctrl+O\n"));
    QVERIFY(text.contains("\nM_FileNew=\n"));
    QVERIFY(text.contains("[DYNAMIC]\nShift+Ctrl+N=M_FileOpen\nCtrl+Equal=M_SizeLarger\n"));

    // Esc in the key field ends the dialog with Cancel.
    w.Part<TKeyboardCommands>()->runDialog = [&](TfrmCustomKeyboard& d) {
      QTest::keyClick(d.edNewShortcut, Qt::Key_Escape);
      // The result comes from the dialog, not from the test, so an Esc that accepted would show up
      // as a second Changed signal.
      return d.result() == QDialog::Accepted;
    };
    w.Action("kbdSetting")->trigger();
    QCOMPARE(changed.size(), 1);
  }

  void resetMenusAsksAndEmptiesTheRecentFiles() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    TMenuLayout* layout = w.findChild<TMenuLayout*>();
    QVERIFY(layout);
    // Only two places are given; the remaining ones are empty strings, for which the menus must
    // show no entry.
    std::array<std::string, TMarlIniUnit::kRecentFileCount> recent{"/x/a.txt", "/x/R&D.txt"};
    w.Ini().WriteRecentFiles(recent);
    // Writing to the ini does not tell the window anything; this message makes it read the list
    // again and refill both menus.
    emit w.Bus().MessageReceived(MsgRecentFilesChanged);
    QCOMPARE(layout->ReopenMenu()->actions().size(), 2);
    QCOMPARE(layout->OpenButtonMenu()->actions().size(), 2);
    // The path is the item's data; the caption shows it with its "&" intact.
    for (QMenu* m : {layout->ReopenMenu(), layout->OpenButtonMenu()}) {
      QCOMPARE(m->actions()[1]->data().toString(), QString("/x/R&D.txt"));
      // In a menu caption "&" marks the accelerator and "&&" displays one ampersand, so the
      // caption is not a usable path; the data is.
      QCOMPARE(m->actions()[1]->text(), QString("/x/R&&D.txt"));
    }

    // Both answers other than Yes have to leave the stored list and the menus as they were.
    for (TAnswer answer : {TAnswer::No, TAnswer::Cancel}) {
      dialogs.answers = {answer};
      w.Action("ResetMenu")->trigger();
      QCOMPARE(dialogs.LastText(), U("ツールバー，メニューバーの設定を初期化し,履歴を消去しますか？"));
      QCOMPARE(dialogs.asked.last().buttons, TButtons::YesNoCancel);
      QCOMPARE(w.RecentFiles()[1], std::string("/x/R&D.txt"));
      QCOMPARE(layout->ReopenMenu()->actions().size(), 2);
    }
    dialogs.answers = {TAnswer::Yes};
    w.Action("ResetMenu")->trigger();
    QVERIFY(layout->ReopenMenu()->actions().isEmpty());
    QVERIFY(layout->OpenButtonMenu()->actions().isEmpty());
    QCOMPARE(w.Ini().ReadRecentFiles()[0], std::string());
    QCOMPARE(w.menuBar()->actions().size(), 8);

    // Another copy reset its menus: this one does the same.
    w.Ini().WriteRecentFiles(recent);
    emit w.Bus().MessageReceived(MsgRecentFilesChanged);
    QCOMPARE(layout->ReopenMenu()->actions().size(), 2);
    // Unlike the ResetMenu command, the message asks nothing: the copy that sent it has already
    // had its answer.
    emit w.Bus().MessageReceived(MsgMenusReset);
    QVERIFY(layout->ReopenMenu()->actions().isEmpty());
    QCOMPARE(w.RecentFiles()[0], std::string());
  }

  // A file name with a line break is one entry, shown on one line, that
  // opens that very file.
  void aFileNameWithALineBreakIsOneRecentEntry() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    const QString odd = dir.path() + "/new\nline.txt";
    QFile f(odd);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("text\r\n");
    f.close();
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    TMenuLayout* layout = w.findChild<TMenuLayout*>();
    w.Document().OpenDocument(odd);
    QCOMPARE(w.DocumentPath(), odd);
    w.Document().OpenDocument(odd);  // again: still one entry
    // Refills the menu from the ini, so the name with its line break must survive being written
    // and read back as one entry.
    emit w.Bus().MessageReceived(MsgRecentFilesChanged);
    QCOMPARE(layout->ReopenMenu()->actions().size(), 1);
    QAction* item = layout->ReopenMenu()->actions().first();
    QCOMPARE(item->data().toString(), odd);
    QVERIFY(!item->text().contains('\n'));
    QCOMPARE(w.Ini().ReadRecentFiles()[0], odd.toStdString());
    QCOMPARE(w.Ini().ReadRecentFiles()[1], std::string());
  }

  void recentFilesFollowTheReopenItem() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    TMenuLayout* layout = w.findChild<TMenuLayout*>();
    QStringList files;
    // Names that differ only in case are different files here.
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "6.txt", "7.txt", "a.txt", "A.txt"}) {
      files << dir.path() + "/" + name;
      std::ofstream(files.last().toStdString()) << "x\n";
    }
    // Each file opened into this window, as the document adds it to the list.
    auto open = [&w](const QString& path) {
      w.Action("FileClose")->trigger();
      w.Document().OpenDocument(path);
      // Fails when the file did not end up in this window, in which case the list would say
      // nothing about the order being tested.
      QCOMPARE(w.DocumentPath(), path);
    };
    // Eight files go into seven places: files[0], opened first, falls out, and the newest,
    // files[7], stands on top.
    for (int i = 0; i < 8; ++i) open(files[i]);
    auto shown = [](QMenu* m) {
      QStringList paths;
      for (QAction* a : m->actions()) paths << a->data().toString();
      return paths;
    };
    QStringList expected;
    for (int i = 7; i >= 1; --i) expected << files[i];  // the oldest dropped out
    QCOMPARE(shown(layout->ReopenMenu()), expected);
    QCOMPARE(shown(layout->OpenButtonMenu()), expected);
    // The third moves to the top; the two before it move down; the rest stay.
    open(files[5]);
    expected = QStringList{files[5], files[7], files[6], files[4], files[3], files[2], files[1]};
    QCOMPARE(shown(layout->ReopenMenu()), expected);
    // files[8] and files[7] are the pair differing in case. If they were taken for one file,
    // files[7] would vanish instead of standing third, behind files[8] and files[5].
    open(files[8]);
    QCOMPARE(shown(layout->ReopenMenu()).mid(0, 3), (QStringList{files[8], files[5], files[7]}));
    QCOMPARE(w.Ini().ReadRecentFiles()[2], files[7].toStdString());

    // Without the Reopen item the list is left as it stands.
    TBarLayout without = w.BarLayout();
    // A reference into the copied layout; the window sees nothing of the edit until
    // ApplyBarLayout.
    auto& fileMenu = without.mainMenu[0].children;
    std::erase_if(fileMenu, [](const TBarItem& i) { return i.command == "FileReopen"; });
    w.ApplyBarLayout(without);
    QVERIFY(!layout->ReopenMenu());
    const auto before = w.RecentFiles();
    open(files[0]);
    QVERIFY(w.RecentFiles() == before);
    QVERIFY(w.Ini().ReadRecentFiles() == before);
    QCOMPARE(shown(layout->OpenButtonMenu()).first(), files[8]);
  }

  void theLayoutFileCarriesTheBarsToTheNextStart() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    // Three differences from the built-in layout, a caption, an added item and a missing button,
    // so that the comparison after the restart cannot succeed with the built-in bars.
    TBarLayout custom = BuiltInLayout();
    custom.mainMenu[0].caption = "書類(&D)";
    custom.mainMenu[0].children.insert(custom.mainMenu[0].children.begin(), TBarItem{"SelectAll", "全部(&Q)", {}, false});
    custom.toolBar.erase(custom.toolBar.begin());  // FileNew
    QString path;
    {
      TLumoraEditor w({}, dialogs.Seams());
      path = w.BarLayoutPath();
      QCOMPARE(QFileInfo(path).fileName(), "14" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".dat");
      QVERIFY(!QFile::exists(path));
      QVERIFY(!w.SplashSteps().contains(U("メニューの設定")));
      w.ApplyBarLayout(custom);
      QCOMPARE(w.menuBar()->actions()[0]->text(), U("書類(&D)"));
      ItemOf(TopMenu(w.menuBar(), U("書類(&D)")), U("全部(&Q)"))->trigger();  // counted for its command
      w.Action("SelectAll")->trigger();
      QVERIFY(w.close());
    }
    // Read only after the block has closed and destroyed the window, so that this is the state the
    // next start will find.
    TBarLayoutFileResult saved = ReadBarLayoutFile(path.toStdString());
    QCOMPARE(saved.state, TBarLayoutFileState::Read);
    QVERIFY(saved.data.layout == custom);
    QCOMPARE(saved.data.usage["SelectAll"], 2u);
    // The first start found no layout file and is not counted, so 0 is stored; the second start,
    // which reads the file, raises it to 1.
    QCOMPARE(saved.data.runs, 0u);
    {
      TLumoraEditor w({}, dialogs.Seams());
      QVERIFY(w.BarLayout() == custom);
      QCOMPARE(w.menuBar()->actions()[0]->text(), U("書類(&D)"));
      QVERIFY(!w.findChild<QToolBar*>("ActionToolBar1")->actions().contains(w.Action("FileNew")));
      QCOMPARE(w.BarLayoutState().runs, 1u);
      QCOMPARE(w.BarLayoutState().usage.at("SelectAll"), 2u);
      QVERIFY(w.SplashSteps().contains(U("メニューの設定")));
    }

    // A program newer than its settings: No keeps the user's bars, Yes starts afresh.
    const QString ini = QString::fromStdString(TMarlIniUnit::UserFolder()) + QCoreApplication::applicationName() + ".ini";
    // The keyword struct is required, because a function named stat exists too.
    struct stat program {};
    QCOMPARE(::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &program), 0);
    // No comes first because its pass expects the custom layout still to be there, and Yes gives
    // it up.
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
      // Access and modification time are put one hour before the program's own, which makes the
      // settings the older of the two. This is repeated for each pass, before the window is
      // constructed.
      struct utimbuf older {
        program.st_mtime - 3600, program.st_mtime - 3600
      };
      QCOMPARE(::utime(QFile::encodeName(ini).constData(), &older), 0);
      dialogs.answers = {answer};
      TLumoraEditor w({}, dialogs.Seams());
      QVERIFY(dialogs.LastText().startsWith(U("iniファイルより")));
      QVERIFY(w.BarLayout() == (answer == TAnswer::No ? custom : BuiltInLayout()));
      QCOMPARE(w.BarLayoutState().usage.empty(), answer == TAnswer::Yes);
    }

    // A damaged file is set aside and said; the bars are the built-in ones.
    QFile::remove(path);
    WriteBytes(path, "Lumora bar layout 1\n[MainMenu]\n\t\t\tC FileNew\n[ToolBar]\n");
    // One dialogs object serves every window of this test, so warnings are counted from here
    // instead of from zero.
    const int warnings = dialogs.Count(TMessageKind::Warning);
    TLumoraEditor w({}, dialogs.Seams());
    QVERIFY(w.BarLayout() == BuiltInLayout());
    QCOMPARE(dialogs.Count(TMessageKind::Warning), warnings + 1);
    QVERIFY(dialogs.LastText().contains(path + ".damaged"));
    QVERIFY(QFile::exists(path + ".damaged"));
    QVERIFY(!QFile::exists(path));
    // A layout that cannot be written is said; the window still closes.
    QVERIFY(QDir().mkpath(path));
    const int errors = dialogs.Count(TMessageKind::Error);
    QVERIFY(w.close());
    QCOMPARE(dialogs.Count(TMessageKind::Error), errors + 1);
    QVERIFY(dialogs.LastText().startsWith(U("メニューとツールバーの配置を保存できませんでした。")));
    QVERIFY(QFileInfo(path).isDir());
  }

  void runningCopiesAreListedAndOrderedByTheirIds() {
    // Only the file name remains of the path, and an empty path gives the caption of an untitled
    // document.
    QCOMPARE(RunningEntryCaption(2, CaptionFor("/home/u/a/b/memo.txt")), QString("2:memo.txt"));
    QCOMPARE(RunningEntryCaption(1, CaptionFor("")), U("1:無題"));
    // Next and previous by process id, wrapping; the list's own order does not matter.
    auto peer = [](qint64 pid, bool self = false) {
      TPeer p;
      p.pid = pid;
      p.socketPath = QString("/run/%1-0.sock").arg(pid);
      p.self = self;
      return p;
    };
    const QList<TPeer> peers{peer(0x300, true), peer(0x100), peer(0x200)};
    // Sorted, the ids are 0x100, 0x200 and 0x300, and this copy is the last: next wraps round to
    // 0x100, previous is 0x200.
    QCOMPARE(NeighbourCopy(peers, true).pid, 0x100);
    QCOMPARE(NeighbourCopy(peers, false).pid, 0x200);
    QVERIFY(NeighbourCopy({peer(7, true)}, true).self);  // alone: itself

    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    QMenu* running = w.findChild<TMenuLayout*>()->RunningMenu();
    QVERIFY(running);
    // Emits the signal by name, so the menu is filled as if it were about to open, without a popup
    // that would have to be closed again.
    QMetaObject::invokeMethod(running, "aboutToShow");
    QCOMPARE(running->actions().size(), 1);
    QCOMPARE(running->actions()[0]->text(), U("1:無題"));
    QVERIFY(running->actions()[0]->isChecked());
    QVERIFY(running->actions()[0]->isEnabled());
    // Translucent is 200 of 255.
    w.Action("WndTransparent")->trigger();
    QCOMPARE(w.windowOpacity(), 200.0 / 255.0);
    w.Action("WndTransparent")->trigger();
    QCOMPARE(w.windowOpacity(), 1.0);
  }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so the output of moc is included below it.
QTEST_MAIN(CommandTableTest)
#include "commandtable_test.moc"
