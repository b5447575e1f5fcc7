// The colours of the main editor: presets, fountains, font sizes, running
// Huebox, and a scheme written by Huebox's window read back by Lumora.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include "app/settings/colourcommands.h"
#include "app/shell/lumoraeditor.h"
#include "core/settings/colourscheme.h"
#include "core/shell/profilefile.h"
#include "editor/fountains/fountain.h"
#include "editor/view/teditor.h"
#include "huebox/colourbox.h"
#include "huebox/fountainframe.h"
#include "huebox/hueboxform.h"
#include "../huebox/scripteddialogs.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Dereferences the result of ColourToRgb unchecked, so pass only a colour that resolves to RGB.
// fromRgb ignores alpha, which makes the result opaque and comparable with the editor's colours.
QColor Look(TColor c) { return QColor::fromRgb(static_cast<QRgb>(*ColourToRgb(c))); }

// The nine colours the editor shows, in the order of the file keys.
std::array<QColor, kBasicColourCount> Shown(const editor::TEditor* e) {
  // Looks fills its array by basic-colour index and the tests compare the two position by
  // position, so this list has to keep that order: SelectText, for instance, stands where bcSelect
  // points.
  const editor::EditorColors& c = e->Colors();
  return {c.Background, c.Text, c.SelectText, c.SelectBack, c.Url, c.Mail, c.EofMark, c.RetMark, c.UnderlineMark};
}

std::array<QColor, kBasicColourCount> Looks(const TBasicColours& basic) {
  std::array<QColor, kBasicColourCount> out;
  for (int c = 0; c < kBasicColourCount; ++c) out[c] = Look(basic[c]);
  return out;
}

// What the colour scheme decides of a fountain (the word lists are the window's own).
bool SameColours(const TFountainData& a, const TFountainData& b) {
  // Compares just the parts a preset stores, so a fountain whose word lists were filled in by the
  // window still equals the bare data of the scheme.
  return a.items == b.items && a.Reserve == b.Reserve && a.Brackets == b.Brackets;
}

// Three presets that differ from each other in every basic colour and fountain.
TColourScheme Distinct() {
  // The difference is guaranteed through two values: basic[bcSelect] and the Reserve of each
  // fountain, maroon for preset 0, olive for 1 and purple for 2. Everything else is what
  // BuiltInScheme gives. A test that has to tell presets apart can rely on those two.
  TColourScheme s = BuiltInScheme();
  const TColor marks[3] = {clMaroon, clOlive, clPurple};
  for (int p = 0; p < 3; ++p) {
    s.presets[p].basic[bcSelect] = marks[p];
    for (auto& f : s.presets[p].fountains) f.Reserve = {marks[p], clNone, fsUnderline};
  }
  return s;
}

}  // namespace

// Qt Test runs init and cleanup around each slot, so a test starts with an empty folder and
// unanswered dialogs. A test that needs its own colours writes the scheme first and builds the
// window afterwards, then drives it through its named actions and compares the editor and the
// fountains with the scheme it wrote.
class ColoursTest : public QObject {
  Q_OBJECT

 private slots:
  // cfg_ has to be the folder in which the window looks for Huebox.ecl, because PutScheme writes
  // there. The folders are redirected before a test creates its window, so nothing is read from
  // the user's own settings.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    cfg_ = dir_->path() + "/cfg/lumora";
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
  }
  // A question that no test expected is counted rather than shown, so it fails here with its text
  // instead of blocking the run on a dialog.
  void cleanup() {
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  void commandsFormTheirGroups() {
    TLumoraEditor w({}, dialogs_->Seams());
    const struct {
      const char* name;
      const char* caption;
      // What the number means depends on the group: for the background commands it is the preset
      // index (BKColBlue is preset 2), for the FntSize commands the point size itself.
      int tag;
      bool checked;
    } commands[] = {{"BkColStandard", "標準の色", 0, true},   {"BKColTwilight", "トワイライト", 1, false},
                    {"BKColBlue", "ブルー", 2, false},        {"EditorColor", "エディタの色(&E)", 0, false},
                    {"FStandard", "Standard", 0, true},       {"FHTML", "HTML", 1, false},
                    {"FDelphi", "Delphi/Pascal", 2, false},   {"FPerl", "Perl", 3, false},
                    {"FCPP", "C/C++", 4, false},              {"FntSize01", "Size 1", 1, false},
                    {"FntSize07", "Size 7", 7, false},        {"FntSize10", "Size10", 10, false},
                    {"FntSize40", "Size40", 40, false}};
    for (const auto& c : commands) {
      QAction* a = w.Action(c.name);
      QVERIFY2(a, c.name);
      QCOMPARE(a->text(), U(c.caption));
      QCOMPARE(a->data().toInt(), c.tag);
      QCOMPARE(a->isChecked(), c.checked);
    }
    QCOMPARE(w.Action("SizeLarger")->shortcut(), QKeySequence("Ctrl+L"));
    QCOMPARE(w.Action("SizeSmaller")->shortcut(), QKeySequence("Ctrl+P"));
    // The comparison is exact, and this caption opens with a full-width bracket but closes with an
    // ASCII one. Changing either here means changing the command too.
    QCOMPARE(w.Action("SizeSmaller")->text(), U("小さくする（&S)"));
    QCOMPARE(w.Action("Hueboxting")->text(), U("色分け設定(&S)"));
    // One check in each group.
    w.Action("FPerl")->trigger();
    QVERIFY(!w.Action("FStandard")->isChecked());
    w.Action("BKColTwilight")->trigger();
    QVERIFY(!w.Action("BkColStandard")->isChecked());
  }

  void fileNamesChooseTheFountain() {
    TLumoraEditor w({}, dialogs_->Seams());
    // One window loads these in turn, so each load must also undo the choice before it: README
    // after run.cgi shows that a name without an extension takes the Perl colouring away. The
    // capitals in index.HTML check that case does not matter.
    const struct {
      const char* file;
      const char* command;
      TFountainKind kind;
    } cases[] = {{"index.HTML", "FHTML", TFountainKind::Html},  {"form.dfm", "FDelphi", TFountainKind::Delphi},
                 {"x.inc", "FDelphi", TFountainKind::Delphi},   {"a.hpp", "FCPP", TFountainKind::Cpp},
                 {"run.cgi", "FPerl", TFountainKind::Perl},     {"README", "FStandard", TFountainKind::None},
                 {"a.txt", "FStandard", TFountainKind::None}};
    for (const auto& c : cases) {
      const QString path = dir_->path() + "/" + c.file;
      WriteBytes(path, "text\r\n");
      QVERIFY(w.Document().LoadDocument(path));
      QVERIFY2(w.Action(c.command)->isChecked(), c.file);
      // For None the editor must have no styler at all. Otherwise the addresses are compared, so
      // the editor has to use the fountain owned by TColourCommands and not a copy of it.
      const editor::TokenStyler* expected = c.kind == TFountainKind::None ? nullptr : &w.Part<TColourCommands>()->Fountain(c.kind);
      QCOMPARE(w.Editor(1)->TokenStylerInUse(), expected);
    }
    // Saved under a new name: that name's colouring. Saved again: the user's choice stays.
    dialogs_->saveAnswers << dir_->path() + "/b.cpp";
    // The document is still a.txt here, the last case above, so the check mark has to move from
    // FStandard to FCPP.
    QVERIFY(w.Document().SaveDocumentAs());
    QVERIFY(w.Action("FCPP")->isChecked());
    // Perl contradicts the name b.cpp on purpose: if a plain save chose by file name again, the
    // styler would be back at Cpp.
    w.Action("FPerl")->trigger();
    QVERIFY(w.Document().SaveDocument());
    QCOMPARE(w.Editor(1)->TokenStylerInUse(), &w.Part<TColourCommands>()->Fountain(TFountainKind::Perl));
  }

  void presetsColourTheEditorAndSurviveARestart() {
    const TColourScheme scheme = Distinct();
    PutScheme(scheme);
    {
      TLumoraEditor w({}, dialogs_->Seams());
      // Chosen before the presets change, so that the check in the loop shows a new preset
      // recolours the fountains without switching the one in use.
      w.Action("FCPP")->trigger();
      // A new window starts at preset 0, so each step here is a real change. Ending on 2 leaves a
      // value that the second window cannot show by default.
      for (int p : {2, 1, 0, 2}) {
        w.Action(p == 0 ? "BkColStandard" : p == 1 ? "BKColTwilight" : "BKColBlue")->trigger();
        QCOMPARE(w.Part<TColourCommands>()->CurrentPreset(), p);
        QCOMPARE(Shown(w.Editor(1)), Looks(scheme.presets[p].basic));
        for (TFountainKind kind : kFountainKinds) {
          QVERIFY(SameColours(w.Part<TColourCommands>()->Fountain(kind).Data(), scheme.presets[p].Fountain(kind)));
        }
        QCOMPARE(w.Editor(1)->TokenStylerInUse(), &w.Part<TColourCommands>()->Fountain(TFountainKind::Cpp));
        // Stored at once.
        TProfileFile ini(w.Ini().IniFileName());
        // The default of -1 is no preset, so a key that was never written fails here instead of
        // passing as preset 0.
        QCOMPARE(ini.ReadInteger("Setting", "EditorBKColor", -1), p);
      }
      QVERIFY(w.close());
    }
    // No command is triggered in this second window before the checks: the preset can only come
    // from what the first one stored.
    TLumoraEditor w({}, dialogs_->Seams());
    QVERIFY(w.Action("BKColBlue")->isChecked());
    QCOMPARE(Shown(w.Editor(1)), Looks(scheme.presets[2].basic));
    for (TFountainKind kind : kFountainKinds) {
      QVERIFY(SameColours(w.Part<TColourCommands>()->Fountain(kind).Data(), scheme.presets[2].Fountain(kind)));
    }
    QVERIFY(w.SplashSteps().contains(U("各種色設定")));
  }

  // The shipped scheme's standard preset takes the desktop's window, text and
  // highlight colours: a dark theme makes a dark editor, also when it comes
  // while the window is open. Named colours stay as they are.
  void aDarkDesktopPaletteReachesTheStandardPreset() {
    // The palette belongs to the whole application and outlives this test's window, so it is kept
    // here and put back at the end for the tests that follow.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    const QColor base(0x1E, 0x1E, 0x1E), text(0xDD, 0xDD, 0xDD), high(0x2A, 0x5D, 0x8F), highText(0xFA, 0xFA, 0xFA);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Highlight, high);
    dark.setColor(QPalette::HighlightedText, highText);
    {
      // No scheme is written first, so the window falls back on the shipped one, whose standard
      // preset follows the desktop.
      TLumoraEditor w({}, dialogs_->Seams());
      QCOMPARE(w.Part<TColourCommands>()->CurrentPreset(), 0);
      QCOMPARE(w.Editor(1)->Colors().Background, saved.color(QPalette::Base));
      QApplication::setPalette(dark);
      // The change reaches the window through events, so this waits for it. The comparisons below
      // do not wait and rely on the colours being applied together.
      QTRY_COMPARE(w.Editor(1)->Colors().Background, base);
      QCOMPARE(w.Editor(1)->Colors().Text, text);
      QCOMPARE(w.Editor(1)->Colors().SelectBack, high);
      QCOMPARE(w.Editor(1)->Colors().SelectText, highText);
      QCOMPARE(w.Editor(1)->Colors().Url, QColor(0, 0, 255));  // clBlue, a named colour
      w.Action("BKColTwilight")->trigger();
      QVERIFY(w.Editor(1)->Colors().Background != base);
    }
    QApplication::setPalette(saved);
  }

  void missingKeysKeepColoursAndMissingDataGivesFreshValues() {
    TColourScheme scheme = Distinct();
    PutScheme(scheme);
    // Take the twilight "Select" key and the twilight Perl data out of the file.
    const QString path = cfg_ + "/Huebox.ecl";
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList kept;
    QString section;
    // Only '\n' is split off and the section is compared whole, so this works on a file with plain
    // line feeds; a trailing carriage return would keep "[Twilight]" from matching.
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
      if (line.startsWith('[')) section = line;
      // The '=' matters: it drops the Select key but not longer keys that begin the same way, such
      // as the selection background, which is checked below.
      if (section == "[Twilight]" && (line.startsWith("Select=") || line.startsWith("Perl_"))) continue;
      kept << line;
    }
    f.close();
    WriteBytes(path, kept.join('\n').toUtf8());

    TLumoraEditor w({}, dialogs_->Seams());
    // Gives SelectText a known value first. Twilight's own would be olive, so finding maroon after
    // the switch proves that the absent key changed nothing.
    w.Action("BkColStandard")->trigger();
    QCOMPARE(w.Editor(1)->Colors().SelectText, Look(clMaroon));  // the standard preset's
    w.Action("BKColTwilight")->trigger();
    QCOMPARE(w.Editor(1)->Colors().SelectText, Look(clMaroon));  // not set: left as it was
    QCOMPARE(w.Editor(1)->Colors().SelectBack, Look(scheme.presets[1].basic[bcSelectBK]));
    // Fountains follow another rule than basic colours: absent data is replaced by fresh values,
    // not left over from the preset shown before.
    QVERIFY(SameColours(w.Part<TColourCommands>()->Fountain(TFountainKind::Perl).Data(), FreshFountain(TFountainKind::Perl)));
    QVERIFY(SameColours(w.Part<TColourCommands>()->Fountain(TFountainKind::Html).Data(), scheme.presets[1].Fountain(TFountainKind::Html)));
  }

  void fontSizesStayBetweenTheirLimits() {
    TLumoraEditor w({}, dialogs_->Seams());
    auto size = [&w] { return w.Editor(1)->EditorFont().pointSize(); };
    // Start-up may already have written the file, so it is removed to make its return the work of
    // the size command.
    QFile::remove(QString::fromStdString(w.Ini().IniFileName()));
    w.Action("FntSize01")->trigger();
    QVERIFY(QFile::exists(QString::fromStdString(w.Ini().IniFileName())));  // written with the quick settings
    QCOMPARE(size(), 1);
    w.Action("SizeSmaller")->trigger();
    QCOMPARE(size(), 1);
    QCOMPARE(w.StatusText(4), U("フォント:1"));
    w.Action("SizeLarger")->trigger();
    QCOMPARE(size(), 2);
    QCOMPARE(w.StatusText(4), U("フォント:2"));
    QFont font = w.Editor(1)->EditorFont();
    font.setPointSize(TColourCommands::kMaxFontSize);
    // Set directly on the editor, past the commands, to reach the upper limit without stepping
    // there.
    w.Editor(1)->SetEditorFont(font);
    w.Action("SizeLarger")->trigger();
    QCOMPARE(size(), TColourCommands::kMaxFontSize);
    QVERIFY(dialogs_->asked.isEmpty());
    // The FixedSys warning, and the size changes all the same.
    font.setFamily("FixedSys");
    font.setPointSize(10);
    w.Editor(1)->SetEditorFont(font);
    w.Action("SizeSmaller")->trigger();
    QCOMPARE(dialogs_->Count(TMessageKind::Warning), 1);
    QCOMPARE(dialogs_->LastText(), U("フォントがFixedSysになっています。変更してください。"));
    QCOMPARE(size(), 9);
    // The keys work with the focus in the editor.
    w.show();
    // Shortcuts are delivered only to an active window, so the key presses below would be lost
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Editor(1)->setFocus();
    QTest::keyClick(w.Editor(1), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(size(), 10);
    QTest::keyClick(w.Editor(1), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(size(), 9);
  }

  void hueboxRunsWhileTheWindowWorksAndTheSchemeIsReadWhenItEnds() {
    TColourScheme scheme = Distinct();
    const QString path = cfg_ + "/Huebox.ecl";
    PutScheme(scheme);
    TLumoraEditor w({}, dialogs_->Seams());
    w.Action("BKColBlue")->trigger();
    w.Action("FHTML")->trigger();

    // A program that is not there must leave the command enabled, so that the user can try again.
    w.Part<TColourCommands>()->SetHueboxPath(dir_->path() + "/no/huebox");
    w.Action("Hueboxting")->trigger();
    QCOMPARE(dialogs_->LastText(), U("色設定ファイル（huebox）が見つかりません。"));
    QVERIFY(w.Action("Hueboxting")->isEnabled());

    w.Part<TColourCommands>()->SetHueboxPath(HUEBOX_PROGRAM);
    // Connected before the program starts, so that its end cannot be missed.
    QSignalSpy finished(&*w.Part<TColourCommands>(), &TColourCommands::HueboxFinished);
    w.Action("Hueboxting")->trigger();
    QProcess* huebox = w.Part<TColourCommands>()->HueboxProcess();
    QVERIFY(huebox);
    QVERIFY(huebox->waitForStarted(10000));
    QVERIFY(!w.Action("Hueboxting")->isEnabled());
    // The window goes on working meanwhile.
    w.Action("FntSize20")->trigger();
    QCOMPARE(w.Editor(1)->EditorFont().pointSize(), 20);
    // What Huebox would have written.
    scheme.presets[2].basic[bcBKColor] = clTeal;
    scheme.presets[2].Fountain(TFountainKind::Html).items[html::Str] = {clRed, clYellow, fsBold};
    SaveScheme(path.toStdString(), scheme);
    // Lets events run for a while, so that a reload made too early would show. Navy is preset 2's
    // background in the scheme loaded at first; teal is already in the file.
    QTest::qWait(300);
    QCOMPARE(w.Editor(1)->Colors().Background, Look(clNavy));  // not read before it ends
    // The test has written the file itself, so it does not matter that the program is ended from
    // outside: its end is what sets off the reading.
    huebox->terminate();
    QVERIFY(finished.wait(10000));
    QVERIFY(w.Action("Hueboxting")->isEnabled());
    QVERIFY(!w.Part<TColourCommands>()->HueboxProcess());
    QCOMPARE(Shown(w.Editor(1)), Looks(scheme.presets[2].basic));
    QVERIFY(SameColours(w.Part<TColourCommands>()->Fountain(TFountainKind::Html).Data(), scheme.presets[2].Fountain(TFountainKind::Html)));
    QCOMPARE(w.Editor(1)->TokenStylerInUse(), &w.Part<TColourCommands>()->Fountain(TFountainKind::Html));
  }

  void aSchemeWrittenByHueboxIsReadBackByLumoraIdentically() {
    // Every box and every list entry of every frame set through the controls,
    // with named, desktop and unnamed colours and every style.
    huebox::TScriptedHueboxDialogs hueboxDialogs;
    huebox::TForm1 form(&hueboxDialogs, LUMORA_SOURCE_DIR "/data");
    std::vector<TColor> palette;
    for (const TColourName& n : ColourNames()) {
      if (n.offered) palette.push_back(n.value);
    }
    // Shared by every call of choose, so the colours go on cycling from box to box and preset to
    // preset instead of starting again with the same one.
    std::size_t next = 0;
    auto choose = [&](huebox::TColourBox* box) {
      const TColor c = palette[next++ % palette.size()];
      const int i = box->findData(c);
      box->setCurrentIndex(i);
      // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal
      // is sent by hand to make the form take the colour.
      emit box->activated(i);
    };
    // The last entry of a box asks for a free colour. SetPicker is static and replaces the
    // question for every box, so it is set anew for each colour.
    auto pick = [](huebox::TColourBox* box, TColor c) {
      huebox::TColourBox::SetPicker([c](QWidget*, TColor) -> std::optional<TColor> { return c; });
      box->setCurrentIndex(box->count() - 1);
      emit box->activated(box->count() - 1);
    };
    for (int p = 0; p < kPresetCount; ++p) {
      for (int c = 0; c < kBasicColourCount; ++c) choose(form.Box(p, static_cast<TBasicColour>(c)));
      // Replaces one of the named colours just chosen by one without a name: (10, 20, 30) for
      // preset 0, (11, 20, 30) for preset 1.
      pick(form.Box(p, bcColor), RgbColour(10 + p, 20, 30));
      for (TFountainKind kind : kFountainKinds) {
        huebox::TFountainFrame* frame = form.Frame(kind, p);
        for (int i = 0; i < frame->LBItemList->count(); ++i) {
          // Selecting the row comes first: the colour boxes and check boxes act on the current
          // entry, and isChecked below must already show that entry's styles.
          frame->LBItemList->setCurrentRow(i);
          choose(frame->CBoxCharCol);
          choose(frame->CBoxBackCol);
          QCheckBox* styles[4] = {frame->CBBold, frame->CBItalic, frame->CBUnderline, frame->CBStrikeout};
          for (int s = 0; s < 4; ++s) {
            // With p = 0, entry 0 gets bold and strikeout (s = 0 and 3), entry 1 underline (s = 2)
            // and entry 2 italic (s = 1). A click toggles, so it is made only where the state
            // differs.
            if (((i + p + s) % 3 == 0) != styles[s]->isChecked()) styles[s]->click();
          }
        }
        // Goes back to the second entry, so each fountain's list needs at least two.
        frame->LBItemList->setCurrentRow(1);
        pick(frame->CBoxBackCol, RgbColour(1, 2, 3 + p));
      }
    }
    const TColourScheme written = form.Scheme();
    // Guards the test itself: if the controls had no effect, the comparisons below could pass on
    // the built-in scheme alone.
    QVERIFY(written != BuiltInScheme());
    form.show();
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(hueboxDialogs.errors.isEmpty());

    // Built only after the form has closed, so it starts from the file as the form left it.
    TLumoraEditor w({}, dialogs_->Seams());
    for (int p : {0, 1, 2}) {
      w.Action(p == 0 ? "BkColStandard" : p == 1 ? "BKColTwilight" : "BKColBlue")->trigger();
      QCOMPARE(Shown(w.Editor(1)), Looks(written.presets[p].basic));
      for (TFountainKind kind : kFountainKinds) {
        QVERIFY2(SameColours(w.Part<TColourCommands>()->Fountain(kind).Data(), written.presets[p].Fountain(kind)),
                 FountainDataName(kind));
      }
    }
  }

 private:
  // Call this before building the window. A window that is already open does not pick up the new
  // file by itself; it reads it again when Huebox ends. The folder is created first because the
  // temporary one starts empty.
  void PutScheme(const TColourScheme& scheme) {
    QDir().mkpath(cfg_);
    SaveScheme((cfg_ + "/Huebox.ecl").toStdString(), scheme);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QString cfg_;
  // The windows work with the seams of this object, so it has to outlive them. It does, because
  // each window is local to its test and init replaces this only between tests.
  std::unique_ptr<TScriptedDialogs> dialogs_;
};

QTEST_MAIN(ColoursTest)
#include "colours_test.moc"
