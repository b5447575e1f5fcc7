#include "app/search/findreplace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <cstring>
#include <functional>
#include <optional>

#include "app/analysis/instantindexpanel.h"
#include "app/commands/convertcommands.h"
#include "app/commands/editcommands.h"
#include "app/shell/lumoraeditor.h"
#include "core/commands/convertactions.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;
using editor::TEditor;
namespace Opt = editor::SearchOption;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Text(const TEditor* e) { return QString::fromStdString(e->Text()); }
QString Selected(const TEditor* e) { return QString::fromStdString(e->Model().SelectedText()); }

void Select(TEditor* e, std::size_t from, std::size_t to) {
  e->Model().Select(from, to);
  e->Refresh();
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Answers the find and replace dialogs by working their real controls, and
// the replace question and the input box from lists.
class TScriptedSearch : public TSearchDialogs, public TConvertDialogs {
 public:
  using Script = std::function<void(QDialog&)>;
  QList<Script> scripts;
  QList<TReplaceAnswer> answers;
  struct Question {
    QString text;
    QPoint caret;
    int rowHeight;
    editor::THitStyle hitStyle;  // Editor1's while asking
  };
  QList<Question> questions;
  TEditor* editor1 = nullptr;
  QList<std::optional<QString>> strings;  // nullopt: cancelled
  QStringList asked;                      // "caption|prompt" of each input box
  int unexpected = 0;

  int Run(QDialog& dialog) override {
    if (scripts.isEmpty()) {
      ++unexpected;
      return QDialog::Rejected;
    }
    dialog.setResult(QDialog::Rejected);
    scripts.takeFirst()(dialog);
    return dialog.result();
  }
  TReplaceAnswer AskReplace(QWidget*, const QString& text, QPoint caret, int rowHeight) override {
    questions.append({text, caret, rowHeight, editor1 ? editor1->Model().HitStyle() : editor::hsSelect});
    if (answers.isEmpty()) {
      ++unexpected;
      return TReplaceAnswer::Cancel;
    }
    return answers.takeFirst();
  }
  bool AskString(QWidget*, const QString& caption, const QString& prompt, QString& value) override {
    asked << caption + "|" + prompt;
    if (strings.isEmpty()) {
      ++unexpected;
      return false;
    }
    const std::optional<QString> answer = strings.takeFirst();
    if (!answer) return false;
    value = *answer;
    return true;
  }
};

TFormSearch& Form(QDialog& d) { return static_cast<TFormSearch&>(d); }
TFormReplace& ReplaceForm(QDialog& d) { return static_cast<TFormReplace&>(d); }

// A find dialog answer: the entered text, the options chosen, then OK.
TScriptedSearch::Script FindWith(const QString& text, bool forward = true, bool crlf = false, bool zenkaku = false) {
  return [=](QDialog& d) {
    TFormSearch& f = Form(d);
    f.ComboBox1->setEditText(text);
    f.SetItemIndex(forward ? 1 : 0);
    f.chkIncludeCRLF->setChecked(crlf);
    f.chkNoMatchZenkaku->setChecked(zenkaku);
    f.btnOK->click();
  };
}

// A replace dialog answer: search and replacement, confirmation, direction, then OK or すべて置換.
TScriptedSearch::Script ReplaceWith(const QString& search, const QString& replacement, bool confirm, bool all,
                                    bool forward = true) {
  return [=](QDialog& d) {
    TFormReplace& f = ReplaceForm(d);
    QVERIFY(f.chkReplaceConfirm->isChecked());  // checked at every opening
    f.ComboBox1->setEditText(search);
    f.ComboBox2->setEditText(replacement);
    f.chkReplaceConfirm->setChecked(confirm);
    f.SetItemIndex(forward ? 1 : 0);
    (all ? f.btnAll : f.btnOK)->click();
  };
}

QString NotFound(const QString& s) { return U("検索文字列  ' ") + s + U(" '\r\nは見つかりませんでした。"); }

}  // namespace

class FindReplaceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    messages_ = std::make_unique<TScriptedDialogs>();
    search_ = std::make_unique<TScriptedSearch>();
  }
  void cleanup() {
    QCOMPARE(messages_->unexpected, 0);
    QCOMPARE(search_->unexpected, 0);
    QVERIFY2(search_->scripts.isEmpty(), "a dialog that was expected was not shown");
  }

  // The find dialog starts from the selection or the word at the caret and
  // the current options, rebuilds the options however it is closed, and a
  // repeated search goes on after the selected hit without wrapping around.
  void findDialogAndRepeatedSearches() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    e->SetText("abc xyz abc abc");
    search_->scripts << [](QDialog& d) {
      TFormSearch& f = Form(d);
      QCOMPARE(f.windowTitle(), U("検索"));
      QCOMPARE(f.ComboBox1->currentText(), QString("abc"));  // the word at the caret
      QVERIFY(f.ComboBox1->completer() == nullptr);
      QCOMPARE(f.ItemIndex(), 1);  // Forward alone at start
      QVERIFY(!f.chkMatchCase->isChecked() && !f.chkIncludeCRLF->isChecked());
      QVERIFY(f.btnHelp->isHidden());
      f.chkIncludeCRLF->setChecked(true);
      f.btnOK->click();
    };
    w.Action("Search")->trigger();
    QCOMPARE(e->Model().SelStart(), 0u);
    QCOMPARE(w.Part<TFindReplace>()->Options(), editor::SearchOptions(Opt::Forward | Opt::IncludeCRLF | Opt::IncludeSpace));
    QCOMPARE(w.Part<TFindReplace>()->SearchHistory(), QStringList{"abc"});

    QVERIFY(ShowActive(w));
    QVERIFY(FocusOn(e));
    QTest::keyClick(e, Qt::Key_F3);  // the selected hit is not found again
    QCOMPARE(e->Model().SelStart(), 8u);
    QTest::keyClick(e, Qt::Key_F3);
    QCOMPARE(e->Model().SelStart(), 12u);
    QTest::keyClick(e, Qt::Key_F3);  // no wrap around: said, and the selection stays
    QCOMPARE(messages_->LastText(), NotFound("abc"));
    QCOMPARE(messages_->asked.size(), 1);
    QCOMPARE(e->Model().SelStart(), 12u);
    QCOMPARE(Selected(e), QString("abc"));
    QTest::keyClick(e, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(e->Model().SelStart(), 8u);
    QVERIFY(!(w.Part<TFindReplace>()->Options() & Opt::Forward));

    // The selection is the next proposal; the history comes back newest first.
    Select(e, 4, 7);
    search_->scripts << [](QDialog& d) {
      TFormSearch& f = Form(d);
      QCOMPARE(f.ComboBox1->currentText(), QString("xyz"));
      QCOMPARE(Items(f.ComboBox1), QStringList{"abc"});
      QCOMPARE(f.ItemIndex(), 0);  // 後方 after the backward search
      QVERIFY(f.chkIncludeCRLF->isChecked());
      f.SetItemIndex(1);
      f.btnOK->click();
    };
    w.Action("Search")->trigger();
    QCOMPARE(w.Part<TFindReplace>()->SearchHistory(), (QStringList{"xyz", "abc"}));
    QCOMPARE(messages_->LastText(), NotFound("xyz"));  // searched after the selected xyz

    // A selection over a line end is searched for as it is, line end included.
    e->SetText("ab\r\ncd ab\r\ncd");
    Select(e, 0, 6);
    search_->scripts << [](QDialog& d) {
      QCOMPARE(Form(d).ComboBox1->currentText(), QString("ab\r\ncd"));
      Form(d).btnOK->click();
    };
    w.Action("Search")->trigger();
    QCOMPARE(w.Part<TFindReplace>()->SearchText(), QString("ab\r\ncd"));
    QCOMPARE(e->Model().SelStart(), 7u);
    QCOMPARE(Selected(e), QString("ab\r\ncd"));
  }

  // A cancelled dialog still decides the options, leaves the search string
  // empty, and the repeat command then takes the word at the caret; an empty
  // string searches nothing.
  void cancelledAndEmptyDialogs() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    e->SetText("cat dog cat");
    search_->scripts << FindWith("dog");
    w.Action("Search")->trigger();
    QCOMPARE(Selected(e), QString("dog"));
    e->Model().SetCaretOffset(0);
    e->Refresh();
    search_->scripts << [](QDialog& d) {
      TFormSearch& f = Form(d);
      QCOMPARE(f.ComboBox1->currentText(), QString("cat"));
      f.chkMatchCase->setChecked(true);
      QTest::keyClick(&f, Qt::Key_Escape);
    };
    w.Action("Search")->trigger();
    QVERIFY(w.Part<TFindReplace>()->SearchText().isEmpty());
    QVERIFY(w.Part<TFindReplace>()->Options() & Opt::MatchCase);
    QCOMPARE(w.Part<TFindReplace>()->SearchHistory(), QStringList{"dog"});
    w.Action("ForwardSearch")->trigger();  // the word at the caret: cat
    QCOMPARE(Selected(e), QString("cat"));
    QCOMPARE(e->Model().SelStart(), 0u);
    QCOMPARE(w.Part<TFindReplace>()->SearchText(), QString("cat"));

    search_->scripts << FindWith("");
    const std::size_t before = e->Model().SelStart();
    w.Action("Search")->trigger();
    QCOMPARE(e->Model().SelStart(), before);
    QVERIFY(messages_->asked.isEmpty());
  }

  // The history: the entered string on top, its older copy (exactly equal
  // only) gone, at most 32 entries.
  void historyKeepsThirtyTwoNewestFirst() {
    TFormSearch f;
    QStringList start;
    for (int i = 0; i < 32; ++i) start << QString("w%1").arg(i);
    f.ComboBox1->addItems(start);
    f.ComboBox1->setEditText("w5");
    f.btnOK->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QStringList expected = start;
    expected.removeAt(5);
    expected.prepend("w5");
    QCOMPARE(Items(f.ComboBox1), expected);
    QCOMPARE(f.ComboBox1->currentText(), QString("w5"));
    f.ComboBox1->setEditText("W5");  // another string: case counts
    f.btnOK->click();
    QCOMPARE(f.ComboBox1->count(), 32);
    QCOMPARE(Items(f.ComboBox1).mid(0, 2), (QStringList{"W5", "w5"}));
    QVERIFY(!Items(f.ComboBox1).contains("w31"));  // the oldest left
  }

  // Half-width text is found by the full-width string when asked, the hit
  // covering the voiced mark; the option set is the instant index's too.
  void zenkakuOptionAndTheSharedOptions() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    e->SetText("新しいﾊﾟｿｺﾝ");
    search_->scripts << FindWith(U("パソコン"), true, false, false);
    w.Action("Search")->trigger();
    QCOMPARE(messages_->LastText(), NotFound(U("パソコン")));
    e->Model().SetCaretOffset(0);
    search_->scripts << FindWith(U("パソコン"), true, false, true);
    w.Action("Search")->trigger();
    QCOMPARE(Selected(e), U("ﾊﾟｿｺﾝ"));
    QCOMPARE(e->Model().SelLength(), 5u);

    // The panel's next button switches the same set; the dialog shows it.
    search_->scripts << [](QDialog& d) {
      Form(d).chkNoMatchZenkaku->setChecked(false);
      Form(d).chkMatchCase->setChecked(true);
      Form(d).btnCancel->click();
    };
    w.Action("Search")->trigger();
    QVERIFY(w.Part<TInstantIndexPanel>()->SearchOptions() & Opt::MatchCase);
    w.Part<TInstantIndexPanel>()->Edit1->setText("x");
    w.Part<TInstantIndexPanel>()->BitBtn3Click();
    search_->scripts << [](QDialog& d) {
      QVERIFY(Form(d).chkNoMatchZenkaku->isChecked());
      QVERIFY(Form(d).chkMatchCase->isChecked());
      Form(d).btnCancel->click();
    };
    w.Action("Search")->trigger();
  }

  // すべて置換 without asking: a by aa ends in both directions (each search
  // goes on past the inserted text), is one undo step and ends with the
  // not-found message; the replacement history is kept and offered again.
  void replaceAllInBothDirections() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    e->SetText("a a a");
    e->Model().SetModified(false);
    search_->scripts << ReplaceWith("a", "aa", false, true);
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("aa aa aa"));
    QCOMPARE(messages_->asked.size(), 1);
    QCOMPARE(messages_->LastText(), NotFound("a"));
    QVERIFY(search_->questions.isEmpty());
    QVERIFY(w.Part<TFindReplace>()->Options() & Opt::ReplaceAll);
    e->Undo();
    QCOMPARE(Text(e), QString("a a a"));
    QVERIFY(!e->Model().CanUndo());

    e->Model().MoveDocEnd();
    search_->scripts << [](QDialog& d) {
      TFormReplace& f = ReplaceForm(d);
      QCOMPARE(f.windowTitle(), U("置換"));
      QCOMPARE(f.ComboBox2->currentText(), QString());  // empty at every opening
      QCOMPARE(Items(f.ComboBox2), QStringList{"aa"});
      QCOMPARE(Items(f.ComboBox1), QStringList{"a"});
      f.ComboBox2->setEditText("aa");
      f.chkReplaceConfirm->setChecked(false);
      f.SetItemIndex(0);
      f.btnAll->click();
    };
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("aa aa aa"));
    QCOMPARE(e->Model().CaretOffset(), 0u);  // before the last inserted text
    QCOMPARE(messages_->asked.size(), 2);
    QCOMPARE(w.Part<TFindReplace>()->ReplaceHistory(), QStringList{"aa"});
  }

  // The question: its text, every answer, All replacing the rest without
  // asking, Cancel leaving at once; OK offers one hit only. The hits are
  // drawn while asking when the control keeps them at the caret, and the
  // style comes back afterwards; the question is told where the caret is.
  void replaceWithConfirmation() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    search_->editor1 = e;
    e->SetText("x x x x x");
    e->Model().SetHitStyle(editor::hsCaret);
    search_->scripts << ReplaceWith("x", "yy", true, true);
    search_->answers = {TReplaceAnswer::No, TReplaceAnswer::Yes, TReplaceAnswer::All};
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("x yy yy yy yy"));
    QCOMPARE(search_->questions.size(), 3);
    const TScriptedSearch::Question& q = search_->questions.first();
    QCOMPARE(q.text, U(" x   を\r\n yy   に 置き換えますか？"));
    QCOMPARE(q.hitStyle, editor::hsDraw);
    QCOMPARE(q.rowHeight, e->RowHeight());
    QCOMPARE(q.caret, e->viewport()->mapToGlobal(e->PointOfRowCol(0, 0)));
    QCOMPARE(search_->questions[1].caret, e->viewport()->mapToGlobal(e->PointOfRowCol(0, 2)));
    QCOMPARE(e->Model().HitStyle(), editor::hsCaret);
    QCOMPARE(messages_->LastText(), NotFound("x"));
    QVERIFY(!(w.Part<TFindReplace>()->Options() & Opt::ReplaceConfirm));

    e->SetText("x x");
    e->Model().SetHitStyle(editor::hsSelect);
    messages_->asked.clear();
    search_->scripts << ReplaceWith("x", "z", true, true);
    search_->answers = {TReplaceAnswer::Cancel};
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("x x"));
    QVERIFY(messages_->asked.isEmpty());

    search_->scripts << ReplaceWith("x", "z", true, false);  // OK: one hit
    search_->answers = {TReplaceAnswer::Yes};
    e->Model().SetCaretOffset(0);
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("z x"));
    QVERIFY(messages_->asked.isEmpty());
    QVERIFY(w.Part<TFindReplace>()->Options() & Opt::ReplaceOne);

    // Backward, hit by hit: each question comes before the text already
    // replaced, and the loop ends at the start of the text.
    e->SetText("a a a");
    e->Model().MoveDocEnd();
    search_->questions.clear();
    search_->scripts << ReplaceWith("a", "aa", true, true, false);
    search_->answers = {TReplaceAnswer::Yes, TReplaceAnswer::Yes, TReplaceAnswer::Yes};
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("aa aa aa"));
    QCOMPARE(search_->questions.size(), 3);
    // The caret stands at the selected hit's end.
    QCOMPARE(search_->questions[1].caret, e->viewport()->mapToGlobal(e->PointOfRowCol(0, 3)));
    QCOMPARE(e->Model().CaretOffset(), 0u);
    QCOMPARE(messages_->LastText(), NotFound("a"));
    messages_->asked.clear();

    search_->scripts << ReplaceWith("a", "", false, true);  // no replacement: nothing happens
    w.Action("Replace")->trigger();
    QCOMPARE(Text(e), QString("aa aa aa"));
    QVERIFY(messages_->asked.isEmpty());
  }

  // The question stands above the caret's row, below it at the top of the
  // screen, and inside the screen's right edge.
  void questionPlacement() {
    const QRect screen(0, 0, 1000, 800);
    const QSize box(300, 120);
    struct Case {
      QPoint caret;
      QPoint expected;
    } cases[] = {
        {{100, 400}, {102, 400 - 120 - 20}},
        {{100, 50}, {102, 70}},
        {{900, 400}, {1000 - 300 - 4, 260}},
    };
    for (const Case& c : cases) QCOMPARE(ReplaceQuestionPosition(c.caret, box, 20, screen), c.expected);

    // The real box: placed so, and Esc answers Cancel.
    TQtSearchDialogs real;
    QPoint shownAt, expected;
    QTimer::singleShot(0, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      QVERIFY(shown);
      shownAt = shown->pos();
      expected = ReplaceQuestionPosition(QPoint(200, 300), shown->size(), 16, shown->screen()->geometry());
      QTest::keyClick(shown, Qt::Key_Escape);
    });
    QCOMPARE(real.AskReplace(nullptr, "q", QPoint(200, 300), 16), TReplaceAnswer::Cancel);
    QCOMPARE(shownAt, expected);
  }

  // Each conversion rewrites Editor1's selection as one undo step and selects
  // as it says, whichever control has the focus.
  void conversionsOnTheSelection() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    QVERIFY(ShowActive(w));
    QVERIFY(FocusOn(w.Part<TInstantIndexPanel>()->Edit1));
    struct Case {
      const char* command;
      const char* selected;
      const char* result;
      const char* selectedAfter;  // nullptr: nothing selected, the caret after the result
    } cases[] = {
        {"ToZenkaku", "abc", "ａｂｃ", "ａｂｃ"},
        {"ToHankaku", "ガギグ", "ｶﾞｷﾞｸﾞ", "ｶﾞｷﾞｸﾞ"},
        {"ToHiraganaSpace", "これはペンです", "　　　ペン　　", "　　　ペン　　"},
        {"ToSpacesSpace", "a  　b", "a b", nullptr},
        {"ToSpaceCRLF", "a b", "a\r\nb", "a\r\nb"},
        {"ToRenban", "x\r\nx\r\ny", "1) x\r\n2) x\r\n3) y\r\n", "1) x\r\n2) x\r\n3) y\r\n"},
        {"ToReverse", "abc\r\nあいう", "cba\r\nういあ", "cba\r\nういあ"},
    };
    for (const Case& c : cases) {
      const QString before = U("前【") + U(c.selected) + U("】後");
      e->SetText(before.toStdString());
      const std::size_t start = QString(U("前【")).toUtf8().size();
      Select(e, start, start + std::strlen(c.selected));
      w.Action(c.command)->trigger();
      QCOMPARE(Text(e), U("前【") + U(c.result) + U("】後"));
      if (c.selectedAfter) {
        QCOMPARE(Selected(e), U(c.selectedAfter));
        QCOMPARE(e->Model().SelStart(), start);
      } else {
        QVERIFY(!e->Model().HasSelection());
        QCOMPARE(e->Model().CaretOffset(), start + std::strlen(c.result));
      }
      e->Undo();
      QCOMPARE(Text(e), before);
      QVERIFY(!e->Model().CanUndo());
    }
    QVERIFY(w.Part<TInstantIndexPanel>()->Edit1->hasFocus());

    // A box selection is converted in place, row by row.
    e->SetText("ab12\r\ncd34");
    e->Model().SetBoxMode(true);
    e->Model().SetCaretRowCol(0, 0);
    e->Model().SetCaretRowCol(1, 2, true);
    w.Action("ToUpperCase")->trigger();
    QCOMPARE(Text(e), QString("AB12\r\nCD34"));
    e->Undo();
    QCOMPARE(Text(e), QString("ab12\r\ncd34"));
    e->SetBoxMode(false);

    // Nothing selected: the line commands change nothing and make no undo step.
    e->SetText("x");
    w.Action("ToSort")->trigger();
    QCOMPARE(Text(e), QString("x"));
    QVERIFY(!e->Model().CanUndo());
  }

  // The prefix and suffix commands ask with their own box; Cancel ends them.
  void prefixAndSuffixAsk() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    e->SetText("a\r\n\r\nb");
    e->Model().SelectAll();
    search_->strings = {U("http://"), std::nullopt, U("。")};
    w.Action("ToInsAtHead")->trigger();
    QCOMPARE(Text(e), U("http://a\r\nhttp://\r\nhttp://b\r\n"));
    QCOMPARE(Selected(e), Text(e));
    w.Action("ToInsAtTail")->trigger();  // cancelled
    QCOMPARE(Text(e), U("http://a\r\nhttp://\r\nhttp://b\r\n"));
    e->SetText("a\r\nb");
    e->Model().SelectAll();
    w.Action("ToInsAtTail")->trigger();
    QCOMPARE(Text(e), U("a。\r\nb。\r\n"));
    QCOMPARE(search_->asked, (QStringList{U("選択文字列行頭に追加|追加文字列(http://www.など)"),
                                          U("選択文字列行末に追加|追加文字列"), U("選択文字列行末に追加|追加文字列")}));
  }

  // The real box is wide enough for its caption, which is the question.
  void theStringBoxShowsItsWholeCaption() {
    int width = 0, needed = 0;
    QString typed;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(box);
      box->show();
      width = box->width();
      QFont bold = box->font();
      bold.setBold(true);
      needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 96;  // beside the title bar's buttons
      auto* field = box->findChild<QLineEdit*>();
      QVERIFY(field);
      QTest::keyClicks(field, "www.");
      QTest::keyClick(field, Qt::Key_Return);
    });
    TQtConvertDialogs dialogs;
    QVERIFY(dialogs.AskString(nullptr, U("選択文字列行頭に追加"), U("追加文字列(http://www.など)"), typed));
    QCOMPARE(typed, QString("www."));
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
  }

  // The context submenu "各種変換" holds the live commands in their order and
  // follows Editor1's selection; the main menu's 変換 holds the same.
  void convertSubmenu() {
    TLumoraEditor w({}, Seams());
    TEditor* e = w.Editor(1);
    QMenu* context = nullptr;
    for (QAction* a : w.Part<TEditCommands>()->EditorMenu()->actions()) {
      if (a->menu() && a->text() == U("各種変換")) context = a->menu();
    }
    QVERIFY(context);
    QStringList names, expected;
    for (QAction* a : context->actions()) names << a->objectName();
    for (std::string_view n : ConvertSubmenuOrder()) expected << QString::fromUtf8(n.data(), qsizetype(n.size()));
    QCOMPARE(names, expected);
    for (const TConvertAction& c : ConvertActions()) {
      QAction* a = w.Action(QString::fromUtf8(c.name.data(), qsizetype(c.name.size())));
      QVERIFY(a);
      QVERIFY(context->actions().contains(a));
      QVERIFY(w.Action("mnuConvert")->menu()->actions().contains(a));
    }
    QVERIFY(context->actions().indexOf(w.Action("ToSort")) > context->actions().indexOf(w.Action("ToInsAtTail")));

    QVERIFY(ShowActive(w));
    QVERIFY(FocusOn(e));
    e->SetText("abc");
    w.Part<TEditCommands>()->UpdateEditCommands();
    QVERIFY(!w.Action("mnuConvert")->isEnabled());
    Select(e, 0, 3);
    w.Part<TEditCommands>()->UpdateEditCommands();
    QVERIFY(w.Action("mnuConvert")->isEnabled());
    w.Action("ToUpperCase")->trigger();  // the command ends by refreshing the edit commands
    QCOMPARE(Text(e), QString("ABC"));
    QVERIFY(w.Action("EditUndo")->isEnabled());
  }

 private:
  TDialogSeams Seams() {
    TDialogSeams s = messages_->Seams();
    s.search = search_.get();
    s.convert = search_.get();
    return s;
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> messages_;
  std::unique_ptr<TScriptedSearch> search_;
};

QTEST_MAIN(FindReplaceTest)
#include "findreplace_test.moc"
