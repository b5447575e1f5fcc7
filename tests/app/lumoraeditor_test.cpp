#include "app/shell/lumoraeditor.h"

#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/document/recentdocs.h"
#include "app/document/savefileoption.h"
#include "app/shell/aboutbox.h"
#include "core/shell/profilefile.h"
#include "core/text/cp932.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray Sjis(const char* utf8) { return QByteArray::fromStdString(Utf8ToSjis(utf8)); }

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

class LumoraEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    cfg_ = dir_->path() + "/cfg/lumora";
    qputenv("LUMORA_USER_DIR", cfg_.toLocal8Bit());
    qputenv("LUMORA_RUNTIME_DIR", (dir_->path() + "/run").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir_->path() + "/data").toLocal8Bit());
    dialogs_ = std::make_unique<TScriptedDialogs>();
  }
  void cleanup() {
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  void firstStartCreatesTheSettingsFile() {
    TLumoraEditor w({}, dialogs_.get());
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    QVERIFY(QFile::exists(ini));
    TProfileFile f(ini.toStdString());
    for (const char* key : {"StartIME", "WindowAdjust", "CodePanel", "ToolPanel", "SubFolder"}) {
      QCOMPARE(QString::fromStdString(f.ReadString("Setting", key, "")), QString("1"));
    }
    QVERIFY(f.Read("MainEditor", "Data_c").has_value());
    QCOMPARE(w.windowTitle(), U("無題-ルモラエディタ Ver1.42"));
    QCOMPARE(w.StatusText(2), QString("SJIS/CRLF"));
    QCOMPARE(w.StatusText(1), U("挿入"));
    QCOMPARE(w.StatusText(3), QDate::currentDate().toString("M/d"));
    QVERIFY(w.SplashSteps().contains(U("Iniファイルの読み込み")));
    QCOMPARE(w.size(), QSize(755, 507));
  }

  void settingsSurviveARestart() {
    {
      TLumoraEditor w({}, dialogs_.get());
      w.show();
      w.resize(700, 480);
      w.move(40, 50);
      QTest::qWait(10);
      w.Action("ToolPanelOnOff")->trigger();  // hides, and writes the quick settings
      editor::LeftbarOptions bar = w.Editor(1)->Leftbar();
      bar.Visible = true;
      bar.NumberMode = editor::nmLine;
      w.Editor(1)->SetLeftbar(bar);
      QVERIFY(w.close());
    }
    TLumoraEditor w2({}, dialogs_.get());
    QCOMPARE(w2.pos(), QPoint(40, 50));
    QCOMPARE(w2.size(), QSize(700, 480));
    QVERIFY(!w2.Action("ToolPanelOnOff")->isChecked());
    QVERIFY(w2.Action("CodePanelOnOFF")->isChecked());
    QVERIFY(w2.Editor(1)->Leftbar().Visible);
    QCOMPARE(w2.Editor(1)->Leftbar().NumberMode, editor::nmLine);
  }

  void missingKeysKeepTheBuiltInState() {
    QDir().mkpath(cfg_);
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    WriteBytes(ini, "[Setting]\nEditorBKColor=7\nGrepLeft=\n[Size]\nMainState=1\n");
    TLumoraEditor w({}, dialogs_.get());
    QVERIFY(w.Action("CodePanelOnOFF")->isChecked());  // missing: the panel shows
    QVERIFY(!w.Settings().SubFolder);                  // missing boolean: false
    QCOMPARE(w.Settings().GrepLeft, 30);
    QCOMPARE(w.Settings().EditorBKColor, 0);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
  }

  void aUserFolderThatCannotBeMadeIsReported() {
    QDir().mkpath(dir_->path() + "/cfg");
    WriteBytes(dir_->path() + "/cfg/lumora", "a file, not a folder");
    dialogs_->answers << TAnswer::Ok;
    TLumoraEditor w({}, dialogs_.get());
    QVERIFY(w.StartupFailed());
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMsgKind::Error);
    QCOMPARE(dialogs_->asked[0].text, cfg_ + U("を作成できません。"));
  }

  void commandLineJumps() {
    QString text;
    for (int i = 1; i <= 20; ++i) text += QString("line %1 ").arg(i).repeated(12) + "\r\n";
    const QString file = dir_->path() + "/jump.txt";
    WriteBytes(file, text.toUtf8());
    {
      TLumoraEditor w({"/JL=10", file}, dialogs_.get());
      w.resize(500, 400);
      const auto& doc = w.Editor(1)->Model().Document();
      QCOMPARE(w.Editor(1)->CaretRow(), doc.FirstRowOfLine(9));
      QCOMPARE(w.DocumentPath(), ExpandLongPathName(file));
      // Once the window shows and the lines wrap to it, the caret is still at
      // the tenth line's start, a later row.
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QTRY_VERIFY(!w.Editor(1)->LayoutPending());
      QCOMPARE(w.Editor(1)->Model().CaretOffset(), doc.LineStart(9));
      QVERIFY(w.Editor(1)->CaretRow() > 9);
    }
    {
      TLumoraEditor w({"/J=10", file}, dialogs_.get());
      QCOMPARE(w.Editor(1)->CaretRow(), std::size_t{9});
    }
    {
      TLumoraEditor w({"-je", file}, dialogs_.get());
      QCOMPARE(w.Editor(1)->Model().CaretOffset(), w.Editor(1)->Model().TextLength());
    }
    for (const char* bad : {"/J=abc", "/J"}) {
      TLumoraEditor w({bad, file}, dialogs_.get());
      QCOMPARE(w.DocumentPath(), U("無題"));
      QCOMPARE(w.Editor(1)->Model().TextLength(), std::size_t{0});
    }
  }

  void loadShowsTheCodeAndEnablesTheOtherReloads() {
    const QString file = dir_->path() + "/euc.txt";
    WriteBytes(file, "\xC6\xFC\xCB\xDC\xB8\xEC\r\n");
    TLumoraEditor w({}, dialogs_.get());
    QVERIFY(!w.Action("ReloadwithChar")->isEnabled());
    w.OpenDocument(file);
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), U("日本語\r\n"));
    QCOMPARE(w.StatusText(2), QString("EUC/CRLF"));
    QCOMPARE(w.windowTitle(), file + U("-ルモラエディタ Ver1.42"));
    QVERIFY(w.Action("ReloadwithChar")->isEnabled());
    QVERIFY(!w.Action("KCodeEUC")->isEnabled());
    QVERIFY(w.Action("KcodeSJIS")->isEnabled());
    QCOMPARE(w.RecentFiles()[0], file.toStdString());
    QCOMPARE(RecentlyUsedDocuments(), QStringList{file});  // the desktop's list too
    QCOMPARE(w.CollectLumoraWindows().size(), 1);
    QVERIFY(!w.Editor(1)->Model().Modified());

    // Reloading as Shift_JIS shows SJIS, but the next plain save keeps EUC.
    w.Action("KcodeSJIS")->trigger();
    QCOMPARE(w.StatusText(2), QString("SJIS/CRLF"));
    QVERIFY(!w.Action("KcodeSJIS")->isEnabled());
    QVERIFY(w.Action("KCodeEUC")->isEnabled());
    w.Action("KCodeEUC")->trigger();
    w.Editor(1)->Model().SetCaretOffset(0);
    w.Editor(1)->ReplaceSelection("新");
    QVERIFY(w.SaveDocument());
    QCOMPARE(ReadBytes(file), QByteArray("\xBF\xB7\xC6\xFC\xCB\xDC\xB8\xEC\r\n"));
  }

  void aFileWithBytesThatDoNotDecodeSavesBackUnchanged() {
    const QString file = dir_->path() + "/stray.txt";
    const QByteArray bytes = Sjis("前の行\r\n") + QByteArray("\x82\r\n\x85\x40\xED\x40\xFF") + Sjis("後ろ\r\n");
    WriteBytes(file, bytes);
    TLumoraEditor w({}, dialogs_.get());
    w.OpenDocument(file);
    QCOMPARE(w.StatusText(2), QString("SJIS/CRLF"));
    w.Editor(1)->Model().SetCaretOffset(0);
    w.Editor(1)->ReplaceSelection("x");
    w.Editor(1)->Undo();
    QVERIFY(w.SaveDocument());
    QCOMPARE(ReadBytes(file), bytes);
  }

  void reloadAsksBeforeDroppingChanges() {
    const QString file = dir_->path() + "/r.txt";
    WriteBytes(file, Sjis("元の文\r\n"));
    TLumoraEditor w({}, dialogs_.get());
    w.OpenDocument(file);
    w.Editor(1)->ReplaceSelection("変更");
    dialogs_->answers << TAnswer::No;
    w.Action("KCodeUTF8")->trigger();
    QCOMPARE(dialogs_->LastText(), U("現在の編集内容を保存しないで再読み込みします。よろしいですか？"));
    QVERIFY(w.Editor(1)->Model().Modified());
    dialogs_->answers << TAnswer::Yes;
    w.Action("KCodeUTF8")->trigger();
    QCOMPARE(w.StatusText(2), QString("UTF/CRLF"));
    QVERIFY(!w.Editor(1)->Model().Modified());
  }

  void saveWithEachCodeAndLineEnd() {
    const QString file = dir_->path() + "/codes.txt";
    WriteBytes(file, Sjis("漢字とｶﾅ\r\n二行目\r\n"));
    TLumoraEditor w({}, dialogs_.get());
    w.OpenDocument(file);
    struct Case {
      int code, eol;
      QByteArray bytes;
      const char* status;
    } cases[] = {
        {0, 2, Sjis("漢字とｶﾅ\n二行目\n"), "SJIS/LF"},
        {2, 1, QByteArray("\xB4\xC1\xBB\xFA\xA4\xC8\x8E\xB6\x8E\xC5\r\xC6\xF3\xB9\xD4\xCC\xDC\r"), "EUC/CR"},
        {3, 0, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"漢字とｶﾅ\r\n二行目\r\n"), 24), "Unicode/CRLF"},
        {4, 2, QByteArray("\xEF\xBB\xBF") + U("漢字とｶﾅ\n二行目\n").toUtf8(), "UTF/LF"},
    };
    int shownCode = 0, shownEol = 0;  // the file was Shift_JIS with CR LF
    for (const auto& c : cases) {
      dialogs_->optionAnswers << TSaveFileOptionChoice{c.code, c.eol, 0};
      w.Action("FileSaveSpecifyKCode")->trigger();
      QCOMPARE(ReadBytes(file), c.bytes);
      QCOMPARE(w.StatusText(2), QString(c.status));
      // The dialog opens on the save code and line end in force.
      QCOMPARE(dialogs_->optionShown.last().code, shownCode);
      QCOMPARE(dialogs_->optionShown.last().lineEnd, shownEol);
      shownCode = c.code;
      shownEol = c.eol;
    }
    // JIS cannot hold half-width katakana: the window asks first.
    dialogs_->optionAnswers << TSaveFileOptionChoice{1, 0, 0};
    dialogs_->answers << TAnswer::No;
    w.Action("FileSaveSpecifyKCode")->trigger();
    QVERIFY(dialogs_->LastText().contains(U("2 文字")));
    QVERIFY(dialogs_->LastText().contains(U("「ｶ」")));
    QCOMPARE(ReadBytes(file), cases[3].bytes);  // untouched
    QCOMPARE(w.SaveCodeKind(), TCodeKind::Jis83);  // the dialog's choice stays
    dialogs_->answers << TAnswer::Yes;
    QVERIFY(w.SaveDocument());
    QCOMPARE(ReadBytes(file), QByteArray("\x1b$B4A;z$H%+%J\x1b(J\r\n\x1b$BFs9TL\\\x1b(J\r\n"));
    // Cancel changes nothing.
    w.Action("FileSaveSpecifyKCode")->trigger();
    QCOMPARE(w.SaveCodeKind(), TCodeKind::Jis83);
  }

  void saveAsProposesANameFromTheFirstLine() {
    TLumoraEditor w({}, dialogs_.get());
    w.Editor(1)->ReplaceSelection("a/b:c\r\nbody");
    QVERIFY(!w.SaveDocumentAs());  // cancelled
    QCOMPARE(dialogs_->proposedNames.last(), QString("a_b_c.txt"));
    w.Editor(1)->SelectAll();
    w.Editor(1)->ReplaceSelection(QString(40, QChar(0x3042)).toStdString());
    const QString target = dir_->path() + "/chosen.txt";
    dialogs_->saveAnswers << target;
    QVERIFY(w.SaveDocumentAs());
    QCOMPARE(dialogs_->proposedNames.last(), QString(30, QChar(0x3042)) + ".txt");
    QCOMPARE(w.DocumentPath(), target);
    QCOMPARE(w.windowTitle(), target + U("-ルモラエディタ Ver1.42"));
    QVERIFY(!w.Editor(1)->Model().Modified());
  }

  void backupsBeforeOverwriting() {
    const QString report = dir_->path() + "/report.txt";
    const QString csv = dir_->path() + "/report.csv";
    WriteBytes(report, "old report\r\n");
    WriteBytes(csv, "old csv\r\n");
    TLumoraEditor w({}, dialogs_.get());
    w.Settings().MakeBackUp = true;
    w.OpenDocument(report);
    w.Editor(1)->ReplaceSelection("new ");
    QVERIFY(w.SaveDocument());
    QCOMPARE(ReadBytes(dir_->path() + "/report.BAK"), QByteArray("old report\r\n"));
    QCOMPARE(ReadBytes(report), QByteArray("new old report\r\n"));
    TLumoraEditor w2({}, dialogs_.get());
    w2.Settings().MakeBackUp = true;
    w2.OpenDocument(csv);
    QVERIFY(w2.SaveDocument());
    QCOMPARE(ReadBytes(dir_->path() + "/report.BAK"), QByteArray("old csv\r\n"));
  }

  void refusedAndMissingFiles() {
    const QString bin = dir_->path() + "/a.bin";
    WriteBytes(bin, QByteArray("MZ") + QByteArray(30, '\0'));
    TLumoraEditor w({}, dialogs_.get());
    dialogs_->answers << TAnswer::Yes;
    w.LoadDocument(bin);
    QCOMPARE(dialogs_->asked.last().kind, TMsgKind::Warning);
    QCOMPARE(dialogs_->asked.last().buttons, TButtons::Yes);
    QVERIFY(dialogs_->LastText().startsWith(U("テキストファイルではないか，不明なファイルタイプです。")));
    QCOMPARE(w.DocumentPath(), U("無題"));
    dialogs_->answers << TAnswer::Ok;
    w.LoadDocument(dir_->path() + "/none.txt");
    QCOMPARE(dialogs_->beeps, 1);
    QCOMPARE(dialogs_->LastText(), dir_->path() + "/none.txt\r" + U("が見つかりません"));
  }

  void aFailedSaveKeepsTheDocumentModified() {
    TLumoraEditor w({}, dialogs_.get());
    w.Editor(1)->ReplaceSelection("text");
    dialogs_->saveAnswers << dir_->path() + "/no/such/folder/x.txt";
    dialogs_->answers << TAnswer::Ok;
    QVERIFY(!w.SaveDocumentAs());
    QVERIFY(dialogs_->LastText().endsWith(
        U("を保存できませんでした。\r読み取り専用になっているか，ファイル名が正しくありません。確認してください。")));
    QVERIFY(w.Editor(1)->Model().Modified());
    QCOMPARE(w.DocumentPath(), U("無題"));
  }

  void closeQuestions() {
    TLumoraEditor w({}, dialogs_.get());
    w.show();
    w.Editor(1)->ReplaceSelection("unsaved");
    dialogs_->answers << TAnswer::Cancel;
    QVERIFY(!w.close());
    QCOMPARE(dialogs_->LastText(), U("編集中のファイルを保存しますか？"));
    QVERIFY(w.isVisible());
    dialogs_->answers << TAnswer::No;
    QVERIFY(w.close());
  }

  void closeCommandEmptiesTheWindow() {
    const QString file = dir_->path() + "/c.txt";
    WriteBytes(file, "abc\r\n");
    TLumoraEditor w({}, dialogs_.get());
    w.OpenDocument(file);
    w.Editor(1)->ReplaceSelection("x");
    dialogs_->answers << TAnswer::No;
    w.Action("FileClose")->trigger();
    QCOMPARE(dialogs_->LastText(), U("編集しているファイルを保存しますか？"));
    QCOMPARE(w.DocumentPath(), U("無題"));
    QCOMPARE(w.Editor(1)->Model().TextLength(), std::size_t{0});
    QCOMPARE(w.StatusText(2), QString("ASCII/CRLF"));  // keeps its value
    QVERIFY(!w.Action("KcodeSJIS")->isEnabled());
    QCOMPARE(ReadBytes(file), QByteArray("abc\r\n"));
  }

  void outsideChangeIsOfferedUntilReloaded() {
    const QString file = dir_->path() + "/o.txt";
    WriteBytes(file, "first\r\n");
    TLumoraEditor w({}, dialogs_.get());
    w.OpenDocument(file);
    w.CheckOutsideChange();
    QCOMPARE(dialogs_->asked.size(), 0);  // nothing changed
    WriteBytes(file, "second version\r\n");
    struct utimbuf later {
      time(nullptr) + 5, time(nullptr) + 5
    };
    ::utime(QFile::encodeName(file).constData(), &later);
    dialogs_->answers << TAnswer::Cancel << TAnswer::Ok;
    w.CheckOutsideChange();
    QCOMPARE(dialogs_->LastText(),
             U("編集中のファイルが，ほかのアプリケーションで変更されました。\r現在の変更を破棄して読み込み直しますか？"));
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("first\r\n"));
    w.CheckOutsideChange();  // asked again
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("second version\r\n"));
    w.CheckOutsideChange();
    QCOMPARE(dialogs_->asked.size(), 2);
  }

  void droppedFilesAndNewCopies() {
    // A stand-in for the program records how it is started.
    const QString log = dir_->path() + "/started.log";
    const QString fake = dir_->path() + "/fake-lumora";
    WriteBytes(fake, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\n").toUtf8());
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList files;
    for (const char* name : {"one.txt", "two words.txt", "three.txt"}) {
      WriteBytes(dir_->path() + "/" + name, name);
      files << dir_->path() + "/" + name;
    }
    TLumoraEditor w({}, dialogs_.get());
    w.SetProgramPath(fake);
    w.OpenDroppedFiles(files);
    QCOMPARE(w.DocumentPath(), files[0]);  // the first opens here
    QTRY_COMPARE(QString::fromUtf8(ReadBytes(log)), files[1] + "\n");  // the second in a new copy; the third is ignored
  }

  void caretStatusAndInsertKey() {
    TLumoraEditor w({}, dialogs_.get());
    w.show();
    w.Editor(1)->SetWrapToWindow(false);
    w.Editor(1)->SetWrapWidth(10);
    w.Editor(1)->SetText("0123456789abcdefghij\r\nx");
    w.Editor(1)->Model().SetCaretRowCol(1, 3);
    w.Editor(1)->Refresh();
    QCOMPARE(w.StatusText(0), U(" 桁4：行2"));
    editor::LeftbarOptions bar = w.Editor(1)->Leftbar();
    bar.Visible = true;
    bar.NumberMode = editor::nmLine;
    w.Editor(1)->SetLeftbar(bar);
    w.Editor(1)->Model().SetCaretRowCol(1, 4);
    w.Editor(1)->Refresh();
    QCOMPARE(w.StatusText(0), U(" 桁5：行1"));  // a continuation row counts as its file line
    w.Editor(1)->setFocus();
    QTest::keyClick(w.Editor(1), Qt::Key_Insert);
    QCOMPARE(w.StatusText(1), U("上書き"));
    QTest::keyClick(w.Editor(1), Qt::Key_Insert);
    QCOMPARE(w.StatusText(1), U("挿入"));
  }

  void boxModeCheckFollowsTheEditor() {
    TLumoraEditor w({}, dialogs_.get());
    QAction* box = w.Action("EditBoxMode");
    box->trigger();
    QVERIFY(box->isChecked());
    QVERIFY(w.Editor(1)->BoxMode());
    w.Editor(1)->SetText("abc abc");
    w.Editor(1)->SelectAll();  // leaves box mode
    QVERIFY(!box->isChecked());
    w.Editor(1)->SetBoxMode(true);
    QVERIFY(box->isChecked());
  }

  void hidingTheCodePanelWidensTheWrap() {
    TLumoraEditor w({}, dialogs_.get());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    editor::TEditor* e = w.Editor(1);
    QVERIFY(e->WrapToWindow());
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    const int width = e->width();
    const int before = e->WrapWidth();
    w.Action("CodePanelOnOFF")->trigger();
    QVERIFY(!w.CodePanel()->isVisible());
    // The splitter gives the editor the panel's room when it lays out again.
    QTRY_VERIFY(e->width() > width);
    QVERIFY2(e->WrapWidth() > before, qPrintable(QString("%1 -> %2").arg(before).arg(e->WrapWidth())));
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    QCOMPARE(e->horizontalScrollBar()->maximum(), 0);
  }

  void layoutAndAboutBox() {
    TLumoraEditor w({}, dialogs_.get());
    QStringList tabs;
    for (int i = 0; i < w.ToolPanel()->count(); ++i) tabs << w.ToolPanel()->tabText(i);
    QCOMPARE(tabs, (QStringList{U("インスタントインデックス"), U("文書内 語群捕捉"), U("ファイル横断検索"), U("一括辞書検索")}));
    QStringList codeTabs;
    for (int i = 0; i < w.CodePanel()->count(); ++i) codeTabs << w.CodePanel()->tabText(i);
    QCOMPARE(codeTabs, (QStringList{U("コード"), U("辞書"), U("漢字"), U("ソナー")}));
    for (int n = 1; n <= 5; ++n) QCOMPARE(w.Editor(n)->objectName(), QString("Editor%1").arg(n));
    QCOMPARE(FormatThousands(1234567), QString("1,234,567"));
    QVERIFY(ReadMemoryFigures().totalKb > 0);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString cfg_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
};

QTEST_MAIN(LumoraEditorTest)
#include "lumoraeditor_test.moc"
