// Real lumora processes side by side: a file is never shown twice, a second
// copy keeps the position it is given, and notifications reach the others;
// a stopped copy costs the others no time, and a copy that ran out of file
// descriptors stays on the bus. Arranging the copies reaches every one.
#include <sys/resource.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

#include "app/shell/instancebus.h"
#include "app/shell/lumoraeditor.h"
#include "core/shell/profilefile.h"
#include "core/shell/windowarrange.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"

using namespace lumora::app;
using lumora::ArrangeWindows;
using lumora::TArrangeKind;
using lumora::TArrangeRect;

class InstancesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("LUMORA_USER_DIR", (dir_.path() + "/cfg").toLocal8Bit());
    qputenv("LUMORA_RUNTIME_DIR", (dir_.path() + "/run").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(dir_.path() + "/cfg");
    QFile ini(dir_.path() + "/cfg/lumora.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Size]\nMainXPosition=321\nMainYPosition=123\nMainWidth=640\nMainHeight=480\nMainState=0\n");
    ini.close();
    // Newer than the program, however recently that was built: no reset question.
    QVERIFY(ini.open(QIODevice::ReadWrite));
    QVERIFY(ini.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    ini.close();
    for (const char* name : {"first.txt", "second.txt", "stopped.txt", "starved.txt", "other.txt"}) {
      QFile f(dir_.path() + "/" + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("text of the file\r\n");
    }
  }

  // This test's window and two lumora processes: next and previous go by the
  // copies' process ids, wrapping round, whatever order the bus lists them in.
  void nextAndPreviousGoByTheCopiesIds() {
    QStringList files;
    for (const char* name : {"third.txt", "fourth.txt"}) {
      files << dir_.path() + "/" + name;
      QVERIFY(WriteText(files.last()));
    }
    AheadOfThePrograms();
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    QList<qint64> pids{QCoreApplication::applicationPid()};
    QList<QProcess*> mine;
    const auto stop = qScopeGuard([&] { StopOwn(mine); });
    for (const QString& f : files) {
      QProcess* p = Start({f});
      mine << p;
      QTRY_VERIFY_WITH_TIMEOUT(Find(w.Bus(), CaptionFor(f)).pid != 0, 10000);
      pids << p->processId();
    }
    std::sort(pids.begin(), pids.end());
    const qsizetype me = pids.indexOf(QCoreApplication::applicationPid());
    const qint64 next = pids[(me + 1) % 3], previous = pids[(me + 2) % 3];
    auto stampOf = [&](qint64 pid) {
      for (const TPeer& p : w.Bus().CollectPeers()) {
        if (p.pid == pid) return p.activeStamp;
      }
      return qint64(-1);
    };
    // A copy's own window becomes active once it is shown, which on a busy
    // machine can come well after its caption: let that settle first, so it
    // cannot overtake the copy the command brings forward.
    auto stamps = [&] { return std::pair{stampOf(next), stampOf(previous)}; };
    for (int tries = 0; tries < 20; ++tries) {
      const auto seen = stamps();
      QTest::qWait(300);
      if (stamps() == seen && Find(w.Bus(), CaptionFor(files[0])).geometry.isValid() &&
          Find(w.Bus(), CaptionFor(files[1])).geometry.isValid()) {
        break;
      }
    }
    for (const auto& [command, target] : {std::pair{"WndNextLumora", next}, std::pair{"WndBeforeLumora", previous}}) {
      const qint64 before = stampOf(target);
      w.Action(command)->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(stampOf(target) > before, 5000);
      QCOMPARE(w.Bus().CollectPeers().first().pid, target);  // the most recently active now
    }
    QCOMPARE(dialogs.unexpected, 0);
  }

  // This test's window and two lumora processes are arranged: every copy
  // places its own window where the arrangement puts it, and a minimised
  // copy is left out.
  void arrangingPlacesEachCopyNotMinimised() {
    QStringList files;
    for (const char* name : {"fifth.txt", "sixth.txt"}) {
      files << dir_.path() + "/" + name;
      QVERIFY(WriteText(files.last()));
    }
    // The copies of the tests before have stored settings: newer than the program again.
    AheadOfThePrograms();
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<QProcess*> mine;
    const auto stop = qScopeGuard([&] { StopOwn(mine); });
    for (const QString& f : files) {
      mine << Start({f});
      QTRY_VERIFY_WITH_TIMEOUT(Find(w.Bus(), CaptionFor(f)).geometry.isValid(), 10000);
    }
    const QRect screen = w.screen()->availableGeometry();
    const TArrangeRect area{screen.x(), screen.y(), screen.width(), screen.height()};
    auto expected = [&](TArrangeKind kind, int count) {
      QList<QPoint> out;
      for (const TArrangeRect& r : ArrangeWindows(kind, count, area)) out << QPoint(r.x, r.y);
      return Sorted(out);
    };
    // Where the copies' frames are. Their sizes are not compared: the small
    // offscreen screen makes tiles narrower than the window's minimum.
    auto placed = [&](bool withMinimised) {
      QList<QPoint> out;
      for (const TPeer& p : w.Bus().CollectPeers()) {
        if (withMinimised || !p.minimized) out << p.geometry.topLeft();
      }
      return Sorted(out);
    };

    w.Action("WndHorizontal")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(placed(true), expected(TArrangeKind::SideBySide, 3), 5000);

    w.Action("WndCascade")->trigger();
    // One size, each a step down and right of the one before, from the screen's corner.
    auto cascaded = [&] {
      const QList<QPoint> c = placed(true);
      if (c.size() != 3 || c[0] != screen.topLeft()) return false;
      const QPoint step = c[1] - c[0];
      return step.x() > 0 && step.x() == step.y() && c[2] - c[1] == step;
    };
    QTRY_VERIFY_WITH_TIMEOUT(cascaded(), 5000);

    const TPeer second = Find(w.Bus(), CaptionFor(files[1]));
    QVERIFY(w.Bus().SendMinimize(second, true));
    QTRY_VERIFY_WITH_TIMEOUT(Find(w.Bus(), CaptionFor(files[1])).minimized, 5000);
    w.Action("WndVertical")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(placed(false), expected(TArrangeKind::Stacked, 2), 5000);
    QCOMPARE(Find(w.Bus(), CaptionFor(files[1])).geometry, second.geometry);
    // This copy's own frame, as the window system has it.
    QVERIFY(expected(TArrangeKind::Stacked, 2).contains(w.frameGeometry().topLeft()));
    QVERIFY2(dialogs.unexpected == 0, qPrintable(dialogs.LastText()));
  }

  // Each copy with a settings folder of its own, so that what each one did
  // to its recent-file list can be told apart; the bus is the same.
  void aMenuResetReachesTheOtherCopies() {
    TInstanceBus observer;
    QStringList inis;
    QList<QProcess*> copies;
    // Gone before the next test, which wants its first copy alone.
    const auto stop = qScopeGuard([&] { StopOwn(copies); });
    for (const char* name : {"resetA", "resetB"}) {
      const QString folder = dir_.path() + "/" + name;
      QVERIFY(QDir().mkpath(folder));
      inis << folder + "/lumora.ini";
      QFile ini(inis.last());
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write("[Files]\nR1=/x/kept.txt\n");
      QVERIFY(ini.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
      ini.close();
      const QString file = dir_.path() + "/" + name + ".txt";
      QVERIFY(WriteText(file));
      copies << Start({file}, 0, folder);
      QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).pid != 0, 10000);
    }
    AheadOfThePrograms();
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    dialogs.answers = {TAnswer::Yes};
    w.Action("ResetMenu")->trigger();
    for (const QString& ini : inis) {
      QTRY_VERIFY_WITH_TIMEOUT(!QFile(ini).exists() || lumora::TProfileFile(ini.toStdString())
                                                               .ReadString("Files", "R1", "?")
                                                               .empty(),
                               10000);
      QCOMPARE(QString::fromStdString(lumora::TProfileFile(ini.toStdString()).ReadString("Files", "R7", "?")), QString());
    }
  }

  void cleanupTestCase() {
    for (QProcess* p : processes_) {
      p->terminate();
      if (!p->waitForFinished(3000)) p->kill();
      p->waitForFinished(1000);
      delete p;
    }
  }

  void copiesCooperate() {
    const QString first = dir_.path() + "/first.txt";
    const QString second = dir_.path() + "/second.txt";
    TInstanceBus observer;  // looks on, and later listens like a copy

    QProcess* a = Start({first});
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(first)).pid != 0, 10000);
    QCOMPARE(Find(observer, CaptionFor(first)).pid, a->processId());
    // The first copy takes the stored place; it may answer the bus a moment before its window has moved there.
    QTRY_COMPARE_WITH_TIMEOUT(Find(observer, CaptionFor(first)).geometry.topLeft(), QPoint(321, 123), 10000);

    QVERIFY(observer.Start());
    QSignalSpy notified(&observer, &TInstanceBus::MessageReceived);

    // The same file again: the running copy is brought forward, nothing new stays.
    QProcess* b = Start({first});
    QVERIFY(b->waitForFinished(10000));
    QCOMPARE(b->exitCode(), 0);
    int shown = 0;
    for (const TPeer& p : observer.CollectPeers()) shown += p.caption == CaptionFor(first);
    QCOMPARE(shown, 1);

    // Another file: a copy of its own, at a place of its own, and the others hear of it.
    QProcess* c = Start({second});
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(second)).pid != 0, 10000);
    const TPeer pc = Find(observer, CaptionFor(second));
    QCOMPARE(pc.pid, c->processId());
    QVERIFY(pc.geometry.topLeft() != QPoint(321, 123));
    QTRY_VERIFY_WITH_TIMEOUT(!notified.isEmpty(), 5000);
    QCOMPARE(notified.first().first().toInt(), int(MsgRecentFilesChanged));
    QCOMPARE(observer.CollectPeers().size(), 3);  // the two copies and the observer
  }

  // Two copies started at the same moment for the same file, five times over:
  // one shows it, the other brings that one forward and ends. A large file
  // keeps the first busy loading while the second looks for it.
  void copiesStartedTogetherOpenAFileOnce() {
    TInstanceBus observer;
    QByteArray text;
    while (text.size() < (24 << 20)) text += "同じ時に開かれるファイルの一行\r\n";
    for (int round = 0; round < 5; ++round) {
      const QString file = dir_.path() + QString("/together%1.txt").arg(round);
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(text), text.size());
      f.close();
      AheadOfThePrograms();
      QList<QProcess*> pair;
      const auto stop = qScopeGuard([&] { StopOwn(pair); });
      pair << Start({file}) << Start({file});
      QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).pid != 0, 20000);
      // The one that does not show it ends by itself.
      QTRY_VERIFY_WITH_TIMEOUT(pair[0]->state() == QProcess::NotRunning || pair[1]->state() == QProcess::NotRunning,
                               20000);
      const QProcess* ended = pair[0]->state() == QProcess::NotRunning ? pair[0] : pair[1];
      QCOMPARE(ended->exitCode(), 0);
      int shown = 0;
      for (const TPeer& p : observer.CollectPeers()) shown += p.caption == CaptionFor(file);
      QCOMPARE(shown, 1);
    }
  }

  // Seven copies started together, as "open with" of seven files does, with a
  // settings folder of their own: every file ends up in the recent list.
  void copiesStartedTogetherKeepEveryRecentFile() {
    const QString folder = dir_.path() + "/recent7";
    QVERIFY(QDir().mkpath(folder));
    const QString ini = folder + "/lumora.ini";
    {
      QFile f(ini);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("[Files]\n");
      QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    TInstanceBus observer;
    QStringList files;
    QList<QProcess*> copies;
    const auto stop = qScopeGuard([&] { StopOwn(copies); });
    for (int k = 0; k < 7; ++k) {
      files << dir_.path() + QString("/recent%1.txt").arg(k);
      QVERIFY(WriteText(files.last()));
    }
    for (const QString& f : files) copies << Start({f}, 0, folder);
    for (const QString& f : files) QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(f)).pid != 0, 20000);
    QStringList stored;
    for (int n = 1; n <= 7; ++n) {
      stored << QString::fromStdString(
          lumora::TProfileFile(ini.toStdString()).ReadString("Files", "R" + std::to_string(n), ""));
    }
    stored.sort();
    QCOMPARE(stored, files);
  }

  // Save As onto the file another copy shows asks first; No writes nothing.
  void saveAsOntoAFileAnotherCopyShowsAsksFirst() {
    const QString file = dir_.path() + "/shown-elsewhere.txt";
    QVERIFY(WriteText(file));
    TInstanceBus observer;
    QList<QProcess*> mine;
    const auto stop = qScopeGuard([&] { StopOwn(mine); });
    mine << Start({file});
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).pid != 0, 10000);
    AheadOfThePrograms();
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    w.Editor(1)->ReplaceSelection("other text");
    dialogs.saveAnswers << file;
    dialogs.answers << TAnswer::No;
    QVERIFY(!w.Document().SaveDocumentAs());
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.LastText(), "\"" + file + "\"\r" + QString::fromUtf8("はほかのルモラで開いています。\r上書きしてもよろしいですか？"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("x\r\n"));
    QVERIFY(w.Document().IsUntitled());
    // Yes writes it.
    dialogs.saveAnswers << file;
    dialogs.answers << TAnswer::Yes;
    QVERIFY(w.Document().SaveDocumentAs());
    w.Editor(1)->Model().SetModified(false);
  }

  // Ten thousand menu-reset notifications at once: the copy resets once or
  // twice, and soon comes forward when asked.
  void aFloodOfNotificationsLeavesACopyResponsive() {
    const QString file = dir_.path() + "/flooded.txt";
    QVERIFY(WriteText(file));
    TInstanceBus observer;
    QList<QProcess*> mine;
    const auto stop = qScopeGuard([&] { StopOwn(mine); });
    mine << Start({file});
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).geometry.isValid(), 10000);
    const TPeer copy = Find(observer, CaptionFor(file));
    QLocalSocket s;
    s.connectToServer(copy.socketPath);
    QVERIFY(s.waitForConnected(1000));
    QByteArray flood;
    for (int i = 0; i < 10000; ++i) flood += "NOTIFY 1126\n";
    s.write(flood);
    QByteArray replies;
    while (replies.count('\n') < 10000 && s.waitForReadyRead(5000)) replies += s.readAll();
    QCOMPARE(replies.count("OK\n"), 10000);
    QVERIFY(observer.SendActivate(copy));
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).activeStamp > copy.activeStamp, 20000);
  }

  // The usage goes to the terminal, with no window and no display.
  void helpIsPrintedOnTheTerminal() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");  // a window would fail without a display
    env.insert("LANG", "ja_JP.UTF-8");
    p.setProcessEnvironment(env);
    p.start(LUMORA_PROGRAM, {"--help"});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(out.contains("lumora [/J=") && out.contains("/JL=n") && out.contains("--help"), qPrintable(out));
  }

  void aStoppedCopyCostsTheOthersNoTime() {
    const QString file = dir_.path() + "/stopped.txt";
    TInstanceBus observer;
    QProcess* a = Start({file});
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).pid != 0, 10000);
    ::kill(static_cast<pid_t>(a->processId()), SIGSTOP);
    QTRY_VERIFY(State(a->processId()) == 'T');

    QElapsedTimer clock;
    clock.start();
    const bool found = observer.ActivatePeerWithCaption(CaptionFor(file));
    const qint64 activate = clock.restart();
    observer.NotifyOthers(MsgRecentFilesChanged);
    const qint64 notify = clock.restart();
    // A window opening another file asks the other copies, and tells them.
    AheadOfThePrograms();
    TScriptedDialogs dialogs;
    TLumoraEditor w({}, dialogs.Seams());
    clock.restart();
    w.Document().OpenDocument(dir_.path() + "/other.txt");
    const qint64 open = clock.elapsed();
    ::kill(static_cast<pid_t>(a->processId()), SIGCONT);

    qInfo("with a stopped copy: ActivatePeerWithCaption %lld ms, NotifyOthers %lld ms, OpenDocument %lld ms",
          static_cast<long long>(activate), static_cast<long long>(notify), static_cast<long long>(open));
    QVERIFY(!found);  // a stopped copy cannot come forward
    QCOMPARE(w.Document().Path(), dir_.path() + "/other.txt");
    QVERIFY(activate < 1000);
    QVERIFY(notify < 1000);
    QVERIFY(open < 1000);
    // Running again, it is found again.
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).pid == a->processId(), 5000);
  }

  // A flood of connections cannot take a copy's last descriptors: it keeps
  // a reserve for its window, and goes on answering meanwhile, so a second
  // copy of its file still hands the file to it.
  void aFloodOfConnectionsLeavesACopyDescriptors() {
    const QString file = dir_.path() + "/starved.txt";
    const int limit = 40;
    TInstanceBus observer;
    QProcess* a = Start({file}, limit);
    // Shown and painted first: Qt's painting starts threads, which need descriptors too.
    QTRY_VERIFY_WITH_TIMEOUT(Find(observer, CaptionFor(file)).geometry.isValid(), 10000);
    QTest::qWait(1000);
    const QString socket = Find(observer, CaptionFor(file)).socketPath;

    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < 2 * TInstanceBus::kMaxConnections; ++i) {
      flood.push_back(std::make_unique<QLocalSocket>());
      flood.back()->connectToServer(socket);
      QVERIFY(flood.back()->waitForConnected(1000));
    }
    QTest::qWait(500);
    QVERIFY(FreeDescriptors(a->processId(), limit) >= TInstanceBus::kReserveDescriptors - 1);
    // Still flooded, it answers, and the second copy of its file ends.
    AheadOfThePrograms();
    QProcess* b = Start({file});
    QVERIFY(b->waitForFinished(10000));
    QCOMPARE(b->exitCode(), 0);
    int shown = 0;
    for (const TPeer& p : observer.CollectPeers()) shown += p.caption == CaptionFor(file);
    QCOMPARE(shown, 1);
    QVERIFY(FreeDescriptors(a->processId(), limit) >= TInstanceBus::kReserveDescriptors - 1);
    flood.clear();
    QCOMPARE(a->state(), QProcess::Running);
  }

 private:
  // Ends a test's own copies, so that the other tests meet only theirs.
  // A one-line text file for a copy to open.
  static bool WriteText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x\r\n") == 3;
  }
  void StopOwn(const QList<QProcess*>& mine) {
    for (QProcess* p : mine) {
      p->terminate();
      if (!p->waitForFinished(3000)) p->kill();
      p->waitForFinished(1000);
      processes_.removeOne(p);
      delete p;
    }
  }
  static QList<QPoint> Sorted(QList<QPoint> points) {
    std::sort(points.begin(), points.end(),
              [](const QPoint& a, const QPoint& b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    return points;
  }
  // fdLimit: the copy's RLIMIT_NOFILE, when not 0.
  // The settings of the lumora copies and of this test's own windows dated
  // ahead of both programs: one stored in the second the test program was
  // linked would count as older and bring the reset question.
  void AheadOfThePrograms() {
    for (const QString& name : {QString("lumora"), QCoreApplication::applicationName()}) {
      QFile ini(dir_.path() + "/cfg/" + name + ".ini");
      if (!ini.exists()) continue;
      QVERIFY(ini.open(QIODevice::ReadWrite));
      QVERIFY(ini.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
  }
  QProcess* Start(const QStringList& args, int fdLimit = 0, const QString& userDir = {}) {
    auto* p = new QProcess;
    p->setProgram(LUMORA_PROGRAM);
    if (!userDir.isEmpty()) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("LUMORA_USER_DIR", userDir);
      p->setProcessEnvironment(env);
    }
    p->setArguments(args);
    if (fdLimit > 0) {
      p->setChildProcessModifier([fdLimit] {
        const rlimit r{static_cast<rlim_t>(fdLimit), static_cast<rlim_t>(fdLimit)};
        ::setrlimit(RLIMIT_NOFILE, &r);
      });
    }
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start();
    p->waitForStarted(5000);
    processes_ << p;
    return p;
  }
  // How many descriptor numbers below the limit the process has free.
  static int FreeDescriptors(qint64 pid, int limit) {
    const QStringList open = QDir(QString("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::System);
    int free = 0;
    for (int n = 0; n < limit; ++n) free += !open.contains(QString::number(n));
    return free;
  }
  // The state letter of a process, as the system shows it.
  static char State(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
  }
  static TPeer Find(const TInstanceBus& bus, const QString& caption) {
    for (const TPeer& p : bus.CollectPeers()) {
      if (p.caption == caption) return p;
    }
    return {};
  }

  QTemporaryDir dir_;
  QList<QProcess*> processes_;
};

QTEST_MAIN(InstancesTest)
#include "instances_test.moc"
