// Real lumora processes side by side: a file is never shown twice, a second
// copy keeps the position it is given, and notifications reach the others.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell/instancebus.h"
#include "app/shell/lumoraeditor.h"

using namespace lumora::app;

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
    for (const char* name : {"first.txt", "second.txt"}) {
      QFile f(dir_.path() + "/" + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("text of the file\r\n");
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

 private:
  QProcess* Start(const QStringList& args) {
    auto* p = new QProcess;
    p->setProgram(LUMORA_PROGRAM);
    p->setArguments(args);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start();
    p->waitForStarted(5000);
    processes_ << p;
    return p;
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
