#include "app/commands/editcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <map>

#include "app/analysis/instantindexpanel.h"
#include "app/shell/customkeyboard.h"
#include "app/shell/lumoraeditor.h"
#include "core/shell/keyboardfile.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;
using editor::TEditor;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Selected(const TEditor* e) { return QString::fromStdString(e->Model().SelectedText()); }

void Select(TEditor* e, std::size_t from, std::size_t to) {
  e->Model().Select(from, to);
  e->Refresh();
}

// The enabled state of each named command, as "name=0|1 ...".
QString EnabledStates(const TLumoraEditor& w, const QStringList& names) {
  QStringList out;
  for (const QString& n : names) out << n + "=" + (w.Action(n)->isEnabled() ? "1" : "0");
  return out.join(' ');
}

}  // namespace

class EditCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
    QApplication::clipboard()->clear();
  }
  void cleanup() { QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText())); }

  // Each of the ten controls sets FocusTarget; the word fields leave only the
  // paste commands to the menu, the tool editors their own selection and undo.
  void theFocusDecidesWhatTheMenuOffers() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditCommands& ec = *w.Part<TEditCommands>();
    QApplication::clipboard()->setText("clip");
    w.Editor(1)->SetText("alpha beta");
    QVERIFY(FocusOn(w.Editor(1)));
    Select(w.Editor(1), 0, 5);
    QTest::keyClick(w.Editor(1), Qt::Key_Shift);  // a key released in the editor refreshes
    const QStringList names{"EditCut", "EditCopy", "EditDelete", "EditUndo", "EditRedo", "mnuConvert", "EditPaste",
                            "EditPasteBox"};
    QCOMPARE(EnabledStates(w, names),
             QString("EditCut=1 EditCopy=1 EditDelete=1 EditUndo=0 EditRedo=0 mnuConvert=1 EditPaste=1 EditPasteBox=1"));
    QTest::keyClicks(w.Editor(1), "x");
    QVERIFY(w.Action("EditUndo")->isEnabled());
    QVERIFY(!w.Action("mnuConvert")->isEnabled());  // typing replaced the selection

    w.Editor(3)->SetText("tool text");
    Select(w.Editor(3), 0, 4);
    struct Case {
      QWidget* control;
      int target;
      const char* states;
    } cases[] = {
        {w.Part<TInstantIndexPanel>()->Edit1, ftEdit1, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.findChild<QComboBox*>("ComboBox1"), ftComboBox1,
         "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.findChild<QLineEdit*>("Edit3"), ftEdit3, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.findChild<QLineEdit*>("Edit4"), ftEdit4, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.findChild<QLineEdit*>("Edit5"), ftEdit5, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.Editor(2), ftEditor2, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.Editor(3), ftEditor3, "EditCut=1 EditCopy=1 EditDelete=1 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.Editor(4), ftEditor4, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.Editor(5), ftEditor5, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=0 EditRedo=0 mnuConvert=0"},
        {w.Editor(1), ftEditor1, "EditCut=0 EditCopy=0 EditDelete=0 EditUndo=1 EditRedo=0 mnuConvert=0"},
    };
    for (const Case& c : cases) {
      QVERIFY2(FocusOn(c.control), qPrintable(c.control->objectName()));
      QCOMPARE(ec.FocusTarget(), c.target);
      QCOMPARE(EnabledStates(w, names.mid(0, 6)), QString(c.states));
      // Paste follows the clipboard alone.
      QVERIFY(w.Action("EditPaste")->isEnabled() && w.Action("EditPasteBox")->isEnabled());
    }
    // A button takes the focus without changing the target.
    QVERIFY(FocusOn(w.Part<TInstantIndexPanel>()->BitBtn1));
    QCOMPARE(ec.FocusTarget(), ftEditor1);
  }

  // The panels follow Editor1's selection from any editor, but not while the
  // mouse is still selecting.
  void mouseSelectionReachesThePanelsOnRelease() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditor* e1 = w.Editor(1);
    e1->SetText("alpha beta gamma");
    QVERIFY(FocusOn(e1));
    QLineEdit* keyword = w.Part<TInstantIndexPanel>()->Edit1;
    QWidget* view = e1->viewport();
    const int mid = e1->RowHeight() / 2;
    QTest::mousePress(view, Qt::LeftButton, {}, e1->PointOfRowCol(0, 6) + QPoint(1, mid));
    QTest::mouseMove(view, e1->PointOfRowCol(0, 10) + QPoint(1, mid));
    QCOMPARE(Selected(e1), QString("beta"));
    QVERIFY(w.Part<TEditCommands>()->MouseSelecting());
    QTest::keyClick(e1, Qt::Key_Control);  // a refresh meanwhile routes nothing
    QCOMPARE(keyword->text(), QString());
    QTest::mouseMove(view, e1->PointOfRowCol(0, 16) + QPoint(1, mid));
    QTest::mouseRelease(view, Qt::LeftButton, {}, e1->PointOfRowCol(0, 16) + QPoint(1, mid));
    QVERIFY(!w.Part<TEditCommands>()->MouseSelecting());
    QCOMPARE(keyword->text(), QString("beta gamma"));
    QCOMPARE(w.findChild<QComboBox*>("ComboBox1")->currentText(), QString("beta gamma"));
    QCOMPARE(w.findChild<QLineEdit*>("Edit5")->text(), QString("beta gamma"));

    // From a tool editor, still Editor1's selection.
    w.Editor(3)->SetText("tool");
    QVERIFY(FocusOn(w.Editor(3)));
    Select(w.Editor(3), 0, 4);
    Select(e1, 0, 5);
    QTest::keyClick(w.Editor(3), Qt::Key_Shift);
    QCOMPARE(keyword->text(), QString("alpha"));
    QVERIFY(!w.Action("mnuConvert")->isEnabled());
    // From a word field, nothing is routed.
    QVERIFY(FocusOn(keyword));
    Select(e1, 6, 10);
    w.Part<TEditCommands>()->UpdateEditCommands();
    QCOMPARE(keyword->text(), QString("alpha"));
  }

  // The six editing commands answer the keys the user gives them, through the
  // window's shortcuts, on the control the menu command would act on; the
  // built-in keys given away do nothing any more.
  void theEditKeysAreTheCommandsKeys() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TKeyboardCommands& keys = *w.Part<TKeyboardCommands>();
    TKeyboardSettings s = keys.Current();
    const std::map<std::string, std::string> given = {{"EditUndo", "Ctrl+Alt+1"}, {"EditRedo", "Ctrl+Alt+2"},
                                                      {"EditCut", "Ctrl+Alt+3"},  {"EditCopy", "Ctrl+Alt+4"},
                                                      {"EditPaste", "Ctrl+Alt+5"}, {"SelectAll", "Ctrl+Alt+6"}};
    for (auto& [name, key] : s.own) {
      if (given.count(name)) key = CanonicalShortcutText(given.at(name));
    }
    keys.ApplyKeyboardSettings(s);
    TEditor* e1 = w.Editor(1);
    QVERIFY(FocusOn(e1));
    QTest::keyClicks(QApplication::focusWidget(), "one two");
    auto press = [](int digit) {
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_0 + digit),
                      Qt::ControlModifier | Qt::AltModifier);
    };
    auto text = [e1] { return QString::fromStdString(e1->Text()); };
    struct Step {
      int digit;
      const char* text;
      const char* selected;
    } steps[] = {{6, "one two", "one two"}, {4, "one two", "one two"}, {3, "", ""},
                 {1, "one two", "one two"}, {2, "", ""},               {5, "one two", ""}};
    for (const Step& step : steps) {
      press(step.digit);
      QCOMPARE(text(), QString(step.text));
      QCOMPARE(Selected(e1), QString(step.selected));
    }
    QCOMPARE(QApplication::clipboard()->text(), QString("one two"));
    for (Qt::Key key : {Qt::Key_A, Qt::Key_X, Qt::Key_V, Qt::Key_Z, Qt::Key_Y, Qt::Key_C}) {
      QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
    QCOMPARE(text(), QString("one two"));
    QCOMPARE(Selected(e1), QString());
  }

  // The built-in keys act as the menu does, also while a button has the focus.
  void theEditKeysWorkWhileAButtonHasTheFocus() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditor* e1 = w.Editor(1);
    e1->SetText("main");
    QVERIFY(FocusOn(e1));
    QApplication::clipboard()->setText("clip ");
    QVERIFY(FocusOn(w.Part<TInstantIndexPanel>()->BitBtn1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(e1->Text()), QString("clip main"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(e1->Text()), QString("main"));
  }

  // The panel list puts each panel in its area in tab order, and the router
  // hands the selection to every panel's word fields.
  void everyPanelStandsInItsTabAndHearsTheSelection() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    auto captions = [&w](const char* area) {
      QStringList out;
      const QTabWidget* tabs = w.Part<QTabWidget>(area);
      for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
      return out;
    };
    QCOMPARE(captions("CodePanel"), QStringList({U("コード"), U("辞書"), U("漢字"), U("ソナー")}));
    QCOMPARE(captions("ToolPanel"),
             QStringList({U("インスタントインデックス"), U("文書内 語群捕捉"), U("ファイル横断検索"), U("一括辞書検索")}));
    TEditor* e1 = w.Editor(1);
    e1->SetText("alpha beta");
    QVERIFY(FocusOn(e1));
    Select(e1, 6, 10);
    QTest::keyClick(e1, Qt::Key_Shift);
    for (const char* name : {"Edit1", "Edit5", "EditYomi", "EditKaki"}) {
      QCOMPARE(w.findChild<QLineEdit*>(name)->text(), QString("beta"));
    }
    for (const char* name : {"ComboBox1", "CBSonar"}) {
      QCOMPARE(w.findChild<QComboBox*>(name)->currentText(), QString("beta"));
    }
  }

  // A right-click whose release the context menu takes leaves the next
  // selection reaching the panels.
  void aRightClickDoesNotStopTheSelectionReachingThePanels() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditor* e1 = w.Editor(1);
    e1->SetText("alpha beta gamma");
    QVERIFY(FocusOn(e1));
    QLineEdit* keyword = w.Part<TInstantIndexPanel>()->Edit1;
    QWidget* view = e1->viewport();
    const QPoint at = e1->PointOfRowCol(0, 2) + QPoint(1, e1->RowHeight() / 2);
    // The press, then the menu the desktop asks for; the menu takes the release.
    QTest::mousePress(view, Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &menuEvent);
    QMenu* menu = w.Part<TEditCommands>()->EditorMenu();
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseRelease(menu, Qt::RightButton, {}, QPoint(-5, -5));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(!w.Part<TEditCommands>()->MouseSelecting());
    // A new selection, made with the keyboard.
    e1->Model().SetCaretOffset(6);
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Selected(e1), QString("beta"));
    QCOMPARE(keyword->text(), QString("beta"));
  }

  void mainMenuCommandsActOnTheFocusedControl() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    w.Editor(1)->SetText("main");
    TEditor* e4 = w.Editor(4);
    e4->SetText("one two");
    QVERIFY(FocusOn(e4));
    Select(e4, 4, 7);
    QTest::keyClick(e4, Qt::Key_Shift);  // the user's selection ends with a key or button released
    w.Action("EditCut")->trigger();
    QCOMPARE(QString::fromStdString(e4->Text()), QString("one "));
    QCOMPARE(QApplication::clipboard()->text(), QString("two"));
    QVERIFY(!w.Action("EditCut")->isEnabled());
    w.Action("EditUndo")->trigger();
    QCOMPARE(QString::fromStdString(e4->Text()), QString("one two"));
    QVERIFY(!w.Action("EditUndo")->isEnabled());
    QVERIFY(w.Action("EditRedo")->isEnabled());
    w.Action("SelectAll")->trigger();
    QCOMPARE(Selected(e4), QString("one two"));
    w.Action("EditPaste")->trigger();
    QCOMPARE(QString::fromStdString(e4->Text()), QString("two"));
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("main"));

    // In the fields, paste is the field's own; the dictionary box replaces its selected text.
    QApplication::clipboard()->setText("word");
    QLineEdit* folder = w.findChild<QLineEdit*>("Edit4");
    folder->setText("ab");
    QVERIFY(FocusOn(folder));
    folder->setCursorPosition(1);
    w.Action("EditPasteBox")->trigger();
    QCOMPARE(folder->text(), QString("awordb"));
    QComboBox* box = w.findChild<QComboBox*>("ComboBox1");
    box->setEditText("old");
    QVERIFY(FocusOn(box));
    box->lineEdit()->selectAll();
    w.Action("EditPaste")->trigger();
    QCOMPARE(box->currentText(), QString("word"));
    // Select all and the insertions leave the editors alone while a field has the focus.
    w.Action("InsertTab")->trigger();
    w.Action("SelectAll")->trigger();
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("main"));
    QVERIFY(!w.Editor(1)->Model().HasSelection());
  }

  void insertedSpaceAndLineBreakAreOneUndoStep() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditor* e1 = w.Editor(1);
    QVERIFY(FocusOn(e1));
    for (const auto& [command, inserted] : {std::pair{"InsertTab", " "}, std::pair{"InsertCRCF", "\r\n"}}) {
      e1->SetText("abc");
      Select(e1, 1, 2);
      w.Action(command)->trigger();
      QCOMPARE(QString::fromStdString(e1->Text()), "a" + QString(inserted) + "c");
      w.Action("EditUndo")->trigger();
      QCOMPARE(QString::fromStdString(e1->Text()), QString("abc"));
      QVERIFY(!e1->Model().CanUndo());
    }
  }

  // The check marks of bookmark n stand on four items: the set and jump
  // commands and the two items of the main editor's context menu.
  void bookmarksAndTheirCheckMarks() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditCommands& ec = *w.Part<TEditCommands>();
    TEditor* e1 = w.Editor(1);
    e1->SetText("r0\r\nr1\r\nr2\r\nr3");
    QVERIFY(FocusOn(e1));
    auto checks = [&](int n) {
      QString s;
      for (QAction* a : {w.Action(QString("BookMark%1").arg(n + 1, 2, 10, QChar('0'))),
                         w.Action(QString("Jump%1").arg(n + 1, 2, 10, QChar('0'))), ec.Item(QString("Set%1").arg(n)),
                         ec.Item(QString("Jmp%1").arg(n))}) {
        s += a->isChecked() ? "1" : "0";
      }
      return s;
    };
    e1->Model().SetCaretRowCol(1, 0);
    QTest::keyClick(e1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e1->Model().RowBookmarks(1), std::uint16_t{1u << 3});
    QCOMPARE(checks(3), QString("1111"));
    QCOMPARE(checks(2), QString("0000"));
    QTest::keyClick(e1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e1->Model().RowBookmarks(1), std::uint16_t{0});
    QCOMPARE(checks(3), QString("0000"));

    // Set again, then on another row: it moves; the jump goes to the new row.
    QTest::keyClick(e1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    e1->Model().SetCaretRowCol(3, 1);
    QTest::keyClick(e1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e1->Model().RowBookmarks(1), std::uint16_t{0});
    QCOMPARE(e1->Model().RowBookmarks(3), std::uint16_t{1u << 3});
    QCOMPARE(checks(3), QString("1111"));
    e1->Model().SetCaretRowCol(0, 0);
    QTest::keyClick(e1, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(e1->CaretRow(), std::size_t{3});
    QCOMPARE(checks(3), QString("1111"));  // a jump leaves the marks as they are
    // A jump to a bookmark set nowhere does nothing.
    QTest::keyClick(e1, Qt::Key_7, Qt::ControlModifier);
    QCOMPARE(e1->CaretRow(), std::size_t{3});
    QCOMPARE(checks(7), QString("0000"));

    // The main menu's commands work on Editor1 whatever has the focus.
    QVERIFY(FocusOn(w.Part<TInstantIndexPanel>()->Edit1));
    e1->Model().SetCaretRowCol(2, 0);
    QTest::keyClick(w.Part<TInstantIndexPanel>()->Edit1, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e1->Model().RowBookmarks(2), std::uint16_t{1u << 5});
    QCOMPARE(checks(5), QString("1111"));

    // The context items work on the focused editor, with the same marks.
    QVERIFY(FocusOn(e1));
    ec.Item("Set5")->trigger();
    QCOMPARE(e1->Model().RowBookmarks(2), std::uint16_t{0});
    QCOMPARE(checks(5), QString("0000"));
    e1->Model().SetCaretRowCol(0, 0);
    ec.Item("Jmp3")->trigger();
    QCOMPARE(e1->CaretRow(), std::size_t{3});
    QCOMPARE(checks(3), QString("1111"));
  }

  void caretCommands() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditor* e1 = w.Editor(1);
    e1->SetWordWrap(false);
    QVERIFY(FocusOn(e1));
    struct Case {
      const char* command;
      bool nextLine, freeCaret;
      std::size_t row;
      int col;
      std::size_t wantRow;
      int wantCol;
    } cases[] = {
        {"CaretLeft", true, false, 1, 0, 0, 2},    // column 0 wraps to the end of the row above
        {"CaretLeft", true, false, 0, 0, 0, 0},    // the start of the document: nothing
        {"CaretLeft", false, false, 1, 0, 1, 0},
        {"CaretLeft", true, false, 1, 4, 1, 2},    // a two-column character is one step
        {"CaretRight", true, false, 1, 0, 1, 2},
        {"CaretRight", true, false, 0, 2, 1, 0},   // the row's end wraps to the next row's start
        {"CaretRight", true, false, 2, 1, 2, 1},   // the end of the document stays
        {"CaretRight", false, false, 0, 2, 0, 2},
        {"CaretRight", false, true, 0, 2, 0, 3},   // a free caret goes past the end
        {"CaretUp", true, false, 1, 4, 0, 2},
        {"CaretUp", true, false, 0, 1, 0, 1},
        {"CaretDown", true, false, 2, 0, 2, 0},
        {"CaretTop", true, false, 1, 2, 1, 0},
        {"CaretTail", true, false, 1, 0, 1, 4},
        {"CaretFileTop", true, false, 2, 1, 0, 0},
        {"CaretFileEnd", true, false, 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
      e1->SetText("ab\r\nあい\r\nc");
      editor::CaretOptions o = e1->Caret();
      o.NextLine = c.nextLine;
      o.FreeCaret = c.freeCaret;
      e1->SetCaretOptions(o);
      e1->Model().SetCaretRowCol(c.row, c.col);
      w.Action(c.command)->trigger();
      const QString got = QString("%1,%2").arg(e1->CaretRow()).arg(e1->CaretCol());
      QVERIFY2(got == QString("%1,%2").arg(c.wantRow).arg(c.wantCol),
               qPrintable(QString("%1 from %2,%3 gave %4").arg(c.command).arg(c.row).arg(c.col).arg(got)));
    }
    // A selection from the very start keeps the left move from doing anything.
    Select(e1, 0, 2);
    w.Action("CaretLeft")->trigger();
    QCOMPARE(Selected(e1), QString("ab"));
    // Caret commands follow the focus; a word field has no caret of theirs.
    w.Editor(2)->SetText("xyz");
    QVERIFY(FocusOn(w.Editor(2)));
    w.Action("CaretFileEnd")->trigger();
    QCOMPARE(w.Editor(2)->CaretCol(), 3);
    QVERIFY(FocusOn(w.Part<TInstantIndexPanel>()->Edit1));
    e1->Model().SetCaretRowCol(0, 0);
    w.Action("CaretDown")->trigger();
    QCOMPARE(e1->CaretRow(), std::size_t{0});
  }

  void lineNumberModes() {
    const QString ini = qEnvironmentVariable("LUMORA_USER_DIR") + "/" + QCoreApplication::applicationName() + ".ini";
    {
      TLumoraEditor w({}, dialogs_->Seams());
      QVERIFY(w.Action("LNothing")->isChecked());  // the bar starts hidden
      struct Case {
        const char* command;
        bool visible;
        editor::TNumberMode mode;
      } cases[] = {{"LEach", true, editor::nmRow}, {"LLiteral", true, editor::nmLine}, {"LNothing", false, editor::nmLine}};
      for (const Case& c : cases) {
        QVERIFY(QFile::remove(ini));
        w.Action(c.command)->trigger();
        QCOMPARE(w.Editor(1)->Leftbar().Visible, c.visible);
        QCOMPARE(w.Editor(1)->Leftbar().NumberMode, c.mode);
        for (const char* n : {"LNothing", "LEach", "LLiteral"}) QCOMPARE(w.Action(n)->isChecked(), qstrcmp(n, c.command) == 0);
        QVERIFY2(QFile::exists(ini), c.command);  // the quick settings are written at once
      }
      w.Action("LLiteral")->trigger();
      w.close();
    }
    // The next start checks the command of the restored bar.
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(w.Action("LLiteral")->isChecked());
    QCOMPARE(w.Editor(1)->Leftbar().NumberMode, editor::nmLine);
  }

  void contextMenus() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    TEditCommands& ec = *w.Part<TEditCommands>();
    QStringList top;
    for (QAction* a : ec.EditorMenu()->actions()) top << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(top.join('|'), U("しおり設定(&Y)|しおりにジャンプ(&Z)|-|元に戻す(&U)|やり直し(&R)|-|選択文字列でシェル起動|文書情報(&B)|-|"
                              "各種変換|-|切り取り(&T)|コピー(&C)|貼り付け(&P)|Box貼り付け(&B)|削除(&D)|-|すべて選択(&A)|-|"
                              "Box選択モード(&K)"));
    top.clear();
    for (QAction* a : ec.EditMenu2()->actions()) top << (a->isSeparator() ? "-" : a->objectName() + "=" + a->data().toString());
    QCOMPARE(top.join('|'), QString("pmn2Undo=10|pmn2Redo=11|-|pmn2Cut=12|pmn2Copy=13|pmn2Paste=14|pmn2BoxPaste=15|"
                                    "pmn2Delete=16|-|pmn2SelectAll=17|-|pmn2BoxMode=18"));
    // Commands whose own work has not come yet stand disabled.
    QMenu* convert = ec.EditorMenu()->actions().at(9)->menu();
    QCOMPARE(convert->actions().size(), 19);
    for (QAction* a : convert->actions()) {
      if (!w.Action(a->objectName())) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    }
    QVERIFY(w.Action("ToHTTPEncode") && convert->actions().contains(w.Action("ToHTTPEncode")));
    // Items show the keys of their commands, also new ones.
    QCOMPARE(ec.Item("pmnUndo")->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(ec.Item("Set3")->shortcut(), QKeySequence("Ctrl+Shift+3"));
    QCOMPARE(ec.Item("Jmp9")->shortcut(), QKeySequence("Ctrl+9"));
    w.Action("EditCut")->setShortcut(QKeySequence("Ctrl+K"));
    QCOMPARE(ec.Item("pmnCut")->shortcut(), QKeySequence("Ctrl+K"));
    QCOMPARE(ec.Item("pmn2Cut")->shortcut(), QKeySequence("Ctrl+K"));

    // Opening: the items follow the focused editor.
    TEditor* e1 = w.Editor(1);
    e1->SetText("abc");
    QVERIFY(FocusOn(e1));
    QTest::keyClicks(e1, "d");
    Select(e1, 0, 2);
    ec.EditorMenu()->popup(w.mapToGlobal(QPoint(20, 20)));
    QString states;
    for (const char* n : {"pmnUndo", "pmnRedo", "pmnCut", "pmnCopy", "pmnDelete"}) states += ec.Item(n)->isEnabled() ? "1" : "0";
    QCOMPARE(states, QString("10111"));
    QVERIFY(convert->menuAction()->isEnabled());
    ec.EditorMenu()->hide();
    TEditor* e3 = w.Editor(3);
    e3->SetText("tool");
    QVERIFY(FocusOn(e3));
    ec.EditMenu2()->popup(w.mapToGlobal(QPoint(20, 20)));
    states.clear();
    for (const char* n : {"pmn2Undo", "pmn2Redo", "pmn2Cut", "pmn2Copy", "pmn2Delete"}) states += ec.Item(n)->isEnabled() ? "1" : "0";
    QCOMPARE(states, QString("00000"));
    ec.EditMenu2()->hide();

    // Clicks run on the focused editor.
    auto click = [&](const char* item) {
      ec.EditMenu2()->popup(w.mapToGlobal(QPoint(20, 20)));
      ec.Item(item)->trigger();
      ec.EditMenu2()->hide();
    };
    click("pmn2SelectAll");
    QCOMPARE(Selected(e3), QString("tool"));
    click("pmn2Copy");
    QCOMPARE(QApplication::clipboard()->text(), QString("tool"));
    click("pmn2Delete");
    QCOMPARE(QString::fromStdString(e3->Text()), QString());
    click("pmn2Undo");
    QCOMPARE(QString::fromStdString(e3->Text()), QString("tool"));
    QCOMPARE(QString::fromStdString(e1->Text()), QString("dabc"));
    // Box mode: the item checks itself, the editor and the other checks follow.
    click("pmn2BoxMode");
    QVERIFY(e3->BoxMode());
    QVERIFY(w.Action("EditBoxMode")->isChecked() && ec.Item("pmnBoxmode")->isChecked());
    w.Action("EditBoxMode")->trigger();
    QVERIFY(!e3->BoxMode());
    QVERIFY(!ec.Item("pmn2BoxMode")->isChecked() && !ec.Item("pmnBoxmode")->isChecked());
    // The checks show the box mode of the control that has the focus.
    click("pmn2BoxMode");
    QVERIFY(FocusOn(e1));
    QVERIFY(!w.Action("EditBoxMode")->isChecked());
    QVERIFY(!e1->BoxMode() && e3->BoxMode());
  }

  void pasteCommandsFollowTheClipboard() {
    TLumoraEditor w({}, dialogs_->Seams());
    const QStringList names{"EditPaste", "EditPasteBox"};
    const QStringList items{"pmnPaste", "pmn2Paste", "pmnBoxPaste", "pmn2BoxPaste"};
    auto states = [&] {
      QString s;
      for (const QString& n : names) s += w.Action(n)->isEnabled() ? "1" : "0";
      for (const QString& n : items) s += w.Part<TEditCommands>()->Item(n)->isEnabled() ? "1" : "0";
      return s;
    };
    QCOMPARE(states(), QString("000000"));  // the clipboard was empty at start-up
    QApplication::clipboard()->setText(U("テキスト"));
    QCOMPARE(states(), QString("111111"));
    w.Action("ClearClip")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString());
    QCOMPARE(states(), QString("000000"));
    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(image);
    QCOMPARE(states(), QString("000000"));
  }

  // Bytes as the user counts them: a two-byte character counts two, a line break two.
  void aLargeClipboardIsOfferedForClearing() {
    TLumoraEditor w({}, dialogs_->Seams());
    struct Case {
      QString text;
      bool asks;
    } cases[] = {
        {QString(6000, 'x'), false},
        {QString(6001, 'x'), true},
        {QString(3000, QChar(0x3042)), false},
        {QString(3000, QChar(0x3042)) + "x", true},
        {QString(5998, 'x') + "\n", false},
        {QString(5998, 'x') + "\nx", true},
    };
    for (const Case& c : cases) {
      QApplication::clipboard()->setText(c.text);
      const auto asked = dialogs_->asked.size();
      if (c.asks) dialogs_->answers << TAnswer::No;
      QVERIFY(!w.Part<TEditCommands>()->ConfirmClearLargeClipboard());
      QCOMPARE(static_cast<int>(dialogs_->asked.size() - asked), c.asks ? 1 : 0);
    }
    dialogs_->answers << TAnswer::Yes;
    QVERIFY(w.Part<TEditCommands>()->ConfirmClearLargeClipboard());
    QCOMPARE(dialogs_->asked.last().buttons, TButtons::YesNoCancel);
  }

  // Every editing control scrolls one row per notch, up for a positive delta.
  // Every editing control follows the desktop's lines per notch, or scrolls
  // one row per notch when the user chose so.
  void wheelScrollsTheDesktopsLinesOrOneRowPerNotch() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(ShowActive(w));
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line\r\n";
    const int lines = QApplication::wheelScrollLines();
    for (int n = 1; n <= 5; ++n) {
      TEditor* e = w.Editor(n);
      e->SetText(text);
      for (const int per : {lines, 1}) {
        e->SetWheelRows(per == lines ? 0 : 1);
        e->SetTopRow(10);
        for (const auto& [delta, top] : {std::pair{120, 10 - per}, std::pair{-120, 10}, std::pair{-120, 10 + per}}) {
          const QPoint at = e->viewport()->rect().center();
          QWheelEvent wheel(at, e->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {},
                            Qt::NoScrollPhase, false);
          QApplication::sendEvent(e->viewport(), &wheel);
          QCOMPARE(e->TopRow(), std::size_t(top));
        }
      }
    }
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
};

QTEST_MAIN(EditCommandsTest)
#include "editcommands_test.moc"
