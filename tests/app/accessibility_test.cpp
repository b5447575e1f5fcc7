// What a screen reader finds in the windows: every panel, list, field and
// button has a name, and the main editor reads back its text.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "app/analysis/quickmap.h"
#include "app/analysis/repsetting.h"
#include "app/document/savefileoption.h"
#include "app/search/findreplace.h"
#include "app/settings/formsetting.h"
#include "app/settings/settingsdialogs.h"
#include "app/settings/shellintegration.h"
#include "app/shell/customizebars.h"
#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorpropdialog.h"
#include "huebox/hueboxform.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

// Inner parts of a compound control speak through the control itself.
bool InsideCompound(const QWidget* w, const QWidget* window) {
  // The walk starts at the parent and stops below the window, so a control does not count as
  // inside itself. The line edit of an editable combo box is left out, while the combo box that
  // holds it is still checked.
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
        qobject_cast<const editor::TEditor*>(p)) {
      return true;
    }
  }
  return false;
}

// qobject_cast also accepts derived classes, so Lumora's own boxes and lists are caught through
// their Qt bases. Labels and plain container widgets match none of these types and may stay
// nameless.
bool NeedsName(const QWidget* w) {
  return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const editor::TEditor*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QTabWidget*>(w);
}

// The controls of a window that a screen reader could not name, as "class objectName".
QStringList Unnamed(QWidget* window) {
  QStringList unnamed;
  // findChildren goes down the whole tree, so controls nested in frames and tab pages are found as
  // well.
  QList<QWidget*> controls = window->findChildren<QWidget*>();
  // The pages of tab widgets are the panels.
  QList<QWidget*> panels;
  // Pages are plain widgets that NeedsName would pass over, so they are collected first and
  // exempted from the filter below.
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) panels << tabs->widget(i);
  }
  for (QWidget* w : controls) {
    const bool panel = panels.contains(w);
    // isHidden reads the widget's own state, so a control on a tab page that is not in front is
    // still checked; isVisible would drop it. The "qt_" prefix marks helper widgets that Qt
    // creates itself, such as a scroll area's viewport. Panels skip these tests because pages
    // behind the current one are hidden themselves.
    if (!panel && (!NeedsName(w) || w->isHidden() || w->objectName().startsWith("qt_") || InsideCompound(w, window))) {
      continue;
    }
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // A widget without an accessible interface counts as unnamed, and so does one whose name is
    // just blanks.
    if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) {
      unnamed << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
    }
  }
  return unnamed;
}

}  // namespace

// Four of the tests show a window and expect Unnamed to return an empty list; the last one reads
// Editor1 through Qt's accessible interfaces.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function, so no test sees the folder or the recorded
  // dialogs of the one before.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
  }

  void everyControlOfTheMainWindowHasAName() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.resize(1000, 700);
    QVERIFY(ShowActive(w));
    const QStringList unnamed = Unnamed(&w);
    // The failure message lists all nameless controls at once, one a line.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("\n")));
    // The menu customisation dialog lives beside it.
    w.ShowCustomizeBars();
    QVERIFY(QTest::qWaitForWindowExposed(w.CustomizeBars()));
    const QStringList unnamedInDialog = Unnamed(w.CustomizeBars());
    QVERIFY2(unnamedInDialog.isEmpty(), qPrintable(unnamedInDialog.join("\n")));
  }

  void everyControlOfHueboxHasAName() {
    huebox::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList unnamed = Unnamed(&form);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("\n")));
  }

  void everyControlOfTheSettingsDialogHasAName() {
    // These seams decline whatever the form might open, so the check stays with the form itself
    // and nothing waits for an answer.
    struct TNoDialogs : TSettingsDialogs {
      bool Run(TFormSetting&) override { return false; }
      bool EditEditorProp(QWidget*, editor::TEditorProp&) override { return false; }
      QString ProgramFileName(QWidget*, const QString&, const QString&) override { return {}; }
    } settingsDialogs;
    // The form receives the address of this editor and references to the two seams, so they are
    // declared first and destroyed after it.
    editor::TEditor editor;
    TShellIntegration shell(*dialogs_->Seams().messages, [] { return QString("/usr/bin/lumora"); });
    TFormSetting form(&editor, settingsDialogs, shell);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList unnamed = Unnamed(&form);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("\n")));
  }

  void everyControlOfTheOtherDialogsHasAName() {
    // The factory below captures this by reference, so it has to outlive the loop that calls it.
    TQuickPick pick;
    pick.Cells = {"単語", "語"};
    // The table holds factories instead of dialogs, so that a dialog is built in its own turn and
    // deleted before the next one appears.
    const std::vector<std::pair<const char*, std::function<QDialog*()>>> dialogs = {
        {"TSaveFileOption", [] { return new TSaveFileOption; }},
        {"TFormSearch", [] { return new TFormSearch; }},
        {"TFormReplace", [] { return new TFormReplace; }},
        {"TFormRepSetting", [this] { return new TFormRepSetting(*dialogs_->Seams().analysis); }},
        {"TFormquickMap", [&pick] { return new TFormquickMap(pick); }},
        {"TEditorPropDialog", [] { return new editor::TEditorPropDialog(editor::TEditorProp()); }},
    };
    for (const auto& [name, make] : dialogs) {
      std::unique_ptr<QDialog> d(make());
      d->show();
      QVERIFY(QTest::qWaitForWindowExposed(d.get()));
      const QStringList unnamed = Unnamed(d.get());
      // QVERIFY2 leaves the function at the first failure, so the dialog's name goes into the
      // message; dialogs further down the table are then not looked at.
      QVERIFY2(unnamed.isEmpty(), qPrintable(QString(name) + ":\n" + unnamed.join("\n")));
    }
  }

  void theMainEditorReadsBackThroughTheBus() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    editor::TEditor* e = w.findChild<editor::TEditor*>("Editor1");
    QVERIFY(e);
    e->SetText("日本語の文章\r\n二行目");
    // The model counts UTF-8 bytes: three characters of three bytes each make the selection 0 to
    // 9.
    e->Model().Select(0, std::string("日本語").size());
    e->Refresh();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
    QVERIFY(a && a->textInterface());
    QVERIFY(!a->text(QAccessible::Name).isEmpty());
    // The line break is read back as it stands, CR and LF, which makes 6 + 2 + 3 = 11 characters.
    QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), QString::fromUtf8("日本語の文章\r\n二行目"));
    // Equal start values give a difference of 0, so the comparison below fails if selection()
    // writes nothing.
    int start = -1, end = -1;
    a->textInterface()->selection(0, &start, &end);
    // The accessible interface counts characters as QString does, so the 9 bytes selected above
    // must come back as 3.
    QCOMPARE(end - start, 3);
    // It is found among the window's accessible children, not only by asking for the widget.
    QAccessibleInterface* found = nullptr;
    // A depth-first search that ends once found is set. It is a std::function because the lambda
    // has to call itself, and it accepts null since child() may return that.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
      for (int k = 0; i && k < i->childCount() && !found; ++k) {
        QAccessibleInterface* c = i->child(k);
        if (c && c->object() == e) found = c;
        else walk(c);
      }
    };
    walk(QAccessible::queryAccessibleInterface(&w));
    QVERIFY(found);
    QCOMPARE(found->role(), QAccessible::EditableText);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
