/*
 * Drives the colour settings form through its boxes, lists, tabs and buttons, and checks the
 * scheme it holds, the colours its previews use and the file it writes. Each test gets its own
 * temporary folder, with the user folder named in the environment and copies of the shipped files
 * in a data folder handed to the form. A scripted dialog object takes the place of message boxes,
 * keeping what was said and giving the answers. The form reads the user's file while it is
 * constructed, so a test must put that file in place first.
 */
#include <sys/stat.h>
#include "huebox/hueboxform.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QPalette>
#include <QApplication>
#include <QTest>
#include <functional>

#include "core/document/marlfileunit.h"
#include "editor/view/teditor.h"
#include "huebox/colourbox.h"
#include "huebox/fountainframe.h"
#include "scripteddialogs.h"

using namespace lumora;
using namespace lumora::huebox;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Expected both when the factory file supplies the colours and when that file is missing too,
// since the label speaks only of the user's file.
const char* const kNoUserFile = "個人用Iniファイルがまだ作成されていません。デフォルト設定で起動しました。";

// A file that cannot be opened reads as empty, so an empty result does not tell a missing file
// from an empty one.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, because init leaves the user folder unmade. A failed QVERIFY
// here returns from this helper only; the calling test runs on, already marked as failed.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// What a file holds, read onto black boxes and fresh fountains.
TColourScheme ReadBack(const QString& path) {
  // Fixed start values make the result depend on the file alone, so two files can be compared
  // through the schemes they give.
  TColourScheme s;
  for (auto& p : s.presets) {
    p.basic.fill(clBlack);
    for (int k = 0; k < 4; ++k) p.fountains[static_cast<std::size_t>(k)] = FreshFountain(kFountainKinds[k]);
  }
  ReadScheme(TSchemeText::Load(path.toStdString()), s);
  return s;
}

// The user picks colour c from the box's list.
void Choose(TColourBox* box, TColor c) {
  // findData gives -1 for a colour the box does not list; the check then names the colour instead
  // of selecting nothing.
  const int i = box->findData(c);
  QVERIFY2(i >= 0, qPrintable(TColourBox::EntryText(c)));
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
  // emitted by hand. The index is set first so that a slot reading the box finds the new entry.
  box->setCurrentIndex(i);
  emit box->activated(i);
}

// The caption must match exactly one entry; the size check also keeps first() from running on an
// empty list.
void SelectEntry(TFountainFrame* frame, const QString& caption) {
  const auto found = frame->LBItemList->findItems(caption, Qt::MatchExactly);
  QCOMPARE(found.size(), 1);
  frame->LBItemList->setCurrentItem(found.first());
}

// ColourToRgb must yield a value for c, as the result is dereferenced here; callers pass named
// colours such as clNavy.
QColor Look(TColor c) { return QColor::fromRgb(static_cast<QRgb>(*ColourToRgb(c))); }

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. init
// replaces all the members, so files and recorded dialogs do not carry over from one test to the
// next.
class HueboxFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    user_ = dir_->path() + "/cfg/lumora";
    // Must be set before a form is constructed. The folder itself is not created, since one test
    // checks that the form makes it.
    qputenv("LUMORA_USER_DIR", user_.toLocal8Bit());
    data_ = dir_->path() + "/data";
    QDir().mkpath(data_);
    // Working on copies lets tests delete Default.ecl or a sample without touching the source
    // tree.
    for (const char* name : {"Default.ecl", "sample.txt", "sample.htm", "sample.pas", "sample.pl", "sample.cpp"}) {
      QVERIFY(QFile::copy(QString(LUMORA_SOURCE_DIR "/data/") + name, data_ + "/" + name));
    }
    dialogs_ = std::make_unique<TScriptedHueboxDialogs>();
  }
  // Runs after each test, so a dialog counted as unexpected fails the test even when its own
  // checks passed.
  void cleanup() { QCOMPARE(dialogs_->unexpected, 0); }

  void startsFromTheFactoryFileAndOkWritesTheUsersFile() {
    TForm1 f(dialogs_.get(), data_);
    f.show();
    QCOMPARE(f.windowTitle(), U("エディタ色設定"));
    QCOMPARE(f.Label1->text(), U(kNoUserFile));
    QVERIFY(QFileInfo(user_).isDir());  // the user folder is made at once
    QVERIFY(!QFile::exists(UserFile()));
    QVERIFY(f.Scheme() == BuiltInScheme());  // what Default.ecl holds
    QVERIFY(!f.IsModified());
    // Button3 is the OK button: it saves and closes without a question, and it writes the file
    // even though nothing was changed.
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(dialogs_->asked.isEmpty());
    QVERIFY(ReadBack(UserFile()) == BuiltInScheme());
  }

  void withNeitherFileItStartsFromTheColoursWeShip() {
    QVERIFY(QFile::remove(data_ + "/Default.ecl"));
    TForm1 f(dialogs_.get(), data_);
    QCOMPARE(f.Label1->text(), U(kNoUserFile));
    QVERIFY(f.Scheme() == BuiltInScheme());
    // Looks at a preview as well as the scheme, to show that the fallback colours reach the views.
    QCOMPARE(f.Preview(2)->Colors().Background, Look(clNavy));
  }

  // The standard preset's desktop colours come from the desktop's palette,
  // as Lumora paints them, also when the theme changes while Huebox is open.
  void previewsFollowTheDesktopPalette() {
    TForm1 f(dialogs_.get(), data_);
    // The first preset's background is a desktop colour, not a fixed one, which is why the
    // palette's Base must show through below.
    QCOMPARE(f.Box(0, bcBKColor)->Colour(), clWindow);
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    // The palette change may reach the form through the event loop, so this check retries while
    // events are processed. Once it holds, the text colour can be compared directly.
    QTRY_COMPARE(f.Preview(0)->Colors().Background, QColor(0x22, 0x22, 0x22));
    QCOMPARE(f.Preview(0)->Colors().Text, QColor(0xEE, 0xEE, 0xEE));
    QCOMPARE(f.Preview(2)->Colors().Background, Look(clNavy));  // the blue preset's own colour
    QApplication::setPalette(saved);
  }

  // A FIFO where the user's file belongs is said as such, not as "no file
  // yet", and is not read (it would wait for a writer for ever).
  void aFifoInTheUsersFilesPlaceIsSaid() {
    // mkfifo does not create parent folders, and no form has made the user folder yet.
    QVERIFY(QDir().mkpath(user_));
    QCOMPARE(::mkfifo(QFile::encodeName(UserFile()).constData(), 0600), 0);
    TForm1 f(dialogs_.get(), data_);
    QCOMPARE(f.Label1->text(), U("個人用Iniファイルが通常のファイルではないため，読み込まずにデフォルト設定で起動しました。"));
    QCOMPARE(dialogs_->warnings.size(), 1);
    QCOMPARE(dialogs_->warnings[0], UserFile() + "\r" + U("は通常のファイルではないため，読み込めません。"));
    QVERIFY(f.Scheme() == BuiltInScheme());
  }

  void aMissingKeyLeavesTheBoxAtItsStartValue() {
    // Colours are stored as decimal numbers with red in the low byte: 255 is red, 65280 (0x00FF00)
    // lime and 8388608 (0x800000) navy. The lower-case "twilight" and "url" also check that
    // section and key names match whatever their case.
    WriteBytes(UserFile(), "[Standard]\nBKColor=255\nUrl=65280\n[twilight]\nBKColor=8388608\nurl=255\n");
    TForm1 f(dialogs_.get(), data_);
    QCOMPARE(f.Label1->text(), "IniFile:" + UserFile());
    QCOMPARE(f.Box(1, bcBKColor)->Colour(), clNavy);
    QCOMPARE(f.Box(1, bcColor)->Colour(), clBlack);  // not the background read before it
    QCOMPARE(f.Box(0, bcURL)->Colour(), clLime);
    QCOMPARE(f.Box(1, bcURL)->Colour(), clRed);
    // The file has no section for the third preset, so its box shows the black start value and not
    // the shipped colour.
    QCOMPARE(f.Box(2, bcBKColor)->Colour(), clBlack);
    QVERIFY(f.Frame(TFountainKind::Html, 0)->FountainData() == FreshFountain(TFountainKind::Html));
    QCOMPARE(f.Preview(1)->Colors().Background, Look(clNavy));
    QCOMPARE(f.Preview(0)->Colors().Url, Look(clLime));
  }

  void savingKeepsWhatItDoesNotOwnAndValuesNoBoxOffers() {
    // 1193046 is 0x123456; with red in the low byte it shows as #563412. The next two numbers are
    // special values shown by name, Default and Window, and must be written back as the same
    // numbers.
    WriteBytes(UserFile(),
               "; kept\n[Standard]\nBKColor=1193046\nColor=536870912\nUrl=-16777211\nMine=keep me\n"
               "HTML_c=40\nHTML_d39=00\n[Twilight]\nBKColor=255\n[Other]\nKey=value\n");
    TForm1 f(dialogs_.get(), data_);
    // The damaged HTML data is named, and its colours start fresh.
    QCOMPARE(dialogs_->warnings.size(), 1);
    QVERIFY(dialogs_->warnings[0].contains("Standard/HTML"));
    QVERIFY(f.Frame(TFountainKind::Html, 0)->FountainData() == FreshFountain(TFountainKind::Html));
    QCOMPARE(f.Box(0, bcBKColor)->currentText(), QString("#563412"));
    QCOMPARE(f.Box(0, bcColor)->currentText(), QString("Default"));
    QCOMPARE(f.Box(0, bcURL)->currentText(), QString("Window"));
    // Saves without any edit, so whatever differs in the file comes from loading and saving alone.
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    const QString text = QString::fromUtf8(ReadBytes(UserFile()));
    for (const char* line : {"; kept\n", "\nMine=keep me\n", "\n[Other]\nKey=value\n", "\nBKColor=1193046\n",
                             "\nColor=536870912\n", "\nUrl=-16777211\n"}) {
      // Most patterns include the line break on both sides, so a longer number that merely begins
      // with the same digits does not match.
      QVERIFY2(text.contains(line), line);
    }
    // The damaged data is replaced as a whole; an old key left behind would mix with the newly
    // written ones.
    QVERIFY(!text.contains("HTML_d39"));
    QVERIFY(ReadBack(UserFile()) == f.Scheme());
  }

  void aBoxColoursItsOwnPreviewAtOnce() {
    TForm1 f(dialogs_.get(), data_);
    for (int p = 0; p < kPresetCount; ++p) {
      // Taken anew in each round, because earlier rounds have already recoloured presets: at p =
      // 1, preview 0 is maroon by now. The modulus 3 has to equal kPresetCount.
      const QColor others[2] = {f.Preview((p + 1) % 3)->Colors().Background, f.Preview((p + 2) % 3)->Colors().Background};
      Choose(f.Box(p, bcBKColor), clMaroon);
      QCOMPARE(f.Preview(p)->Colors().Background, Look(clMaroon));
      QCOMPARE(f.Preview((p + 1) % 3)->Colors().Background, others[0]);
      QCOMPARE(f.Preview((p + 2) % 3)->Colors().Background, others[1]);
      Choose(f.Box(p, bcSelectBK), clOlive);
      QCOMPARE(f.Preview(p)->Colors().SelectBack, Look(clOlive));
    }
    QVERIFY(f.IsModified());

    // Any RGB colour through the last entry; cancelling the picker keeps the colour.
    TColourBox* box = f.Box(1, bcColor);
    // The picker is set on the class, not on one box, and returns at once where a real dialog
    // would wait for the user.
    TColourBox::SetPicker([](QWidget*, TColor) -> std::optional<TColor> { return RgbColour(1, 2, 3); });
    box->setCurrentIndex(box->count() - 1);
    emit box->activated(box->count() - 1);
    QCOMPARE(box->Colour(), RgbColour(1, 2, 3));
    QCOMPARE(box->currentText(), QString("#010203"));
    QCOMPARE(f.Preview(1)->Colors().Text, QColor(1, 2, 3));
    TColourBox::SetPicker([](QWidget*, TColor) -> std::optional<TColor> { return std::nullopt; });
    // count() is asked again because the list may have grown when the custom colour was taken in;
    // the picker entry is the last one.
    box->setCurrentIndex(box->count() - 1);
    emit box->activated(box->count() - 1);
    // The index was just moved to the picker entry, so cancelling has to bring the earlier colour
    // back.
    QCOMPARE(box->Colour(), RgbColour(1, 2, 3));
  }

  void listEntriesEditTheirFountainItems() {
    struct Case {
      TFountainKind kind;
      const char* caption;
      // Finds the item inside any TFountainData, so the test can change the same item in its own
      // expected copy.
      std::function<TItemColor&(TFountainData&)> item;
    } cases[] = {
        {TFountainKind::Perl, "タグ要素", [](TFountainData& d) -> TItemColor& { return d.items[perl::TagElement]; }},
        {TFountainKind::Html, "コメント", [](TFountainData& d) -> TItemColor& { return d.Brackets[0].ItemColor; }},
        {TFountainKind::Html, "タグ（色）", [](TFountainData& d) -> TItemColor& { return d.items[html::TagColor]; }},
        {TFountainKind::Delphi, "囲み文字（**）", [](TFountainData& d) -> TItemColor& { return d.Brackets[1].ItemColor; }},
        {TFountainKind::Delphi, "アセンブラブロック", [](TFountainData& d) -> TItemColor& { return d.items[delphi::AsmBlock]; }},
        {TFountainKind::Cpp, "予約語(Reserve)", [](TFountainData& d) -> TItemColor& { return d.Reserve; }},
    };
    TForm1 f(dialogs_.get(), data_);
    for (const Case& c : cases) {
      TFountainFrame* frame = f.Frame(c.kind, 1);
      // The kind's numeric value doubles as the index of its tab.
      f.PageControl1->setCurrentIndex(static_cast<int>(c.kind));
      SelectEntry(frame, U(c.caption));
      // Copied before the edits and then changed by hand. Comparing the whole data afterwards
      // shows that the chosen item changed and no other did.
      TFountainData expected = frame->FountainData();
      TItemColor& item = c.item(expected);
      Choose(frame->CBoxCharCol, clMaroon);
      Choose(frame->CBoxBackCol, clOlive);
      frame->CBItalic->click();
      item.Color = clMaroon;
      item.BkColor = clOlive;
      // click() toggles the box, so the expected style is toggled too, whether or not the item
      // started out italic.
      item.Style ^= fsItalic;
      QVERIFY2(frame->FountainData() == expected, c.caption);
      QVERIFY(frame->Fountain()->Data() == expected);
      // The twilight preview colours with this frame's fountain, the others with theirs.
      QCOMPARE(f.Preview(1)->TokenStylerInUse(), frame->Fountain());
      QCOMPARE(f.Preview(0)->TokenStylerInUse(), f.Frame(c.kind, 0)->Fountain());
      // Coming back to the entry shows what it holds.
      frame->LBItemList->setCurrentRow(frame->LBItemList->currentRow() == 0 ? 1 : 0);
      // The selection had to move to another row first, since selecting the current row again
      // would signal no change and the boxes would not be refilled.
      SelectEntry(frame, U(c.caption));
      QCOMPARE(frame->CBoxCharCol->Colour(), clMaroon);
      QCOMPARE(frame->CBoxBackCol->Colour(), clOlive);
      QCOMPARE(frame->CBItalic->isChecked(), (item.Style & fsItalic) != 0);
    }
  }

  void unifyTakesTheFirstItemsBackgroundAndResetTheShippedColours() {
    TForm1 f(dialogs_.get(), data_);
    TFountainFrame* frame = f.Frame(TFountainKind::Cpp, 2);
    QCOMPARE(frame->UnifyBKCol->text(), U("半角と同じ背景色(&R)"));
    frame->ShowFirstItem();
    Choose(frame->CBoxBackCol, clAqua);
    // Created after the colour choice above, so it counts only what the button causes.
    QSignalSpy changed(frame, &TFountainFrame::Changed);
    frame->UnifyBKCol->click();  // item 0 selected: nothing happens
    QCOMPARE(changed.count(), 0);
    SelectEntry(frame, U("数値(Int)"));
    // With another entry selected, the button copies the first item's background, aqua from above,
    // to that entry, and the box follows.
    frame->UnifyBKCol->click();
    QCOMPARE(frame->FountainData().items[cpp::Int].BkColor, clAqua);
    QCOMPARE(frame->CBoxBackCol->Colour(), clAqua);

    // Reset also undoes the aqua background of the first item and moves the selection from the
    // number entry back to row 0.
    frame->Reset->click();
    TFountainData shipped = BuiltInScheme().presets[2].Fountain(TFountainKind::Cpp);
    QVERIFY(frame->FountainData() == shipped);
    QCOMPARE(frame->LBItemList->currentRow(), 0);
    QCOMPARE(frame->CBoxCharCol->Colour(), shipped.items[cpp::Ank].Color);
  }

  void eachPageShowsItsSampleColouredByEachPresetsFountain() {
    TForm1 f(dialogs_.get(), data_);
    auto sample = [this](const char* name) {
      std::string text;
      TMarlFileUnit reader;
      reader.LoadFile((data_ + "/" + name).toStdString(), text);
      return text;
    };
    for (int p = 0; p < kPresetCount; ++p) {
      QCOMPARE(f.Preview(p)->Text(), sample("sample.txt"));
      // The first page is plain text, so no preview has a token styler there.
      QCOMPARE(f.Preview(p)->TokenStylerInUse(), nullptr);
    }
    f.PageControl1->setCurrentIndex(2);
    QCOMPARE(f.PageControl1->tabText(2), QString("Delphi"));
    for (int p = 0; p < kPresetCount; ++p) {
      QCOMPARE(f.Preview(p)->Text(), sample("sample.pas"));
      QCOMPARE(f.Preview(p)->TokenStylerInUse(), f.Frame(TFountainKind::Delphi, p)->Fountain());
      QVERIFY(f.Preview(p)->View().Url && f.Preview(p)->View().Mail);
    }
    // A missing sample is named in the previews.
    QVERIFY(QFile::remove(data_ + "/sample.pl"));
    // The form was already open when the file was removed, so the message shows that a sample is
    // read when its page is selected.
    f.PageControl1->setCurrentIndex(3);
    const QString shown = QString::fromStdString(f.Preview(0)->Text());
    QVERIFY2(shown.contains("sample.pl") && shown.contains(U("が見つかりません")), qPrintable(shown));
    f.PageControl1->setCurrentIndex(0);
    // Leaving the Perl page has to drop its styler, or the plain text would still be coloured by
    // it.
    QCOMPARE(f.Preview(1)->TokenStylerInUse(), nullptr);
  }

  void reloadDiscardsUnsavedChanges() {
    TForm1 f(dialogs_.get(), data_);
    // Saving first gives the reload a user's file that holds the shipped colours.
    QVERIFY(f.SaveScheme());
    Choose(f.Box(2, bcColor), clRed);
    // Changes a fountain as well as a box, so the reload has to restore both kinds of setting.
    Choose(f.Frame(TFountainKind::Perl, 0)->CBoxCharCol, clRed);
    QVERIFY(f.IsModified());
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QVERIFY(!f.IsModified());
    QVERIFY(f.Scheme() == BuiltInScheme());
    QCOMPARE(f.Preview(2)->Colors().Text, Look(clWhite));
  }

  void closingWithChangesAsksAndEscMeansStay() {
    struct Case {
      const char* how;
      TCloseAnswer answer;
      bool closes, writes;
    } cases[] = {
        {"close box", TCloseAnswer::Save, true, true},
        {"cancel button", TCloseAnswer::Discard, true, false},
        {"Esc", TCloseAnswer::Stay, false, false},
        {"close box", TCloseAnswer::Stay, false, false},
    };
    // Starts from a complete user's file, so that any write can be seen by comparing bytes.
    WriteBytes(UserFile(), ReadBytes(data_ + "/Default.ecl"));
    const QByteArray before = ReadBytes(UserFile());
    for (const Case& c : cases) {
      // The four cases share one dialog object, so the questions of the case before are cleared.
      dialogs_->asked.clear();
      TForm1 f(dialogs_.get(), data_);
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      Choose(f.Box(0, bcEOF), clRed);
      dialogs_->answers = {c.answer};
      if (QByteArray(c.how) == "Esc") QTest::keyClick(&f, Qt::Key_Escape);
      else if (QByteArray(c.how) == "cancel button") QTest::mouseClick(f.Button2, Qt::LeftButton);
      else f.close();
      QCOMPARE(dialogs_->asked.size(), 1);
      QCOMPARE(dialogs_->asked[0], U("色の設定が変更されています。保存しますか？"));
      QCOMPARE(f.isVisible(), !c.closes);
      // Only the Save answer may change the file; Discard closes and leaves the bytes as they
      // were.
      QCOMPARE(ReadBytes(UserFile()) != before, c.writes);
      // Undoes the write of the Save case, so the next form loads the same colours and the
      // comparison with the earlier bytes still holds.
      WriteBytes(UserFile(), before);
    }
    // Nothing changed: nothing asked.
    dialogs_->asked.clear();
    TForm1 f(dialogs_.get(), data_);
    f.show();
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(dialogs_->asked.isEmpty());
    QCOMPARE(ReadBytes(UserFile()), before);
  }

  void aFolderThatCannotBeMadeStopsLoadAndSave() {
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the test runs with.
    WriteBytes(dir_->path() + "/blocked", "a file, not a folder");
    qputenv("LUMORA_USER_DIR", (dir_->path() + "/blocked/lumora").toLocal8Bit());
    TForm1 f(dialogs_.get(), data_);
    f.show();
    QCOMPARE(dialogs_->errors.size(), 1);
    QVERIFY2(dialogs_->errors[0].endsWith(U("を作成できません。")), qPrintable(dialogs_->errors[0]));
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    // One error came from loading and this second one from saving. The form stays open, so the
    // user's settings are not lost.
    QCOMPARE(dialogs_->errors.size(), 2);
    QVERIFY(f.isVisible());
    QVERIFY(QFileInfo(dir_->path() + "/blocked").isFile());
  }

 private:
  // Must name the same file the form uses below LUMORA_USER_DIR.
  QString UserFile() const { return user_ + "/Huebox.ecl"; }

  std::unique_ptr<QTemporaryDir> dir_;
  QString user_, data_;
  // Forms get it as a raw pointer, so it must outlive them; each form is local to its test and is
  // gone before init replaces this object.
  std::unique_ptr<TScriptedHueboxDialogs> dialogs_;
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HueboxFormTest)
#include "hueboxform_test.moc"
