// The capture and cross-file tabs and the imports, driven in the real window on
// small word-group files, folder trees and the extraction fixtures.
#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/analysis/instantindexpanel.h"
#include "app/document/document.h"
#include "app/document/importcommands.h"
#include "app/search/capturepanel.h"
#include "app/search/filegreppanel.h"
#include "core/search/findfile.h"
#include "app/search/searchdialogs.h"
#include "app/search/strsortgrid.h"
#include "app/common/longjob.h"
#include "app/shell/lumoraeditor.h"
#include "core/shell/marlini.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Fixture(const char* name) { return QString(LUMORA_TEST_DATA) + "/extract/" + name; }

class TScriptedSearchDialogs : public TSearchToolDialogs {
 public:
  QStringList fileAnswers, folderAnswers;
  QStringList fileAsked;    // title|folder|filter
  QStringList folderAsked;  // title|start
  QString OpenFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override {
    fileAsked << title + "|" + folder + "|" + filter;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
  }
  QString FolderOrFile(QWidget*, const QString& title, const QString& start) override {
    folderAsked << title + "|" + start;
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
  }
};

// The open dialog with a title of its own, recorded.
class TImportDialogs : public TScriptedDialogs {
 public:
  QStringList titled;  // title|filter
  QString OpenFileNameTitled(QWidget*, const QString& title, const QString&, const QString& filter) override {
    titled << title + "|" + filter;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
};

QStringList GridRows(TStrSortGrid* grid) {
  QStringList out;
  for (int r = 0; r < grid->model()->rowCount(); ++r) out << QString::fromStdString(grid->RowText(r));
  return out;
}

}  // namespace

class SearchTabsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    cfg_ = dir_->path() + "/cfg/lumora";
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TImportDialogs>();
    search_ = std::make_unique<TScriptedSearchDialogs>();
  }
  void cleanup() {
    window_.reset();
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  // ---- capture -------------------------------------------------------------------

  void captureListsHitsSortsJumpsAndCopies() {
    TLumoraEditor& w = Start();
    w.Part<QTabWidget>("ToolPanel")->setCurrentWidget(w.Part<TCapturePanel>());
    QVERIFY(ShowActive(w));
    TEditor1Text(w, "一行目の猫と猫\r\nここは吾輩\r\nの家\r\n最後");
    // A blank line, a bad expression, a hit over a line end (which only "\n"
    // runs over), two hits in one row.
    const QString groups = dir_->path() + "/groups.csv";
    WriteBytes(groups, U("猫,ねこ,animal\r\n   \r\n\"[壊\",x,y\r\n吾輩の,x\r\n吾輩\\nの,わがはいの\r\n最後\r\n").toUtf8());
    TCapturePanel* c = w.Part<TCapturePanel>();
    c->Edit3->setText(groups);
    QTest::mouseClick(c->BitBtn6, Qt::LeftButton);
    QVERIFY(!c->BitBtn6->isEnabled());
    QVERIFY(c->BitBtn13->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !w.Part<TLongJob>()->Running(); }, 5000));
    QVERIFY(c->BitBtn6->isEnabled());
    QVERIFY(!c->BitBtn13->isEnabled());

    const QStringList rows = GridRows(c->StrSortGrid1);
    QCOMPARE(rows, (QStringList{U("000001\t猫\tねこ\tanimal\t一行目の猫と猫\t猫"),
                                U("000001\t猫\tねこ\tanimal\t一行目の猫と猫\t猫"),
                                U("000002\t吾輩↵の\tわがはいの\t\tここは吾輩↵の家\t吾輩\\nの"),
                                U("000004\t最後\t\t\t最後\t最後")}));
    // The bad line once, then the finish message; the status and the underline.
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
    QVERIFY2(dialogs_->asked[0].text.contains(U("[壊,x,y")), qPrintable(dialogs_->asked[0].text));
    QCOMPARE(dialogs_->asked[1].kind, TMessageKind::Information);
    QCOMPARE(dialogs_->asked[1].text, U("語群補足処理が終了しました。(4件該当)"));
    QCOMPARE(w.StatusText(4), U("語群補足終了"));

    // Sorting: first press descending, second ascending, with the arrow after the caption.
    TStrSortGrid* g = c->StrSortGrid1;
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(1) + 20, 5));
    QCOMPARE(GridRows(g).first().section('\t', 1, 1), U("猫"));
    QCOMPARE(GridRows(g).last().section('\t', 1, 1), U("吾輩↵の"));
    QVERIFY(g->SortState().descending());
    QCOMPARE(g->Header()->SortedSection(), 1);
    const QImage down = g->Header()->grab().toImage();
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::RightButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(1) + 20, 5));
    QCOMPARE(GridRows(g).first().section('\t', 1, 1), U("吾輩↵の"));
    QVERIFY(!g->SortState().descending());
    const QRect arrow = g->Header()->ArrowRect(1);
    QVERIFY(down.copy(arrow) != g->Header()->grab().toImage().copy(arrow));

    // A click on a row after sorting jumps to its own display row.
    w.Editor(1)->Model().SetCaretRowCol(0, 0);
    const int lastRow = 1;  // 最後, row 4 of the text, second in byte order
    const QModelIndex at = g->model()->index(lastRow, 0);
    QCOMPARE(at.data().toString(), U("000004"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
    QCOMPARE(w.Editor(1)->CaretRow(), std::size_t(3));

    // Copy: the selected rows; all rows with the header.
    g->selectRow(0);
    c->CopySelection1->trigger();
    QCOMPARE(QApplication::clipboard()->text(), U("000002\t吾輩↵の\tわがはいの\t\tここは吾輩↵の家\t吾輩\\nの\r\n"));
    c->CopyAll1->trigger();
    const QString all = QApplication::clipboard()->text();
    QVERIFY(all.startsWith(U("発見行\tヒットした言葉\t情報\t情報2\t本文\tGrepWord\r\n000002\t")));
    QCOMPARE(all.count("\r\n"), 5);

    // The grid taking the focus tells the index panel.
    g->setFocus();
    QTRY_COMPARE(w.Part<TInstantIndexPanel>()->ActiveListTag(), 5);
  }

  void captureReportsFilesItCannotUse() {
    TLumoraEditor& w = Start();
    TEditor1Text(w, "text");
    TCapturePanel* c = w.Part<TCapturePanel>();
    const QString blank = dir_->path() + "/blank.txt";
    WriteBytes(blank, " \r\n\t\r\n");
    struct Case {
      QString file;
      const char* message;
      bool started;
    } cases[] = {
        {dir_->path() + "/missing.csv", "検索ファイルを正しく指定してください。", false},
        {"", "検索ファイルを正しく指定してください。", false},
        {dir_->path(), "検索ファイルを正しく指定してください。", true},  // a folder is no word-group file
        {blank, "語群補足処理が終了しました。(0件該当)", true},
    };
    for (const Case& k : cases) {
      dialogs_->asked.clear();
      c->Grid().Replace({{TCaptureHit{7, "old", "", "", "old row", "old"}}, false});
      c->Edit3->setText(k.file);
      QCOMPARE(c->BitBtn6Click(), k.started);
      QVERIFY(QTest::qWaitFor([&] { return !w.Part<TLongJob>()->Running(); }, 5000));
      QCOMPARE(dialogs_->asked.size(), 1);
      QCOMPARE(dialogs_->asked[0].text, U(k.message));
      QVERIFY(c->BitBtn6->isEnabled());
      // A file that cannot be used leaves the grid as it was; no usable line empties it.
      const bool empty = k.file == blank;
      QCOMPARE(GridRows(c->StrSortGrid1), empty ? QStringList{"\t\t\t\t\t"} : QStringList{U("000007\told\t\t\told row\told")});
    }
  }

  void captureStopKeepsHitsAndStartWaitsForTheEnd() {
    TLumoraEditor& w = Start();
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "あいうえおかきくけこ猫さしすせそ\r\n";
    TEditor1Text(w, text);
    QByteArray groups = U("猫,first\r\n").toUtf8();
    // Enough keywords that the run is still going when the stop arrives.
    for (int i = 0; i < 20000; ++i) groups += U("(あ|い|う)+え[^x]*%1\r\n").arg(i).toUtf8();
    WriteBytes(dir_->path() + "/g.csv", groups);
    TCapturePanel* c = w.Part<TCapturePanel>();
    c->Edit3->setText(dir_->path() + "/g.csv");
    QVERIFY(c->BitBtn6Click());
    // Editing during the run changes nothing of what it searches.
    w.Editor(1)->SetText("");
    const bool seen = QTest::qWaitFor([&] { return w.StatusText(4).startsWith(U("項目")); }, 20000);
    QVERIFY2(seen, qPrintable(w.StatusText(4) + QString(" running %1 %2").arg(w.Part<TLongJob>()->Running()).arg(w.Part<QProgressBar>("ProgressBar")->value())));
    QTest::mouseClick(c->BitBtn13, Qt::LeftButton);
    QVERIFY(!c->BitBtn13->isEnabled());
    QVERIFY(!c->BitBtn6->isEnabled());  // until the run has really ended
    QVERIFY(QTest::qWaitFor([&] { return !w.Part<TLongJob>()->Running(); }, 10000));
    QVERIFY(c->BitBtn6->isEnabled());
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::None);
    QCOMPARE(dialogs_->asked[0].text, U("語群補足を中断しました。"));
    const QStringList rows = GridRows(c->StrSortGrid1);
    QCOMPARE(rows.size(), 10001);  // the hits of 猫, then the blank row
    QCOMPARE(rows.last(), QString("\t\t\t\t\t"));
    QVERIFY(w.StatusText(4).isEmpty());
  }

  void captureTabShowsTheCaretRowUnderline() {
    TLumoraEditor& w = Start();
    TEditor1Text(w, "abc\r\ndef");
    QVERIFY(!w.Editor(1)->Marks().Underline);
    w.Editor(1)->Model().Select(1, 6);
    w.Part<QTabWidget>("ToolPanel")->setCurrentWidget(w.Part<TCapturePanel>());
    QVERIFY(w.Editor(1)->Marks().Underline);
    QVERIFY(!w.Editor(1)->Model().HasSelection());
    QCOMPARE(w.Editor(1)->Model().CaretOffset(), std::size_t(1));
    w.Part<QTabWidget>("ToolPanel")->setCurrentWidget(w.Part<TFileGrepPanel>());
    QVERIFY(!w.Editor(1)->Marks().Underline);
    // Tips: one information box, its lines separated by CR.
    QTest::mouseClick(w.Part<TCapturePanel>()->Button2, Qt::LeftButton);
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked[0].text.startsWith(U("【語群捕捉機能について】\r語群捕捉とは")));
    QVERIFY(dialogs_->asked[0].text.endsWith(U("囲んでください。\r\r")));
    // The chooser starts in the field's folder with the word-group filter.
    w.Part<TCapturePanel>()->Edit3->setText(dir_->path() + "/x/g.csv");
    search_->fileAnswers << "/chosen/words.txt";
    QTest::mouseClick(w.Part<TCapturePanel>()->SpeedButton2, Qt::LeftButton);
    QCOMPARE(search_->fileAsked.value(0), U("開く|") + dir_->path() + U("/x|語群ファイル(*.txt;*.csv)|*.txt;*.csv"));
    QCOMPARE(w.Part<TCapturePanel>()->Edit3->text(), QString("/chosen/words.txt"));
  }

  // ---- cross-file search ----------------------------------------------------------

  void crossFileSearchWritesKwicAndGrepLines() {
    const QString root = dir_->path() + "/tree";
    WriteBytes(root + "/a.txt", U("前の文が長い猫です。次の猫\r\n").toUtf8());
    WriteBytes(root + "/sub/b.htm", U("<p>猫</p>\n").toUtf8());
    // Long enough for the code detection to take them as UTF-8.
    const QByteArray cat = U("これは猫の話です。\n").toUtf8();
    WriteBytes(root + "/sub/index.html", cat);
    WriteBytes(root + "/.svn/c.txt", cat);
    WriteBytes(root + "/.profile", cat);
    WriteBytes(root + "/averyveryverylongname0123456789.txt", cat);
    TLumoraEditor& w = Start();
    TFileGrepPanel* p = w.Part<TFileGrepPanel>();
    // KWIC lines are cut to the columns Editor3 shows.
    w.Part<QTabWidget>("ToolPanel")->setCurrentWidget(p);
    QVERIFY(ShowActive(w));
    QVERIFY(p->Editor3->ColumnsThatFit() > 60);
    // The built-in masks are readable whole in their field.
    QVERIFY2(p->Edit8->width() > p->Edit8->fontMetrics().horizontalAdvance(U(kDefaultFileMasks)),
             qPrintable(QString::number(p->Edit8->width())));
    p->Edit4->setText(root);
    p->Edit5->setText(U("猫"));
    p->Edit8->setText("*.txt *.htm");
    p->CheckBox16->setChecked(true);
    QTest::keyClick(p->Edit5, Qt::Key_Return);
    QVERIFY(!p->BitBtn7->isEnabled());
    QVERIFY(p->Edit4->isReadOnly());
    QVERIFY(QTest::qWaitFor([&] { return !p->Running(); }, 5000));
    QVERIFY(p->BitBtn7->isEnabled());
    QVERIFY(!p->Edit5->isReadOnly());
    // Width 30, prefix a.txt(1): of nine bytes: the left bracket at column 31.
    // The long name gives no KWIC lines; .svn, .profile and index.html are not searched.
    const QStringList kwic = QString::fromStdString(p->Editor3->Text()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(kwic.size(), 3);
    for (const QString& line : kwic) {
      int columns = 0;  // full-width characters take two
      for (QChar ch : line.left(line.indexOf(U("≪")))) columns += ch.unicode() < 0x80 ? 1 : 2;
      QVERIFY2(columns == 30, qPrintable(line));
    }
    QVERIFY(kwic[0].startsWith("a.txt(1):"));
    QVERIFY(kwic[0].endsWith(U("前の文が長い≪猫≫です。次の猫")));
    QVERIFY(kwic[1].endsWith(U(" です。次の≪猫≫")));
    QVERIFY(kwic[2].startsWith("sub/b.htm(1):"));  // the path below the searched folder
    QVERIFY2(w.StatusText(4).startsWith(U("ファイル一括検索終了。[検索時間：")), qPrintable(w.StatusText(4)));
    QVERIFY(dialogs_->asked.isEmpty());

    // Grep lines, other brackets, one file named in the field.
    p->SetDisplayMethod(1);
    p->Edit9->setText("\\&[");
    p->Edit10->setText("]&");
    p->Edit4->setText(root + "/averyveryverylongname0123456789.txt");
    QVERIFY(p->BitBtn7Click());
    QVERIFY(QTest::qWaitFor([&] { return !p->Running(); }, 5000));
    QCOMPARE(QString::fromStdString(p->Editor3->Text()), U("averyveryverylongname0123456789.txt(1):これは\\&[猫]&の話です。\r\n"));

    // An invalid search word: the matcher's error, and the tab is idle again.
    p->Edit5->setText("[");
    QVERIFY(p->BitBtn7Click());
    QVERIFY(QTest::qWaitFor([&] { return !p->Running(); }, 5000));
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
    QVERIFY(p->BitBtn7->isEnabled());
    QVERIFY(!p->Edit5->isReadOnly());
    dialogs_->asked.clear();

    // The settings keys carry the controls.
    TSettingValues s;
    p->ReadSettings(s);
    QCOMPARE(s.DisplayMethod, 1);
    QCOMPARE(QString::fromStdString(s.FileMask), QString("*.txt *.htm"));
    s.GrepLeft = 12;
    s.SubFolder = false;
    s.BracketLeft = "";
    p->ApplySettings(s);
    QCOMPARE(p->UpDown1->value(), 12);
    QVERIFY(!p->CheckBox16->isChecked());
    QCOMPARE(p->Edit9->text(), QString("\\&["));  // an empty value keeps the control's text
  }

  void resultLineOpensItsFileAtItsLine() {
    const QString root = dir_->path() + "/tree";
    WriteBytes(root + "/one.txt", "x\r\ny\r\nz cat\r\n");
    TLumoraEditor& w = Start();
    TFileGrepPanel* p = w.Part<TFileGrepPanel>();
    p->Edit4->setText(root);
    p->Edit5->setText("cat");
    QVERIFY(p->BitBtn7Click());
    QVERIFY(QTest::qWaitFor([&] { return !p->Running(); }, 5000));
    QCOMPARE(p->Editor3->Model().Document().LineCount(), std::size_t(2));
    // A line edited since it was written leads nowhere; the written one opens the file.
    QVERIFY(!p->OpenResultLine(1));
    QVERIFY(p->OpenResultLine(0));
    QCOMPARE(w.Document().Path(), root + "/one.txt");
    QCOMPARE(w.Editor(1)->CaretRow(), std::size_t(2));
    // A double click does the same.
    w.Editor(1)->Model().SetCaretRowCol(0, 0);
    QVERIFY(ShowActive(w));
    w.Part<QTabWidget>("ToolPanel")->setCurrentWidget(p);
    QTest::mouseDClick(p->Editor3->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(w.Editor(1)->CaretRow(), std::size_t(2));

    // A file of the same name in a subfolder is shown by its path below the
    // searched folder, and its line opens that file.
    WriteBytes(root + "/sub/one.txt", "cat\r\n");
    TLumoraEditor& fresh = Start();  // no document open: the file opens in this window
    p = fresh.Part<TFileGrepPanel>();
    fresh.Part<QTabWidget>("ToolPanel")->setCurrentWidget(p);
    QVERIFY(ShowActive(fresh));  // lines are cut to the columns the output shows
    p->SetDisplayMethod(1);
    p->Edit4->setText(root);
    p->Edit5->setText("cat");
    p->CheckBox16->setChecked(true);
    QVERIFY(p->BitBtn7Click());
    QVERIFY(QTest::qWaitFor([&] { return !p->Running(); }, 5000));
    const QStringList lines = QString::fromStdString(p->Editor3->Text()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const qsizetype sub = lines[0].startsWith("sub/one.txt(1):") ? 0 : 1;
    QVERIFY2(lines[sub].startsWith("sub/one.txt(1):"), qPrintable(lines.join('|')));
    QVERIFY(lines[1 - sub].startsWith("one.txt(3):"));
    QVERIFY(p->OpenResultLine(static_cast<std::size_t>(sub)));
    QCOMPARE(fresh.Document().Path(), root + "/sub/one.txt");
  }

  void stopEndsTheSearchWithOneMessage() {
    const QString root = dir_->path() + "/big";
    const QByteArray body = QByteArray("cat line\n").repeated(20000);
    for (int i = 0; i < 60; ++i) WriteBytes(root + QString("/f%1.txt").arg(i, 3, 10, QChar('0')), body);
    TLumoraEditor& w = Start();
    TFileGrepPanel* p = w.Part<TFileGrepPanel>();
    p->Edit4->setText(root);
    p->Edit5->setText("cat");
    QVERIFY(p->BitBtn7Click());
    QVERIFY(QTest::qWaitFor([&] { return !p->Editor3->Text().empty(); }, 5000));
    QTest::mouseClick(p->BitBtn8, Qt::LeftButton);
    QVERIFY(!p->BitBtn8->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !p->Running(); }, 10000));
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].text, U("検索を中止します。"));
    QVERIFY(w.StatusText(4).startsWith(U("ファイル一括検索終了。[検索時間：")));
    // Not every file was read.
    QVERIFY(p->Editor3->Model().Document().LineCount() < 60u * 20000u);
  }

  void folderChooserTakesAFileOrAFolder() {
    TLumoraEditor& w = Start();
    search_->folderAnswers << dir_->path();
    w.Part<TFileGrepPanel>()->Edit4->setText("/start");
    QTest::mouseClick(w.Part<TFileGrepPanel>()->SpeedButton1, Qt::LeftButton);
    QCOMPARE(search_->folderAsked.value(0), U("検索フォルダ／ファイルの選択|/start"));
    QCOMPARE(w.Part<TFileGrepPanel>()->Edit4->text(), dir_->path());
    // The real dialog: a file picked in the list is taken as it is.
    const QString file = dir_->path() + "/pick.txt";
    WriteBytes(file, "x");
    TFolderOrFileDialog d(&w, U(kSearchFolderTitle), file);
    QCOMPARE(d.windowTitle(), U("検索フォルダ／ファイルの選択"));
    d.selectFile(file);
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Chosen(), file);
  }

  // ---- imports ---------------------------------------------------------------------

  void importsAppendTextAndKeepTheDocumentsCode() {
    struct Case {
      const char* command;
      const char* fixture;
      const char* title;
      const char* expected;  // a line the import appends
    } cases[] = {
        {"ImportHTML", "page.html", "HTMLからのインポート", "<b> と a\u00A0b と & と © 2024"},
        {"ImportDoc", "sample.doc", "Microsoft Word文書からのインポート", "日本語"},
        {"ImportRTF", "page.rtf", "リッチテキスト文書からのインポート", "吾輩は猫である。名前はまだ無い。"},
        {"ImportDoc", "page.rtf", "Microsoft Word文書からのインポート", "吾輩は猫である。名前はまだ無い。"},
    };
    for (const Case& c : cases) {
      // A UTF-8 file with LF line ends stays UTF-8 with LF.
      const QString doc = dir_->path() + "/doc.txt";
      WriteBytes(doc, U("first line\n日本語の文\n").toUtf8());
      TLumoraEditor& w = Start();
      w.Document().OpenDocument(doc);
      const auto code = w.Document().SaveCodeKind();
      const auto lineEnd = w.Document().SaveLineEnd();
      QCOMPARE(code, TCodeKind::Utf);
      QCOMPARE(lineEnd, TLineEndKind::Lf);
      dialogs_->openAnswers << Fixture(c.fixture);
      w.Action(c.command)->trigger();
      QVERIFY(QTest::qWaitFor([&] { return !w.Part<TLongJob>()->Running(); }, 5000));
      QCOMPARE(dialogs_->titled.last().section('|', 0, 0), U(c.title));
      const QString text = QString::fromStdString(w.Editor(1)->Text());
      QVERIFY2(text.startsWith(U("first line\r\n日本語の文\r\n")), qPrintable(text));
      QVERIFY2(text.contains(U(c.expected)), qPrintable(c.fixture + (": " + text)));
      QCOMPARE(w.Document().SaveCodeKind(), code);
      QCOMPARE(w.Document().SaveLineEnd(), lineEnd);
      QVERIFY(dialogs_->asked.isEmpty());
    }
    // HtmlReadable 0: the page's text exactly as the classic reading gives it.
    {
      TLumoraEditor& w = Start();
      w.Settings().HtmlReadable = false;
      TEditor1Text(w, "");
      dialogs_->openAnswers << Fixture("page.html");
      w.Action("ImportHTML")->trigger();
      QVERIFY(QTest::qWaitFor([&] { return !w.Part<TLongJob>()->Running(); }, 5000));
      QVERIFY(QString::fromStdString(w.Editor(1)->Text()).contains(U("<b> と ab と & と (C) 2024")));
    }
    // A file that is not there: a warning, nothing appended.
    TLumoraEditor& w = Start();
    TEditor1Text(w, "keep");
    QVERIFY(w.Part<TImportCommands>()->ImportFile(TImportKind::Word, dir_->path() + "/none.doc"));
    QVERIFY(QTest::qWaitFor([&] { return !w.Part<TLongJob>()->Running(); }, 5000));
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
    QCOMPARE(w.Editor(1)->Text(), std::string("keep"));
    QCOMPARE(w.Action("ImportFileFromOtherType")->statusTip(),
             U("HTML文書，ワード文書，リッチテキストフォーマット文書から，テキスト部分を抽出"));
  }

 private:
  TLumoraEditor& Start() {
    window_.reset();
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    WriteBytes(ini, "[Setting]\n");
    // Newer than the program however recently that was built: no reset question.
    struct utimbuf ahead {
      time(nullptr) + 3600, time(nullptr) + 3600
    };
    ::utime(QFile::encodeName(ini).constData(), &ahead);
    TDialogSeams seams = dialogs_->Seams();
    seams.searchTools = search_.get();
    window_ = std::make_unique<TLumoraEditor>(QStringList{}, seams);
    window_->resize(900, 700);
    return *window_;
  }
  static void TEditor1Text(TLumoraEditor& w, const std::string& text) { w.Editor(1)->SetText(text); }
  static void TEditor1Text(TLumoraEditor& w, const char* text) { w.Editor(1)->SetText(text); }
  static bool ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QString cfg_;
  std::unique_ptr<TImportDialogs> dialogs_;
  std::unique_ptr<TScriptedSearchDialogs> search_;
  std::unique_ptr<TLumoraEditor> window_;
};

QTEST_MAIN(SearchTabsTest)
#include "search_test.moc"
