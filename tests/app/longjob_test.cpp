// Long jobs: work on a worker thread, progress on the bar, stop, the result on
// the GUI thread, the window painting meanwhile; and the instant index
// analysis run as one.
#include "app/common/longjob.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <stdexcept>

#include "app/analysis/instantindexpanel.h"
#include "app/shell/lumoraeditor.h"
#include "core/analysis/wordbreak.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

// Counts the paint events delivered to it, so that a test can tell whether the GUI thread still
// serves its event loop while a job runs.
class TPaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

class LongJobTest : public QObject {
  Q_OBJECT

 private slots:
  // The job ends only when told to stop, so every check between Start and Stop sees it running.
  // The locals are captured by reference and the results are read after Running() has turned
  // false, when neither callback can still write to them.
  void runsBesideThePaintingWindowUntilStopped() {
    QProgressBar bar;
    TPaintCounter window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TLongJob jobs(&bar);
    QSignalSpy running(&jobs, &TLongJob::RunningChanged);
    QThread* worker = nullptr;
    QThread* handedTo = nullptr;
    bool wasStopped = false;
    // Starts at a value the job cannot return, so a result handler that was not called shows as a
    // failure.
    int steps = -1;
    QVERIFY(jobs.Start(
        [&worker](TJobContext& job) {
          worker = QThread::currentThread();
          int n = 0;
          // Runs until told to stop, as a long analysis would.
          while (!job.StopRequested()) {
            // Integer division keeps the value at 0 for the first 999 rounds, the 1000th gives 1,
            // and std::min holds it at 99 from round 99000 on.
            job.Progress(std::min(99, ++n / 1000));
            QThread::usleep(50);
          }
          return n;
        },
        [&](int n, bool stopped) {
          handedTo = QThread::currentThread();
          wasStopped = stopped;
          steps = n;
        }));
    QVERIFY(jobs.Running());
    // One signal for the start. The end must add exactly one more, carrying false, which is
    // checked after the stop.
    QCOMPARE(running.size(), 1);
    QVERIFY(!bar.isHidden());
    // Never two at once.
    QVERIFY(!jobs.Start([](TJobContext&) { return 0; }, [](int, bool) { QFAIL("a second job ran"); }));
    // Progress reaches the bar, and the window paints meanwhile.
    QTRY_VERIFY(bar.value() > 0);
    // The count is taken before update(), so a higher one can only come from a paint that happened
    // while the job was still looping.
    const int paints = window.paints;
    window.update();
    QTRY_VERIFY(window.paints > paints);
    QVERIFY(jobs.Running());
    jobs.Stop();
    QTRY_VERIFY(!jobs.Running());
    QVERIFY(wasStopped);
    QVERIFY(steps > 0);
    // The work must have run on another thread and the handler on this one, since handlers may
    // touch widgets.
    QVERIFY(worker != nullptr && worker != QThread::currentThread());
    QCOMPARE(handedTo, QThread::currentThread());
    QVERIFY(bar.isHidden());
    QCOMPARE(running.size(), 2);
    QCOMPARE(running.last().first().toBool(), false);
  }

  void handsOverAResultAndReportsFailures() {
    TLongJob jobs(nullptr);
    std::unique_ptr<std::string> result;  // results need not be copyable
    // Starts as true so that the later check proves the handler wrote false.
    bool stopped = true;
    QVERIFY(jobs.Start([](TJobContext&) { return std::make_unique<std::string>("done"); },
                       [&](std::unique_ptr<std::string> r, bool s) {
                         result = std::move(r);
                         stopped = s;
                       }));
    QTRY_VERIFY(!jobs.Running());
    QVERIFY(result && *result == "done");
    QVERIFY(!stopped);

    QSignalSpy failed(&jobs, &TLongJob::Failed);
    bool called = false;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // while the handler takes an int.
    QVERIFY(jobs.Start([](TJobContext&) -> int { throw std::runtime_error("壊れた"); },
                       [&](int, bool) { called = true; }));
    QTRY_VERIFY(!jobs.Running());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QString::fromUtf8("壊れた"));
    QVERIFY(!called);

    // Memory that cannot be had is said in Japanese, never as "std::bad_alloc".
    QVERIFY(jobs.Start([](TJobContext&) { return std::make_unique<char[]>(std::size_t{1} << 62) != nullptr; },
                       [&](bool, bool) { called = true; }));
    // The request was for 2 to the power 62 bytes, more than an address space can give, so the
    // allocation throws on the worker thread.
    QTRY_VERIFY(!jobs.Running());
    // The spy still holds the first failure, so the second one makes two.
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.last().first().toString(), QString::fromUtf8("メモリが足りないため，処理を最後まで行えませんでした。"));
    QVERIFY(!called);
  }

  void statusTextsArriveInOrderBeforeTheResult() {
    TLongJob jobs(nullptr);
    QStringList seen;
    // With this as the context object, a signal emitted on the worker thread is queued to the GUI
    // thread, so the list is touched by one thread only.
    connect(&jobs, &TLongJob::StatusText, this, [&](const QString& t) { seen << t; });
    QVERIFY(jobs.Start(
        [](TJobContext& job) {
          for (const char* t : {"一", "二", "三"}) job.Status(t);
          return 0;
        },
        [&](int, bool) { seen << "done"; }));
    // The handler must have run by the time Running() turns false; otherwise "done" would be
    // missing from the comparison.
    QTRY_VERIFY(!jobs.Running());
    QCOMPARE(seen, QStringList({QString::fromUtf8("一"), QString::fromUtf8("二"), QString::fromUtf8("三"), "done"}));
  }

  // Takes the same window through three runs: one that finishes, one that is stopped and one
  // without text. The state left by each run is what the next starts from.
  void theAnalysisCommandRunsAsALongJob() {
    QTemporaryDir dir;
    UseTestFolders(dir);
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    w.Editor(1)->SetText("東京都に住む山田太郎さんはLumoraを使う。\r\n京都の鈴木花子さんも使う。\r\n");
    QAction* command = w.Action("InstantIndexStart");
    bool disabledWhileRunning = false;
    // The slot looks at the command and the panel's button at the moment of the signal, so both
    // must already be disabled when it is emitted.
    connect(&*w.Part<TLongJob>(), &TLongJob::RunningChanged, this, [&](bool on) {
      if (on) disabledWhileRunning = !command->isEnabled() && !w.Part<TInstantIndexPanel>()->BitBtn1->isEnabled();
    });
    command->trigger();
    // Checked without running the event loop, so the signal has to come during trigger() itself.
    QVERIFY(disabledWhileRunning);
    QCOMPARE(w.StatusText(4), QString::fromUtf8("文章解析中..."));
    QTRY_VERIFY(!w.Part<TLongJob>()->Running());
    QVERIFY(command->isEnabled());
    QVERIFY(w.Part<TInstantIndexPanel>()->AnalysisReady());
    QVERIFY(w.Part<TInstantIndexPanel>()->Engine()->WordCount() > 0);
    QCOMPARE(w.StatusText(4), QString::fromUtf8("解析終了"));

    // Stopped: no result, and the command is there again.
    w.Part<TInstantIndexPanel>()->BitBtn1->click();
    QVERIFY(w.Part<TLongJob>()->Running());
    w.findChild<QPushButton*>("JobStopButton")->click();
    QTRY_VERIFY(!w.Part<TLongJob>()->Running());
    QVERIFY(!w.Part<TInstantIndexPanel>()->AnalysisReady());
    // The engine of the first, finished run must be gone too, not only the result of the stopped
    // one.
    QCOMPARE(w.Part<TInstantIndexPanel>()->Engine(), nullptr);
    QCOMPARE(w.StatusText(4), QString::fromUtf8("解析を中断しました"));
    QVERIFY(w.Part<TInstantIndexPanel>()->BitBtn1->isEnabled());

    // Nothing to analyse.
    w.Editor(1)->SetText("");
    command->trigger();
    QTRY_VERIFY(!w.Part<TLongJob>()->Running());
    QCOMPARE(w.StatusText(4), QString::fromUtf8("データなし"));
    QVERIFY(!w.Part<TInstantIndexPanel>()->AnalysisReady());
    // All three outcomes are told on the status bar; none may open a box.
    QCOMPARE(dialogs.asked.size(), 0);
  }
};

QTEST_MAIN(LongJobTest)
#include "longjob_test.moc"
