// The interface in English on an English desktop, and unchanged Japanese on
// every other one: the window's menus, status bar, tabs and message boxes.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/commands/calendardialog.h"
#include "app/document/savefileoption.h"
#include "app/settings/formsetting.h"
#include "app/settings/settingsdialogs.h"
#include "app/settings/shellintegration.h"
#include "app/shell/aboutbox.h"
#include "app/shell/customkeyboarddialog.h"
#include "app/common/dialogs.h"
#include "core/shell/commandtable.h"
#include "app/shell/lumoraeditor.h"
#include "app/common/uilanguage.h"
#include "app/common/uitext.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorpropdialog.h"
#include "huebox/hueboxform.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString J(const char* s) { return QString::fromUtf8(s); }

// The program's folder in the build tree, where the translation is built.
QString ProgramDir() { return QFileInfo(QString::fromUtf8(LUMORA_PROGRAM)).absolutePath(); }

// Kana, kanji and full-width punctuation and letters. Full-width digits are
// read in any language: a bookmark's hint numbers them so.
bool HasJapanese(const QString& s) {
  static const QRegularExpression japanese(
      "[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff01}-\\x{ff0f}\\x{ff1a}-\\x{ff5e}]");
  return s.contains(japanese);
}

// Every caption reachable from the menu bar, titles of the menus included.
// skipMenu: a menu whose entries are the user's own texts (the phrases).
QStringList MenuTexts(const QMenuBar* bar, const QString& skipMenu = {}) {
  QStringList texts;
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (const QAction* a : actions) {
      if (a->isSeparator()) continue;
      texts << a->text();
      if (a->menu() && a->text() != skipMenu) walk(a->menu()->actions());
    }
  };
  walk(bar->actions());
  return texts;
}

// The captions of the window's buttons, labels, group boxes and tabs, and the
// hints of its commands, leaving out the texts of except.
QStringList WidgetTexts(const QWidget* window, const QWidget* except = nullptr) {
  QStringList texts;
  auto outside = [except](const QObject* o) {
    for (; o; o = o->parent())
      if (o == except) return false;
    return true;
  };
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (outside(b)) texts << b->text() << b->toolTip();
  for (const QLabel* l : window->findChildren<QLabel*>()) texts << l->text();
  for (const QGroupBox* g : window->findChildren<QGroupBox*>()) texts << g->title();
  for (const QTabWidget* t : window->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) texts << t->tabText(i) << t->tabToolTip(i);
  for (const QAction* a : window->findChildren<QAction*>())
    if (outside(a)) texts << a->statusTip() << a->toolTip();
  // The column captions of lists and grids (the capture grid's among them).
  for (const QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* m = v->model();
    if (!m || !outside(v)) continue;
    for (int c = 0; c < m->columnCount(); ++c) texts << m->headerData(c, Qt::Horizontal).toString();
  }
  return texts;
}

// The settings dialog is only built here, never run.
class TUnusedSettingsDialogs : public TSettingsDialogs {
 public:
  bool Run(TFormSetting&) override { return false; }
  bool EditEditorProp(QWidget*, editor::TEditorProp&) override { return false; }
  QString ProgramFileName(QWidget*, const QString&, const QString&) override { return {}; }
};

struct TShownBox {
  QString title, text, yes;
};

// Shows a message through the real message box and reads what it says.
TShownBox ShowRealBox(TMessageKind kind, const QString& text, TButtons buttons) {
  TShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = {box->windowTitle(), box->text(), box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text() : ""};
    box->reject();
  });
  TQtMessageDialogs dialogs;
  if (kind == TMessageKind::None) dialogs.Confirm(nullptr, text, buttons);
  else dialogs.Show(nullptr, kind, text, buttons);
  return shown;
}

}  // namespace

class UiLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
  }
  void cleanupTestCase() { ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::Japanese), ProgramDir()); }

  void languageFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("en_US") << "en_US" << true;
    QTest::newRow("en_GB") << "en_GB" << true;
    QTest::newRow("ja_JP") << "ja_JP" << false;
    QTest::newRow("C") << "C" << false;
    QTest::newRow("de_DE") << "de_DE" << false;
  }
  void languageFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(bool, english);
    QCOMPARE(ui::UiLanguageFor(QLocale(locale)) == ui::TUiLanguage::English, english);
  }

  void englishWindow() {
    QVERIFY(ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  ProgramDir()));
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    QStringList titles;
    for (const QAction* a : w.menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Search", "&View", "Tool&s", "E&xternal Tools", "&Window",
                                   "&Help"}));
    QCOMPARE(w.Action("FileOpen")->text(), QString("&Open..."));
    QCOMPARE(w.Action("FileOpen")->shortcut(), QKeySequence("Ctrl+O"));  // the keys stay
    QCOMPARE(w.Action("EditSave")->objectName(), QString("EditSave"));    // and so do the names
    QCOMPARE(w.StatusText(1), QString("Insert"));
    // Texts of the command table: a hint that repeats its caption, a numbered caption.
    QCOMPARE(w.Action("FileNew")->statusTip(), QString("New"));
    QCOMPARE(w.Action("Jump02")->text(), QString("Go to Bookmark 01"));
    const auto* tools = w.findChild<QTabWidget*>("ToolPanel");
    QCOMPARE(tools->tabText(0), QString("Instant Index"));
    QStringList untranslated;
    // The phrases (T1..T30) are the user's own texts, inserted as they are.
    QStringList phrases;
    for (int n = 1; n <= 30; ++n)
      if (const QAction* a = w.Action(QString("T%1").arg(n))) phrases << a->text() << a->statusTip() << a->toolTip();
    for (const QString& t : MenuTexts(w.menuBar(), "Phrases") + WidgetTexts(&w))
      if (HasJapanese(t) && !phrases.contains(t)) untranslated << t;
    QVERIFY2(untranslated.isEmpty(), qPrintable("untranslated: " + untranslated.join(" | ")));
    // Drawn without an icon theme, no two tool-bar buttons show one letter.
    QMap<QString, QString> letters;
    for (const QAction* a : w.findChild<QToolBar*>()->actions()) {
      const TCommandSpec* spec = FindCommand(a->objectName().toStdString());
      if (!spec || spec->glyph.empty()) continue;
      const QString letter = ui::U(spec->glyph);
      QVERIFY2(!letters.contains(letter), qPrintable(letter + ": " + letters.value(letter) + ", " + a->objectName()));
      letters.insert(letter, a->objectName());
    }
    QVERIFY(letters.size() > 20);

    // A question of the window itself, and one composed by the core: a file
    // name, then fixed sentences the message box turns into English.
    TShownBox box = ShowRealBox(TMessageKind::None, J("編集しているファイルを保存しますか？"), TButtons::YesNoCancel);
    QCOMPARE(box.title, QString("Confirm"));
    QCOMPARE(box.text, QString("Save the file you are editing?"));
    QCOMPARE(box.yes.remove('&'), QString("Yes"));  // Qt's own buttons in English, not Japanese
    box = ShowRealBox(TMessageKind::Error, J("/tmp/メモ.txt\rを保存できませんでした。ファイルが見つかりません。"),
                      TButtons::Ok);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, J("/tmp/メモ.txt\ncould not be saved. The file was not found."));
  }

  void englishDialogsAndHuebox() {
    QVERIFY(ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::English), ProgramDir()));
    TScriptedDialogs messages;
    TUnusedSettingsDialogs settingsDialogs;
    TShellIntegration shell(messages, [] { return QString("/usr/bin/lumora"); });
    editor::TEditor editor;
    TFormSetting settings(&editor, settingsDialogs, shell);
    TSaveFileOption saveOption;
    editor::TEditorPropDialog editorDetails{editor::TEditorProp()};
    TAboutBox about("user", "/home/user/.config/lumora/lumora.ini", "https://example.net/", "a@example.net");
    TfrmCustomKeyboard keyboard(TKeyboardSettings{}, messages);
    TCalendar calendar(QDate(2026, 12, 15));
    huebox::TForm1 huebox;
    for (QWidget* dialog : std::initializer_list<QWidget*>{&settings, &saveOption, &editorDetails, &about, &keyboard,
                                                           &calendar, &huebox}) {
      QStringList untranslated;
      QStringList texts = WidgetTexts(dialog) << dialog->windowTitle();
      // The calendar's month and day names stay Japanese, as the calendar it inserts.
      if (dialog == &calendar) texts = WidgetTexts(dialog, calendar.findChild<QCalendarWidget*>());
      for (const QString& t : texts)
        if (HasJapanese(t)) untranslated << t;
      QVERIFY2(untranslated.isEmpty(),
               qPrintable(dialog->metaObject()->className() + QString(": ") + untranslated.join(" | ")));
    }
    QCOMPARE(settings.windowTitle(), QString("Settings"));
  }

  void japaneseWindowIsUnchanged() {
    QVERIFY(ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::Japanese, QLocale::Japan),
                                  ProgramDir()));
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    QCOMPARE(w.menuBar()->actions().first()->text(), J("ファイル(&F)"));
    QCOMPARE(w.Action("FileOpen")->text(), J("開く(&O)"));
    QCOMPARE(w.StatusText(1), J("挿入"));
    TShownBox box = ShowRealBox(TMessageKind::Error, J("/tmp/a.txt\rを保存できませんでした。"), TButtons::YesNo);
    QCOMPARE(box.title, J("エラー"));
    QCOMPARE(box.text, J("/tmp/a.txt\nを保存できませんでした。"));
    QCOMPARE(box.yes.remove('&').left(2), J("はい"));
  }

  // How a message is taken apart for translation; the text itself is never lost.
  void messagesTranslateWholeByLineOrBySentence_data() {
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("english");
    QTest::newRow("whole") << J("編集しているファイルを保存しますか？") << "Save the file you are editing?";
    QTest::newRow("line after a name, separators kept")
        << J("/a/b.txt\r\n\r\nが見つかりません") << "/a/b.txt\r\n\r\nwas not found.";
    QTest::newRow("sentences of the core")
        << J("x\rを開けませんでした。メモリが足りません。") << "x\rcould not be opened. Not enough memory.";
    QTest::newRow("an unknown sentence stays as it is")
        << J("x\rを開けませんでした。未知の理由。") << J("x\rcould not be opened.未知の理由。");
    QTest::newRow("nothing known") << J("ほげ\rふが。\n") << J("ほげ\rふが。\n");
    QTest::newRow("empty") << "" << "";
  }
  void messagesTranslateWholeByLineOrBySentence() {
    QFETCH(QString, japanese);
    QFETCH(QString, english);
    QVERIFY(ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::English), ProgramDir()));
    QCOMPARE(ui::UiMessage(japanese), english);
    QVERIFY(ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::Japanese), ProgramDir()));
    QCOMPARE(ui::UiMessage(japanese), japanese);
  }

  void missingTranslationKeepsJapanese() {
    if (QFileInfo::exists(ui::EnglishTranslationPath(dir_->path()))) QSKIP("an installed translation is found");
    QVERIFY(!ui::InstallUiLanguage(*QCoreApplication::instance(), QLocale(QLocale::English), dir_->path()));
    QCOMPARE(ui::U("開く(&O)"), J("開く(&O)"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(UiLanguageTest)
#include "uilanguage_test.moc"
