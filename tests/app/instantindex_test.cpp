// The instant index panel on the real window: the analysis filling the four
// lists, list clicks, the keyword, next and previous, the copy commands, the
// quick-pick dialog, the statistics export and the document information.
#include "app/analysis/instantindexpanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/analysis/analysisdialogs.h"
#include "app/analysis/quickmap.h"
#include "app/analysis/repsetting.h"
#include "app/analysis/wordlistview.h"
#include "app/document/documentdialogs.h"
#include "app/common/longjob.h"
#include "app/shell/lumoraeditor.h"
#include "biffsheet.h"
#include "core/analysis/indexlists.h"
#include "core/text/cp932.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;
using testing_support::TBiffCell;

namespace {

// Drives the instant index panel inside a real editor window and checks its lists, selections,
// clipboard text, exported files and message texts. Each test gets a fresh temporary folder, two
// scripted dialog objects and a window built on them, so nothing waits for a person. Most tests
// load text and run the analysis through one helper, which waits for the background job, and then
// act on the panel with clicks, keys or actions. Scripted answers have to be queued before the
// action that opens the dialog, since the dialog is answered inside that call. Positions are
// checked in CP932 bytes, while the editor text and the literals are UTF-8.
QString U(const char* s) { return QString::fromUtf8(s); }

// Answers the panel's dialogs: answer gets the real dialog (not shown
// modally) and says whether it was accepted.
class TScriptedAnalysisDialogs : public TAnalysisDialogs {
 public:
  // Called by Run with the live dialog, so a test can read and change its widgets before deciding
  // the result. While it is empty, every dialog counts as rejected.
  std::function<bool(QDialog&)> answer;
  int runs = 0;
  // Consumed from the front, one per chooser call. When the list is empty the chooser returns an
  // empty name.
  QStringList fileAnswers;
  QStringList fileFilters;
  QStringList fileStarts;  // folder + "|" + name the chooser was given

  bool Run(QDialog& dialog) override {
    ++runs;
    return answer ? answer(dialog) : false;
  }
  QString StatisticsFileName(QWidget*, const QString& folder, const QString& fileName, const QString& filter,
                             int) override {
    fileFilters << filter;
    // The two parts are joined so that one list holds both; the export test takes the name back
    // out with section('|', 1).
    fileStarts << folder + "|" + fileName;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
  }
  QString SonarFileName(QWidget*, const QString&) override { return {}; }
};

// Reads through the model, not the painted view, so rows scrolled out of sight are included. A
// list with one blank row yields one empty string, not an empty list.
QStringList Rows(const TWordListView* list) {
  QStringList out;
  const QAbstractItemModel* m = list->model();
  for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
  return out;
}

// With no current row the index is invalid and its data is an empty string, so no separate check
// is needed.
QString CurrentText(const TWordListView* list) { return list->currentIndex().data().toString(); }

void ClickRow(TWordListView* list, int row) {
  const QModelIndex at = list->model()->index(row, 0);
  // visualRect gives viewport coordinates, and a row scrolled out of view would lie outside them.
  // Scrolling first makes sure the click lands on the row.
  list->scrollTo(at);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
}

// The result is UTF-8, so it can be compared directly with plain string literals.
std::string Selected(editor::TEditor* e) { return e->Model().SelectedText(); }

}  // namespace

// Qt Test runs every private slot as a test, with init before it and cleanup after it. Tests
// therefore share no window, but one test may open several windows on the same folder and the same
// scripted dialogs.
class InstantIndexTest : public QObject {
  Q_OBJECT

 private slots:
  // The folders are redirected before the window exists, and both dialog objects are made before
  // OpenWindow, which hands them to the window.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
    analysis_ = std::make_unique<TScriptedAnalysisDialogs>();
    OpenWindow();
  }
  void cleanup() {
    // The window goes first, so a question asked while it is being destroyed is still counted by
    // the check below.
    w_.reset();
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  void analysisFillsTheFourListsInTheirOrders() {
    QStringList statuses;
    // The messages come from two senders, the job and the panel. Both append to one list, so the
    // comparison below also fixes their order relative to each other.
    connect(&*w_->Part<TLongJob>(), &TLongJob::StatusText, this, [&](const QString& t) { statuses << t; });
    connect(p(), &TInstantIndexPanel::StatusText, this, [&](const QString& t) { statuses << t; });
    QVERIFY(!w_->Action("InstantIndexToukei")->isEnabled());
    QVERIFY(!p()->BitBtn15->isEnabled());
    Analyse(kText);
    // Sorting ignores case, so New stands between is and run. Both occurrences of 行く keep a row of
    // their own.
    QCOMPARE(Rows(p()->StringGrid2), QStringList({"big", "hat", "is", "New", "run", "sun", "York", U("行く"), U("行く"),
                                                  U("東京タワーへ"), U("東京に")}));
    // The order compares words from their last character: big reads as gib, York as kroy, run as
    // nur and sun as nus.
    QCOMPARE(Rows(p()->StringGrid3), QStringList({"big", "York", "run", "sun", "is", "hat", "New", U("行く"), U("行く"),
                                                  U("東京に"), U("東京タワーへ")}));
    // The blank after New York belongs to the item. The kana endings do not: 行く gives 行 and 東京に
    // gives 東京, while the katakana in 東京タワー stays.
    QCOMPARE(Rows(p()->StringGrid4), QStringList({"New York ", U("行"), U("行"), U("東京"), U("東京タワー")}));
    QCOMPARE(Rows(p()->StringGrid5), QStringList({"New York ", U("東京タワー"), U("東京"), U("行"), U("行")}));
    QCOMPARE(statuses, QStringList({U("文章解析中..."), U("単語リスト作成中..."), U("単語逆引きリスト作成中..."),
                                    U("固有名詞類リスト作成中..."), U("固有名詞類逆引きリスト作成中..."), U("解析終了")}));
    QCOMPARE(w_->StatusText(4), U("解析終了"));
    QVERIFY(p()->AnalysisReady());
    QVERIFY(w_->Action("InstantIndexToukei")->isEnabled());
    QVERIFY(p()->BitBtn15->isEnabled());
    QVERIFY(w_->Part<QProgressBar>("ProgressBar")->isHidden());

    // No proper-noun candidate: those two lists keep their one empty row.
    Analyse("run sun");
    QCOMPARE(Rows(p()->StringGrid2), QStringList({"run", "sun"}));
    QCOMPARE(Rows(p()->StringGrid4), QStringList({""}));
    QCOMPARE(Rows(p()->StringGrid5), QStringList({""}));

    // Closing cancelled at the save question keeps the lists for the next look.
    w_->Editor(1)->setFocus();
    // Typing marks the document as modified, which is what makes closing ask the save question.
    QTest::keyClicks(w_->Editor(1), " x");
    QVERIFY(w_->Document().IsDocumentModified());
    dialogs_->answers << TAnswer::Cancel;
    w_->Action("CloseEditor")->trigger();
    QCOMPARE(dialogs_->LastText(), U("編集中のファイルを保存しますか？"));
    QVERIFY(w_->isVisible());
    QCOMPARE(Rows(p()->StringGrid2), QStringList({"run", "sun"}));
    QVERIFY(p()->AnalysisReady());
    QVERIFY(w_->Action("InstantIndexToukei")->isEnabled());
  }

  void aClickSelectsTheOccurrenceAndMovesTheCheckedLists() {
    // Before any analysis the lists hold one empty row: a click does nothing.
    w_->Editor(1)->SetText(kText);
    ClickRow(p()->StringGrid2, 0);
    QCOMPARE(Selected(w_->Editor(1)), std::string());

    Analyse(kText);
    // Rows count from 0, so row 8 is the ninth of eleven, which the status text shows as 9/11. Row
    // 7 holds the same word at its first occurrence, so the start position below is what tells the
    // two apart.
    ClickRow(p()->StringGrid2, 8);  // the second 行く, after two-byte text and a line end
    QCOMPARE(Selected(w_->Editor(1)), std::string("行く"));
    // In CP932 the first line takes 18 bytes of Japanese, 16 of Latin and 2 for the line end, 36
    // in all. The second takes 11 + 2, so the third starts at 49, and 東京に adds 6: 55.
    QCOMPARE(w_->Editor(1)->Model().Cp932SelStart(), std::size_t{55});
    QCOMPARE(w_->StatusText(4), U("9項目/11項目（単語）"));
    QCOMPARE(CurrentText(p()->StringGrid3), U("行く"));
    QCOMPARE(CurrentText(p()->StringGrid4), U("行"));  // the last row ordered before 行く
    QCOMPARE(p()->Edit1->text(), U("行く"));
    QVERIFY(p()->StringGrid2->hasFocus());

    ClickRow(p()->StringGrid4, 4);
    QCOMPARE(Selected(w_->Editor(1)), std::string("東京タワー"));
    QCOMPARE(w_->Editor(1)->Model().Cp932SelStart(), std::size_t{0});
    QCOMPARE(w_->StatusText(4), U("5項目/5項目（固有名詞類）"));
    QCOMPARE(CurrentText(p()->StringGrid2), U("行く"));  // the last row before it: 東京タワーへ follows

    // Only the reverse word list follows.
    for (QCheckBox* box : {p()->CheckBox1, p()->CheckBox4, p()->CheckBox5}) box->setChecked(false);
    // Row numbers are kept, not texts: 行 appears twice in both lists, so a wrong move between its
    // rows would leave the text the same.
    const int grid4 = p()->StringGrid4->currentIndex().row();
    const int grid5 = p()->StringGrid5->currentIndex().row();
    ClickRow(p()->StringGrid2, 4);
    QCOMPARE(Selected(w_->Editor(1)), std::string("run"));
    QCOMPARE(CurrentText(p()->StringGrid3), QString("run"));
    QCOMPARE(p()->StringGrid4->currentIndex().row(), grid4);
    QCOMPARE(p()->StringGrid5->currentIndex().row(), grid5);

    // Moving with the keys picks the row as a click does.
    p()->StringGrid2->setFocus();
    QTest::keyClick(p()->StringGrid2, Qt::Key_Down);
    QCOMPARE(Selected(w_->Editor(1)), std::string("sun"));
    QCOMPARE(w_->StatusText(4), U("6項目/11項目（単語）"));
  }

  void aSelectionIsAnalysedInPlace() {
    // With this value the start command analyses the selection instead of the whole document, as
    // the two runs below show.
    w_->Settings().WBSetRange = 1;
    editor::TEditor* e = w_->Editor(1);
    e->SetText(kText);
    // Nothing selected: nothing to analyse.
    w_->Action("InstantIndexStart")->trigger();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QCOMPARE(w_->StatusText(4), U("データなし"));
    QVERIFY(!p()->AnalysisReady());
    QVERIFY(!p()->BitBtn15->isEnabled());

    // The second line only.
    const std::size_t from = std::string(kText).find("run");
    e->Model().Select(from, from + std::string("run sun hat").size());
    w_->Action("InstantIndexStart")->trigger();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QCOMPARE(Rows(p()->StringGrid2), QStringList({"hat", "run", "sun"}));
    // Without this the selection left from the analysis would still be there, and the check after
    // the click could not show that the click made its own.
    e->Model().ClearSelection();
    ClickRow(p()->StringGrid2, 0);
    QCOMPARE(Selected(e), std::string("hat"));
    // The position counts from the start of the document, not of the analysed range: 36 for the
    // first line plus 8 for "run sun " makes 44.
    QCOMPARE(e->Model().Cp932SelStart(), std::size_t{44});
  }

  void theKeywordMovesTheLists() {
    Analyse(kText);
    // Kept to show that looking up a keyword moves the lists only and leaves the editor's
    // selection alone.
    const std::string selectionBefore = Selected(w_->Editor(1));
    QVERIFY(!p()->BitBtn2->isEnabled());
    QVERIFY(!w_->Action("InstantIndexNext")->isEnabled());
    QTest::keyClicks(p()->Edit1, "sun");
    for (QPushButton* b : {p()->BitBtn2, p()->BitBtn3, p()->BitBtn4}) QVERIFY(b->isEnabled());
    QVERIFY(w_->Action("InstantIndexNext")->isEnabled() && w_->Action("InstantBefore")->isEnabled());
    QTest::keyClick(p()->Edit1, Qt::Key_Return);
    QCOMPARE(CurrentText(p()->StringGrid2), QString("sun"));
    QCOMPARE(CurrentText(p()->StringGrid3), QString("sun"));
    QCOMPARE(Selected(w_->Editor(1)), selectionBefore);

    // Each keyword is looked up in both word lists, and the expected rows differ where the two
    // orders differ. For "s", the normal list stops at run, just before sun; the reverse list
    // stops at sun, because nus sorts before s and is, read as si, after it.
    struct Case {
      const char* keyword;
      const char* words;     // StringGrid2's row
      const char* reversed;  // StringGrid3's row
    } cases[] = {
        {"s", "run", "sun"},       // not a word: the last row ordered before it (by "nus" in reverse)
        {"a", "big", "big"},       // nothing before it: row 0
        {"YORK", "York", "York"},  // case is ignored
        {"zz", "York", "New"},     // Latin before kana and kanji
    };
    for (const Case& c : cases) {
      p()->SetKeyword(c.keyword);
      p()->BitBtn2->click();
      QCOMPARE(CurrentText(p()->StringGrid2), QString(c.words));
      QCOMPARE(CurrentText(p()->StringGrid3), QString(c.reversed));
    }
    p()->Edit1->clear();
    for (QPushButton* b : {p()->BitBtn2, p()->BitBtn3, p()->BitBtn4}) QVERIFY(!b->isEnabled());
    QVERIFY(!w_->Action("InstantBefore")->isEnabled());
  }

  void nextAndPreviousFindTheKeywordIgnoringWidth() {
    editor::TEditor* e = w_->Editor(1);
    // Start positions in CP932 bytes: the first abc at 0, the full-width one at 4 and taking 6
    // bytes, xyz at 11 and the last abc at 15.
    e->SetText("abc ａｂｃ xyz abc");
    QCOMPARE(p()->SearchOptions(), editor::SearchOption::Forward);
    p()->SetKeyword("abc");
    // Start and text are compared together, since the same word at another place would pass a
    // check of the text alone.
    const auto hit = [e] { return std::make_pair(e->Model().Cp932SelStart(), Selected(e)); };
    p()->BitBtn3->click();
    QCOMPARE(hit(), std::make_pair(std::size_t{0}, std::string("abc")));
    p()->BitBtn3->click();
    QCOMPARE(hit(), std::make_pair(std::size_t{4}, std::string("ａｂｃ")));
    // The first press added the width option to the panel's own options; Forward stays because the
    // last search went forwards.
    QCOMPARE(p()->SearchOptions(), editor::SearchOption::Forward | editor::SearchOption::NoMatchZenkaku);
    w_->Action("InstantIndexNext")->trigger();
    QCOMPARE(hit(), std::make_pair(std::size_t{15}, std::string("abc")));
    // Nothing further: nothing changes.
    p()->BitBtn3->click();
    QCOMPARE(hit(), std::make_pair(std::size_t{15}, std::string("abc")));
    QCOMPARE(dialogs_->asked.size(), 0);
    p()->BitBtn4->click();
    QCOMPARE(hit(), std::make_pair(std::size_t{4}, std::string("ａｂｃ")));
    // Searching backwards clears Forward and keeps the width option.
    QCOMPARE(p()->SearchOptions(), editor::SearchOption::NoMatchZenkaku);

    // Pointed at the find commands' options, the buttons change those.
    editor::SearchOptions shared = editor::SearchOption::MatchCase;
    p()->SetSearchOptions(&shared);
    w_->Action("InstantBefore")->trigger();
    QCOMPARE(hit(), std::make_pair(std::size_t{0}, std::string("abc")));
    // MatchCase, set by the caller, survives the search. Forward is absent because the search went
    // backwards.
    QCOMPARE(shared, editor::SearchOption::MatchCase | editor::SearchOption::NoMatchZenkaku);
  }

  void copyCommandsPutTheStatisticsLinesOnTheClipboard() {
    Analyse("a b a");
    // The focus decides which list the copy commands work on, here the word list with Tag 1.
    p()->StringGrid2->setFocus();
    QCOMPARE(p()->ActiveListTag(), 1);
    const QString header = "NO\tWORD\tORDER\tINDEX\tFREQ\tLENGTH\tBYTE\r\n";
    // The fields set Toukei and Syosyutu and choose between M2, which copies the whole list, and
    // C2, which copies the selected rows. Without the statistics firstOnly has no effect: the
    // third case still gives a twice.
    struct Case {
      bool statistics, firstOnly, all;
      QString text;
    } cases[] = {
        {true, true, true, header + "1\ta\t1\t1\t2\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n"},
        {true, false, true, header + "1\ta\t1\t1\t2\t1\t1\r\n1\ta\t2\t5\t2\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n"},
        {false, true, true, "a\r\na\r\nb\r\n"},
        // Rows 1..2: the group opens at the second a, which counts only itself.
        {true, true, false, header + "1\ta\t1\t5\t1\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n"},
        {false, true, false, "a\r\nb\r\n"},
    };
    p()->StringGrid2->selectionModel()->select(
        QItemSelection(p()->StringGrid2->model()->index(1, 0), p()->StringGrid2->model()->index(2, 0)),
        QItemSelectionModel::ClearAndSelect);
    // The menu opens with a right click in the selection, which stays as it was.
    TWordListView* list = p()->StringGrid2;
    const QPoint at = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    // QTest hands the mouse events straight to the widget, so the context menu event is sent
    // separately for the same point, with its screen position.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    QVERIFY(p()->PopupMenu2->isVisible());
    p()->PopupMenu2->hide();
    for (const Case& c : cases) {
      p()->Toukei->setChecked(c.statistics);
      p()->Syosyutu->setChecked(c.firstOnly);
      (c.all ? p()->M2 : p()->C2)->trigger();
      QCOMPARE(QApplication::clipboard()->text(), c.text);
    }
    QCOMPARE(dialogs_->asked.size(), 0);

    // The statistics are asked for while folding is checked: a warning first.
    p()->CheckBox2->setChecked(true);
    p()->Toukei->setChecked(true);
    p()->M2->trigger();
    QCOMPARE(dialogs_->LastText(), U(kFoldingWarning));
    p()->Toukei->setChecked(false);
    p()->M2->trigger();
    // Still one question: a plain copy carries no counts and gives no warning.
    QCOMPARE(dialogs_->asked.size(), 1);

    // First occurrences only is offered only with the statistics.
    p()->PopupMenu2->popup(QPoint(0, 0));
    QVERIFY(!p()->Syosyutu->isEnabled());
    p()->PopupMenu2->hide();
    p()->Toukei->setChecked(true);
    p()->PopupMenu2->popup(QPoint(0, 0));
    QVERIFY(p()->Syosyutu->isEnabled());
    p()->PopupMenu2->hide();
  }

  void theCopyCommandsWorkOnTheListThatHadTheFocus() {
    Analyse("ab ba ab");
    p()->Toukei->setChecked(false);
    p()->StringGrid3->setFocus();
    QCOMPARE(p()->ActiveListTag(), 2);
    p()->M2->trigger();
    // Read backwards, ba is ab and ab is ba, so ba comes first here although it is last in the
    // word list.
    QCOMPARE(QApplication::clipboard()->text(), QString("ba\r\nab\r\nab\r\n"));
    p()->StringGrid2->setFocus();
    p()->M2->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("ab\r\nab\r\nba\r\n"));
    // The word-group grid's Tag: the word list.
    p()->SetActiveListTag(5);
    p()->M2->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("ab\r\nab\r\nba\r\n"));
  }

  void theQuickPickDialogShowsEachItemOnce() {
    struct Case {
      const char* text;
      // A pointer to member lets the table name a button without a panel object; it is applied to
      // p() when the case runs.
      QToolButton* TInstantIndexPanel::*button;
      QStringList cells;
    } cases[] = {
        {"Apple apple Apple", &TInstantIndexPanel::BBQuickMap1, {"Apple"}},
        {"a a b", &TInstantIndexPanel::BBQuickMap1, {"a", "b"}},
        {"ab ba ab", &TInstantIndexPanel::BBQuickMap2, {"ba", "ab"}},  // from the reverse list
    };
    for (const Case& c : cases) {
      Analyse(c.text);
      QStringList cells;
      analysis_->answer = [&](QDialog& d) {
        auto* map = qobject_cast<TFormquickMap*>(&d);
        if (!map) return false;
        for (int r = 0; r < map->DataRowCount(); ++r) {
          for (int k = 0; k < TQuickPick::kColumns; ++k) {
            // The grid keeps spare rows and partly filled ones, so empty cells are skipped to
            // leave the items in reading order.
            if (!map->CellText(r, k).isEmpty()) cells << map->CellText(r, k);
          }
        }
        return false;
      };
      (p()->*c.button)->click();
      QCOMPARE(cells, c.cells);
    }

    // The dialog itself: twelve items, the keyword's cell chosen at the start.
    Analyse("a b c d e f g h i j k l");
    p()->SetKeyword("g");
    analysis_->answer = [&](QDialog& d) {
      auto* map = qobject_cast<TFormquickMap*>(&d);
      if (!map) return false;
      d.show();
      // Clicks need real cell geometry, so the grid is used only after the dialog is on screen;
      // otherwise the dialog counts as rejected.
      if (!QTest::qWaitForWindowExposed(&d)) return false;
      QTableView* grid = map->StringGrid1;
      // QCOMPARE leaves its function with a plain return, which does not fit a lambda returning
      // bool. The inner void lambda takes that return, and the outer one still reports a result.
      [&] {
        QCOMPARE(d.windowTitle(), U("クイック検索"));
        QCOMPARE(d.size(), QSize(696, 480));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Data 1"));
        QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QString("Data 5"));
        // Rows 1 and 2 full: the grid grew to 2 + 3 rows, the header included.
        QCOMPARE(map->DataRowCount(), 4);
        // Five columns are filled row by row, with rows and columns counted from 0: a to e in row
        // 0, f to j in row 1, then k and l. So g is at (1, 1), l at (2, 1), d at (0, 3) and j at
        // (1, 4).
        QCOMPARE(map->CellText(1, 1), QString("g"));
        QCOMPARE(map->CellText(2, 1), QString("l"));
        QCOMPARE(map->QuickMapChoice(), QString("g"));
        QCOMPARE(map->Label1->text(), U("選択文字列：g"));
        QCOMPARE(grid->columnWidth(0), (map->Panel1->width() - 20) / 5);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 3)).center());
        QCOMPARE(map->Label1->text(), U("選択文字列：d"));
        // A double click (a press, then the second press as a double click) picks and closes.
        const QPoint j = grid->visualRect(grid->model()->index(1, 4)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, j);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, j);
      }();
      // The double click accepts the dialog. If a check above failed first, the result is not
      // Accepted and the keyword stays g.
      return d.result() == QDialog::Accepted;
    };
    p()->BBQuickMap1->click();
    // An accepted choice becomes the keyword and also moves both word lists, without a press of
    // BitBtn2.
    QCOMPARE(p()->Edit1->text(), QString("j"));
    QCOMPARE(CurrentText(p()->StringGrid2), QString("j"));
    QCOMPARE(CurrentText(p()->StringGrid3), QString("j"));
  }

  void exportWritesASheetTheReaderAccepts() {
    QVERIFY(!w_->Action("InstantIndexToukei")->isEnabled());
    Analyse("a b a");
    const QString xls = dir_->path() + "/s.xls";
    // Handed out when SpeedButton1 in the dialog opens the file chooser.
    analysis_->fileAnswers << xls;
    analysis_->answer = [&](QDialog& d) {
      auto* f = qobject_cast<TFormRepSetting*>(&d);
      if (!f) return false;
      [&] {
        QCOMPARE(d.windowTitle(), U("統計書き出しファイルの設定"));
        QCOMPARE(f->Edit4->text(), U("統計情報.xlsx"));
        QCOMPARE(f->TypeName->count(), 4);
        QCOMPARE(f->TypeName->currentIndex(), 0);
        QCOMPARE(f->TypeName->currentText(), U("単語通常順"));
        QVERIFY(f->ListUp->isChecked());
        f->SpeedButton1->click();
        QCOMPARE(f->Edit4->text(), xls);
      }();
      return true;
    };
    w_->Action("InstantIndexToukei")->trigger();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QCOMPARE(analysis_->fileFilters.size(), 1);
    // .xlsx first; the .xls entry lists .xls files; every file means every file.
    QCOMPARE(QtFilter(analysis_->fileFilters[0], 0, nullptr),
             U("xlsxファイル (*.xlsx);;xlsファイル (Excel 2.1) (*.xls);;csvファイル (*.csv);;すべてのファイル (*)"));
    QCOMPARE(analysis_->fileStarts[0].section('|', 1), U("統計情報.xlsx"));
    QFile file(xls);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const testing_support::TBiffSheet sheet = testing_support::ReadBiffSheet(file.readAll().toStdString());
    QVERIFY2(sheet.problems.empty(), sheet.problems.empty() ? "" : sheet.problems[0].c_str());
    QCOMPARE(sheet.rows, 6);
    QCOMPARE(sheet.cols, 10);
    std::vector<TBiffCell> want;
    const auto cell = [&](int row, int col, testing_support::TBiffValue v) { want.push_back({row, col, std::move(v)}); };
    int k = 0;
    for (const char* h : {"NO", "WORD", "ORDER", "INDEX", "FREQ", "LENGTH", "BYTE"}) cell(0, k++, std::string(h));
    // Values in the order of the header: NO, WORD, ORDER, INDEX, FREQ, LENGTH, BYTE. The 0 in
    // second place only holds the column, since the loops below put the word there. ListUp is
    // checked, so a has one row with frequency 2.
    const int row1[] = {1, 0, 1, 1, 2, 1, 1}, row2[] = {2, 0, 1, 3, 1, 1, 1};
    for (int c = 0; c < 7; ++c) cell(1, c, c == 1 ? testing_support::TBiffValue(std::string("a")) : row1[c]);
    for (int c = 0; c < 7; ++c) cell(2, c, c == 1 ? testing_support::TBiffValue(std::string("b")) : row2[c]);
    // The vectors are compared element by element, so the cells must also come in row order and,
    // within a row, in column order.
    QVERIFY(sheet.cells == want);
    QCOMPARE(QString::fromStdString(w_->Settings().RepFileName), xls);
    QVERIFY(!QApplication::overrideCursor());

    // The remembered name and list come back, also after a restart; the
    // reverse list with every occurrence as .csv.
    QVERIFY(w_->close());
    OpenWindow();
    Analyse("ab ba ab");
    const QString csv = dir_->path() + "/s.csv";
    analysis_->answer = [&](QDialog& d) {
      auto* f = qobject_cast<TFormRepSetting*>(&d);
      if (!f) return false;
      [&] {
        QCOMPARE(f->Edit4->text(), xls);
        QVERIFY(f->ListUp->isChecked());
      }();
      f->Edit4->setText(csv);
      f->TypeName->setCurrentIndex(1);
      // Unchecked, every occurrence gets a line. In "ab ba ab" the reverse list has ba at 4, then
      // ab at 1 and 7; both ab lines share NO 2 and FREQ 2, and ORDER tells them apart.
      f->ListUp->setChecked(false);
      return true;
    };
    p()->BitBtn15->click();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QFile text(csv);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(text.readAll()), QString("\xEF\xBB\xBFNO,WORD,ORDER,INDEX,FREQ,LENGTH,BYTE\r\n"
                                                        "1,ba,1,4,1,2,2\r\n2,ab,1,1,2,2,2\r\n2,ab,2,7,2,2,2\r\n"));
    QCOMPARE(w_->Settings().RepItem, 1);
    // Starts at a value no list has, so the check below also fails if the dialog was never opened.
    int shownItem = -1;
    analysis_->answer = [&](QDialog& d) {
      if (auto* f = qobject_cast<TFormRepSetting*>(&d)) shownItem = f->TypeName->currentIndex();
      return false;  // cancelled: nothing happens
    };
    // The earlier export is removed, so the file could exist afterwards only if the cancelled
    // dialog had written it.
    QFile::remove(csv);
    p()->BitBtn15->click();
    QCOMPARE(shownItem, 1);
    QVERIFY(!w_->Part<TLongJob>()->Running());
    QVERIFY(!QFile::exists(csv));
    // The same scripted dialogs served both windows, so this covers the close and the second
    // window as well.
    QCOMPARE(dialogs_->asked.size(), 0);
  }

  // An .xls holds code page 932 only: the user is asked before "?" replaces a
  // character, and a name ending in .xlsx writes every character unasked.
  void anXlsThatWouldLoseCharactersAsksFirst() {
    Analyse("한국어 漢字");
    const QString xls = dir_->path() + "/k.xls";
    // The handler reads this variable through its reference, so changing it later redirects the
    // next export without a new handler.
    QString target = xls;
    analysis_->answer = [&](QDialog& d) {
      auto* f = qobject_cast<TFormRepSetting*>(&d);
      if (f) f->Edit4->setText(target);
      return f != nullptr;
    };
    dialogs_->answers << TAnswer::No;
    p()->BitBtn15->click();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    // One question covers the whole file: the three Hangul characters are counted together and the
    // first is quoted. 漢字 exists in CP932 and is not counted.
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked[0].text.startsWith(U("xls (Excel 2.1) 形式では表せない文字が 3 文字あります（最初は「한」）。")));
    QVERIFY(dialogs_->asked[0].text.contains(".xlsx"));
    QVERIFY(!QFile::exists(xls));
    QVERIFY(!QApplication::overrideCursor());

    dialogs_->answers << TAnswer::Yes;
    p()->BitBtn15->click();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QCOMPARE(dialogs_->asked.size(), 2);
    QFile file(xls);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const testing_support::TBiffSheet sheet = testing_support::ReadBiffSheet(file.readAll().toStdString());
    // Column 1 is WORD. The three characters that cannot be written become one "?" each, so the
    // word keeps its length.
    QVERIFY(std::any_of(sheet.cells.begin(), sheet.cells.end(), [](const TBiffCell& c) {
      return c.col == 1 && c.value == testing_support::TBiffValue(std::string("???"));
    }));

    target = dir_->path() + "/k.xlsx";
    p()->BitBtn15->click();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    // The count is unchanged from the .xls run, so writing .xlsx asked nothing.
    QCOMPARE(dialogs_->asked.size(), 2);
    QVERIFY(QFile::exists(target));
  }

  void anExportThatCannotBeWrittenSaysWhy() {
    Analyse("a b a");
    p()->CheckBox2->setChecked(true);  // checked after the analysis: the warning still comes
    // The folder does not exist, so the file cannot be created whatever its content.
    const QString target = dir_->path() + "/no/such/s.xls";
    analysis_->answer = [&](QDialog& d) {
      auto* f = qobject_cast<TFormRepSetting*>(&d);
      if (f) f->Edit4->setText(target);
      return f != nullptr;
    };
    p()->BitBtn15->click();
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(dialogs_->asked[0].text, U(kFoldingWarning));
    QCOMPARE(dialogs_->asked[1].kind, TMessageKind::Error);
    QCOMPARE(dialogs_->asked[1].text, target + U("\rを保存できませんでした。ファイルが見つかりません。"));
    QVERIFY(!QApplication::overrideCursor());
    // A failed export has to clean up like a successful one: the cursor is restored, and the bar
    // is hidden and back at 0.
    QVERIFY(w_->Part<QProgressBar>("ProgressBar")->isHidden());
    QCOMPARE(w_->Part<QProgressBar>("ProgressBar")->value(), 0);
  }

  void foldingIsASetting() {
    QVERIFY(!p()->CheckBox2->isChecked());
    p()->CheckBox2->setChecked(true);
    Analyse("Apple apple APPLE");
    // Three spellings become one row, shown as the first one in the text.
    QCOMPARE(Rows(p()->StringGrid2), QStringList({"Apple"}));
    QVERIFY(w_->close());
    OpenWindow();
    QVERIFY(p()->CheckBox2->isChecked());
  }

  void documentInformation() {
    editor::TEditor* e = w_->Editor(1);
    // Two kanji, one hiragana and two katakana: five characters of two bytes each in CP932, which
    // gives the 10 bytes expected below. Nothing is selected, so the selection part reports 0
    // characters and 0.00％.
    e->SetText("漢字とカナ");
    w_->Action("DocumentInfo")->trigger();
    QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Information);
    for (const char* part : {"総文字数=5文字\r", "バイト数（半角文字数）=10バイト（文字）\r", "漢字=2\r", "ひらがな=1\r",
                             "全角カタカナ=2\r", "【選択範囲の情報】：\r総文字数=0文字\r", "全体に対する割合=0.00％"}) {
      QVERIFY2(dialogs_->LastText().contains(U(part)), part);
    }
    e->SelectAll();
    w_->Action("DocumentInfo")->trigger();
    QVERIFY(dialogs_->LastText().endsWith(U("全体に対する割合=100.00％")));

    // Display rows are the editor's rows with its word wrap, not the lines.
    e->SetWrapToWindow(false);  // a width of its own, not the window's
    e->SetWordWrap(true);
    // At a width of 10 the 35 letters take four rows (10 + 10 + 10 + 5) and ab takes one, which
    // makes 5 display rows for 2 lines.
    e->SetWrapWidth(10);
    e->SetText(std::string(35, 'x') + "\r\nab");
    w_->Action("DocumentInfo")->trigger();
    QVERIFY(dialogs_->LastText().contains(U("改行数（本文）=2\r")));
    QVERIFY2(dialogs_->LastText().contains(U("改行数（ワードラップしたエディタ上）=5\r")), qPrintable(dialogs_->LastText()));
    QCOMPARE(w_->Action("DocumentInfo")->statusTip(), U("選択文字列の文書情報"));
  }

  void theListsShareThePanelsWidth() {
    struct Case {
      int width;
      int v;
    } cases[] = {{410, 100}, {413, 100}, {1000, 247}};
    for (const Case& c : cases) {
      p()->Panel6->resize(c.width, 200);
      for (int k = 0; k < 4; ++k) {
        // For v = 100 the left edges are 2, 104, 206 and 308. The loop counts from 0 while List
        // counts from 1.
        const int left = 2 + k * (c.v + 2);
        QCOMPARE(p()->List(k + 1)->geometry().left(), left);
        QCOMPARE(p()->List(k + 1)->width(), c.v);
      }
      // These controls keep a fixed distance from the left edge of their list: 5 from the third
      // and 32 from the fourth, which is 211 and 340 when v is 100.
      QCOMPARE(p()->BBQuickMap3->x(), 2 + 2 * (c.v + 2) + 5);
      QCOMPARE(p()->CheckBox5->x(), 2 + 3 * (c.v + 2) + 32);
    }
  }

 private:
  // Mixes two-byte and Latin text over three lines, so a position counted in the wrong unit shows
  // up. 行く stands in the first and third lines and gives the lists a repeated word. Several tests
  // rely on exact offsets and row numbers, so any change here means working them out again.
  static constexpr const char* kText = "東京タワーへ行く。New York is big.\r\nrun sun hat\r\n東京に行く";

  // Looked up on each call because OpenWindow replaces the window; a pointer kept from before
  // would refer to a destroyed panel.
  TInstantIndexPanel* p() const { return w_->Part<TInstantIndexPanel>(); }

  void OpenWindow() {
    // The old window is destroyed before the new one is built. Assigning alone would construct the
    // second while the first still exists.
    w_.reset();
    TDialogSeams seams = dialogs_->Seams();
    seams.analysis = analysis_.get();
    w_ = std::make_unique<TLumoraEditor>(QStringList(), seams);
    w_->show();
    w_->activateWindow();
    // Focus and key tests need an active window. A failure here returns from this helper, not from
    // the test that called it.
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
  }

  void Analyse(const char* text) {
    w_->Editor(1)->SetText(text);
    w_->Action("InstantIndexStart")->trigger();
    // Processes events while waiting, so the job's messages reach the window. Results may be read
    // once Running() is false; the wait gives up after Qt's default timeout and marks the test as
    // failed.
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
  std::unique_ptr<TScriptedAnalysisDialogs> analysis_;
  // Declared last so that it is destroyed first: the window uses the dialog objects above until
  // its end.
  std::unique_ptr<TLumoraEditor> w_;
};

// Supplies main with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(InstantIndexTest)
#include "instantindex_test.moc"
