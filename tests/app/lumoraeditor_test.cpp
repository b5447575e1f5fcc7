#include "app/shell/lumoraeditor.h"

#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLocalSocket>
#include <QMessageBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTabBar>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLocale>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QMenuBar>
#include <QMenu>
#include <QRadioButton>
#include <QCheckBox>
#include <QTest>
#include <functional>

#include "app/document/printing.h"
#include "app/document/recentdocs.h"
#include "app/document/savefileoption.h"
#include "app/shell/aboutbox.h"
#include "app/shell/qttranslation.h"
#include "child_process.h"
#include "core/document/safewrite.h"
#include "core/shell/profilefile.h"
#include "core/text/cp932.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

// Gives an empty array for a missing file as well as for an empty one, so a polling comparison can
// start before another process has made the file.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the UTF-8 of the source text and gives the Shift_JIS bytes a file would hold.
QByteArray Sjis(const char* utf8) { return QByteArray::fromStdString(Utf8ToSjis(utf8)); }

QString U(const char* s) { return QString::fromUtf8(s); }

// A settings file written by the test: dated an hour ahead, so that it is
// newer than the program however recently that was built.
void WriteSettingsFile(const QString& path, const QByteArray& text) {
  // The first window of a test has not made the settings folder yet, so it is made here.
  QDir().mkpath(QFileInfo(path).absolutePath());
  WriteBytes(path, text);
  struct utimbuf ahead {
    time(nullptr) + 3600, time(nullptr) + 3600
  };
  // A failed comparison in a helper records the failure but leaves only the helper; the calling
  // test goes on.
  QCOMPARE(::utime(QFile::encodeName(path).constData(), &ahead), 0);
}

}  // namespace

class LumoraEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test. Replacing the old folder object deletes the folder of the previous
  // test, so no settings or documents carry over.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    cfg_ = dir_->path() + "/cfg/lumora";
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
  }
  // Runs after each test, also after a failed one. A question for which no answer was prepared
  // fails the test here, so tests need not check for stray boxes themselves.
  void cleanup() {
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  void firstStartCreatesTheSettingsFile() {
    const QDate before = QDate::currentDate();
    TLumoraEditor w({}, dialogs_->Seams());
    const QDate after = QDate::currentDate();  // the day may turn meanwhile
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    QVERIFY(QFile::exists(ini));
    // Read through a separate object, so the values come from the disk and not from the window's
    // memory.
    TProfileFile f(ini.toStdString());
    for (const char* key : {"StartIME", "WindowAdjust", "CodePanel", "ToolPanel", "SubFolder", "DetectUtf8First"}) {
      // The default is empty, so a key that was not written fails instead of passing by its
      // default.
      QCOMPARE(QString::fromStdString(f.ReadString("Setting", key, "")), QString("1"));
    }
    QVERIFY(f.Read("MainEditor", "Data_c").has_value());
    QCOMPARE(w.windowTitle(), U("無題-ルモラエディタ Ver1.42"));
    // A new document is saved as the locale's text is kept.
    QCOMPARE(w.StatusText(2), QString(LocaleUsesUtf8() ? "UTF/LF" : "SJIS/CRLF"));
    QCOMPARE(w.StatusText(1), U("挿入"));
    // Month and day without leading zeros.
    const auto monthDay = [](const QDate& d) { return QString::number(d.month()) + "/" + QString::number(d.day()); };
    QVERIFY2(w.StatusText(3) == monthDay(before) || w.StatusText(3) == monthDay(after), qPrintable(w.StatusText(3)));
    QVERIFY(w.SplashSteps().contains(U("Iniファイルの読み込み")));
    QVERIFY(dialogs_->asked.isEmpty());  // a new settings file is newer than the program: no reset question
  }

  // Works on the size calculation alone, without a window, so that screens other than the one at
  // hand can be tried.
  void firstStartSizesFollowTheFontAndScreen() {
    struct Case {
      int font;
      QSize screen;
    } cases[] = {{12, {1024, 768}}, {13, {1920, 1080}}, {24, {1920, 1080}}, {16, {800, 600}}, {40, {1280, 800}}};
    for (const Case& c : cases) {
      const TFirstSizes s = FirstStartSizes(c.font, c.screen);
      const QString what = QString("font %1, screen %2x%3").arg(c.font).arg(c.screen.width()).arg(c.screen.height());
      // Never smaller than the design where the screen has room, never off the screen.
      QVERIFY2(s.window.width() >= std::min(755, c.screen.width() * 9 / 10), qPrintable(what));
      // The lower bound gives way on small screens: on 800 by 600 the width needs min(755, 720) =
      // 720, while the height still needs min(507, 540) = 507.
      QVERIFY2(s.window.height() >= std::min(507, c.screen.height() * 9 / 10), qPrintable(what));
      QVERIFY2(s.window.width() <= c.screen.width() && s.window.height() <= c.screen.height(), qPrintable(what));
      // At least two thirds of the screen's area, and the editor keeps the larger share.
      QVERIFY2(s.window.width() * s.window.height() * 3 >= c.screen.width() * c.screen.height() * 2, qPrintable(what));
      // Products replace fractions here: the tool panel has to stay below half of the window's
      // height, and the code panel below a third of its width.
      QVERIFY2(s.toolPanel * 2 < s.window.height(), qPrintable(what));
      QVERIFY2(s.codePanel * 3 < s.window.width(), qPrintable(what));
      // The lists of the tool panel show a useful number of rows.
      QVERIFY2(s.toolPanel >= 240 || s.window.height() < 700, qPrintable(what));
    }
    // A larger font gets a larger tool panel, up to its share.
    QVERIFY(FirstStartSizes(18, {1280, 800}).toolPanel > FirstStartSizes(12, {1280, 800}).toolPanel);
  }

  void firstStartShowsAUsefulEditor() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Every tab stays in sight, also after the dictionary tab's caption grew.
    w.Part<QTabWidget>("CodePanel")->setTabText(1, "Dic Search");
    for (const QTabWidget* tabs : {w.Part<QTabWidget>("CodePanel"), w.Part<QTabWidget>("ToolPanel")}) {
      const QTabBar* bar = tabs->tabBar();
      for (int i = 0; i < bar->count(); ++i) {
        // A tab bar that is too narrow scrolls tabs out of view; their rectangles then lie outside
        // the bar's own.
        QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(tabs->tabText(i)));
      }
    }
    // Twelve rows is the least the editor may show on the first start, with both panels open.
    QVERIFY2(w.Editor(1)->VisibleRows() >= 12, qPrintable(QString::number(w.Editor(1)->VisibleRows())));
    QVERIFY(w.Part<QTabWidget>("ToolPanel")->height() < w.Editor(1)->height());
    QVERIFY(w.Part<QTabWidget>("CodePanel")->width() < w.Editor(1)->width());
  }

  // Arranging copies side by side or above each other gives each a narrow
  // or low slot; a window that will not shrink into it overlaps its neighbour.
  void theWindowFitsTheSlotsOfAnArrangement() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The slots are a third of 1280 (426 wide), a quarter of 1024 (256 wide) and a quarter of 768
    // (192 high).
    for (const QSize slot : {QSize(1280 / 3, 760), QSize(1024 / 4, 740), QSize(1200, 768 / 4)}) {
      w.resize(slot);
      QTest::qWait(10);
      // A minimum size of the window or of anything in its layout would hold resize() back, and
      // the sizes would differ.
      QCOMPARE(w.size(), slot);
    }
  }

  // The first window lives in its own block, so it is closed and destroyed before the second one
  // reads the settings.
  void settingsSurviveARestart() {
    {
      TLumoraEditor w({}, dialogs_->Seams());
      w.show();
      w.resize(700, 480);
      w.move(40, 50);
      // Lets the window system's answers to the resize and the move arrive before the geometry is
      // stored.
      QTest::qWait(10);
      w.Action("ToolPanelOnOff")->trigger();  // hides, and writes the quick settings
      editor::LeftbarOptions bar = w.Editor(1)->Leftbar();
      bar.Visible = true;
      bar.NumberMode = editor::nmLine;
      w.Editor(1)->SetLeftbar(bar);
      QVERIFY(w.close());
    }
    TLumoraEditor w2({}, dialogs_->Seams());
    // The second window is not shown, so position and size must already be restored by its
    // constructor.
    QCOMPARE(w2.pos(), QPoint(40, 50));
    QCOMPARE(w2.size(), QSize(700, 480));
    QVERIFY(!w2.Action("ToolPanelOnOff")->isChecked());
    // Only the tool panel was hidden; the code panel must not be stored as hidden along with it.
    QVERIFY(w2.Action("CodePanelOnOFF")->isChecked());
    QVERIFY(w2.Editor(1)->Leftbar().Visible);
    QCOMPARE(w2.Editor(1)->Leftbar().NumberMode, editor::nmLine);
  }

  // The file exists but lacks most keys, which is a different case from a first start: there
  // SubFolder is written as 1, here the missing key reads as false.
  void missingKeysKeepTheBuiltInState() {
    QDir().mkpath(cfg_);
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    // Each entry is a case of its own: a colour number of 7 that must come out as 0, an empty
    // number that must fall back to 30, and a stored state that must maximise the window.
    WriteSettingsFile(ini, "[Setting]\nEditorBKColor=7\nGrepLeft=\n[Size]\nMainState=1\n");
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(w.Action("CodePanelOnOFF")->isChecked());  // missing: the panel shows
    QVERIFY(!w.Settings().SubFolder);                  // missing boolean: false
    QCOMPARE(w.Settings().GrepLeft, 30);
    QCOMPARE(w.Settings().EditorBKColor, 0);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
  }

  // Tries two unreadable settings files. Each time the window must start with its built-in state,
  // say so once, and write nothing, although hiding a panel and closing would normally both write.
  void anUnreadableSettingsFileIsLeftAlone() {
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    const QString doc = dir_->path() + "/doc.txt";
    WriteBytes(doc, "text\r\n");
    // The makers run in this order because the second first removes the folder that the first put
    // in place.
    const QList<std::function<void()>> makers = {
        [&] { QVERIFY(QDir().mkpath(ini)); },  // a folder
        [&] {                                   // too large to be a settings file
          QDir().rmdir(ini);
          WriteBytes(ini, "[Setting]\nToolPanel=0\n");
          // One byte over the limit is the smallest size that has to be refused.
          QVERIFY(QFile::resize(ini, qint64(TProfileFile::kSizeLimit) + 1));
        },
    };
    for (const auto& make : makers) {
      make();
      // Inode, size and time are kept for the comparison: a replacement by rename would change the
      // inode, a write in place the size or the time.
      struct stat before {};
      QCOMPARE(::stat(QFile::encodeName(ini).constData(), &before), 0);
      // Both rounds share one dialog script, so the first round's warning must not count in the
      // second.
      dialogs_->asked.clear();
      {
        TLumoraEditor w({doc}, dialogs_->Seams());
        QVERIFY(!w.StartupFailed());
        QVERIFY(w.SettingsUnreadable());
        QCOMPARE(w.DocumentPath(), doc);  // the command line is still carried out
        QVERIFY(w.Action("ToolPanelOnOff")->isChecked());  // the built-in state
        w.Action("ToolPanelOnOff")->trigger();              // would write the quick settings
        QVERIFY(w.close());                                 // would write all settings
      }
      QCOMPARE(dialogs_->asked.size(), 1);  // said once
      QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
      QVERIFY(dialogs_->asked[0].text.startsWith(U("設定ファイルを読み込めません。\r") + ini + "\r"));
      struct stat after {};
      QCOMPARE(::stat(QFile::encodeName(ini).constData(), &after), 0);
      QCOMPARE(after.st_ino, before.st_ino);
      QCOMPARE(after.st_size, before.st_size);
      QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
  }

  // A plain file stands where the settings folder belongs, so the folder cannot be made, and the
  // text must name that path.
  void aUserFolderThatCannotBeMadeIsReported() {
    QDir().mkpath(dir_->path() + "/cfg");
    WriteBytes(dir_->path() + "/cfg/lumora", "a file, not a folder");
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(w.StartupFailed());
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Error);
    QCOMPARE(dialogs_->asked[0].text, cfg_ + U("を作成できません。"));
  }

  // The tests differ in what they count: /JL= counts the file's lines, /J= the rows on the screen,
  // and -je goes to the end. Numbers on the command line start at 1, rows and lines in the model
  // at 0, so 10 becomes 9.
  void commandLineJumps() {
    QString text;
    for (int i = 1; i <= 20; ++i) text += QString("line %1 ").arg(i).repeated(12) + "\r\n";
    const QString file = dir_->path() + "/jump.txt";
    WriteBytes(file, text.toUtf8());
    {
      TLumoraEditor w({"/JL=10", file}, dialogs_->Seams());
      w.resize(500, 400);
      const auto& doc = w.Editor(1)->Model().Document();
      // Before the window shows, the place is checked by line, whatever the current wrap makes of
      // the rows.
      QCOMPARE(w.Editor(1)->CaretRow(), doc.FirstRowOfLine(9));
      QCOMPARE(w.DocumentPath(), ExpandLongPathName(file));
      // Once the window shows and the lines wrap to it, the caret is still at
      // the tenth line's start, a later row.
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QTRY_VERIFY(!w.Editor(1)->LayoutPending());
      QCOMPARE(w.Editor(1)->Model().CaretOffset(), doc.LineStart(9));
      // The nine lines before it now wrap, so the tenth line starts further down than row 9.
      QVERIFY(w.Editor(1)->CaretRow() > 9);
    }
    {
      TLumoraEditor w({"/J=10", file}, dialogs_->Seams());
      QCOMPARE(w.Editor(1)->CaretRow(), std::size_t{9});
    }
    {
      TLumoraEditor w({"-je", file}, dialogs_->Seams());
      QCOMPARE(w.Editor(1)->Model().CaretOffset(), w.Editor(1)->Model().TextLength());
    }
    // A jump option without a usable number stops the rest from being carried out: the valid file
    // after it is not opened either.
    for (const char* bad : {"/J=abc", "/J"}) {
      TLumoraEditor w({bad, file}, dialogs_->Seams());
      QCOMPARE(w.DocumentPath(), U("無題"));
      QCOMPARE(w.Editor(1)->Model().TextLength(), std::size_t{0});
    }
  }

  // Opening a file sets the code shown, the title, the recent files and the reload commands
  // together. The command for the code in force is disabled, since reloading with it would change
  // nothing.
  void loadShowsTheCodeAndEnablesTheOtherReloads() {
    const QString file = dir_->path() + "/euc.txt";
    WriteBytes(file, "\xC6\xFC\xCB\xDC\xB8\xEC\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(!w.Action("ReloadwithChar")->isEnabled());
    w.Document().OpenDocument(file);
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), U("日本語\r\n"));
    QCOMPARE(w.StatusText(2), QString("EUC/CRLF"));
    QCOMPARE(w.windowTitle(), file + U("-ルモラエディタ Ver1.42"));
    QVERIFY(w.Action("ReloadwithChar")->isEnabled());
    QVERIFY(!w.Action("KCodeEUC")->isEnabled());
    QVERIFY(w.Action("KcodeSJIS")->isEnabled());
    QCOMPARE(w.RecentFiles()[0], file.toStdString());
    QCOMPARE(RecentlyUsedDocuments(), QStringList{file});  // the desktop's list too
    // The window itself is on the list, so one means that no other copy was found.
    QCOMPARE(w.CollectLumoraWindows().size(), 1);
    QVERIFY(!w.Editor(1)->Model().Modified());

    // Reloading as Shift_JIS shows SJIS, but the next plain save keeps EUC.
    w.Action("KcodeSJIS")->trigger();
    QCOMPARE(w.StatusText(2), QString("SJIS/CRLF"));
    QVERIFY(!w.Action("KcodeSJIS")->isEnabled());
    QVERIFY(w.Action("KCodeEUC")->isEnabled());
    // Back to EUC before the edit, so that the text is decoded properly when it is saved.
    w.Action("KCodeEUC")->trigger();
    w.Editor(1)->Model().SetCaretOffset(0);
    w.Editor(1)->ReplaceSelection("新");
    QVERIFY(w.Document().SaveDocument());
    // The new character comes out in EUC too, so the save used the file's own code for what was
    // typed.
    QCOMPARE(ReadBytes(file), QByteArray("\xBF\xB7\xC6\xFC\xCB\xDC\xB8\xEC\r\n"));
  }

  // Bytes that stand for no character have to be kept somehow while the text is edited, or saving
  // would silently change parts of the file the user did not touch.
  void aFileWithBytesThatDoNotDecodeSavesBackUnchanged() {
    const QString file = dir_->path() + "/stray.txt";
    // The 0x82 opens a two-byte character in Shift_JIS but a line end follows, which cannot be its
    // second half; the line end must still be seen as one.
    const QByteArray bytes = Sjis("前の行\r\n") + QByteArray("\x82\r\n\x85\x40\xED\x40\xFF") + Sjis("後ろ\r\n");
    WriteBytes(file, bytes);
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    QCOMPARE(w.StatusText(2), QString("SJIS/CRLF"));
    w.Editor(1)->Model().SetCaretOffset(0);
    w.Editor(1)->ReplaceSelection("x");
    // The edit and its undo send the text through the editor's change path before the save, with
    // the content the same as before.
    w.Editor(1)->Undo();
    QVERIFY(w.Document().SaveDocument());
    QCOMPARE(ReadBytes(file), bytes);
  }

  // The same command is tried twice: No must leave text and state alone, Yes must reload and clear
  // the modified state.
  void reloadAsksBeforeDroppingChanges() {
    const QString file = dir_->path() + "/r.txt";
    WriteBytes(file, Sjis("元の文\r\n"));
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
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

  // Saves one document again and again with different choices. Each save becomes the starting
  // point of the next, so the order of the cases matters for what the dialog is expected to show.
  void saveWithEachCodeAndLineEnd() {
    const QString file = dir_->path() + "/codes.txt";
    WriteBytes(file, Sjis("漢字とｶﾅ\r\n二行目\r\n"));
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    // The numbers are the positions in the dialog. For the line end, the expected bytes show 0 as
    // CR LF, 1 as CR and 2 as LF. The UTF-16 case takes 24 bytes: 12 units for the two lines with
    // their ends, two bytes each.
    struct Case {
      int code, eol;
      QByteArray bytes;
      const char* status;
    } cases[] = {
        {0, 2, Sjis("漢字とｶﾅ\n二行目\n"), "SJIS/LF"},
        {2, 1, QByteArray("\xB4\xC1\xBB\xFA\xA4\xC8\x8E\xB6\x8E\xC5\r\xC6\xF3\xB9\xD4\xCC\xDC\r"), "EUC/CR"},
        {3, 0, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"漢字とｶﾅ\r\n二行目\r\n"), 24), "Unicode/CRLF"},
        {4, 2, QByteArray("\xEF\xBB\xBF") + U("漢字とｶﾅ\n二行目\n").toUtf8(), "UTF/LF"},
        {5, 2, U("漢字とｶﾅ\n二行目\n").toUtf8(), "UTF/LF"},  // UTF-8 without a mark
        {4, 0, QByteArray("\xEF\xBB\xBF") + U("漢字とｶﾅ\r\n二行目\r\n").toUtf8(), "UTF/CRLF"},
    };
    int shownCode = 0, shownEol = 0;  // the file was Shift_JIS with CR LF
    for (const auto& c : cases) {
      // The third number is 0 for saving over the same file; another test uses 1 for saving under
      // a new name.
      dialogs_->optionAnswers << TSaveFileOptionChoice{c.code, c.eol, 0};
      w.Action("FileSaveSpecifyKCode")->trigger();
      QCOMPARE(ReadBytes(file), c.bytes);
      QCOMPARE(w.StatusText(2), QString(c.status));
      // The dialog opens on the save code and line end in force.
      QCOMPARE(dialogs_->optionShown.last().code, shownCode);
      QCOMPARE(dialogs_->optionShown.last().lineEnd, shownEol);
      // What was chosen now is what the dialog has to open on in the next round.
      shownCode = c.code;
      shownEol = c.eol;
    }
    // JIS cannot hold half-width katakana: the window asks first, saying they
    // become full-width, and that nothing is lost.
    dialogs_->optionAnswers << TSaveFileOptionChoice{1, 0, 0};
    dialogs_->answers << TAnswer::No;
    w.Action("FileSaveSpecifyKCode")->trigger();
    QVERIFY(dialogs_->LastText().contains(U("半角カナ 2 文字は全角カナになります")));
    QVERIFY(!dialogs_->LastText().contains(U("表せない文字")));
    // After a No the file must still hold what the last case wrote.
    QCOMPARE(ReadBytes(file), cases[5].bytes);  // untouched
    // What is really lost is counted apart and named.
    w.Editor(1)->Model().Select(0, 0);
    // Three characters but two different ones, so the count and the list of names differ. The
    // middle one lies outside the basic plane, where counting UTF-16 units would give four.
    w.Editor(1)->ReplaceSelection("¥𠮷¥");
    dialogs_->answers << TAnswer::No;
    QVERIFY(!w.Document().SaveDocument());
    QVERIFY2(dialogs_->LastText().contains(U("表せない文字が 3 文字あります（「¥」「𠮷」）")),
             qPrintable(dialogs_->LastText()));
    QVERIFY(dialogs_->LastText().contains(U("半角カナ 2 文字は全角カナになります")));
    // Takes the three characters out again, so that the next save has only the katakana to ask
    // about.
    w.Editor(1)->Undo();
    QCOMPARE(w.Document().SaveCodeKind(), TCodeKind::Jis83);  // the dialog's choice stays
    dialogs_->answers << TAnswer::Yes;
    QVERIFY(w.Document().SaveDocument());
    // The two katakana are now full-width, and each line switches back to the single-byte set
    // before its line end.
    QCOMPARE(ReadBytes(file), QByteArray("\x1b$B4A;z$H%+%J\x1b(J\r\n\x1b$BFs9TL\\\x1b(J\r\n"));
    // Cancel changes nothing.
    w.Action("FileSaveSpecifyKCode")->trigger();
    // No choice was queued, so the dialog counts as cancelled.
    QCOMPARE(w.Document().SaveCodeKind(), TCodeKind::Jis83);
  }

  // Qt's own file dialog shows its size, type and date columns whole at its
  // first size.
  void theFileDialogsColumnsShowTheirTexts() {
    WriteBytes(dir_->path() + "/a file.txt", QByteArray(123456, 'x'));
    for (const bool save : {false, true}) {
      // Set at the end of the timer's function, so it stays false if a check inside it failed or
      // the dialog did not come up.
      bool checked = false;
      // Queued before the dialog opens: the call that shows it blocks, and its event loop then
      // fires the timer.
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        QVERIFY(view);
        const QFontMetrics fm(view->font());
        // A two-digit month, day, hour and minute, to get a long form of the short date.
        const QString date = QLocale().toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59)), QLocale::ShortFormat);
        // Type names are the desktop's ("CMake source code", "plain text document").
        const int needed[] = {0, fm.horizontalAdvance("120.6 KiB"), fm.horizontalAdvance("CMake source code"),
                              fm.horizontalAdvance(date)};
        // Starts at 1 because the name column is compared with the file's own name afterwards.
        for (int c = 1; c <= 3; ++c) {
          QVERIFY2(view->header()->sectionSize(c) > needed[c],
                   qPrintable(QString("column %1: %2 <= %3").arg(c).arg(view->header()->sectionSize(c)).arg(needed[c])));
        }
        QVERIFY(view->header()->sectionSize(0) > fm.horizontalAdvance("a file.txt"));
        // The side bar's places are readable too.
        auto* sidebar = dialog->findChild<QAbstractItemView*>("sidebar");
        QVERIFY(sidebar && sidebar->model());
        for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
          const QString place = sidebar->model()->index(r, 0).data().toString();
          QVERIFY2(sidebar->width() > fm.horizontalAdvance(place) + 16, qPrintable(place));
        }
        checked = true;
        // Closes the dialog, which lets the blocking call below return.
        dialog->reject();
      });
      TQtDocumentDialogs dialogs;
      if (save) dialogs.SaveFileName(nullptr, dir_->path() + "/new.txt", "*.txt");
      else dialogs.OpenFileName(nullptr, dir_->path(), U("テキスト (*.txt)|*.txt"), 0);
      QVERIFY(checked);
    }
  }

  // The proposed name is taken from the first line only, with characters that cannot stand in a
  // file name replaced by underscores.
  void saveAsProposesANameFromTheFirstLine() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.Editor(1)->ReplaceSelection("a/b:c\r\nbody");
    QVERIFY(!w.Document().SaveDocumentAs());  // cancelled
    QCOMPARE(dialogs_->proposedNames.last(), QString("a_b_c.txt"));
    w.Editor(1)->SelectAll();
    w.Editor(1)->ReplaceSelection(QString(40, QChar(0x3042)).toStdString());
    const QString target = dir_->path() + "/chosen.txt";
    dialogs_->saveAnswers << target;
    QVERIFY(w.Document().SaveDocumentAs());
    // Of the 40 characters 30 are kept, and the extension is added after the cut.
    QCOMPARE(dialogs_->proposedNames.last(), QString(30, QChar(0x3042)) + ".txt");
    QCOMPARE(w.DocumentPath(), target);
    QCOMPARE(w.windowTitle(), target + U("-ルモラエディタ Ver1.42"));
    QVERIFY(!w.Editor(1)->Model().Modified());
  }

  void saveAsOfAnUntitledDocumentWithoutANameProposesUntitled() {
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(!w.Document().SaveDocumentAs());  // empty
    w.Editor(1)->ReplaceSelection("  \xE3\x80\x80\r\nbody");  // a first line of blanks only
    QVERIFY(!w.Document().SaveDocumentAs());
    // An empty text and a first line of blanks, the wide Japanese blank among them, must both fall
    // back to the untitled name.
    QCOMPARE(dialogs_->proposedNames, (QStringList{U("無題.txt"), U("無題.txt")}));
  }

  // The program's filters are names and patterns in turn, separated by bars; Qt wants one string
  // with two semicolons between entries. The conversion must not repeat a pattern that the name
  // already gives in parentheses.
  void fileDialogFiltersNameTheirPatternsOnce() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.Editor(1)->ReplaceSelection("x");
    w.Document().SaveDocumentAs();
    QString selected;
    // The index counts from 0, so 1 picks the second entry, the one for CSV.
    QCOMPARE(QtFilter(dialogs_->saveFilters.last(), 1, &selected),
             U("テキストファイル(*.txt);;CSVファイル(*.csv);;すべてのファイル (*)"));
    QCOMPARE(selected, U("CSVファイル(*.csv)"));
    // Qt reads the patterns from the last parentheses, separated by blanks.
    QCOMPARE(QtFilter(U("読み出し可能ファイル(*.txt;*.bat)|*.txt;*.bat|Perl関連（*.pl）|*.pl|Other|*.a;*.b"), 0, nullptr),
             U("読み出し可能ファイル(*.txt *.bat);;Perl関連(*.pl);;Other (*.a *.b)"));
    // Words in parentheses that are no patterns stay part of the name; "*.*"
    // lists every file, also names without a dot.
    QCOMPARE(QtFilter(U("xlsファイル (Excel 2.1)|*.xls|すべて (*.*)|*.*"), 0, nullptr),
             U("xlsファイル (Excel 2.1) (*.xls);;すべて (*)"));
  }

  // 印刷 stands before the printing notice, with no key of its own; the PDF
  // holds the editor's pages, the text as text, and goes through the safe writer.
  void printingAndPdfFromTheFileMenu() {
    TLumoraEditor w({}, dialogs_->Seams());
    // The file menu is the first one of the menu bar.
    QMenu* file = w.menuBar()->actions().first()->menu();
    QStringList captions;
    for (QAction* a : file->actions()) captions << a->text();
    const int print = captions.indexOf(U("印刷(&P)…"));
    QVERIFY2(print >= 0, qPrintable(captions.join('|')));
    QVERIFY2(print < captions.indexOf(QRegularExpression(U("^印刷について.*"))), qPrintable(captions.join("|")));
    QVERIFY(w.Action("FilePrint")->shortcut().isEmpty());
    QCOMPARE(w.Action("SizeSmaller")->shortcut(), QKeySequence("Ctrl+P"));
    // Either place for the mnemonic in the caption is accepted.
    QVERIFY(captions.contains(U("PDF に書き出し(&D)…")) || captions.contains(U("PDF に書き出し…(&D)")));

    const QString doc = dir_->path() + "/memo.txt";
    WriteBytes(doc, U("吾輩は猫である。\n名前はまだ無い。\n").toUtf8());
    w.Document().OpenDocument(doc);
    const QString pdf = dir_->path() + "/memo.pdf";
    // An empty name stands for a cancelled dialog.
    dialogs_->pdfAnswers << "";
    QVERIFY(!w.ExportPdf());  // cancelled: nothing written
    // The proposal is the document's own path with the extension changed.
    QCOMPARE(dialogs_->pdfProposed, QStringList{pdf});
    QVERIFY(!QFile::exists(pdf));
    dialogs_->pdfAnswers << pdf;
    w.Action("FileExportPdf")->trigger();
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    QProcess text;
    // Needs pdftotext on the path; the dash sends the text to standard output. Finding the
    // sentences there proves that the page holds text and not a picture of it.
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(10000));
    const QString got = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(got.contains(U("吾輩は猫である。")) && got.contains(U("名前はまだ無い。")) && got.contains("memo.txt") &&
                 got.contains("1 / 1"),
             qPrintable(got));
    // The print dialog's layout tab: the wrap and the line numbers as chosen.
    TPrintOptions options = PrintOptionsOf(*w.Editor(1), w.PrintTitle());
    QCOMPARE(options.title, QString("memo.txt"));
    // The 40 is the editor's wrap column that the tab offers. In the options, 0 columns stands for
    // wrapping at the page width.
    TPrintLayoutTab tab(options, 40);
    QVERIFY(tab.PageWidth->isChecked() == (options.wrapColumns == 0));
    tab.EditorColumn->click();
    tab.LineNumbers->setChecked(true);
    options = tab.Apply(options);
    QCOMPARE(options.wrapColumns, 40);
    QVERIFY(options.lineNumbers);
    tab.PageWidth->click();
    QCOMPARE(tab.Apply(options).wrapColumns, 0);
    // Without a wrap column in the editor there is nothing to choose, so the button must be
    // disabled.
    QVERIFY(!TPrintLayoutTab(options, 0).EditorColumn->isEnabled());
    // A folder that does not exist: said, nothing written.
    dialogs_->pdfAnswers << dir_->path() + "/no/such/x.pdf";
    QVERIFY(!w.ExportPdf());
    QCOMPARE(dialogs_->Count(TMessageKind::Error), 1);
  }

  // The backup takes the file's name with .BAK in place of the extension, so report.txt and
  // report.csv share report.BAK, and the later save replaces the earlier backup.
  void backupsBeforeOverwriting() {
    const QString report = dir_->path() + "/report.txt";
    const QString csv = dir_->path() + "/report.csv";
    WriteBytes(report, "old report\r\n");
    WriteBytes(csv, "old csv\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.Settings().MakeBackUp = true;
    w.Document().OpenDocument(report);
    w.Editor(1)->ReplaceSelection("new ");
    QVERIFY(w.Document().SaveDocument());
    QCOMPARE(ReadBytes(dir_->path() + "/report.BAK"), QByteArray("old report\r\n"));
    QCOMPARE(ReadBytes(report), QByteArray("new old report\r\n"));
    TLumoraEditor w2({}, dialogs_->Seams());
    w2.Settings().MakeBackUp = true;
    w2.Document().OpenDocument(csv);
    // Saved without an edit, and the backup is made all the same.
    QVERIFY(w2.Document().SaveDocument());
    QCOMPARE(ReadBytes(dir_->path() + "/report.BAK"), QByteArray("old csv\r\n"));
  }

  // Dotfiles keep their own backup, with the original's mode; a file without
  // a write bit is refused as the read-only case, never replaced.
  void dotfileBackupsAndWriteProtectedFiles() {
    const QString bashrc = dir_->path() + "/.bashrc";
    const QString profile = dir_->path() + "/.profile";
    WriteBytes(bashrc, "export A=1\n");
    WriteBytes(profile, "export B=2\n");
    // Only one of the two files is closed to others, so a backup made with default permissions
    // would show.
    QVERIFY(::chmod(QFile::encodeName(bashrc).constData(), 0600) == 0);
    for (const QString& file : {bashrc, profile}) {
      TLumoraEditor w({}, dialogs_->Seams());
      w.Settings().MakeBackUp = true;
      w.Document().OpenDocument(file);
      w.Editor(1)->ReplaceSelection("# ");
      QVERIFY(w.Document().SaveDocument());
    }
    QCOMPARE(ReadBytes(bashrc + ".BAK"), QByteArray("export A=1\n"));
    QCOMPARE(ReadBytes(profile + ".BAK"), QByteArray("export B=2\n"));
    // Qt reports the rights of the owner and those of the current user separately; here they are
    // the same person, so both pairs appear.
    QCOMPARE(QFile::permissions(bashrc + ".BAK"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Replacing the extension as for other files would have given both dotfiles this same name.
    QVERIFY(!QFileInfo::exists(dir_->path() + "/.BAK"));

    const QString locked = dir_->path() + "/locked.txt";
    WriteBytes(locked, "keep me\r\n");
    // A writer that replaces files by rename would need no write permission on the file itself, so
    // the missing write bit has to be looked at before anything is written.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0444) == 0);
    TLumoraEditor w({}, dialogs_->Seams());
    w.Settings().MakeBackUp = true;
    w.Document().OpenDocument(locked);
    w.Editor(1)->ReplaceSelection("lost? ");
    QVERIFY(!w.Document().SaveDocument());
    QVERIFY(dialogs_->LastText().startsWith(
        "\"" + locked + "\"\r" +
        U("を保存できませんでした。\r読み取り専用になっているか，ファイル名が正しくありません。確認してください。")));
    QCOMPARE(ReadBytes(locked), QByteArray("keep me\r\n"));
    // The refusal has to come before the backup step.
    QVERIFY(!QFileInfo::exists(dir_->path() + "/locked.BAK"));
    QVERIFY(w.Editor(1)->Model().Modified());
    // Keeps only the three write bits, which must all still be off.
    QCOMPARE(QFile::permissions(locked) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
  }

  // A save killed halfway through a hard-linked file: opening the file again
  // says so and shows the content from before that save.
  void aSaveCutOffByACrashIsUndoneWhenTheFileOpens() {
    const QString doc = dir_->path() + "/linked.txt";
    QByteArray old;
    while (old.size() < 20000) old += "before the crash\r\n";
    // The loop stops at the first whole line past 20000 bytes: 1112 lines of 18 bytes, 20016 in
    // all.
    WriteBytes(doc, old);
    // The second name is what forces a write in place: a replacement by rename would leave the
    // other name with the old content.
    QVERIFY(::link(QFile::encodeName(doc).constData(), QFile::encodeName(dir_->path() + "/other.txt").constData()) == 0);
    testing_support::TStoppedChild child;
    QVERIFY(child.Start([&] {
      // Set up inside the child and before the write begins, so the process stops itself after
      // 5000 bytes have reached the file.
      safewrite_testing::RunWhenInPlaceWriteReaches(5000, [&] { child.Stop(); });
      WriteWholeFile(doc.toStdString(), std::string(30000, 'N'));
    }));
    QVERIFY(child.Kill());
    // Makes sure the damage is real before the recovery is tested: the file starts with new bytes
    // when the window opens it.
    QVERIFY(ReadBytes(doc).startsWith(QByteArray(5000, 'N')));

    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(doc);
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Information);
    QCOMPARE(dialogs_->LastText(),
             "\"" + doc + "\"\r" + U("は前回の保存が途中で止まっていたため、保存する前の内容に戻しました。"));
    QCOMPARE(ReadBytes(doc), old);
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString::fromLatin1(old));
    // The names begin with a dot, so hidden files must be listed for a leftover to be found.
    QVERIFY(QDir(dir_->path()).entryList({".lumora-*"}, QDir::Hidden | QDir::Files).isEmpty());
  }

  void refusedAndMissingFiles() {
    const QString bin = dir_->path() + "/a.bin";
    // The zero bytes after the first two letters are what no text file would hold.
    WriteBytes(bin, QByteArray("MZ") + QByteArray(30, '\0'));
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().LoadDocument(bin);
    QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Warning);
    QCOMPARE(dialogs_->asked.last().buttons, TButtons::Yes);
    QVERIFY(dialogs_->LastText().startsWith(U("テキストファイルではないか，不明なファイルタイプです。")));
    QCOMPARE(w.DocumentPath(), U("無題"));
    w.Document().LoadDocument(dir_->path() + "/none.txt");
    // The count covers both loads, so the refused file gave no beep and the missing one gave one.
    QCOMPARE(dialogs_->beeps, 1);
    QCOMPARE(dialogs_->LastText(), dir_->path() + "/none.txt\r" + U("が見つかりません"));
  }

  // The target folder does not exist, so the write fails after a name was chosen. The window must
  // not take over that name or count the text as saved.
  void aFailedSaveKeepsTheDocumentModified() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.Editor(1)->ReplaceSelection("text");
    dialogs_->saveAnswers << dir_->path() + "/no/such/folder/x.txt";
    QVERIFY(!w.Document().SaveDocumentAs());
    // The fixed advice, then the system's reason.
    QVERIFY(dialogs_->LastText().contains(
        U("を保存できませんでした。\r読み取り専用になっているか，ファイル名が正しくありません。確認してください。\r（")));
    QVERIFY(dialogs_->LastText().endsWith(U("（ファイルが見つかりません。）")));
    QVERIFY(w.Editor(1)->Model().Modified());
    QCOMPARE(w.DocumentPath(), U("無題"));
  }

  // The same window is closed twice: Cancel keeps it open with its text, No lets it go without
  // saving.
  void closeQuestions() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.show();
    w.Editor(1)->ReplaceSelection("unsaved");
    dialogs_->answers << TAnswer::Cancel;
    QVERIFY(!w.close());
    QCOMPARE(dialogs_->LastText(), U("編集中のファイルを保存しますか？"));
    QVERIFY(w.isVisible());
    dialogs_->answers << TAnswer::No;
    QVERIFY(w.close());
  }

  void theSaveQuestionCanBeCancelled() {
    const QString file = dir_->path() + "/keep.txt";
    WriteBytes(file, "kept\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    w.Editor(1)->ReplaceSelection("edit ");
    const QString edited = QString::fromStdString(w.Editor(1)->Text());
    // Queued on purpose and not to be used: if a command went on after the Cancel, its open dialog
    // would take this answer.
    dialogs_->openAnswers << dir_->path() + "/other.txt";
    // All three commands would replace the text, so each has to ask first and to stop on Cancel.
    for (const char* command : {"FileClose", "OpenMyDocment", "OpenRecentFile"}) {
      dialogs_->answers << TAnswer::Cancel;  // also what a box closed with Esc gives
      w.Action(command)->trigger();
      QCOMPARE(dialogs_->asked.last().buttons, TButtons::YesNoCancel);
      QCOMPARE(dialogs_->LastText(), U("編集しているファイルを保存しますか？"));
      QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), edited);
      QCOMPARE(w.DocumentPath(), file);
      QVERIFY(w.Editor(1)->Model().Modified());
    }
    // The queued name is still there.
    QCOMPARE(dialogs_->openAnswers.size(), 1);  // no open dialog was shown
    QCOMPARE(ReadBytes(file), QByteArray("kept\r\n"));
  }

  void aClosedQuestionBoxIsACancel() {
    // The real boxes: Esc and the close button never answer Yes or No.
    TQtMessageDialogs real;
    for (const bool viaEsc : {true, false}) {
      // The box blocks its caller, so the key or the close has to come from a timer that fires
      // inside the box's event loop.
      QTimer::singleShot(0, [viaEsc] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        if (viaEsc) QTest::keyClick(box, Qt::Key_Escape);
        else box->close();
      });
      QCOMPARE(real.Confirm(nullptr, U("編集しているファイルを保存しますか？"), TButtons::YesNoCancel), TAnswer::Cancel);
    }
  }

  // The command empties the window but does not close it; answering No drops the edit and leaves
  // the file alone.
  void closeCommandEmptiesTheWindow() {
    const QString file = dir_->path() + "/c.txt";
    WriteBytes(file, "abc\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    w.Editor(1)->ReplaceSelection("x");
    dialogs_->answers << TAnswer::No;
    w.Action("FileClose")->trigger();
    QCOMPARE(dialogs_->LastText(), U("編集しているファイルを保存しますか？"));
    QCOMPARE(w.DocumentPath(), U("無題"));
    QCOMPARE(w.Editor(1)->Model().TextLength(), std::size_t{0});
    QCOMPARE(w.StatusText(2), QString("ASCII/CRLF"));  // keeps its value
    // An untitled document has no file to read again, so the reload commands are off.
    QVERIFY(!w.Action("KcodeSJIS")->isEnabled());
    QCOMPARE(ReadBytes(file), QByteArray("abc\r\n"));
  }

  void outsideChangeIsAskedWhenLumoraComesToTheFront() {
    const QString file = dir_->path() + "/o.txt";
    WriteBytes(file, "first\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    // Sends the signals of leaving and returning by hand, since a test cannot rely on another
    // program taking the front. The events are processed afterwards because the question may be
    // put off until then.
    const auto comeBack = [] {
      emit qApp->applicationStateChanged(Qt::ApplicationInactive);
      emit qApp->applicationStateChanged(Qt::ApplicationActive);
      QCoreApplication::processEvents();
    };
    comeBack();
    QCOMPARE(dialogs_->asked.size(), 0);  // nothing changed
    WriteBytes(file, "second version\r\n");
    // Another program's write, a few seconds later: set the time rather than wait.
    struct utimbuf later {
      time(nullptr) + 5, time(nullptr) + 5
    };
    ::utime(QFile::encodeName(file).constData(), &later);
    // Cancel keeps the old text, which also means the file on disk stays different from what the
    // window knows.
    dialogs_->answers << TAnswer::Cancel;
    comeBack();
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->LastText(),
             U("編集中のファイルが，ほかのアプリケーションで変更されました。\r現在の変更を破棄して読み込み直しますか？"));
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("first\r\n"));
    // The question's own box closing activates the window again: no new question.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    QCoreApplication::processEvents();
    QCOMPARE(dialogs_->asked.size(), 1);
    // Coming back to the front asks again; OK reloads, and then all is quiet.
    dialogs_->answers << TAnswer::Ok;
    comeBack();
    QCOMPARE(dialogs_->asked.size(), 2);
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("second version\r\n"));
    // The reload must have taken over the file's new time, or the same change would be asked about
    // again.
    comeBack();
    QCOMPARE(dialogs_->asked.size(), 2);
  }

  // A large file is read aside: the window goes on painting (and handling
  // what is not the user's input) while it comes in, and another open meanwhile
  // goes to a new copy rather than into the loading window.
  void aLargeFileLoadsWhileTheWindowPaints() {
    const QString file = dir_->path() + "/large.txt";
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      const QByteArray line = QString::fromUtf8("大きなファイルの一行です。\r\n").toUtf8();
      QByteArray block;
      while (block.size() < (1 << 20)) block += line;
      // Each block is at least one mebibyte, so the file is a little over 48 and takes long enough
      // to be caught while loading.
      for (int i = 0; i < 48; ++i) f.write(block);
    }
    const QString fake = dir_->path() + "/fake-lumora";
    const QString log = dir_->path() + "/started.log";
    WriteBytes(fake, ("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\n").toUtf8());
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString other = dir_->path() + "/other.txt";
    WriteBytes(other, "other\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.SetProgramPath(fake);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool sawLoading = false;
    // Fires while LoadDocument waits for the reading, so it runs in the middle of the load. It
    // repaints at once and then tries to open a second file.
    QTimer::singleShot(0, &w, [&] {
      sawLoading = w.Document().Loading();
      w.repaint();
      if (sawLoading) w.Document().OpenDocument(other);
    });
    // Although events are handled meanwhile, the call returns only when the document is in place.
    QVERIFY(w.Document().LoadDocument(file));
    QVERIFY(sawLoading);
    QCOMPARE(w.DocumentPath(), file);
    QVERIFY(w.Editor(1)->Model().TextLength() > (40u << 20));
    QTRY_VERIFY(QFile::exists(log));
    // The second file went to a new copy, with its path as the only argument.
    QTRY_COMPARE(QString::fromUtf8(ReadBytes(log)).trimmed(), other);
  }

  // A stored size of two thousand million pixels, a place on a monitor that
  // is gone, a frame another copy asks for that no screen holds: the window
  // stays on the screens and no larger than them.
  void geometryIsFittedToTheScreens() {
    // The area without panels and docks is the measure for all the checks below.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    WriteSettingsFile(cfg_ + "/" + QCoreApplication::applicationName() + ".ini",
                      "[Size]\nMainWidth=2000000000\nMainHeight=2000000000\nMainXPosition=0\nMainYPosition=0\n");
    {
      TLumoraEditor w({}, dialogs_->Seams());
      QVERIFY(w.width() <= screen.width() && w.height() <= screen.height());
    }
    WriteSettingsFile(cfg_ + "/" + QCoreApplication::applicationName() + ".ini",
                      "[Size]\nMainWidth=400\nMainHeight=300\nMainXPosition=-50000\nMainYPosition=90000\n");
    TLumoraEditor w({}, dialogs_->Seams());
    // Checked before the window shows, so the stored place must be corrected at construction.
    QVERIFY(screen.intersects(QRect(w.pos(), w.size())));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Speaks to the window's own socket as another copy would, to send it a frame far larger than
    // the screen.
    QLocalSocket s;
    s.connectToServer(w.Bus().SocketPath());
    QVERIFY(s.waitForConnected(1000));
    s.write("GEOMETRY 0,0,65536,65536\n");
    QVERIFY(s.waitForReadyRead(2000));
    QCOMPARE(s.readLine().trimmed(), QByteArray("OK"));
    // The stored width was 400, so growth proves that the request was carried out and then cut to
    // the screen, not simply ignored.
    QTRY_VERIFY(w.width() > 400);
    QVERIFY(w.frameGeometry().width() <= screen.width() && w.frameGeometry().height() <= screen.height());
  }

  // Files that are not there or are no document are said as such, also from a
  // window that holds text and from the command line; a reload with a chosen
  // code answers an outside change.
  void missingFilesAndOtherNodesAreSaid() {
    const QString fake = dir_->path() + "/fake-lumora";
    const QString log = dir_->path() + "/started.log";
    WriteBytes(fake, ("#!/bin/sh\necho started >> '" + log + "'\n").toUtf8());
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString fifo = dir_->path() + "/pipe.txt";
    // Opening a FIFO for reading waits until someone writes to it, so without a look at the file's
    // type first the test would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString gone = dir_->path() + "/gone.txt";
    {
      TLumoraEditor w({}, dialogs_->Seams());
      w.SetProgramPath(fake);
      w.Document().OpenDocument(fifo);
      QCOMPARE(dialogs_->LastText(),
               fifo + "\r" + U("は通常のファイルではないため，開けません（フォルダー、デバイス、FIFO、ソケットなど）。"));
      QCOMPARE(w.DocumentPath(), U("無題"));
      // A recent file that no longer exists, chosen while the window holds text.
      w.Editor(1)->ReplaceSelection("some text");
      w.Document().OpenDocument(gone);
      QCOMPARE(dialogs_->LastText(), gone + "\r" + U("が見つかりません"));
      // One beep for the FIFO and one for the missing file.
      QCOMPARE(dialogs_->beeps, 2);
      // Gives a copy started by mistake the time to write its log before the file is looked for.
      QTest::qWait(300);
      QVERIFY(!QFile::exists(log));  // no new copy was started for it
      w.Editor(1)->Model().SetModified(false);
    }
    TLumoraEditor fromCommandLine({gone}, dialogs_->Seams());
    QCOMPARE(dialogs_->LastText(), gone + "\r" + U("が見つかりません"));
    QCOMPARE(fromCommandLine.DocumentPath(), U("無題"));

    const QString file = dir_->path() + "/euc.txt";
    WriteBytes(file, "abc\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    WriteBytes(file, "changed\r\n");
    // The time is set ahead, so the change is seen even if both writes fall within one tick of the
    // file system's clock.
    struct utimbuf later {
      time(nullptr) + 5, time(nullptr) + 5
    };
    ::utime(QFile::encodeName(file).constData(), &later);
    QVERIFY(w.Document().ChangedOutside());
    w.Action("KCodeEUC")->trigger();
    QCOMPARE(QString::fromStdString(w.Editor(1)->Text()), QString("changed\r\n"));
    QVERIFY(!w.Document().ChangedOutside());  // no question comes, so the chosen code stays
  }

  void droppedFilesAndNewCopies() {
    // A stand-in for the program records how it is started.
    const QString log = dir_->path() + "/started.log";
    const QString fake = dir_->path() + "/fake-lumora";
    // The quotes around the argument keep a name with a blank in one piece, so it appears as one
    // line of the log.
    WriteBytes(fake, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\n").toUtf8());
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList files;
    for (const char* name : {"one.txt", "two words.txt", "three.txt"}) {
      WriteBytes(dir_->path() + "/" + name, name);
      files << dir_->path() + "/" + name;
    }
    TLumoraEditor w({}, dialogs_->Seams());
    w.SetProgramPath(fake);
    // Three files are dropped, but only two may be opened: the first here and the second
    // elsewhere.
    w.Document().OpenDroppedFiles(files);
    QCOMPARE(w.DocumentPath(), files[0]);  // the first opens here
    QTRY_COMPARE(QString::fromUtf8(ReadBytes(log)), files[1] + "\n");  // the second in a new copy; the third is ignored
  }

  // The program path leads nowhere, so starting it fails at once and the message must name that
  // path.
  void aCopyThatCannotStartIsReported() {
    const QString missing = dir_->path() + "/no-such-program";
    TLumoraEditor w({}, dialogs_->Seams());
    w.SetProgramPath(missing);
    w.Action("FileNew")->trigger();
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Error);
    QCOMPARE(dialogs_->asked[0].text, U("新しいルモラを起動できませんでした。\r") + missing);
  }

  void offTheBusTheUserIsToldOnce() {
    // Neither the runtime folder (open to others) nor the fallback (a file in its place) can be used.
    const QString run = dir_->path() + "/run";
    QVERIFY(QDir().mkpath(run));
    // Others may read and enter the folder with this mode, which is why it has to be turned down
    // as a place for the socket.
    QVERIFY(::chmod(QFile::encodeName(run).constData(), 0755) == 0);
    QVERIFY(QDir().mkpath(cfg_));
    WriteBytes(TInstanceBus::FallbackFolder(), "not a folder");
    TLumoraEditor w({}, dialogs_->Seams());
    // The window itself still starts; only the contact with other copies is missing.
    QVERIFY(!w.Bus().IsListening());
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
    QVERIFY(dialogs_->asked[0].text.startsWith(U("ほかのルモラと連絡するためのフォルダーを使えません。\r") + run + "\r"));
  }

  void caretStatusAndInsertKey() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.show();
    w.Editor(1)->SetWrapToWindow(false);
    w.Editor(1)->SetWrapWidth(10);
    // Wrapped at 10 columns this gives three rows: the digits, the letters a to j, and the x of
    // the second line.
    w.Editor(1)->SetText("0123456789abcdefghij\r\nx");
    w.Editor(1)->Model().SetCaretRowCol(1, 3);
    w.Editor(1)->Refresh();
    // The model counts from 0 and the status bar from 1, so row 1 and column 3 show as row 2 and
    // column 4.
    QCOMPARE(w.StatusText(0), U(" 桁4：行2"));
    editor::LeftbarOptions bar = w.Editor(1)->Leftbar();
    bar.Visible = true;
    bar.NumberMode = editor::nmLine;
    w.Editor(1)->SetLeftbar(bar);
    // The caret is still in the second row, but with line numbers on, the status bar has to name
    // the file's first line.
    w.Editor(1)->Model().SetCaretRowCol(1, 4);
    w.Editor(1)->Refresh();
    QCOMPARE(w.StatusText(0), U(" 桁5：行1"));  // a continuation row counts as its file line
    w.Editor(1)->setFocus();
    QTest::keyClick(w.Editor(1), Qt::Key_Insert);
    QCOMPARE(w.StatusText(1), U("上書き"));
    QTest::keyClick(w.Editor(1), Qt::Key_Insert);
    QCOMPARE(w.StatusText(1), U("挿入"));
  }

  // The check mark has to follow the editor's state from both sides: when the command changes it,
  // and when the editor leaves or enters box mode by itself.
  void boxModeCheckFollowsTheEditor() {
    TLumoraEditor w({}, dialogs_->Seams());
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
    TLumoraEditor w({}, dialogs_->Seams());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    editor::TEditor* e = w.Editor(1);
    QVERIFY(e->WrapToWindow());
    // Wrapping to the window means that the two widths agree, before the panel goes and again
    // after it.
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    const int width = e->width();
    const int before = e->WrapWidth();
    w.Action("CodePanelOnOFF")->trigger();
    QVERIFY(!w.Part<QTabWidget>("CodePanel")->isVisible());
    // The splitter gives the editor the panel's room when it lays out again.
    QTRY_VERIFY(e->width() > width);
    QVERIFY2(e->WrapWidth() > before, qPrintable(QString("%1 -> %2").arg(before).arg(e->WrapWidth())));
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    // Text that wraps to the window leaves nothing to scroll to sideways.
    QCOMPARE(e->horizontalScrollBar()->maximum(), 0);
  }

  void layoutAndAboutBox() {
    TLumoraEditor w({}, dialogs_->Seams());
    QStringList tabs;
    for (int i = 0; i < w.Part<QTabWidget>("ToolPanel")->count(); ++i) tabs << w.Part<QTabWidget>("ToolPanel")->tabText(i);
    QCOMPARE(tabs, (QStringList{U("インスタントインデックス"), U("文書内 語群捕捉"), U("ファイル横断検索"), U("一括辞書検索")}));
    QStringList codeTabs;
    for (int i = 0; i < w.Part<QTabWidget>("CodePanel")->count(); ++i) codeTabs << w.Part<QTabWidget>("CodePanel")->tabText(i);
    QCOMPARE(codeTabs, (QStringList{U("コード"), U("辞書"), U("漢字"), U("ソナー")}));
    for (int n = 1; n <= 5; ++n) QCOMPARE(w.Editor(n)->objectName(), QString("Editor%1").arg(n));
    QCOMPARE(FormatThousands(1234567), QString("1,234,567"));
    QVERIFY(ReadMemoryFigures().totalKb > 0);
  }

  // A file that exists wins over an option of the same form, while "/JL=2", with no such file, is
  // still read as a jump.
  void argumentsThatNameFilesAreFiles() {
    // Relative names that look like jump options: "-je" exists, "-Je.txt" is
    // not an option's shape at all.
    const QString old = QDir::currentPath();
    // The names are relative, so the test's folder has to be the current one. The old folder is
    // put back at the end for the tests that follow.
    QDir::setCurrent(dir_->path());
    WriteBytes(dir_->path() + "/-je", "one\r\ntwo\r\nthree\r\n");
    WriteBytes(dir_->path() + "/-Je.txt", "text\r\n");
    {
      TLumoraEditor w({"/JL=2", "-je"}, dialogs_->Seams());
      QCOMPARE(w.DocumentPath(), dir_->path() + "/-je");
      // One line end lies before the caret, which puts it on the second line.
      QCOMPARE(w.Editor(1)->CaretLineEndsBefore(), std::size_t{1});  // the second line
    }
    {
      TLumoraEditor w({"-Je.txt"}, dialogs_->Seams());
      QCOMPARE(w.DocumentPath(), dir_->path() + "/-Je.txt");
    }
    QDir::setCurrent(old);
  }

  // Whatever is answered, the window closes; the answer decides only whether the clipboard is
  // emptied.
  void exitClosesWhateverTheClipboardAnswer() {
    struct Case {
      TAnswer answer;
      bool cleared;
    } cases[] = {{TAnswer::Yes, true}, {TAnswer::No, false}, {TAnswer::Cancel, false}};
    for (const Case& c : cases) {
      // Set anew for each answer, since a Yes empties it. With 6001 characters it is one over the
      // limit that the last part of the test checks.
      QApplication::clipboard()->setText(QString(6001, 'x'));
      TLumoraEditor w({}, dialogs_->Seams());
      w.show();
      dialogs_->answers << c.answer;
      w.Action("CloseEditor")->trigger();
      QCOMPARE(dialogs_->LastText(), U("クリップボードに大きなデータが残っています。削除しますか"));
      QVERIFY(!w.isVisible());
      QCOMPARE(QApplication::clipboard()->text().isEmpty(), c.cleared);
    }
    // 6000 bytes are not large: no question.
    QApplication::clipboard()->setText(QString(6000, 'x'));
    const int asked = static_cast<int>(dialogs_->asked.size());
    TLumoraEditor w({}, dialogs_->Seams());
    w.show();
    w.Action("CloseEditor")->trigger();
    QVERIFY(!w.isVisible());
    // The count is the same as before, so closing asked nothing.
    QCOMPARE(dialogs_->asked.size(), asked);
  }

  void settingsOlderThanTheProgramOfferAFreshStart() {
    QDir().mkpath(cfg_);
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    struct stat program {};
    // The age is measured against the program file itself, so its time is read first and the
    // settings are dated an hour before it.
    QCOMPARE(::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &program), 0);
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
      // Written again in each round, because the fresh start chosen with Yes drops the entries.
      WriteBytes(ini, "[Files]\nR1=/x/a.txt\nR2=/x/b.txt\n");
      struct utimbuf older {
        program.st_mtime - 3600, program.st_mtime - 3600
      };
      QCOMPARE(::utime(QFile::encodeName(ini).constData(), &older), 0);
      dialogs_->answers << answer;
      TLumoraEditor w({}, dialogs_->Seams());
      QVERIFY(dialogs_->LastText().startsWith(U("iniファイルより，実行ファイルのほうが日付が新しいようです。")));
      QCOMPARE(dialogs_->asked.last().buttons, TButtons::YesNo);
      const bool kept = answer == TAnswer::No;
      QCOMPARE(w.RecentFiles()[0], kept ? std::string("/x/a.txt") : std::string());
      // The choice must have reached the disk as well as the window's memory.
      TProfileFile f(ini.toStdString());
      QCOMPARE(QString::fromStdString(f.ReadString("Files", "R2", "")), kept ? QString("/x/b.txt") : QString());
    }
  }

  void aRecentFileThatCannotBeWrittenIsReported() {
    const QString file = dir_->path() + "/r.txt";
    WriteBytes(file, "text\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    // A folder where the settings file was: no write can replace it.
    const QString ini = QString::fromStdString(w.Ini().IniFileName());
    // The window has made its settings file by now, so it can be swapped for a folder, which a
    // finished file cannot be renamed over.
    QVERIFY(QFile::remove(ini));
    QVERIFY(QDir().mkpath(ini));
    w.Document().OpenDocument(file);
    // The document opens although the list of recent files could not be stored.
    QCOMPARE(w.DocumentPath(), file);
    QCOMPARE(dialogs_->Count(TMessageKind::Error), 1);
    // Removing works only on an empty folder, so this also proves that nothing was left inside it.
    QVERIFY(QDir().rmdir(ini));
  }

  // The choice of UTF-8 without a mark is the document's save code: the
  // next plain save keeps it, and the dialog opens on it again.
  void utf8WithoutAMarkStaysTheSaveCode() {
    const QString file = dir_->path() + "/nomark.txt";
    WriteBytes(file, Sjis("一行\r\n"));
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    // The choice is UTF-8 without a mark and LF, while the file was read as Shift_JIS with CR LF,
    // so both parts of the choice have to be remembered.
    dialogs_->optionAnswers << TSaveFileOptionChoice{5, 2, 0};
    w.Action("FileSaveSpecifyKCode")->trigger();
    QCOMPARE(ReadBytes(file), U("一行\n").toUtf8());
    QVERIFY(ShowActive(w));
    QVERIFY(FocusOn(w.Editor(1)));
    QTest::keyClicks(w.Editor(1), "x");
    w.Action("EditSave")->trigger();
    // Neither a mark nor a CR has come back with the plain save.
    QCOMPARE(ReadBytes(file), U("x一行\n").toUtf8());
    w.Action("FileSaveSpecifyKCode")->trigger();  // cancelled
    QCOMPARE(dialogs_->optionShown.last().code, 5);
  }

  // A file read as ASCII that gains Japanese is written as UTF-8 without a
  // mark, and the status bar says so; the classic rule keeps Shift_JIS.
  void anAsciiFileThatGainsJapaneseIsSavedAsUtf8() {
    // Goes through both detection rules with the same file and the same typed character; only the
    // code of the saved file may differ.
    for (TDetectMode mode : {TDetectMode::Utf8First, TDetectMode::Classic}) {
      SetDetectModeSetting(mode);
      const QString file = dir_->path() + "/plain.txt";
      WriteBytes(file, "plain\n");
      TLumoraEditor w({}, dialogs_->Seams());
      SetDetectModeSetting(mode);  // the window set the built-in rule as it started
      w.Document().OpenDocument(file);
      QCOMPARE(w.StatusText(2), QString("ASCII/LF"));
      QVERIFY(ShowActive(w));
      QVERIFY(FocusOn(w.Editor(1)));
      // Japanese arrives as the input method's commit.
      QInputMethodEvent commit;
      commit.setCommitString(U("猫"));
      QApplication::sendEvent(QApplication::focusWidget(), &commit);
      w.Action("EditSave")->trigger();
      if (mode == TDetectMode::Utf8First) {
        QCOMPARE(ReadBytes(file), U("猫plain\n").toUtf8());
        QCOMPARE(w.StatusText(2), QString("UTF/LF"));
      } else {
        QCOMPARE(ReadBytes(file), Sjis("猫plain\n"));
      }
    }
    // The setting outlives the window, so the rule is put back for the tests that follow.
    SetDetectModeSetting(TDetectMode::Utf8First);
  }

  void theSaveDialogOffersUtf8WithAndWithoutAMark() {
    TSaveFileOption dialog;
    const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
    QStringList captions;
    for (QRadioButton* r : radios) captions << r->text();
    QVERIFY(captions.contains(U("UTF-8(Unicode Transformation Format,漢字は１文字３バイト)")));
    QVERIFY(captions.contains(U("UTF-8（BOMなし，Linuxで一般的）")));
    dialog.SetChoice({5, 2, 0});
    QCOMPARE(dialog.Choice().code, 5);
    // Item 5 is the same kind of code as any UTF-8; only the separate answer about the mark tells
    // it from item 4.
    QCOMPARE(CodeKindOfItem(5), TCodeKind::Utf);
    QCOMPARE(Utf8BomOfItem(5), TUtf8Bom::Without);
    QCOMPARE(Utf8BomOfItem(4), TUtf8Bom::With);
  }

  // After saving under a new name with another code, the disabled reload command must be the one
  // for the new code and no longer the one for EUC.
  void reloadCommandsFollowTheSavedCode() {
    const QString file = dir_->path() + "/euc2.txt";
    WriteBytes(file, "\xC6\xFC\xCB\xDC\r\n");
    TLumoraEditor w({}, dialogs_->Seams());
    w.Document().OpenDocument(file);
    QVERIFY(!w.Action("KCodeEUC")->isEnabled());
    const QString target = dir_->path() + "/utf8.txt";
    dialogs_->saveAnswers << target;
    dialogs_->optionAnswers << TSaveFileOptionChoice{4, 0, 1};  // UTF-8, save as
    w.Action("FileSaveSpecifyKCode")->trigger();
    QCOMPARE(w.DocumentPath(), target);
    QVERIFY(!w.Action("KCodeUTF8")->isEnabled());
    QVERIFY(w.Action("KCodeEUC")->isEnabled());
  }

  void helpFindsTheShippedManual() {
    // Run from the build tree, the window finds the manual of the source tree.
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY2(w.HelpFile().endsWith("/help/lumora.html"), qPrintable(w.HelpFile()));
    QVERIFY2(QFileInfo(w.HelpFile()).isFile(), qPrintable(w.HelpFile()));
  }

  // The path is set to a file that was not made, so the command must beep and name it instead of
  // starting a browser.
  void helpWithoutAHelpFileSaysSo() {
    TLumoraEditor w({}, dialogs_->Seams());
    w.SetHelpFile(dir_->path() + "/lumora.html");
    w.Action("HelpContents1")->trigger();
    QCOMPARE(dialogs_->beeps, 1);
    QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Information);
    QCOMPARE(dialogs_->LastText(), dir_->path() + "/lumora.html\r" + U("が見つかりません"));
  }

  // No program opens the help: the window says so in Japanese, unless a
  // browser of the settings can.
  void helpWithoutABrowserSaysSo() {
    const QString bin = dir_->path() + "/bin";
    QDir().mkpath(bin);
    // Kept to be put back at the end, since the variable belongs to the whole process and to the
    // tests after this one.
    const QByteArray path = qgetenv("PATH");
    auto script = [&](const QString& name, const QByteArray& body) {
      QFile f(bin + "/" + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("#!/bin/sh\n" + body);
      f.close();
      f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    script("xdg-open", "exit 3\n");  // what xdg-open does without a handler
    // Leaves its first argument in a file next to itself, which shows what the window handed over.
    script("browser", "printf '%s' \"$1\" > \"$0.out\"\n");
    struct Case {
      const char* pathEnv;  // "" for the folder alone: no opener at all
      bool withBrowser;
    } cases[] = {{"fake opener", false}, {"", false}, {"fake opener", true}};
    for (const Case& c : cases) {
      // The test's folder comes first, so its xdg-open is found before a real one; an empty second
      // part leaves that folder alone on the path.
      qputenv("PATH", (bin + (*c.pathEnv ? ":" + QString::fromLocal8Bit(path) : QString())).toLocal8Bit());
      QDir().mkpath(cfg_);
      WriteSettingsFile(cfg_ + "/" + QCoreApplication::applicationName() + ".ini",
                        c.withBrowser ? ("[Setting]\nIEPath=" + bin + "/browser\n").toUtf8() : QByteArray("[Setting]\n"));
      TLumoraEditor w({}, dialogs_->Seams());
      // The script of answers is shared by all rounds, so only the difference counts.
      const int warnings = dialogs_->Count(TMessageKind::Warning);
      w.Action("HelpContents1")->trigger();
      if (c.withBrowser) {
        // The browser runs as a process of its own, so its file may appear a little later.
        QTRY_VERIFY(QFile::exists(bin + "/browser.out"));
        QFile out(bin + "/browser.out");
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()), w.HelpFile());
        QCOMPARE(dialogs_->Count(TMessageKind::Warning), warnings);
      } else {
        QTRY_COMPARE(dialogs_->Count(TMessageKind::Warning), warnings + 1);
        QVERIFY(dialogs_->LastText().startsWith(U("ブラウザを起動できませんでした。")));
        QVERIFY(dialogs_->LastText().contains(w.HelpFile()));
      }
    }
    qputenv("PATH", path);
  }

  void versionDialogLinks() {
    QDir().mkpath(cfg_);
    WriteSettingsFile(cfg_ + "/" + QCoreApplication::applicationName() + ".ini",
                      "[Setting]\nWebPage=https://example.net/lumora/\n");
    TLumoraEditor w({}, dialogs_->Seams());
    QList<QUrl> opened;
    bool checked = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // Replaces what a click would do, so that the addresses are collected and nothing is really
      // opened.
      box->openUrl = [&](const QUrl& url) { opened << url; };
      QCOMPARE(box->lbWebPage->text(), QString("https://example.net/lumora/"));  // from the settings
      QCOMPARE(box->lbMail->text(), QString(kDefaultMailAddress));             // built in
      // Centred on the screen.
      const QPoint centre = box->screen()->availableGeometry().center();
      // Allows a few pixels for rounding and for the window manager's frame.
      QVERIFY2((box->frameGeometry().center() - centre).manhattanLength() <= 4, "not centred");
      for (TLinkLabel* link : {box->lbWebPage, box->lbMail}) {
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // The pointer is not moved; the events are sent to the label directly, and the colour must
        // change with them and change back.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 255, 255));  // aqua
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
      }
      checked = true;
      box->accept();
    });
    w.Action("HelpAbout")->trigger();
    QVERIFY(checked);
    // The order is that of the clicks, and the mail address must have been turned into a mailto
    // link.
    QCOMPARE(opened, (QList<QUrl>{QUrl("https://example.net/lumora/"), QUrl(QString("mailto:") + kDefaultMailAddress)}));
  }

  void qtsOwnTextsAreJapanese() {
    // Has to come before the boxes are made, because buttons take their captions when they are
    // created.
    QVERIFY(InstallQtJapanese(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Only the beginning is compared, since a translated caption may be followed by its mnemonic
    // in parentheses.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&').left(2), U("はい"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove('&').left(3), U("いいえ"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), U("キャンセル"));
    QDialogButtonBox files(QDialogButtonBox::Open | QDialogButtonBox::Save);
    QCOMPARE(files.button(QDialogButtonBox::Open)->text().remove('&').left(2), U("開く"));
    QCOMPARE(files.button(QDialogButtonBox::Save)->text().remove('&').left(2), U("保存"));
  }

 private:
  // Declared first and so destroyed last, after the members that belong to a test in this folder.
  std::unique_ptr<QTemporaryDir> dir_;
  QString cfg_;
  // Each window is given its seams, so windows must be gone before init() replaces the object; as
  // locals of the tests they are.
  std::unique_ptr<TScriptedDialogs> dialogs_;
};

// Provides main with a QApplication and runs the private slots in the order they are declared,
// with init() and cleanup() around each test.
QTEST_MAIN(LumoraEditorTest)
#include "lumoraeditor_test.moc"
