// The dictionary, batch lookup and kanji tabs, Internet search and the commands
// that hand things to other programs, driven in the real window with the EDICT
// fixture, the real MeCab and SKK dictionaries and the dictionary peer process.
#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <cstring>

#include "app/analysis/instantindexpanel.h"
#include "app/langtools/batchlookuppanel.h"
#include "app/langtools/desktop.h"
#include "app/langtools/dictionarypanel.h"
#include "app/langtools/internetsearch.h"
#include "app/langtools/kanjipanel.h"
#include "app/langtools/shellcommands.h"
#include "app/shell/lumoraeditor.h"
#include "core/langtools/kanjidic.h"
#include "core/langtools/dictwire.h"
#include "core/shell/runtimefolder.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Fixture(const char* name) { return QString(LUMORA_TEST_DATA) + "/langtools/" + name; }

// What would have gone to the desktop and to other programs.
class TRecordingDesktop : public TDesktop {
 public:
  // Both lists keep the order of the calls, and the tests read them by index. Nothing empties them
  // by itself, so a test with several cases either clears urls before each one or compares running
  // totals.
  QList<QUrl> urls;
  QList<QPair<QString, QStringList>> programs;
  void OpenUrl(const QUrl& url) override { urls << url; }
  void StartProgram(const QString& program, const QStringList& args) override { programs.append({program, args}); }
};

// The dictionary answer of the fixture for 勉強 in the tab's format.
const char* const kBenkyou = "勉強\r\n=====\r\n[べんきょう] (n,vs) (1) study; (n,vs) (2) diligence\r\n-----\r\n";

}  // namespace

// A test first arranges its surroundings (settings_, the peer, files in cfg_) and only then calls
// Start(), which writes the ini file and builds the window. What is put into settings_ after that
// does not reach the ini file until the next Start().
class LangToolsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test function, so each one gets its own folder, dialogs and
  // desktop. No window is made here, because the tests still change the settings or start the peer
  // first.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    cfg_ = dir_->path() + "/cfg/lumora";
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
    desktop_ = std::make_unique<TRecordingDesktop>();
    // The text ends inside [Setting] with a line break, so a test can append further keys such as
    // MozcTool=. A test that needs other dictionaries replaces the whole text.
    settings_ = "[Setting]\nDictionaryFile=" + Fixture("edict-sample").toUtf8() + "\n";
  }
  void cleanup() {
    // The window goes first because it was given a plain pointer to desktop_ and the seams of
    // dialogs_. Only then is the peer killed and waited for. The check for unexpected questions
    // comes last, so one asked while the window closes is counted too.
    window_.reset();
    if (peer_) {
      peer_->kill();
      peer_->waitForFinished();
      peer_.reset();
    }
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
  }

  void tabSearchesTheBuiltInDictionary() {
    // The word "flies" appears twice and only bestWord differs. It finds 飛ぶ with the box set and
    // nothing without it, so the pair shows that the box controls the search for related forms.
    struct Case {
      const char* word;
      bool bestWord;
      const char* answerStart;  // "" for no answer
    } cases[] = {
        {"勉強", true, kBenkyou},
        {"  スタディ\t", true, "スタディ\r\n=====\r\n(n) study"},
        {"flies", true, "飛ぶ"},   // -ies → -y
        {"flies", false, ""},
        {"勉強法", true, "勉強\r\n"},  // the longest known beginning
    };
    TLumoraEditor& w = Start();
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    d->CheckBox14->setChecked(false);
    for (const Case& c : cases) {
      d->CheckBox6->setChecked(c.bestWord);
      // Old text is put in first, so that an empty view proves the search replaced it and was not
      // empty from the start.
      d->Editor2->SetText("old answer");
      // The spy exists before the key press, so a caption sent during the key press itself is
      // counted. Each search must send exactly two, one at its start and one at its end, even when
      // nothing is found.
      QSignalSpy captions(d, &TDictionaryPanel::CaptionChanged);
      d->ComboBox1->setEditText(U(c.word));
      QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Return);
      WaitForSearch(*d);
      const QString shown = QString::fromStdString(d->Editor2->Text());
      // Every string starts with "", so startsWith would accept any text for a case without an
      // answer. Those cases are therefore told apart by their first byte and must leave the view
      // empty.
      QVERIFY2(c.answerStart[0] ? shown.startsWith(U(c.answerStart)) : shown.isEmpty(), qPrintable(c.word + (" " + shown)));
      QCOMPARE(captions.size(), 2);
      QCOMPARE(captions[0][0].toString(), QString("[Searching..]"));
      QCOMPARE(captions[1][0].toString(), QString("Dic Search"));
      QCOMPARE(w.Part<QTabWidget>("CodePanel")->tabText(1), QString("Dic Search"));
    }
    // A word longer than 248 bytes is not looked up: the answer is empty at once.
    d->ComboBox1->setEditText(U("語").repeated(125));
    // 語 takes three bytes in UTF-8, so the word has 375 bytes, and it would still have 250 in a
    // two-byte Japanese encoding. The view holds the answer for 勉強法 at this point, so the empty
    // text shows that it was cleared.
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    WaitForSearch(*d);
    QCOMPARE(d->Editor2->Text(), std::string());
    QVERIFY(dialogs_->asked.isEmpty());

    // The words searched stay in the drop-down list, newest first, each once, the last twenty.
    QCOMPARE(d->ComboBox1->itemText(1), U("勉強法"));
    // The long word stands at 0, 勉強法 at 1 and "flies" at 2. "flies" was searched twice in a row
    // and has a single entry.
    QCOMPARE(d->ComboBox1->findText("flies"), 2);
    for (int i = 1; i <= 21; ++i) {
      d->ComboBox1->setEditText(QString("w%1").arg(i));
      QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
      WaitForSearch(*d);
    }
    // Twenty-one new words pass through a list of twenty: w21 is at the top, w2 at the bottom, and
    // w1 has dropped out together with the words searched earlier.
    QCOMPARE(d->ComboBox1->count(), 20);
    QCOMPARE(d->ComboBox1->itemText(0), QString("w21"));
    QCOMPARE(d->ComboBox1->itemText(19), QString("w2"));
  }

  void selectionInTheAnswerIsSearchedFirst() {
    TLumoraEditor& w = Start();
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    d->ComboBox1->setEditText(U("勉強"));
    d->Editor2->SetText(U("見出し 学ぶ 以下").toStdString());
    const std::size_t at = d->Editor2->Text().find(" 学ぶ ");
    // Select takes byte offsets into the UTF-8 text, which is why find() and size() of std::string
    // fit here. The blanks on both sides are selected on purpose: the answer must begin with the
    // bare 学ぶ, and the word in the field must stay as it was.
    d->Editor2->Model().Select(at, at + std::string(" 学ぶ ").size());
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    WaitForSearch(*d);
    QVERIFY2(d->Editor2->Text().starts_with("学ぶ\r\n"), d->Editor2->Text().c_str());
    QCOMPARE(d->ComboBox1->currentText(), U("勉強"));
  }

  // Three reasons to do nothing: the box is off, there is no word, or only blanks are selected. In
  // the last case the field does hold 勉強, so a blank selection must not fall back to the word in
  // the field.
  void nothingIsSearchedWithoutPdicOrAWord() {
    TLumoraEditor& w = Start();
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    struct Case {
      bool pdic;
      const char* word;
      const char* selection;  // selected in Editor2
    } cases[] = {{false, "勉強", ""}, {true, "", ""}, {true, "勉強", "  "}};
    for (const Case& c : cases) {
      d->CheckBox8->setChecked(c.pdic);
      d->ComboBox1->setEditText(U(c.word));
      // The selection sits between x and y. When it is empty, Select(1, 1) only places the caret,
      // and the word in the field decides.
      d->Editor2->SetText(std::string("x") + c.selection + "y");
      d->Editor2->Model().Select(1, 1 + std::strlen(c.selection));
      QSignalSpy captions(d, &TDictionaryPanel::CaptionChanged);
      QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
      // The event loop runs for a moment, so that a search begun with a delay would show up in
      // Searching() or in the captions.
      QTest::qWait(20);
      QVERIFY(!d->Searching());
      QCOMPARE(captions.size(), 0);
      QCOMPARE(d->Editor2->Text(), std::string("x") + c.selection + "y");
    }
  }

  void tabTalksToTheDictionaryPeer() {
    // The peer must be listening before the window exists, and StartPeer() returns only after it
    // has reported ready.
    StartPeer("normal");
    TLumoraEditor& w = Start();
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    d->CheckBox7->setChecked(true);
    d->ComboBox1->setEditText("  word  ");
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    WaitForSearch(*d);
    // The tab's format, "t3" and a forward search, as the peer saw them.
    QCOMPARE(d->Editor2->Text(), std::string("peer:word|$w\\n=====\\n$j\\n-----\\n$x|t3"));
    QCOMPARE(QApplication::clipboard()->text(), QString("word"));
    QVERIFY(PeerLog().contains("P ForwardSearch word\nR ForwardSearch\n"));

    // Button1 takes off the last character and Button3 turns the word into small letters, then
    // both search. A word of one character is left alone and starts no search. 語 is three bytes
    // long but counts as one character.
    struct Case {
      const char* word;
      QPushButton* button;
      const char* after;
      bool searched;
    } cases[] = {{"studyX", d->Button1, "study", true},
                 {"STUDY", d->Button3, "study", true},
                 {"語", d->Button1, "語", false},
                 {"A", d->Button3, "A", false}};
    for (const Case& c : cases) {
      // In the cases without a search this text must survive, which shows that no answer arrived
      // for them.
      d->Editor2->SetText("before");
      d->ComboBox1->setEditText(U(c.word));
      QTest::mouseClick(c.button, Qt::LeftButton);
      if (c.searched) WaitForSearch(*d);
      QCOMPARE(d->ComboBox1->currentText(), U(c.after));
      const std::string expected = c.searched ? "peer:" + std::string(c.after) + "|$w\\n=====\\n$j\\n-----\\n$x|t3" : "before";
      QCOMPARE(d->Editor2->Text(), expected);
    }
  }

  void aSlowDictionaryLeavesTheWindowWorking() {
    StartPeer("slow");  // 300 ms for every answer
    TLumoraEditor& w = Start();
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    d->ComboBox1->setEditText("word");
    d->Editor2->SetText("old");
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    bool ticked = false;
    // The timer can fire only if the event loop runs. It must do so within 200 ms, while the peer
    // takes 300 ms to answer, so a search that blocked the window would miss the limit.
    // Searching() must still be true afterwards.
    QTimer::singleShot(20, [&] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, 200);
    QVERIFY(d->Searching());
    QCOMPARE(w.Part<QTabWidget>("CodePanel")->tabText(1), QString("[Searching..]"));
    QCOMPARE(d->Editor2->Text(), std::string("old"));
    // A second press meanwhile starts nothing.
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    WaitForSearch(*d);
    QVERIFY(d->Editor2->Text().starts_with("peer:word|"));
    // The button was pressed twice, but the log holds one search. A second request would make the
    // count 2.
    QCOMPARE(PeerLog().count("R ForwardSearch"), 1);
  }

  void aDamagedDictionaryIsToldOnceAndTheOthersAnswer() {
    settings_ = "[Setting]\nDictionaryFiles=" + Fixture("eijiro-damaged.txt").toUtf8() + ";" +
                Fixture("pdic-utf8.txt").toUtf8() + "\n";
    TLumoraEditor& w = Start();
    auto* d = w.Part<TDictionaryPanel>();
    d->CheckBox14->setChecked(false);
    // The same word is searched twice. Both answers come from the readable file under its own
    // heading, while the warning about the other file appears only the first time, so one message
    // is counted after the loop.
    for (int i = 0; i < 2; ++i) {
      d->ComboBox1->setEditText("apple");
      QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Return);
      WaitForSearch(*d);
      QVERIFY2(d->Editor2->Text().starts_with("【pdic-utf8.txt】\r\napple\r\n"), d->Editor2->Text().c_str());
    }
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
    QVERIFY(dialogs_->asked[0].text.contains(U("eijiro-damaged.txt")));
    QVERIFY(dialogs_->asked[0].text.contains(U("は辞書として読めません。")));
    dialogs_->asked.clear();
  }

  void withoutADictionaryTheErrorNamesPdic() {
    settings_ = "[Setting]\nDictionaryFile=" + (dir_->path() + "/missing-edict").toUtf8() + "\n";
    TLumoraEditor& w = Start();
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    d->Editor2->SetText("kept");
    d->ComboBox1->setEditText("word");
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    WaitForSearch(*d);
    QCOMPARE(dialogs_->Count(TMessageKind::Error), 1);
    QVERIFY(dialogs_->LastText().contains("PDIC"));
    QVERIFY(dialogs_->LastText().contains("missing-edict"));
    QCOMPARE(w.Part<QTabWidget>("CodePanel")->tabText(1), QString("Search..."));
    QCOMPARE(d->Editor2->Text(), std::string("kept"));

    // The batch ends at its first word, with one error, and can start again.
    TBatchLookupPanel* b = w.Part<TBatchLookupPanel>();
    // The failed search above already left "Search..." on the tab. Another caption is set by hand,
    // so that finding "Search..." again proves the batch itself put it there.
    w.Part<QTabWidget>("CodePanel")->setTabText(1, U("辞書"));
    b->Editor4->SetText("one\r\ntwo\r\nthree");
    QTest::mouseClick(b->BitBtn10, Qt::LeftButton);
    QTRY_VERIFY(b->BitBtn10->isEnabled());
    // One error is from the search in the tab and one from the batch. If each of the three words
    // reported its own, the count would be 4.
    QCOMPARE(dialogs_->Count(TMessageKind::Error), 2);
    QCOMPARE(w.Part<QTabWidget>("CodePanel")->tabText(1), QString("Search..."));
    QCOMPARE(b->Editor5->Text(), std::string());
    // The status line still names the first word, so the batch never went on to the second.
    QCOMPARE(w.StatusText(4), U("1番目を検索中"));
  }

  void batchLookupCollectsTheAnswers() {
    TLumoraEditor& w = Start();
    TBatchLookupPanel* b = w.Part<TBatchLookupPanel>();
    QCOMPARE(b->Edit7->text(), QString("$w\\n=====\\n$j\\n-----\\n$x"));
    // Empty lines and unknown words leave no trace.
    b->Editor4->SetText(U("勉強\r\n\r\nxyzzy\r\nスタディ").toStdString());
    RunBatch(w);
    // Four lines went in: a known word, an empty line, an unknown word and a known word. The two
    // answers follow each other directly, since each ends with its own divider and line break.
    const std::string first = std::string(kBenkyou) + U("スタディ\r\n=====\r\n(n) study\r\n-----\r\n").toStdString();
    QCOMPARE(b->Editor5->Text(), first);
    QCOMPARE(w.StatusText(4), U("辞書一括検索が終了しました。"));

    // Without the dividers; the answers go below what is there.
    QTest::mouseClick(b->CheckBox13, Qt::LeftButton);
    // The box takes both divider lines out of the format at once, the one of equals signs and the
    // one of hyphens.
    QCOMPARE(b->Edit7->text(), QString("$w\\n$j\\n$x"));
    b->Editor4->SetText(U("勉強").toStdString());
    RunBatch(w);
    // A new run does not clear the view. The text of the first run must still stand in front,
    // unchanged.
    QCOMPARE(b->Editor5->Text(), first + U("勉強\r\n[べんきょう] (n,vs) (1) study; (n,vs) (2) diligence\r\n").toStdString());
    // A format typed by hand is used as it is.
    b->Edit7->setText("<$w>");
    b->Editor5->SetText("x");
    RunBatch(w);
    // The x had no line break after it, so the batch must add one before its first answer.
    // Otherwise the result would read x<勉強>.
    QCOMPARE(b->Editor5->Text(), U("x\r\n<勉強>\r\n").toStdString());
    // Clicking a box builds the format afresh.
    QTest::mouseClick(b->CheckBox10, Qt::LeftButton);
    // The typed "<$w>" is lost. The new format comes from the state of the boxes, so it gains the
    // ($l) line and still lacks the dividers switched off earlier.
    QCOMPARE(b->Edit7->text(), QString("$w\\n($l)\\n$j\\n$x"));
    QTest::mouseClick(b->BitBtn11, Qt::LeftButton);
    QTest::mouseClick(b->BitBtn12, Qt::LeftButton);
    QCOMPARE(b->Editor5->Text(), std::string());
    QCOMPARE(b->Editor4->Text(), std::string());
  }

  void batchRunCopiesItsListAndCanBeStopped() {
    StartPeer("slow");
    TLumoraEditor& w = Start();
    // The fixture's index is made as a long job a moment after the start; a
    // batch asked for meanwhile would have to wait, so let it end first.
    QTRY_COMPARE_WITH_TIMEOUT(w.StatusText(4), U("辞書の索引を作成しました。"), 10000);
    TBatchLookupPanel* b = w.Part<TBatchLookupPanel>();
    b->Edit7->setText("$w");
    b->Editor4->SetText("one\r\ntwo\r\nthree");
    QTest::mouseClick(b->BitBtn10, Qt::LeftButton);
    // The click returns while the batch is still running, and the button stays off until it ends.
    // The tests use the button as their sign that a batch is over.
    QVERIFY(!b->BitBtn10->isEnabled());
    QVERIFY(!w.Action("InstantIndexStart")->isEnabled());  // one long job at a time
    // The input is changed while the first word is being looked up. The answers below are still
    // for one, two and three, so the run works on the list as it was at the start.
    b->Editor4->SetText("changed");
    // A search in the dictionary tab meanwhile waits for its turn.
    TDictionaryPanel* d = w.Part<TDictionaryPanel>();
    d->ComboBox1->setEditText("word");
    QTest::mouseClick(d->BitBtn5, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.StatusText(4), U("2番目を検索中"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(b->BitBtn10->isEnabled(), 5000);
    // No answer for "word" is mixed into the batch, although that search was asked for in the
    // middle of it. It is delivered to the dictionary tab instead, which is checked next.
    QCOMPARE(b->Editor5->Text(), std::string("peer:one|$w|t3\r\npeer:two|$w|t3\r\npeer:three|$w|t3\r\n"));
    WaitForSearch(*d);
    QCOMPARE(d->Editor2->Text(), std::string("peer:word|$w\\n=====\\n$j\\n-----\\n$x|t3"));

    b->Editor5->SetText("");
    // With about 300 ms for each answer, five words leave several still to do when the second one
    // is reported, which is time enough to press the stop button.
    b->Editor4->SetText("one\r\ntwo\r\nthree\r\nfour\r\nfive");
    QTest::mouseClick(b->BitBtn10, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.StatusText(4), U("2番目を検索中"), 3000);
    auto* stop = w.findChild<QPushButton*>("JobStopButton");
    // This window is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the button itself has been hidden.
    QVERIFY(stop && !stop->isHidden());
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(b->BitBtn10->isEnabled(), 3000);
    QCOMPARE(w.StatusText(4), U("辞書一括検索を中断しました。"));
    // What was found before the stop is kept; the rest was never asked.
    QVERIFY(b->Editor5->Text().starts_with("peer:one|$w|t3\r\npeer:two|$w|t3\r\n"));
    // The log also covers the first run, which asked for one, two and three. Only a word new to
    // the second run can prove anything here, and the last one is the surest not to have been
    // reached.
    QVERIFY(!PeerLog().contains("five"));
  }

  // The test goes round in a circle: 漢字 gives its readings, clicking かんじ fills the other field and
  // lists its kanji, and clicking 感じ fills the first field and lists readings again. A click on an
  // entry does the next lookup by itself.
  void kanjiTabWalksBetweenReadingsAndKanji() {
    TLumoraEditor& w = Start();
    w.show();
    w.Part<QTabWidget>("CodePanel")->setCurrentWidget(w.Part<TKanjiPanel>());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TKanjiPanel* k = w.Part<TKanjiPanel>();
    k->EditYomi->setText(U("漢字"));
    QTest::mouseClick(k->KanjiYomi, Qt::LeftButton);
    QListWidgetItem* reading = Item(k->YomiListBox, U("かんじ"));
    QVERIFY(reading);
    Click(k->YomiListBox, reading);
    QCOMPARE(k->EditKaki->text(), U("かんじ"));
    QListWidgetItem* kanji = Item(k->KakiListBox, U("感じ"));
    QVERIFY(kanji);
    QVERIFY(Item(k->KakiListBox, U("漢字")));
    Click(k->KakiListBox, kanji);
    QCOMPARE(k->EditYomi->text(), U("感じ"));
    QVERIFY(Item(k->YomiListBox, U("かんじ")));
    QVERIFY(dialogs_->asked.isEmpty());

    // kanjidic's facts follow the kanji of the field, each kanji once.
    // (typed through the input method, which reaches the field as one commit)
    k->EditYomi->setText(U("漢字と字"));
    const QString facts = k->KanjiInfo->toPlainText();
    // The facts need the kanjidic file installed on the machine, so these checks are left out
    // where it is missing. 字 occurs twice in the field but its entry must be there once, and と is
    // no kanji.
    if (QFile::exists(kDefaultKanjidicPath)) {
      QVERIFY2(facts.startsWith(U("漢　音: カン")), qPrintable(facts));
      QVERIFY(facts.contains(U("\n字　音: ジ　訓: あざ")));
      QVERIFY(facts.contains(U("画数 6　学年 1（小学校）\n　JIS 3B7A（区点 27-90）　Unicode U+5B57")));
      QCOMPARE(facts.count(U("字　音")), 1);
    }

    // A missing SKK dictionary is told once.
    TKanjiPanel fresh;
    // This panel stands alone, outside any window, so SetUp() can give it a path that does not
    // exist. Two lookups follow, and together they may raise only one error.
    fresh.SetUp(*dialogs_, (dir_->path() + "/no-skk").toStdString());
    for (int i = 0; i < 2; ++i) fresh.ListCandidates();
    QCOMPARE(dialogs_->Count(TMessageKind::Error), 1);
    QCOMPARE(fresh.KakiListBox->count(), 0);

    // A missing kanjidic is a note in the tab, not a box.
    fresh.SetUp(*dialogs_, kDefaultSkkPath, (dir_->path() + "/no-kanjidic").toStdString());
    fresh.EditYomi->setText(U("漢"));
    QVERIFY(fresh.KanjiInfo->toPlainText().startsWith(dir_->path() + U("/no-kanjidic\nが見つかりません。")));
    QVERIFY(fresh.KanjiInfo->toPlainText().contains(U("kanjidic パッケージを入れてください。")));
    // The count is still the one from the missing SKK dictionary, so the missing kanjidic added no
    // message box.
    QCOMPARE(dialogs_->Count(TMessageKind::Error), 1);
  }

  // A tab 185 wide has a half of 92: the fields are 88 wide, the left column starts at 2, the
  // right one at 94, and the facts are 181 wide. The odd width checks that halves are rounded
  // down.
  void kanjiTabIsSplitInHalves() {
    struct Case {
      QSize tab;
      int rowHeight;
    } cases[] = {{{185, 300}, 24}, {{400, 120}, 30}};
    for (const Case& c : cases) {
      const TKanjiTabGeometry g = KanjiTabLayout(c.tab, c.rowHeight, 80);
      const int half = c.tab.width() / 2;
      for (const QRect& r : {g.editYomi, g.yomiList, g.editKaki, g.kakiList}) QCOMPARE(r.width(), half - 4);
      QCOMPARE(g.editYomi.left(), 2);
      QCOMPARE(g.yomiList.left(), 2);
      QCOMPARE(g.editKaki.left(), half + 2);
      QCOMPARE(g.kanjiKaki.left(), half + 2);
      QVERIFY(g.kanjiYomi.top() >= g.editYomi.bottom() && g.yomiList.top() > g.kanjiYomi.bottom());
      QCOMPARE(g.kakiList, g.yomiList.translated(half, 0));
      // The facts lie under both lists across the tab, at least three rows high;
      // the lists keep two rows however low the tab.
      QCOMPARE(g.facts.left(), 2);
      QCOMPARE(g.facts.width(), c.tab.width() - 4);
      QVERIFY(g.facts.top() > g.yomiList.bottom());
      QVERIFY(g.facts.height() >= 3 * c.rowHeight);
      QVERIFY(g.yomiList.height() >= 2 * c.rowHeight);
      // In the tab of 120 with rows of 30, two rows of list and three of facts already need 150,
      // so the facts cannot end inside it and the lower edge is not checked. Where there is room,
      // QRect's bottom() is the last row inside, so 297 in a tab of 300 leaves two pixels free.
      if (g.yomiList.height() > 2 * c.rowHeight) QCOMPARE(g.facts.bottom(), c.tab.height() - 3);
    }
    TLumoraEditor& w = Start();
    w.show();
    w.Part<QTabWidget>("CodePanel")->setCurrentWidget(w.Part<TKanjiPanel>());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TKanjiPanel* k = w.Part<TKanjiPanel>();
    // The panel gets its final size only through events after the window is shown, so the position
    // is polled. The two checks after it rely on that layout being done.
    QTRY_COMPARE(k->EditKaki->x(), k->width() / 2 + 2);
    QCOMPARE(k->KanjiInfo->geometry().bottom(), k->height() - 3);
    QVERIFY(k->KanjiInfo->geometry().top() > k->KakiListBox->geometry().bottom());
  }

  void imeCommandsStartMozcTool() {
    // A stand-in that names the modes it offers, as mozc_tool does, and notes how it was started.
    const QString log = dir_->path() + "/mozc.log";
    // The script writes each argument with a bar after it and then ends the line. One line in the
    // log is therefore one start, and an argument split in two would show as an extra bar.
    const QString tool = WriteTool("mozc_tool",
                                   "# modes: word_register_dialog config_dialog dictionary_tool hand_writing "
                                   "character_palette\nprintf '%s|' \"$@\" >> '" + log + "'\necho >> '" + log + "'\n");
    settings_ += "MozcTool=" + tool.toUtf8() + "\n";
    TLumoraEditor& w = Start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // RegistTango hands the selected word over on the clipboard.
    QApplication::clipboard()->setText("before");
    w.Editor(1)->SetText(U("新しい語彙を登録").toStdString());
    // The offsets are bytes: 新しい takes 9 and 語彙 another 6, so bytes 9 to 15 are selected. Later
    // the clipboard must hold just 語彙 in place of "before".
    w.Editor(1)->Model().Select(std::string("新しい").size(), std::string("新しい語彙").size());
    const struct {
      const char* command;
      const char* args;
    } cases[] = {{"RegistTango", "--mode=word_register_dialog|"}, {"IMESetting", "--mode=config_dialog|"},
                 {"IMEDicSetting", "--mode=dictionary_tool|"},     {"IMEPADhand", "--mode=hand_writing|"},
                 {"IMEPADsymbol", "--mode=character_palette|"}};
    QStringList expected;
    for (const auto& c : cases) {
      QAction* a = w.Action(c.command);
      QVERIFY2(a->isEnabled(), c.command);
      a->trigger();
      expected << c.args;
      // The tool runs as a separate process, so its line arrives some time later. Waiting after
      // each command keeps the log in order, and comparing the whole log also reveals a command
      // that started the tool twice.
      QTRY_COMPARE_WITH_TIMEOUT(ReadLines(log), expected, 5000);
    }
    QCOMPARE(QApplication::clipboard()->text(), U("語彙"));
    // The default pad through its key, the handwriting pad.
    w.Editor(1)->setFocus();
    QTest::keyClick(w.Editor(1), Qt::Key_I, Qt::ControlModifier);
    expected << "--mode=hand_writing|";
    QTRY_COMPARE_WITH_TIMEOUT(ReadLines(log), expected, 5000);
    // The pads Mozc has nothing like stay off, and say so.
    for (const char* name : {"IMEPADsoft", "IMEPADstroke", "IMEPADradical", "IMEPADsound"}) {
      QAction* a = w.Action(name);
      QVERIFY2(!a->isEnabled() && a->toolTip().contains(U("Mozc にはこの入力パッドに当たる機能がない")), name);
    }
    QVERIFY(w.Action("IMEPadShow")->isEnabled());
    QCOMPARE(w.Action("IMEPADsound")->data().toInt(), 6);
  }

  void imeCommandsWithoutTheirTool() {
    // Debian's mozc_tool has no handwriting and no character palette.
    const QString tool = WriteTool("mozc_tool", "# modes: word_register_dialog config_dialog dictionary_tool\n");
    settings_ += "MozcTool=" + tool.toUtf8() + "\n";
    {
      // The reference lives only in this block, because the second Start() below destroys the
      // window it names.
      TLumoraEditor& w = Start();
      QVERIFY(w.Action("RegistTango")->isEnabled() && w.Action("IMEDicSetting")->isEnabled());
      for (const char* name : {"IMEPADhand", "IMEPADdefault"}) {
        QVERIFY2(!w.Action(name)->isEnabled() && w.Action(name)->toolTip().contains(U("手書き文字入力がない")), name);
      }
      QVERIFY(!w.Action("IMEPADsymbol")->isEnabled() && w.Action("IMEPADsymbol")->toolTip().contains(U("文字パレットがない")));
      // With none of the pads on offer the entry above them is off as well. In the test before
      // this one, where the tool lists hand_writing, it is on.
      QVERIFY(!w.Action("IMEPadShow")->isEnabled());
    }
    // No mozc_tool at all: every command names the package that brings it.
    settings_ = "[Setting]\nMozcTool=" + (dir_->path() + "/none/mozc_tool").toUtf8() + "\n";
    TLumoraEditor& w = Start();
    for (const char* name : {"RegistTango", "IMESetting", "IMEDicSetting", "IMEPadShow", "IMEPADdefault", "IMEPADsoft",
                             "IMEPADhand", "IMEPADstroke", "IMEPADradical", "IMEPADsymbol", "IMEPADsound"}) {
      QAction* a = w.Action(name);
      QVERIFY2(a && !a->isEnabled() && a->toolTip().contains("mozc-utils-gui"), name);
    }
    QCOMPARE(w.Action("IMEPADdefault")->shortcut(), QKeySequence("Ctrl+I"));
  }

  // Two hundred thousand lines without a URL: one box for all, with the count
  // and the first names, before the window appears.
  void manyBadSearchEngineLinesAreSaidOnce() {
    QByteArray list = "Good,https://example.org/?q=*KEYWORD*\r\n";
    // Short lines: the list may not be larger than a megabyte.
    for (int i = 0; i < 200000; ++i) list += (i < 5 ? "Broken" + QByteArray::number(i) : QByteArray("b")) + "\r\n";
    // Nearly all the lines are three bytes long, so the file comes to about 600,000 bytes and
    // stays below the limit. It must be written before Start(), because the warning is expected
    // while the window is being built.
    WriteBytes(cfg_ + "/SearchEngines.txt", list);
    TLumoraEditor& w = Start();
    QCOMPARE(dialogs_->Count(TMessageKind::Warning), 1);
    QCOMPARE(dialogs_->asked[0].text, U("サーチエンジンの登録が正しくない行が 200000 行あります。最初の 5 行は次のとおりです。"
                                        "\r[Broken0]\r[Broken1]\r[Broken2]\r[Broken3]\r[Broken4]"));
    // Lines without a URL are still listed as engines: 200000 of them and the good one.
    QCOMPARE(w.Part<TInternetSearchBox>()->CBSearchEngine->count(), 200001);
  }

  void internetSearchSendsTheKeywordAsShiftJis() {
    WriteBytes(cfg_ + "/SearchEngines.txt",
               U("; engines\r\n\r\nLower,https://example.org/s?q=*keyword*&again=*KEYWORD*\r\nBroken\r\n").toUtf8());
    TLumoraEditor& w = Start();
    QCOMPARE(dialogs_->asked.size(), 1);
    QCOMPARE(dialogs_->asked[0].kind, TMessageKind::Warning);
    QCOMPARE(dialogs_->asked[0].text, U("サーチエンジン[Broken]の登録が正しくありません。"));
    TInternetSearchBox* box = w.Part<TInternetSearchBox>();
    // The comment and the empty line are skipped, but Broken is listed in spite of its warning.
    QCOMPARE(box->CBSearchEngine->count(), 2);
    QCOMPARE(box->CBSearchEngine->currentText(), QString("Lower"));
    QVERIFY(!box->InternetSearch->isEnabled() && !w.Action("mnuInternetSearch")->isEnabled());
    QCOMPARE(w.Action("mnuInternetSearch")->shortcut(), QKeySequence("Ctrl+E"));

    w.Part<TInstantIndexPanel>()->Edit1->setText(U("日本 語"));
    // The keyword comes from the field of the instant index panel. Filling it must switch on the
    // button and the menu command together, and each of them then opens one address.
    QVERIFY(box->InternetSearch->isEnabled() && w.Action("mnuInternetSearch")->isEnabled());
    QTest::mouseClick(box->InternetSearch, Qt::LeftButton);
    w.Action("mnuInternetSearch")->trigger();
    QCOMPARE(desktop_->urls.size(), 2);
    // The bytes of the Shift_JIS keyword (QUrl writes its escapes in upper case
    // for the desktop, which means the same).
    for (const QUrl& u : desktop_->urls) {
      // In Shift_JIS 日本 is 93 FA 96 7B and 語 is 8C EA, and the blank becomes a plus sign. Only the
      // first placeholder is replaced, in small letters as well, so the second one stays in the
      // address as it is.
      QCOMPARE(u, QUrl::fromEncoded("https://example.org/s?q=%93%fa%96%7b+%8c%ea&again=*KEYWORD*"));
    }
    // The line without an address opens nothing.
    box->CBSearchEngine->setCurrentIndex(1);
    QTest::mouseClick(box->InternetSearch, Qt::LeftButton);
    QCOMPARE(desktop_->urls.size(), 2);
  }

  void theShippedEnginesServeWhenTheUserHasNone() {
    TLumoraEditor& w = Start();
    QVERIFY(dialogs_->asked.isEmpty());
    // A lower bound leaves room for more engines to be added to the list. The first entry is
    // fixed, since it is the one chosen at the start.
    QVERIFY(w.Part<TInternetSearchBox>()->CBSearchEngine->count() >= 3);
    QCOMPARE(w.Part<TInternetSearchBox>()->CBSearchEngine->itemText(0), QString("Google"));
  }

  // The table gives the outcome for each kind of text: a web address opens without a question, a
  // mailto address and a program are dropped without one, and an ordinary file opens only after
  // Yes.
  void selectedTextIsOpenedOnlyWhenItIsSafe() {
    const QString file = dir_->path() + "/notes.txt";
    WriteBytes(file, "text");
    struct Case {
      QString selection;
      QList<TAnswer> answers;  // to the question, when one comes
      QByteArray opened;       // "" for nothing
    } cases[] = {
        {"https://example.org/a b", {}, "https://example.org/a%20b"},
        {"mailto:someone@example.org?subject=x", {}, ""},
        {"/bin/sh", {}, ""},
        {file, {TAnswer::No}, ""},
        {file, {TAnswer::Yes}, QUrl::fromLocalFile(file).toEncoded()},
    };
    TLumoraEditor& w = Start();
    QAction* shell = w.Action("StringShellExecute");
    QVERIFY(!shell->isEnabled());
    for (const Case& c : cases) {
      desktop_->urls.clear();
      dialogs_->asked.clear();
      dialogs_->answers = c.answers;
      // The brackets lie outside the selection, so an opened address containing one would show
      // that more than the selected text was taken. The end of the selection is counted in UTF-8
      // bytes.
      w.Editor(1)->SetText(("[" + c.selection + "]").toStdString());
      w.Editor(1)->Model().Select(1, 1 + c.selection.toUtf8().size());
      w.Editor(1)->Refresh();
      QVERIFY(shell->isEnabled());
      shell->trigger();
      // The list of answers also says how many questions are expected: none for the first three
      // cases and one for the file.
      QCOMPARE(dialogs_->asked.size(), c.answers.size());
      QCOMPARE(desktop_->urls.size(), c.opened.isEmpty() ? 0 : 1);
      if (!c.opened.isEmpty()) QCOMPARE(desktop_->urls[0].toEncoded(), c.opened);
    }
  }

  void linksUnderTheMouseOpenOnADoubleClick() {
    TLumoraEditor& w = Start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    editor::TEditor* e = w.Editor(1);
    // Without wrapping, each line of text is one row, so "plain words" is sure to be row 1.
    e->SetWordWrap(false);
    e->SetText("see https://example.org/x now, mail a@example.org ok\r\nplain words");
    QWidget* view = e->viewport();
    // The shift of two pixels and half a row moves the point from the corner of the character into
    // its cell.
    auto pointAt = [e](std::size_t row, int col) { return e->PointOfRowCol(row, col) + QPoint(2, e->RowHeight() / 2); };
    struct Case {
      std::size_t row;
      int col;
      const char* opened;  // "" when the double-click selects a word
    } cases[] = {{0, 8, "https://example.org/x"}, {0, 37, "mailto:a@example.org"}, {1, 1, ""}};
    // The web address covers columns 4 to 24, so column 8 is inside it. The mail address begins at
    // column 36, so 37 is on its @ and must open with mailto: put in front.
    for (const Case& c : cases) {
      desktop_->urls.clear();
      e->Model().ClearSelection();
      // The move comes first because it is what makes the window remember the link under the
      // mouse. The double-click then acts on the remembered link.
      Send(view, QEvent::MouseMove, pointAt(c.row, c.col), Qt::NoButton);
      Send(view, QEvent::MouseButtonDblClick, pointAt(c.row, c.col), Qt::LeftButton);
      if (c.opened[0]) {
        QCOMPARE(desktop_->urls.size(), 1);
        QCOMPARE(desktop_->urls[0].toEncoded(), QByteArray(c.opened));
        QVERIFY(!e->Model().HasSelection());
      } else {
        QCOMPARE(desktop_->urls.size(), 0);
        QCOMPARE(e->Model().SelectedText(), std::string("plain"));
      }
    }
    // Leaving Editor1 forgets the link: a double-click in the answer view selects a word.
    Send(view, QEvent::MouseMove, pointAt(0, 8), Qt::NoButton);
    QVERIFY(!w.Part<TShellCommands>()->RememberedLink().isEmpty());
    QEvent leave(QEvent::Leave);
    // No move is sent to the answer view before its double-click. A link still remembered from
    // Editor1 would therefore be opened there.
    QApplication::sendEvent(view, &leave);
    desktop_->urls.clear();
    editor::TEditor* answer = w.Editor(2);
    answer->SetText("word");
    Send(answer->viewport(), QEvent::MouseButtonDblClick, answer->PointOfRowCol(0, 1) + QPoint(2, 4), Qt::LeftButton);
    QCOMPARE(desktop_->urls.size(), 0);
  }

  void documentPathGoesToBrowsersAndTheClipboard() {
    settings_ += "WebPage=https://maker.example.net/\n";
    TLumoraEditor& w = Start();
    QVERIFY(!w.Action("FileNameCopy")->isEnabled());
    // No document is open and no browser is set yet, so the command must end in the message and
    // start nothing.
    w.Action("IEBrowse")->trigger();
    QCOMPARE(dialogs_->LastText(), U(kNoBrowserMessage));
    QVERIFY(desktop_->programs.isEmpty());

    // The name holds a blank, an apostrophe and quotation marks. It must reach the program as one
    // unchanged argument, and the blank in "/opt/my browser/run" must not split the program's path
    // either.
    const QString file = dir_->path() + "/a folder/it's \"here\".txt";
    WriteBytes(file, "text");
    w.Document().OpenDocument(file);
    QCOMPARE(w.DocumentPath(), file);
    w.Settings().IEPath = "/opt/my browser/run";
    w.Settings().NEPath = "other-browser";
    w.Action("IEBrowse")->trigger();
    w.Action("NEBrowse")->trigger();
    QCOMPARE(desktop_->programs.size(), 2);
    QCOMPARE(desktop_->programs[0].first, QString("/opt/my browser/run"));
    QCOMPARE(desktop_->programs[0].second, QStringList{file});
    QCOMPARE(desktop_->programs[1].first, QString("other-browser"));
    // A browser in the home folder, written as ~/.
    w.Settings().NEPath = "~/bin/browser";
    w.Action("NEBrowse")->trigger();
    QCOMPARE(desktop_->programs.size(), 3);
    QCOMPARE(desktop_->programs[2].first, QDir::homePath() + "/bin/browser");

    QVERIFY(w.Action("FileNameCopy")->isEnabled());
    w.Action("FileNameCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), file);

    w.Action("GoToHomepage")->trigger();
    w.Action("Lumora")->trigger();
    w.Action("MailAboutLumora")->trigger();
    QCOMPARE(desktop_->urls.size(), 3);
    // The page comes from the WebPage line added before Start(). The same address must turn up
    // again in the body of the mail below.
    QCOMPARE(desktop_->urls[0], QUrl("https://maker.example.net/"));
    QCOMPARE(desktop_->urls[1], QUrl(kDefaultLumoraPage));
    const QUrl mail = desktop_->urls[2];
    QCOMPARE(mail.scheme(), QString("mailto"));
    QVERIFY(mail.path().isEmpty());
    const QByteArray encoded = mail.toEncoded();
    QVERIFY(encoded.startsWith("mailto:?subject="));
    // Five line breaks make the six lines counted below. They must be escaped as CR LF, and the
    // empty path means that no recipient is filled in.
    QCOMPARE(encoded.count("%0D%0A"), 5);
    const QUrlQuery query(mail);
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), U("ルモラエディタ"));
    const QStringList body = query.queryItemValue("body", QUrl::FullyDecoded).split("\r\n");
    QCOMPARE(body.size(), 6);
    QCOMPARE(body[1], U("語彙頻度分析，語群探知機，マルチ漢字コードKWIC/Grep，PDIC一括検索，インターネット検索。"));
    QCOMPARE(body[2], U("目にやさしい，文字サイズ可変。各種色分けが破綻しない，背景色の“切り替え”。"));
    QCOMPARE(body[3], U("ホームページ：https://maker.example.net/"));
    QCOMPARE(body[4], U("ダウンロード：") + kDefaultDownloadPage);
  }

 private:
  // Builds the window from the current settings_ and keeps it in window_. On a second call the new
  // window is finished before the old one is destroyed, and references to the old one are then no
  // longer valid.
  TLumoraEditor& Start() {
    const QString ini = cfg_ + "/" + QCoreApplication::applicationName() + ".ini";
    WriteBytes(ini, settings_);
    // Newer than the program however recently that was built: no reset question.
    struct utimbuf ahead {
      time(nullptr) + 3600, time(nullptr) + 3600
    };
    ::utime(QFile::encodeName(ini).constData(), &ahead);
    TDialogSeams seams = dialogs_->Seams();
    seams.desktop = desktop_.get();
    window_ = std::make_unique<TLumoraEditor>(QStringList{}, seams);
    return *window_;
  }
  // Must be called before Start(). The peer gets the socket path derived from the runtime folder.
  // A failing QVERIFY in a helper like this marks the test as failed but leaves only the helper,
  // so the caller runs on.
  void StartPeer(const char* mode) {
    const std::string folder = RuntimeFolder();
    QVERIFY(!folder.empty());
    peer_ = std::make_unique<QProcess>();
    peer_->start(LUMORA_DICTPEER, {"--socket", QString::fromStdString(DictSocketPath(folder)), "--log",
                                   dir_->path() + "/peer.log", "--mode", mode});
    // The word "ready" on the peer's output is the signal to go on; without the wait the window
    // could look for the peer too early.
    QVERIFY(peer_->waitForReadyRead(5000));
    QVERIFY(peer_->readAll().startsWith("ready"));
  }
  QString PeerLog() const {
    QFile f(dir_->path() + "/peer.log");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static void WaitForSearch(TDictionaryPanel& d) {
    // A search may already be over when this is called, for example for a word that is too long.
    // Its signal has then been sent, and a spy made now would wait the full five seconds and fail.
    if (d.Searching()) {
      QSignalSpy done(&d, &TDictionaryPanel::SearchFinished);
      QVERIFY(done.wait(5000));
    }
  }
  static void RunBatch(TLumoraEditor& w) {
    TBatchLookupPanel* b = w.Part<TBatchLookupPanel>();
    QTest::mouseClick(b->BitBtn10, Qt::LeftButton);
    // This works because the click switches the button off before it returns. If the button were
    // still on, the wait would end at once, before any answer.
    QTRY_VERIFY_WITH_TIMEOUT(b->BitBtn10->isEnabled(), 5000);
  }
  // An executable shell script in the test's folder.
  QString WriteTool(const QString& name, const QString& body) {
    const QString path = dir_->path() + "/" + name;
    WriteBytes(path, ("#!/bin/sh\n" + body).toUtf8());
    // A newly written file is not executable, so the owner's right to run it is added to the
    // rights it already has.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
  }
  static QStringList ReadLines(const QString& path) {
    QFile f(path);
    // The tool creates its log only when it first runs. A missing file counts as no lines, so
    // callers can poll before then, and skipping empty parts drops the piece after the last line
    // break.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  static QListWidgetItem* Item(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  static void Click(QListWidget* list, QListWidgetItem* item) {
    // An entry outside the visible part has a rectangle outside the viewport, and a click there
    // would miss it. The rectangle is in viewport coordinates, so the click goes to the viewport
    // and not to the list.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }
  static void Send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // The event is handed over directly and handled before sendEvent returns, without moving the
    // real pointer. The one button serves both as the cause and as the state, so a move is sent
    // with Qt::NoButton.
    QMouseEvent e(type, at, to->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QString cfg_;
  QByteArray settings_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
  std::unique_ptr<TRecordingDesktop> desktop_;
  // Declared after dialogs_ and desktop_, so it is also destroyed before them when the test object
  // itself goes away.
  std::unique_ptr<TLumoraEditor> window_;
  std::unique_ptr<QProcess> peer_;
};

QTEST_MAIN(LangToolsTest)
#include "langtools_test.moc"
