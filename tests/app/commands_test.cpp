// Fixed phrases, date, time and the calendar, and the external tools, in the
// real window: phrase files in several codes, the calendar dialog answered on
// its real widgets, the tool dialog, and tools that are real small scripts
// whose arguments are read back.
#include <QAction>
#include <QActionGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <memory>

#include "app/analysis/sonarpanel.h"
#include "app/commands/calendardialog.h"
#include "app/commands/commanddialogs.h"
#include "app/commands/phrasecommands.h"
#include "app/commands/toolcommands.h"
#include "app/commands/toolset.h"
#include "app/shell/customkeyboard.h"
#include "app/shell/customkeyboarddialog.h"
#include "app/langtools/desktop.h"
#include "app/shell/lumoraeditor.h"
#include "core/shell/profilefile.h"
#include "core/text/cp932.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A file that cannot be opened gives the same empty result as an empty file, so the tests wait for
// a tool's output file to exist before they read it.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The detour through UTF-8 is needed because Utf8ToSjis works on std::string.
QByteArray Sjis(const QString& text) { return QByteArray::fromStdString(Utf8ToSjis(text.toStdString())); }

// Answers the calendar and tool dialogs on their real widgets.
class TScriptedCommandDialogs : public TCommandDialogs {
 public:
  // A test puts its clicks in here, and they run inside the command that opens the dialog. While
  // it is unset, a dialog counts as cancelled.
  std::function<bool(QDialog&)> answer;
  int runs = 0;
  QStringList programAnswers;
  bool Run(QDialog& dialog) override {
    ++runs;
    return answer ? answer(dialog) : false;
  }
  QString ProgramFileName(QWidget*, const QString&) override {
    // An empty name stands for a cancelled file dialog, which is also what a test gets once its
    // prepared names are used up.
    return programAnswers.isEmpty() ? QString() : programAnswers.takeFirst();
  }
};

// Addresses are recorded and programs ignored, so no test opens a browser or another desktop
// program.
class TRecordingDesktop : public TDesktop {
 public:
  QList<QUrl> urls;
  void OpenUrl(const QUrl& url) override { urls << url; }
  void StartProgram(const QString&, const QStringList&) override {}
};

// A program that writes its arguments, one "[arg]" a line, to <itself>.out
// (complete when it appears), and the lines of a file named by TOOL_COPY.
const char* const kArgsScript =
    "#!/bin/sh\n"
    "out=\"$0.out\"\n"
    ": > \"$out.tmp\"\n"
    "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
    "mv \"$out.tmp\" \"$out\"\n";

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The folder comes first, since the settings path and the scripts are built from its path.
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    cfg_ = dir_->path() + "/cfg/lumora";
    dialogs_ = std::make_unique<TScriptedDialogs>();
    commands_ = std::make_unique<TScriptedCommandDialogs>();
    desktop_ = std::make_unique<TRecordingDesktop>();
  }
  void cleanup() {
    // A message box that a test did not expect fails it here, after its own checks have passed.
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  // ---- fixed phrases ------------------------------------------------------------------------

  void startUpLoadsTheShippedPhrases() {
    auto w = Window();
    QVERIFY(w->SplashSteps().contains(U("定型句ボタン，メニューの設定")));
    QCOMPARE(w->Part<TPhraseCommands>()->Phrase(1), U("お世話になっております。"));
    QCOMPARE(w->Action("T1")->text(), U("お世話になっております。"));
    QCOMPARE(w->Action("InsPhrases")->menu()->actions().first(), w->Action("T1"));
    QCOMPARE(w->Action("InsPhrases")->statusTip(), U("定型句入力"));
    QCOMPARE(w->Action("InsPhrases")->property("category").toString(), U("編集"));
    QCOMPARE(w->Action("T1")->property("category").toString(), U("定型句"));
    QCOMPARE(w->Action("InsertCalendar")->statusTip(), U("カレンダーをテキストで挿入"));
    QCOMPARE(w->Action("InsertDate")->property("category").toString(), U("挿入"));
  }

  // The keyboard dialog describes a command by what it shows: the phrase, the
  // tool's name, the reload command's own name.
  void theKeyboardDialogDescribesCommandsByTheirCaptions() {
    WriteSettings("[AUX]\n1_cap=wc\n1_path=/bin/true\n");
    auto w = Window();
    QStringList shown;
    w->Part<TKeyboardCommands>()->runDialog = [&](TfrmCustomKeyboard& d) {
      const std::pair<const char*, const char*> picks[] = {
          {"定型句", "M_T1"}, {"外部ツール", "M_Tool1"}, {"外部ツール", "M_Tool2"}, {"漢字コード", "M_KCodeJIS"}};
      for (const auto& [category, command] : picks) {
        d.lbCategories->setCurrentItem(d.lbCategories->findItems(U(category), Qt::MatchExactly).value(0));
        d.lbCommands->setCurrentItem(d.lbCommands->findItems(command, Qt::MatchExactly).value(0));
        shown << d.lblDescription->text();
      }
      return false;
    };
    w->Action("kbdSetting")->trigger();
    QCOMPARE(shown, (QStringList{U("お世話になっております。"), "wc", U("外部ツール２"), "KCodeJIS"}));
    QVERIFY(w->Action("KcodeSJIS")->text().startsWith("KcodeSJIS"));
  }

  void thePhraseFileDecidesTheMenus() {
    struct Case {
      int lines;
      int visible;  // phrase commands shown
      bool sonota;
    } cases[] = {{16, 16, false}, {17, 17, true}, {40, 30, true}, {0, 0, false}};
    auto w = Window();
    for (const Case& c : cases) {
      QByteArray bytes;
      for (int i = 1; i <= c.lines; ++i) bytes += Sjis(U("定型句%1\r\n").arg(i));
      const QString path = dir_->path() + QString("/teikei%1.txt").arg(c.lines);
      WriteBytes(path, bytes);
      w->Part<TPhraseCommands>()->LoadPhrases(path.toStdString());
      for (int n = 1; n <= 30; ++n) {
        QCOMPARE(w->Action(QString("T%1").arg(n))->isVisible(), n <= c.visible);
        if (n <= c.visible) QCOMPARE(w->Part<TPhraseCommands>()->Phrase(n), U("定型句%1").arg(n));
      }
      QCOMPARE(w->Action("Sonota")->isVisible(), c.sonota);
    }
    // T17..T30 sit in その他, which sits in 定型句 after T16; the phrase
    // file's own command comes last.
    const QList<QAction*> first = w->Action("InsPhrases")->menu()->actions();
    QCOMPARE(first.size(), 19);
    QCOMPARE(first[16], w->Action("Sonota"));
    QCOMPARE(first.last(), w->Action("EditPhraseFile"));
    QCOMPARE(w->Action("Sonota")->menu()->actions().first(), w->Action("T17"));

    // No phrase file: the built-in phrases, all shown.
    w->Part<TPhraseCommands>()->LoadPhrases((dir_->path() + "/none.txt").toStdString());
    QVERIFY(w->Action("T30")->isVisible());
    QVERIFY(w->Action("Sonota")->isVisible());
    QCOMPARE(w->Part<TPhraseCommands>()->Phrase(30), U("T30"));
  }

  void phrasesReadTheSameInEveryCode() {
    const QString text = U("お世話になっております。\r\n【訳注】\r\n\r\nＡ＆Ｂ\r\n");
    const QString sjis = dir_->path() + "/sjis.txt";
    const QString utf8 = dir_->path() + "/utf8.txt";
    WriteBytes(sjis, Sjis(text));
    WriteBytes(utf8, "\xEF\xBB\xBF" + text.toUtf8());
    auto w = Window();
    QStringList read[2];
    int k = 0;
    for (const QString& path : {sjis, utf8}) {
      w->Part<TPhraseCommands>()->LoadPhrases(path.toStdString());
      for (int n = 1; n <= 4; ++n) read[k] << w->Part<TPhraseCommands>()->Phrase(n);
      ++k;
    }
    QCOMPARE(read[0], read[1]);
    QCOMPARE(read[1].first(), U("お世話になっております。"));  // no byte-order mark in the phrase
    QCOMPARE(read[1].at(2), QString());                         // an empty line is an empty phrase
    QVERIFY(w->Action("T3")->isVisible());
  }

  // The user's own teikei.txt is read before the shipped one, and again when it changes.
  void thePersonalPhraseFileWinsAndIsReadAgainWhenChanged() {
    WriteBytes(cfg_ + "/teikei.txt", U("私の句\n").toUtf8());
    auto w = Window();
    QCOMPARE(w->Part<TPhraseCommands>()->Phrase(1), U("私の句"));
    QCOMPARE(QString::fromStdString(w->Part<TPhraseCommands>()->PhraseFile()), cfg_ + "/teikei.txt");
    WriteBytes(cfg_ + "/teikei.txt", U("書き換えた句\n二つ目\n").toUtf8());
    QTRY_COMPARE(w->Part<TPhraseCommands>()->Phrase(1), U("書き換えた句"));
    QCOMPARE(w->Part<TPhraseCommands>()->Phrase(2), U("二つ目"));
    // Removed: the shipped phrases again.
    QFile::remove(cfg_ + "/teikei.txt");
    QTRY_COMPARE(w->Part<TPhraseCommands>()->Phrase(1), U("お世話になっております。"));
  }

  // 定型句ファイルを編集: the shipped file copied to the user folder, then
  // opened in a copy of its own; the phrases now come from the copy.
  void editingThePhraseFileStartsFromTheShippedOne() {
    auto w = Window();
    QStringList opened;
    w->Part<TPhraseCommands>()->openInNewCopy = [&](const QString& path) { opened << path; };
    QAction* edit = w->Action("EditPhraseFile");
    QCOMPARE(edit->text(), U("定型句ファイルを編集"));
    QVERIFY(w->Action("InsPhrases")->menu()->actions().contains(edit));
    const QString shipped = QString::fromStdString(w->Part<TPhraseCommands>()->PhraseFile());
    QVERIFY(!shipped.startsWith(cfg_));
    edit->trigger();
    const QString personal = cfg_ + "/teikei.txt";
    QCOMPARE(opened, QStringList{personal});
    QFile a(shipped), b(personal);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QCOMPARE(QString::fromStdString(w->Part<TPhraseCommands>()->PhraseFile()), personal);
    // A second time the user's edits stay.
    WriteBytes(personal, U("編集済み\n").toUtf8());
    edit->trigger();
    QCOMPARE(opened.size(), 2);
    QVERIFY(b.seek(0));
    QCOMPARE(QFile(personal).size(), U("編集済み\n").toUtf8().size());
  }

  void aPhraseGoesToEditor1AsOneStepWithAmpersandAndTab() {
    const QString path = dir_->path() + "/teikei.txt";
    WriteBytes(path, Sjis(U("A&B\tC\r\n")));
    auto w = Window();
    w->Part<TPhraseCommands>()->LoadPhrases(path.toStdString());
    // The menu shows the "&" and no tab; the phrase itself is kept whole.
    QCOMPARE(w->Action("T1")->text(), U("A&&B C"));
    editor::TEditor* e = w->Editor(1);
    e->SetText("one two");
    QVERIFY(ShowActive(*w));
    QVERIFY(FocusOn(w->Part<TSonarPanel>()->CBSonar));
    e->Model().Select(4, 7);
    w->Action("T1")->trigger();
    QCOMPARE(QString::fromStdString(e->Text()), U("one A&B\tC\r\n"));
    QVERIFY(e->hasFocus());
    e->Undo();
    QCOMPARE(e->Text(), std::string("one two"));
  }

  void dateAndTimeAreInsertedWithoutALineBreak() {
    auto w = Window();
    w->Part<TPhraseCommands>()->SetClock([] { return TLocalDateTime{2004, 4, 1, 0, 5, 9}; });
    editor::TEditor* e = w->Editor(1);
    e->SetText("[]");
    e->Model().SetCaretOffset(1);
    w->Action("InsertDate")->trigger();
    w->Action("InsertTime")->trigger();
    QCOMPARE(QString::fromStdString(e->Text()), U("[2004年4月1日（木曜日）午前12時05分9秒]"));
    e->Undo();
    QCOMPARE(QString::fromStdString(e->Text()), U("[2004年4月1日（木曜日）]"));
  }

  void theCalendarIsPastedAsABoxAtTheCaret() {
    auto w = Window();
    w->Part<TPhraseCommands>()->SetClock([] { return TLocalDateTime{2009, 2, 14, 12, 0, 0}; });
    editor::TEditor* e = w->Editor(1);
    e->SetText("abcdef\r\nxy");
    e->Model().SetCaretRowCol(0, 3);
    QSignalSpy inserted(&*w->Part<TPhraseCommands>(), &TPhraseCommands::Inserted);
    QDate shownAtStart;
    commands_->answer = [&](QDialog& d) {
      auto& c = dynamic_cast<TCalendar&>(d);
      shownAtStart = c.MonthCalendar1->selectedDate();
      c.MonthCalendar1->setSelectedDate(QDate(2004, 4, 20));
      c.BitBtn1->click();
      return d.result() == QDialog::Accepted;
    };
    w->Action("InsertCalendar")->trigger();
    QCOMPARE(shownAtStart, QDate(2009, 2, 14));
    // April 2004 begins on a Thursday: the first week starts twelve columns in.
    const QStringList expected = {
        U("abc2004年4月def"),
        U("xy 日 月 火 水 木 金 土"),
        U("               01 02 03"),
        U("   04 05 06 07 08 09 10"),
        U("   11 12 13 14 15 16 17"),
        U("   18 19 20 21 22 23 24"),
        U("   25 26 27 28 29 30"),
    };
    QCOMPARE(QString::fromStdString(e->Text()).split("\r\n"), expected);
    QCOMPARE(inserted.count(), 1);
    e->Undo();
    QCOMPARE(e->Text(), std::string("abcdef\r\nxy"));

    // English names, and 今月に戻る brings back this month; February 2009 begins on a Sunday.
    e->SetText("");
    commands_->answer = [](QDialog& d) {
      auto& c = dynamic_cast<TCalendar&>(d);
      c.MonthCalendar1->setSelectedDate(QDate(2001, 1, 1));
      c.Button3->click();
      c.SetItemIndex(1);
      c.BitBtn1->click();
      return true;
    };
    w->Action("InsertCalendar")->trigger();
    QCOMPARE(QString::fromStdString(e->Text()).split("\r\n"),
             QStringList({"2009/2", "Su Mo Tu We Th Fr Sa", "01 02 03 04 05 06 07", "08 09 10 11 12 13 14",
                          "15 16 17 18 19 20 21", "22 23 24 25 26 27 28"}));

    // On a wrapped line the calendar goes in as whole lines before the caret's
    // line, in one undo step, and the paragraph stays whole.
    const std::string paragraph = "first\r\n" + std::string(30, 'a') + " " + std::string(30, 'b') + "\r\nlast";
    e->SetWrapToWindow(false);
    e->SetWordWrap(true);
    e->SetWrapWidth(20);
    e->SetText(paragraph);
    e->Model().SetCaretOffset(7 + 35);  // inside the second line's second row
    QVERIFY(e->Model().CaretRow() > 1);
    commands_->answer = [](QDialog& d) {
      auto& c = dynamic_cast<TCalendar&>(d);
      c.MonthCalendar1->setSelectedDate(QDate(2009, 2, 1));
      c.SetItemIndex(1);
      c.BitBtn1->click();
      return true;
    };
    w->Action("InsertCalendar")->trigger();
    QCOMPARE(QString::fromStdString(e->Text()).split("\r\n"),
             QStringList({"first", "2009/2", "Su Mo Tu We Th Fr Sa", "01 02 03 04 05 06 07", "08 09 10 11 12 13 14",
                          "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
                          QString(30, 'a') + " " + QString(30, 'b'), "last"}));
    e->Undo();
    QCOMPARE(e->Text(), paragraph);
    e->SetWordWrap(false);

    // Cancel inserts nothing; the edit commands still follow.
    const std::string before = e->Text();
    commands_->answer = [](QDialog& d) {
      dynamic_cast<TCalendar&>(d).BitBtn2->click();
      return false;
    };
    w->Action("InsertCalendar")->trigger();
    QCOMPARE(e->Text(), before);
    QCOMPARE(inserted.count(), 4);
  }

  // ---- external tools -------------------------------------------------------------------------

  void toolCommandsFollowTheirRows() {
    const QString tool = Script("tool.sh");
    // Row 2 has a path but an empty caption, and rows 3 to 7 have no entry at all; none of them
    // may show a command.
    WriteSettings(QString("[AUX]\n1_cap=\"編集\"\n1_path=\"%1\"\n2_cap=\"\"\n2_path=\"%1\"\n").arg(tool).toUtf8());
    auto w = Window();
    QVERIFY(w->Action("Tool1")->isVisible());
    QCOMPARE(w->Action("Tool1")->text(), U("編集"));
    // The action carries its row number, counted from 1.
    QCOMPARE(w->Action("Tool1")->data().toInt(), 1);
    // A path without a caption makes no menu entry.
    for (int n = 2; n <= 7; ++n) QVERIFY(!w->Action(QString("Tool%1").arg(n))->isVisible());
    QCOMPARE(w->Action("ToolSetting")->property("category").toString(), U("外部ツール"));
    QCOMPARE(w->Action("CalcExe")->property("category").toString(), U("ツール"));
    QCOMPARE(w->Action("PrintOut")->text(), U("印刷について(&P)"));
  }

  // What the user reads in the menu bar's own menus: the phrases and the tools'
  // names with the items' accelerators, and the radio groups drawn as radio items.
  void theMenuBarShowsPhrasesToolNamesAndRadioItems() {
    const QString tool = Script("tool.sh");
    WriteSettings(QString("[AUX]\n1_cap=\"編集\"\n1_path=\"%1\"\n").arg(tool).toUtf8());
    auto w = Window();
    QVERIFY(ShowActive(*w));
    // Each menu opened as the user opens it, then read.
    auto open = [](QMenu* menu) {
      menu->popup(QPoint(10, 10));
      (void)QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000);  // read it even if it never shows
      QStringList texts;
      for (QAction* item : menu->actions()) texts << item->text();
      return texts;
    };
    auto top = [&w](const QString& caption) -> QMenu* {
      for (QAction* a : w->menuBar()->actions())
        if (a->text() == caption) return a->menu();
      return nullptr;
    };
    auto sub = [](QMenu* menu, const QString& caption) -> QMenu* {
      for (QAction* a : menu->actions())
        if (a->menu() && a->text() == caption) return a->menu();
      return nullptr;
    };
    QMenu* edit = top(U("編集(&E)"));
    QVERIFY(edit);
    open(edit);
    QMenu* phrases = sub(edit, U("定型句(&O)"));
    QVERIFY(phrases);
    const QStringList shown = open(phrases);
    QCOMPARE(shown.first(), U("お世話になっております。(&T)"));
    QVERIFY(!shown.contains("T1(&T)") && !shown.contains("T2(&2)"));
    phrases->hide();
    edit->hide();

    QMenu* tools = top(U("外部ツール(&Y)"));
    QVERIFY(tools);
    QVERIFY(open(tools).contains(U("編集(&Y)")));
    tools->hide();

    // A phrase read later shows at once, an ampersand still shown as one.
    const QString path = dir_->path() + "/teikei.txt";
    WriteBytes(path, Sjis(U("A&B\r\n")));
    w->Part<TPhraseCommands>()->LoadPhrases(path.toStdString());
    open(edit);
    QCOMPARE(open(phrases).first(), U("A&&B(&T)"));
    phrases->hide();
    edit->hide();

    QMenu* view = top(U("表示(&I)"));
    QVERIFY(view);
    open(view);
    for (const QString& caption : {U("色分け設定(&S)"), U("エディタの色(&E)"), U("行番号表示(&L)")}) {
      QMenu* group = sub(view, caption);
      QVERIFY2(group, qPrintable(caption));
      open(group);
      int radios = 0;
      for (QAction* item : group->actions()) {
        if (!item->isCheckable()) continue;
        // What a menu draws as a radio item.
        QVERIFY2(item->actionGroup() && item->actionGroup()->isExclusive(), qPrintable(item->text()));
        ++radios;
      }
      QVERIFY2(radios >= 3, qPrintable(caption));
      group->hide();
    }
    view->hide();
  }

  void theToolDialogShowsAndStoresTheTable() {
    const QString tool = Script("my tool");
    WriteSettings(QString("[AUX]\n1_cap=\" ed \"\n1_path=\"%1\"\n1_param=\" -x \"\n1_sav=1\n").arg(tool).toUtf8());
    auto w = Window();
    QString shownCaption, shownParams;
    bool shownSave = false;
    commands_->answer = [&](QDialog& d) {
      auto& t = dynamic_cast<TToolSet&>(d);
      shownCaption = t.Cap[0]->text();
      shownParams = t.Par[0]->text();
      shownSave = t.CBSave[0]->isChecked();
      t.Cap[2]->setText(U("三"));
      // Typed with a full-width blank: the file has an ASCII one.
      t.Path[2]->setText(QString(tool).replace(' ', QChar(0x3000)));
      t.Path[4]->setText(dir_->path() + "/missing5");
      t.Path[5]->setText(dir_->path() + "/missing6");
      t.BitBtn1->click();
      return d.result() == QDialog::Accepted;
    };
    w->Action("ToolSetting")->trigger();
    QCOMPARE(shownCaption, U(" ed "));
    QCOMPARE(shownParams, U(" -x "));
    QVERIFY(shownSave);
    // The first row whose program cannot be found, once.
    QCOMPARE(dialogs_->Count(TMessageKind::Warning), 1);
    QCOMPARE(dialogs_->LastText(), U("5番目のパスが正しく設定されていません。\n(%1/missing5)").arg(dir_->path()));
    QCOMPARE(w->Part<TToolCommands>()->Table()[2].path, tool.toStdString());
    QVERIFY(w->Action("Tool3")->isVisible());
    QCOMPARE(w->Action("Tool3")->text(), U("三"));
    TProfileFile stored(Ini().toStdString());
    QCOMPARE(stored.ReadString("AUX", "3_path", ""), tool.toStdString());
    QCOMPARE(stored.ReadString("AUX", "1_cap", ""), std::string(" ed "));
    QVERIFY(stored.ReadBool("AUX", "1_sav", false));

    // Cancel also checks the paths, and stores nothing.
    commands_->answer = [&](QDialog& d) {
      auto& t = dynamic_cast<TToolSet&>(d);
      t.Cap[1]->setText(U("二"));
      t.BitBtn2->click();
      return d.result() == QDialog::Accepted;
    };
    w->Action("ToolSetting")->trigger();
    QCOMPARE(dialogs_->Count(TMessageKind::Warning), 2);
    QVERIFY(!w->Action("Tool2")->isVisible());
    QCOMPARE(stored.ReadString("AUX", "2_cap", "none"), std::string());
  }

  void macroLabelsAndTheBrowseButtonFillTheFields() {
    auto w = Window();
    // The dialog is built directly, without the command, so that its widgets can be tried one
    // after the other while it stays open.
    TToolSet t(TToolTable{}, *dialogs_, *commands_, w.get());
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    auto dblClick = [](QWidget* label) { QTest::mouseDClick(label, Qt::LeftButton); };
    // No row entered yet: nothing happens.
    dblClick(t.MacroLabels[0]);
    for (QLineEdit* par : t.Par) QVERIFY(par->text().isEmpty());

    // Entering row 3's path field makes it the row; the macro replaces the selection.
    t.Par[2]->setText("-a OLD -b");
    t.Path[2]->setFocus();
    // CurrentRow follows the focus, which arrives through the event loop, so the check is repeated
    // until it holds. Index 2 is row 3.
    QTRY_COMPARE(t.CurrentRow(), 3);
    // Start 3 and length 3 select "OLD", the part that the macro has to replace.
    t.Par[2]->setSelection(3, 3);
    dblClick(t.MacroLabels[3]);  // "$Line   ファイルの実際のカーソル行"
    QCOMPARE(t.Par[2]->text(), U("-a $Line -b"));
    // The $Time label answers a single click; a double click puts it in once.
    t.Par[2]->setText("");
    QTest::mouseClick(t.MacroLabels[6], Qt::LeftButton);
    QCOMPARE(t.Par[2]->text(), U("$Time"));
    // A double click as the system delivers it: a click, then the double-click event.
    QTest::mouseClick(t.MacroLabels[6], Qt::LeftButton);
    dblClick(t.MacroLabels[6]);
    QCOMPARE(t.Par[2]->text(), U("$Time$Time"));
    // Quotes around the selection, or two at the caret.
    t.Par[2]->setText("a $Path$File b");
    // Start 2 and length 10 cover "$Path$File" without the blanks around it.
    t.Par[2]->setSelection(2, 10);
    dblClick(t.Label27);
    QCOMPARE(t.Par[2]->text(), U("a \"$Path$File\" b"));
    t.Par[2]->setText("x");
    t.Par[2]->setCursorPosition(1);
    dblClick(t.Label27);
    QCOMPARE(t.Par[2]->text(), U("x\"\""));

    // The browse button: the chosen program replaces the path's selection and names an empty caption.
    t.Path[3]->setText("old");
    t.Path[3]->setFocus();
    t.Path[3]->selectAll();
    commands_->programAnswers << "/opt/bin/tool.exe";
    QTest::mouseClick(t.FO[3], Qt::LeftButton);
    QCOMPARE(t.Path[3]->text(), U("/opt/bin/tool.exe"));
    // An empty caption is filled with the last part of the path. Row 5 below already has a
    // caption, which must stay.
    QCOMPARE(t.Cap[3]->text(), U("tool.exe"));
    t.Cap[4]->setText(U("名前"));
    commands_->programAnswers << "/usr/bin/other";
    QTest::mouseClick(t.FO[4], Qt::LeftButton);
    QCOMPARE(t.Cap[4]->text(), U("名前"));
    // Cancelled: nothing changes.
    QTest::mouseClick(t.FO[5], Qt::LeftButton);
    QVERIFY(t.Path[5]->text().isEmpty());
    t.reject();  // the two made-up programs do not exist
    // Rows 4 and 5 both name programs that do not exist, and again there is one warning for the
    // two.
    QCOMPARE(dialogs_->Count(TMessageKind::Warning), 1);
  }

  void aToolGetsItsArgumentsWithoutAShell() {
    const QString tool = Script("args.sh");
    const QString doc = dir_->path() + "/my docs/a b.txt";
    WriteBytes(doc, "first line that is long\r\nsecond line that is long\r\nthird\r\n");
    auto w = Window();
    w->Document().OpenDocument(doc);
    QCOMPARE(w->DocumentPath(), doc);
    editor::TEditor* e = w->Editor(1);
    e->SetWordWrap(true);
    e->SetWrapWidth(10);
    e->Model().SetCaretRowCol(e->Model().Document().FirstRowOfLine(2), 2);
    const QString folder = dir_->path() + "/my docs/";
    struct Case {
      const char* params;
      const char* selection;  // selected at the caret's row start, or none
      QStringList expected;
    } cases[] = {
        {"/j=$Line \"$Path$File\"", nullptr, {"[/j=3]", "[" + doc + "]"}},
        {"$Col $SelTxt \"$SelTxt\" '$File' x\\ y", nullptr, {"[3]", "[]", "[$File]", "[x y]"}},
        {"-s $SelTxt", "thi", {"[-s]", "[thi]"}},
        {"$File;rm -rf $Path", nullptr, {"[a b.txt;rm]", "[-rf]", "[" + folder + "]"}},
    };
    for (const Case& c : cases) {
      if (c.selection) {
        const std::size_t start = e->Model().Row(e->CaretRow()).offset;
        e->Model().Select(start, start + std::strlen(c.selection));
      }
      SetTool(*w, 1, tool, c.params, false);
      QFile::remove(tool + ".out");
      QVERIFY(w->Part<TToolCommands>()->ToolExecute(1));
      QTRY_VERIFY(QFile::exists(tool + ".out"));
      QCOMPARE(QString::fromUtf8(ReadBytes(tool + ".out")).split('\n', Qt::SkipEmptyParts), c.expected);
    }
    // With word wrap the caret's row lies below its real line.
    e->Model().SetCaretRowCol(e->Model().Document().FirstRowOfLine(2), 0);
    SetTool(*w, 1, tool, "$Line $ELine", false);
    QFile::remove(tool + ".out");
    QVERIFY(w->Part<TToolCommands>()->ToolExecute(1));
    QTRY_VERIFY(QFile::exists(tool + ".out"));
    const QStringList lines = QString::fromUtf8(ReadBytes(tool + ".out")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), U("[3]"));
    QCOMPARE(lines.last(), QString("[%1]").arg(e->CaretRow() + 1));
    QVERIFY(e->CaretRow() + 1 > 3);
    QVERIFY(dialogs_->asked.isEmpty());
  }

  // What a tool writes is not lost: shown, put into the text, a new document
  // or the clipboard, as its row says; kept in the table beside the row.
  void aToolsOutputGoesWhereItsRowSays() {
    const QString tool = Script("count", "#!/bin/sh\nprintf '%s\\n' \"$@\"\nprintf '二行目\\n'\n");
    auto w = Window();
    editor::TEditor* e = w->Editor(1);
    struct Case {
      TToolOutput output;
      const char* text;
      std::size_t selFrom, selTo;
      const char* result;  // the text afterwards
    } cases[] = {
        {TToolOutput::InsertAtCaret, "ab", 1, 1, "a出力\r\n二行目\r\nb"},
        {TToolOutput::ReplaceSelection, "abcd", 1, 3, "a出力\r\n二行目\r\nd"},
        {TToolOutput::Clipboard, "ab", 0, 2, "ab"},
        {TToolOutput::Ignore, "ab", 0, 0, "ab"},
    };
    for (const Case& c : cases) {
      e->SetText(c.text);
      e->Model().Select(c.selFrom, c.selTo);
      QApplication::clipboard()->clear();
      SetTool(*w, 1, tool, U("出力"), false, c.output);
      QVERIFY(w->Part<TToolCommands>()->ToolExecute(1));
      if (c.output == TToolOutput::Clipboard) {
        QTRY_COMPARE(QApplication::clipboard()->text(), U("出力\r\n二行目\r\n"));
      } else if (c.output != TToolOutput::Ignore) {
        QTRY_COMPARE(QString::fromStdString(e->Text()), U(c.result));
      }
      QCOMPARE(QString::fromStdString(e->Text()), U(c.result));
      QVERIFY(dialogs_->asked.isEmpty());
    }
    // Shown by default, also for a tool that fails; a new document in this
    // window while it holds an empty untitled one.
    SetTool(*w, 1, tool, U("出力"), false);
    QCOMPARE(w->Part<TToolCommands>()->Table()[0].output, 1);
    QVERIFY(w->Part<TToolCommands>()->ToolExecute(1));
    QTRY_COMPARE(dialogs_->Count(TMessageKind::Information), 1);
    QCOMPARE(dialogs_->LastText(), U("「tool」の出力：\r出力\r\n二行目\r\n"));
    const QString failing = Script("fails", "#!/bin/sh\necho oops >&2\nexit 3\n");
    SetTool(*w, 2, failing, "", false, TToolOutput::ReplaceSelection);
    e->SetText("keep");
    e->Model().Select(0, 4);
    QVERIFY(w->Part<TToolCommands>()->ToolExecute(2));
    QTRY_COMPARE(dialogs_->Count(TMessageKind::Warning), 1);
    QVERIFY(dialogs_->LastText().contains("oops"));
    QVERIFY(dialogs_->LastText().contains(U("（終了コード 3）")));
    QCOMPARE(e->Text(), std::string("keep"));  // a failed tool replaces nothing
    e->SetText("");
    SetTool(*w, 1, tool, "x", false, TToolOutput::NewDocument);
    QVERIFY(w->Part<TToolCommands>()->ToolExecute(1));
    QTRY_COMPARE(QString::fromStdString(e->Text()), U("x\r\n二行目\r\n"));
    QVERIFY(w->Document().IsUntitled());
    TProfileFile stored(Ini().toStdString());
    QCOMPARE(stored.ReadInteger("AUX", "1_out", -1), 4LL);
    QCOMPARE(stored.ReadInteger("AUX", "2_out", -1), 3LL);
    dialogs_->asked.clear();
  }

  void aToolThatCannotStartIsReported() {
    const QString plain = dir_->path() + "/plain.txt";
    WriteBytes(plain, "not a program");
    auto w = Window();
    struct Case {
      QString path;
      QString message;
    } cases[] = {
        {dir_->path() + "/gone", U("設定されているファイルが見つかりませんでした。\n(%1/gone)").arg(dir_->path())},
        {plain, U("実行できるファイルではありません。\n(%1)").arg(plain)},
        {"no-such-program-anywhere", U("設定されているファイルが見つかりませんでした。\n(no-such-program-anywhere)")},
    };
    for (const Case& c : cases) {
      SetTool(*w, 2, c.path, "", false);
      QVERIFY(!w->Part<TToolCommands>()->ToolExecute(2));
      QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Error);
      QCOMPARE(dialogs_->LastText(), c.message);
    }
    // A bare name is looked up on PATH.
    SetTool(*w, 2, "true", "", false);
    const int asked = static_cast<int>(dialogs_->asked.size());
    QVERIFY(w->Part<TToolCommands>()->ToolExecute(2));
    QCOMPARE(dialogs_->asked.size(), asked);
  }

  void aSaveFirstToolSeesTheSavedFile() {
    const QString tool = Script("copy.sh",
                                "#!/bin/sh\ncp \"$1\" \"$0.copy\"\nmv \"$0.copy\" \"$0.out\"\n");
    auto w = Window();
    editor::TEditor* e = w->Editor(1);
    e->SetText("unsaved words");
    SetTool(*w, 1, tool, "\"$Path$File\"", true);
    // Untitled, and the name is not given: nothing starts, nothing is said.
    QVERIFY(!w->Part<TToolCommands>()->ToolExecute(1));
    QCOMPARE(dialogs_->proposedNames.size(), 1);
    QVERIFY(dialogs_->asked.isEmpty());
    // Named now: the tool gets the file as saved.
    const QString doc = dir_->path() + "/saved.txt";
    dialogs_->saveAnswers << doc;
    QVERIFY(w->Part<TToolCommands>()->ToolExecute(1));
    QTRY_VERIFY(QFile::exists(tool + ".out"));
    QCOMPARE(ReadBytes(tool + ".out"), QByteArray("unsaved words"));
    QCOMPARE(w->DocumentPath(), doc);
  }

  void otherWindowsFollowTheToolTable() {
    // Both windows are open before the table changes, so b can learn of it just through a message
    // from a.
    auto a = Window();
    auto b = Window();
    const QString tool = Script("shared.sh");
    commands_->answer = [&](QDialog& d) {
      auto& t = dynamic_cast<TToolSet&>(d);
      t.Cap[0]->setText(U("共有"));
      t.Path[0]->setText(tool);
      t.BitBtn1->click();
      return true;
    };
    a->Action("ToolSetting")->trigger();
    // The news reaches b through the event loop, so the check is repeated until it holds.
    QTRY_VERIFY(b->Action("Tool1")->isVisible());
    QCOMPARE(b->Action("Tool1")->text(), U("共有"));

    // A table changed without a message shows when a menu of the bar opens.
    TProfileFile file(Ini().toStdString());
    TProfileFile::TBatch batch;
    batch.WriteString("AUX", "4_cap", "\"four\"");
    file.Write(batch);
    // The file was written directly, so b still shows its old table at this point. Without this
    // check the popup could not be shown to be the cause of the refresh.
    QVERIFY(!b->Action("Tool4")->isVisible());
    QMenu* menu = b->menuBar()->actions().first()->menu();
    menu->popup(QPoint(0, 0));
    menu->hide();
    QVERIFY(b->Action("Tool4")->isVisible());
    QCOMPARE(b->Action("Tool4")->text(), U("four"));
  }

  void calculatorAndPrintingNotice() {
    const QString calc = Script("calc.sh", "#!/bin/sh\necho started > \"$0.out\"\n");
    // The setting names the script, so the calculator command starts that and no real calculator.
    WriteSettings(QString("[Setting]\nCalculator=%1\n").arg(calc).toUtf8());
    auto w = Window();
    w->Action("CalcExe")->trigger();
    QTRY_VERIFY(QFile::exists(calc + ".out"));

    TProfileFile file(Ini().toStdString());
    TProfileFile::TBatch batch;
    batch.WriteString("Setting", "Calculator", (dir_->path() + "/nocalc").toStdString());
    // The setting is changed while the window is open. The next command must already use the new
    // path, so it cannot be working from a value read at start-up.
    file.Write(batch);
    w->Action("CalcExe")->trigger();
    QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Error);
    QVERIFY(dialogs_->LastText().startsWith(U("設定されているファイルが見つかりませんでした。")));

    // The answers are used in this order, one a run. Three runs lead to a single opened page.
    dialogs_->answers << TAnswer::No << TAnswer::Cancel << TAnswer::Yes;
    for (int i = 0; i < 3; ++i) w->Action("PrintOut")->trigger();
    QCOMPARE(dialogs_->asked.last().buttons, TButtons::YesNoCancel);
    QVERIFY(dialogs_->LastText().contains("$Path$File"));
    QCOMPARE(desktop_->urls, QList<QUrl>({QUrl(kDefaultPrintViewerPage)}));
  }

 private:
  // The window gets plain pointers to the scripted objects. The tests hold it in a local variable,
  // so it is gone before init() replaces those objects.
  std::unique_ptr<TLumoraEditor> Window() {
    TDialogSeams seams = dialogs_->Seams();
    seams.commands = commands_.get();
    seams.desktop = desktop_.get();
    return std::make_unique<TLumoraEditor>(QStringList(), seams);
  }

  // The file name follows the application's name, which in a test is that of the test program.
  QString Ini() const { return cfg_ + "/" + QCoreApplication::applicationName() + ".ini"; }
  // Dated an hour ahead, so that it is newer than the program however recently that was built.
  void WriteSettings(const QByteArray& text) {
    WriteBytes(Ini(), text);
    QFile f(Ini());
    // The file is opened again, after its text is written, so that setting the time comes last and
    // no later write changes it.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
  }

  QString Script(const QString& name, const char* body = kArgsScript) {
    const QString path = dir_->path() + "/bin/" + name;
    WriteBytes(path, body);
    // The owner gets the right to execute; without it the tool would be refused like the plain
    // text file in aToolThatCannotStartIsReported.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  // Row n of the window's table as the dialog would leave it.
  void SetTool(TLumoraEditor& w, int n, const QString& path, const QString& params, bool saveFirst,
               TToolOutput output = TToolOutput::Show) {
    commands_->answer = [=](QDialog& d) {
      auto& t = dynamic_cast<TToolSet&>(d);
      t.Cap[n - 1]->setText("tool");
      t.Path[n - 1]->setText(path);
      t.Par[n - 1]->setText(params);
      t.CBSave[n - 1]->setChecked(saveFirst);
      t.Out[n - 1]->setCurrentIndex(static_cast<int>(output));
      t.accept();
      return true;
    };
    const int warnings = dialogs_->Count(TMessageKind::Warning);
    w.Action("ToolSetting")->trigger();
    // A made-up path is warned about when the dialog closes; these tests want it stored all the same.
    while (dialogs_->Count(TMessageKind::Warning) > warnings) dialogs_->asked.removeLast();
  }

  // Members are destroyed in reverse order, so the folder outlasts the scripted dialogs and the
  // desktop.
  std::unique_ptr<QTemporaryDir> dir_;
  QString cfg_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
  std::unique_ptr<TScriptedCommandDialogs> commands_;
  std::unique_ptr<TRecordingDesktop> desktop_;
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
