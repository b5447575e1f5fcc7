/*
 * Puts several instance buses into one test process and checks that they list, message and
 * activate each other through a shared runtime folder. The folder is named in an environment
 * variable before each test builds a bus, so the tests do not meet each other's copies. A bus has
 * to be started before the others can reach it, and the order of peers follows the time each was
 * last marked active.
 */
#include "app/shell/instancebus.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using lumora::app::TInstanceBus;
using lumora::app::TPeer;

namespace {
void NextMillisecond() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  while (QDateTime::currentMSecsSinceEpoch() == now) {
  }
}
}  // namespace

class InstanceBusTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // Only the name is set here: the folder does not exist until Start or the test itself makes
    // it.
    runtime_ = dir_->path() + "/run";
    qputenv("LUMORA_RUNTIME_DIR", runtime_.toLocal8Bit());
  }

  void copiesFindEachOtherFrontToBack() {
    TInstanceBus a, b, c;
    QVERIFY(a.Start());
    QVERIFY(a.IsOnlyInstance());
    QVERIFY(b.Start());
    QVERIFY(c.Start());
    a.SetCaption("/x/a.txt-ルモラエディタ Ver1.42");
    b.SetCaption("無題-ルモラエディタ Ver1.42");
    c.SetCaption("/x/c.txt-ルモラエディタ Ver1.42");
    // Activity is stamped with the clock: let it tick between the two, rather
    // than sleeping for a guessed time.
    NextMillisecond();
    // b is marked before a, and c not at all, so c must list a, then b, then itself.
    b.MarkActive();
    NextMillisecond();
    a.MarkActive();
    const QList<TPeer> peers = c.CollectPeers();
    QCOMPARE(peers.size(), 3);
    QCOMPARE(peers[0].caption, QString("/x/a.txt-ルモラエディタ Ver1.42"));  // most recently active first
    QCOMPARE(peers[1].caption, QString("無題-ルモラエディタ Ver1.42"));
    QVERIFY(peers[2].self);
    QVERIFY(!c.IsOnlyInstance());
    QCOMPARE(QFileInfo(runtime_).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  }

  void notificationsAndActivationArrive() {
    TInstanceBus a, b, c;
    QVERIFY(a.Start() && b.Start() && c.Start());
    b.SetCaption("/x/b.txt-ルモラエディタ Ver1.42");
    QSignalSpy bMessages(&b, &TInstanceBus::MessageReceived);
    QSignalSpy cMessages(&c, &TInstanceBus::MessageReceived);
    QSignalSpy aMessages(&a, &TInstanceBus::MessageReceived);
    QCOMPARE(a.NotifyOthers(lumora::app::MsgRecentFilesChanged), 2);
    // Delivery needs the event loop, so both receipts are awaited before a's own spy is read as
    // empty.
    QTRY_COMPARE(bMessages.size(), 1);
    QTRY_COMPARE(cMessages.size(), 1);
    QCOMPARE(bMessages[0][0].toInt(), 0x464);
    QCOMPARE(aMessages.size(), 0);  // not to itself

    QSignalSpy bActivate(&b, &TInstanceBus::ActivateRequested);
    QVERIFY(a.ActivatePeerWithCaption("/x/b.txt-ルモラエディタ Ver1.42"));
    QTRY_COMPARE(bActivate.size(), 1);
    QVERIFY(!a.ActivatePeerWithCaption("/x/none.txt-ルモラエディタ Ver1.42"));
  }

  void staleSocketsAreCleared() {
    TInstanceBus a;
    QVERIFY(a.Start());
    // A copy that was killed leaves its socket file; its process is gone.
    const QString stale = runtime_ + "/999999999-0.sock";
    QFile f(stale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The file appeared after Start, so it is this call that removes it; the one peer left is a
    // itself.
    QCOMPARE(a.CollectPeers().size(), 1);
    QVERIFY(!QFile::exists(stale));
  }

  void aFolderOpenToOthersIsRefused() {
    QDir().mkpath(runtime_);
    ::chmod(runtime_.toLocal8Bit().constData(), 0755);
    QVERIFY(TInstanceBus::RuntimeFolder().isEmpty());
    TInstanceBus a;
    QVERIFY(!a.Start());
    QVERIFY(a.IsOnlyInstance());
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString runtime_;
};

QTEST_MAIN(InstanceBusTest)
#include "instancebus_test.moc"
