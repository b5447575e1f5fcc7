/*
 * Tests how a selection in an editor reaches the code panel and the word fields, and how the URL
 * commands rewrite it, in a complete TLumoraEditor window. Most cases set the text and the
 * selection through the editor's model and then call UpdateEditCommands, which passes the
 * selection on to the panels before they are checked. The expected codes and escapes are
 * Shift_JIS, so most Japanese characters count as two bytes.
 */
#include "app/langtools/codepanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/analysis/instantindexpanel.h"
#include "app/commands/editcommands.h"
#include "app/langtools/selectionrouter.h"
#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;
using editor::TEditor;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Joins the four columns of each row with single spaces. An empty column still adds its space: "é"
// without SJIS and JIS codes becomes "é  00E9 ", so the spaces in the expected strings matter.
QStringList Rows(const QTreeWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = list->topLevelItem(i);
    rows << QStringList{it->text(0), it->text(1), it->text(2), it->text(3)}.join(' ');
  }
  return rows;
}

}  // namespace

// Each test builds its window as a local, so it is gone before the next init() replaces the folder
// and the dialogs it used.
class CodePanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function. The folders must be redirected before a window is
  // built, so that each test starts with an empty folder of its own.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
  }

  // Selecting in Editor1 lists each character with its four codes.
  void aMixedSelectionShowsFourColumns() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TCodePanel* panel = w.Part<TCodePanel>();
    QCOMPARE(panel->Label1->text(), U("選択文字列"));
    QCOMPARE(panel->HTTPDecLabel->text(), QString("HTTPDecode:"));
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << panel->ListView1->headerItem()->text(c);
    QCOMPARE(headers, (QStringList{"Character", "SJIS", "Unicode", "JIS"}));

    TEditor* e1 = w.Editor(1);
    e1->SetText(U("xAあｱ漢😀é").toStdString());
    QVERIFY(FocusOn(e1));
    // Starts at 1 to leave out the "x", which must therefore be missing from the rows and the
    // label.
    e1->Model().Select(1, e1->Model().TextLength());
    // Shift alone types nothing, but it is a real key event, after which the panel has to show the
    // selection made through the model.
    QTest::keyClick(e1, Qt::Key_Shift);
    // Six characters give seven rows, because the emoji lies outside the 16-bit range and takes
    // one row for each surrogate, D83D and DE00. The label below still counts it as one character.
    QCOMPARE(Rows(panel->ListView1), (QStringList{"A 41 0041 41", U("あ 82A0 3042 2422"), U("ｱ B1 FF71 *"),
                                                  U("漢 8ABF 6F22 3441"), U("😀  D83D "), "  DE00 ", U("é  00E9 ")}));
    QCOMPARE(panel->Label1->text(), U("選択文字列（6文字）"));
    QCOMPARE(panel->HTTPDecLabel->text(), U("Aあｱ漢😀é"));

    // The label reads the selection as a URL.
    struct Case {
      const char* text;
      const char* label;
    } cases[] = {{"%82%a0+x", "あ x"}, {"100%", "Not HTTP"}, {"%%", "%"}};
    for (const Case& c : cases) {
      e1->SetText(c.text);
      e1->Model().SelectAll();
      w.Part<TEditCommands>()->UpdateEditCommands();
      QCOMPARE(panel->HTTPDecLabel->text(), U(c.label));
    }
  }

  // While another tab shows, the fields still follow but nothing is listed.
  void onlyTheCodeTabLists() {
    TLumoraEditor w({}, dialogs_->Seams());
    TCodePanel* panel = w.Part<TCodePanel>();
    TEditor* e1 = w.Editor(1);
    e1->SetText("abc");
    // Tab 0 is the code list, so any other index hides it.
    w.Part<QTabWidget>("CodePanel")->setCurrentIndex(1);
    e1->Model().SelectAll();
    w.Part<TEditCommands>()->UpdateEditCommands();
    // Every word field of the panels takes the word.
    for (const char* field : {"Edit1", "Edit5", "EditYomi", "EditKaki"}) {
      QCOMPARE(w.findChild<QLineEdit*>(field)->text(), QString("abc"));
    }
    for (const char* field : {"ComboBox1", "CBSonar"}) {
      QCOMPARE(w.findChild<QComboBox*>(field)->currentText(), QString("abc"));
    }
    QCOMPARE(panel->ListView1->topLevelItemCount(), 0);
    w.Part<QTabWidget>("CodePanel")->setCurrentIndex(0);
    // The selection is still the same; it is passed on again now that the list is visible, and
    // gives one row each for a, b and c.
    w.Part<TEditCommands>()->UpdateEditCommands();
    QCOMPARE(panel->ListView1->topLevelItemCount(), 3);
  }

  // 300 bytes: all characters counted, 100 listed, 20 in the word fields.
  void aLongSelection() {
    TLumoraEditor w({}, dialogs_->Seams());
    TCodePanel* panel = w.Part<TCodePanel>();
    QString text;
    // Cycles through 80 hiragana from U+3041 to U+3090, each two bytes in Shift_JIS, so 150 of
    // them make the 300 bytes.
    for (int i = 0; i < 150; ++i) text += QChar(0x3041 + i % 80);
    w.Editor(1)->SetText(text.toStdString());
    w.Editor(1)->Model().SelectAll();
    w.Part<TEditCommands>()->UpdateEditCommands();
    QCOMPARE(panel->Label1->text(), U("選択文字列（150文字）"));
    QCOMPARE(panel->ListView1->topLevelItemCount(), 100);
    QCOMPARE(w.Part<TInstantIndexPanel>()->Edit1->text(), text.left(20));
    QCOMPARE(w.findChild<QComboBox*>("ComboBox1")->currentText(), text.left(20));
    // A selection of many lines: counted where it lies, CR LF as two.
    QString lines;
    // Every 40th character is followed by a line break, which makes 75 breaks and a size of 3000 +
    // 150 = 3150, the number expected in the label.
    for (int i = 0; i < 3000; ++i) lines += QChar(0x3041 + i % 80) + QString(i % 40 == 39 ? "\r\n" : "");
    w.Editor(1)->SetText(lines.toStdString());
    w.Editor(1)->Model().SelectAll();
    w.Part<TEditCommands>()->UpdateEditCommands();
    QCOMPARE(panel->Label1->text(), U("選択文字列（%1文字）").arg(lines.size()));
    QCOMPARE(panel->ListView1->topLevelItemCount(), 100);
    QCOMPARE(w.Part<TInstantIndexPanel>()->Edit1->text(), lines.left(20));
    // 248 bytes are still a word.
    w.Editor(1)->SetText(text.left(124).toStdString());
    w.Editor(1)->Model().SelectAll();
    w.Part<TEditCommands>()->UpdateEditCommands();
    QCOMPARE(w.Part<TInstantIndexPanel>()->Edit1->text(), text.left(124));
  }

  // The URL commands replace the selected lines, each with a line break, and
  // select the result; one undo brings the text back.
  void urlCommandsOnTheSelection() {
    TLumoraEditor w({}, dialogs_->Seams());
    TEditor* e1 = w.Editor(1);
    // Each case selects from the given offset to the end of the text. An offset of 3 skips "x" and
    // its CR LF, so that first line must come through unchanged. The last line gains a line break
    // even where the text had none, and "50%", which can't be decoded, is kept as it is.
    struct Case {
      const char* command;
      const char* text;
      std::size_t from;
      const char* result;
      const char* selected;
    } cases[] = {
        {"ToHTTPEncode", "a b", 0, "a+b\r\n", "a+b\r\n"},
        {"ToHTTPEncode", "x\r\nあ い", 3, "x\r\n%82%a0+%82%a2\r\n", "%82%a0+%82%a2\r\n"},
        {"ToHTTPDecode", "x\r\n%82%a0+1\r\n50%", 3, "x\r\nあ 1\r\n50%\r\n", "あ 1\r\n50%\r\n"},
    };
    for (const Case& c : cases) {
      e1->SetText(c.text);
      e1->Model().Select(c.from, e1->Model().TextLength());
      w.Action(c.command)->trigger();
      QCOMPARE(QString::fromStdString(e1->Text()), U(c.result));
      QCOMPARE(QString::fromStdString(e1->Model().SelectedText()), U(c.selected));
      QCOMPARE(e1->Model().SelStart(), c.from);
      // UpdateEditCommands isn't called here: the command itself has to pass the new selection on.
      // The first row must show its first character, for instance "%" in the second case.
      QCOMPARE(w.Part<TCodePanel>()->ListView1->topLevelItem(0)->text(0), QString(U(c.selected).at(0)));  // routed
      e1->Undo();
      QCOMPARE(QString::fromStdString(e1->Text()), U(c.text));
      // One undo must use up the whole history, which shows that the command was a single step and
      // that SetText left nothing to undo.
      QVERIFY(!e1->Model().CanUndo());
    }
    // A box is converted row by row in place, in one undo step.
    e1->SetText("ab cd\r\nef gh");
    e1->Model().SetBoxMode(true);
    // The box runs from column 1 of row 0 to column 4 of row 1, the last argument extending the
    // selection. It covers "b c" and "f g", so only the space in each row changes and no line
    // break is added.
    e1->Model().SetCaretRowCol(0, 1);
    e1->Model().SetCaretRowCol(1, 4, true);
    w.Action("ToHTTPEncode")->trigger();
    QCOMPARE(QString::fromStdString(e1->Text()), QString("ab+cd\r\nef+gh"));
    e1->SetText("a%41+b\r\nc%42+d");
    e1->Model().SetBoxMode(true);
    // Columns 1 to 5 cover "%41+" and "%42+", which shrink to "A " and "B ". The characters after
    // the box move left, and a single undo restores both rows.
    e1->Model().SetCaretRowCol(0, 1);
    e1->Model().SetCaretRowCol(1, 5, true);
    w.Action("ToHTTPDecode")->trigger();
    QCOMPARE(QString::fromStdString(e1->Text()), QString("aA b\r\ncB d"));
    e1->Undo();
    QCOMPARE(QString::fromStdString(e1->Text()), QString("a%41+b\r\nc%42+d"));
    // Back to ordinary selection, so that the last case tests an empty selection and not an empty
    // box.
    e1->SetBoxMode(false);

    // Nothing selected: nothing changes.
    e1->SetText("a b");
    w.Action("ToHTTPEncode")->trigger();
    QCOMPARE(QString::fromStdString(e1->Text()), QString("a b"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CodePanelTest)
#include "codepanel_test.moc"
