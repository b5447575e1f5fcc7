#include "app/shell/instancebus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using lumora::app::TInstanceBus;
using lumora::app::TPeer;

namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A raw connection to a bus, as a stray or hostile client makes it.
std::unique_ptr<QLocalSocket> Connect(const QString& path) {
  auto s = std::make_unique<QLocalSocket>();
  s->connectToServer(path);
  if (!s->waitForConnected(1000)) return nullptr;
  return s;
}

QByteArray AskLine(QLocalSocket& s, const QByteArray& line) {
  s.write(line);
  s.flush();
  while (!s.canReadLine()) {
    if (!s.waitForReadyRead(2000)) return "(no answer)";
  }
  return s.readLine().trimmed();
}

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
    runtime_ = dir_->path() + "/run";
    qputenv("LUMORA_RUNTIME_DIR", runtime_.toLocal8Bit());
    qputenv("LUMORA_USER_DIR", (dir_->path() + "/cfg").toLocal8Bit());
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
    QCOMPARE(a.NotifyOthers(lumora::app::MsgRecentFilesChanged).result(), 2);
    QTRY_COMPARE(bMessages.size(), 1);
    QTRY_COMPARE(cMessages.size(), 1);
    QCOMPARE(bMessages[0][0].toInt(), 0x464);
    QCOMPARE(aMessages.size(), 0);  // not to itself

    QSignalSpy bActivate(&b, &TInstanceBus::ActivateRequested);
    QVERIFY(a.ActivatePeerWithCaption("/x/b.txt-ルモラエディタ Ver1.42"));
    QTRY_COMPARE(bActivate.size(), 1);
    QVERIFY(!a.ActivatePeerWithCaption("/x/none.txt-ルモラエディタ Ver1.42"));
  }

  // Ten thousand notifications of one kind while the window is busy: it
  // handles one (each would rebuild the bars and write the settings).
  void aFloodOfNotificationsIsHandledOnce() {
    TInstanceBus a;
    QVERIFY(a.Start());
    QSignalSpy messages(&a, &TInstanceBus::MessageReceived);
    auto s = Connect(a.SocketPath());
    QVERIFY(s);
    QByteArray flood;
    for (int i = 0; i < 10000; ++i) flood += "NOTIFY 1126\n";
    flood += "NOTIFY 1124\n";
    s->write(flood);
    int answered = 0;
    QByteArray replies;
    while (answered < 10001 && s->waitForReadyRead(5000)) {
      replies += s->readAll();
      answered = static_cast<int>(replies.count('\n'));
    }
    QCOMPARE(answered, 10001);
    QCOMPARE(replies.count("OK"), 10001);
    QCoreApplication::processEvents();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0][0].toInt(), int(lumora::app::MsgMenusReset));
    QCOMPARE(messages[1][0].toInt(), int(lumora::app::MsgRecentFilesChanged));
    // Once handled, the next one of the kind is heard again.
    QVERIFY(AskLine(*s, "NOTIFY 1126\n") == "OK");
    QTRY_COMPARE(messages.size(), 3);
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

  void garbageAndFloodsAreSurvived() {
    TInstanceBus a, b;
    QVERIFY(a.Start() && b.Start());
    a.SetCaption("/x/a.txt-ルモラエディタ Ver1.42");
    auto answers = [&] {
      for (const TPeer& p : b.CollectPeers()) {
        if (p.caption == "/x/a.txt-ルモラエディタ Ver1.42") return true;
      }
      return false;
    };

    // Nonsense gets "ERR" and the connection stays usable.
    auto s = Connect(a.SocketPath());
    QVERIFY(s);
    QCOMPARE(AskLine(*s, QByteArray("HELLO\n")), QByteArray("ERR"));
    QCOMPARE(AskLine(*s, QByteArray("\x01\xff\x00 NOTIFY 9\n", 13)), QByteArray("ERR"));
    QCOMPARE(AskLine(*s, "NOTIFY 1124x\n"), QByteArray("ERR"));
    QVERIFY(AskLine(*s, "INFO\n").endsWith("/x/a.txt-ルモラエディタ Ver1.42"));

    // A line without end is cut off once it passes the limit.
    s->write(QByteArray(TInstanceBus::kMaxLine + 4096, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(s->state(), QLocalSocket::UnconnectedState, 3000);

    // Many connections that say nothing: the bus keeps answering meanwhile,
    // and every one of them is closed after a few seconds.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 3 * TInstanceBus::kMaxConnections; ++i) {
      idle.push_back(Connect(a.SocketPath()));
      QVERIFY(idle.back());
    }
    QVERIFY(answers());
    auto open = [&] {
      int n = 0;
      for (auto& c : idle) {
        c->waitForReadyRead(0);  // lets the socket see its end
        n += c->state() == QLocalSocket::ConnectedState;
      }
      return n;
    };
    QVERIFY(open() <= TInstanceBus::kMaxConnections);
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, TInstanceBus::kIdleMs + 3000);
    QVERIFY(answers());
  }

  void aLostSocketFileIsMadeAgain() {
    TInstanceBus a, b;
    QVERIFY(a.Start() && b.Start());
    QVERIFY(QFile::remove(a.SocketPath()));
    QCOMPARE(b.CollectPeers().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(b.CollectPeers().size(), 2, 5000);
  }

  void anUnusableRuntimeFolderIsNotUsed() {
    // Each folder a copy must not put its socket in; the copies then meet in
    // a private folder of their own making, and the bad folder stays as it was.
    const QList<QPair<QString, std::function<void()>>> cases = {
        {"open to others", [&] {
           QVERIFY(QDir().mkpath(runtime_));
           QVERIFY(::chmod(QFile::encodeName(runtime_).constData(), 0755) == 0);
         }},
        {"someone else's", [&] {
           if (::getuid() != 0) {
             qputenv("LUMORA_RUNTIME_DIR", "/");  // only the superuser can give a folder away: root's stands in
             return;
           }
           QVERIFY(QDir().mkpath(runtime_));
           QVERIFY(::chmod(QFile::encodeName(runtime_).constData(), 0700) == 0);
           QVERIFY(::chown(QFile::encodeName(runtime_).constData(), 65534, 65534) == 0);
         }},
        {"a link", [&] {
           QVERIFY(QDir().mkpath(dir_->path() + "/real"));
           QVERIFY(::chmod(QFile::encodeName(dir_->path() + "/real").constData(), 0700) == 0);
           QVERIFY(QFile::link(dir_->path() + "/real", runtime_));
         }},
    };
    for (const auto& [name, make] : cases) {
      init();
      make();
      const QString bad = TInstanceBus::PreferredFolder();
      const mode_t before = ModeOf(bad);
      TInstanceBus a, b;
      QVERIFY2(a.Start() && b.Start(), qPrintable(name));
      QCOMPARE(QFileInfo(a.SocketPath()).absolutePath(), TInstanceBus::FallbackFolder());
      QCOMPARE(ModeOf(TInstanceBus::FallbackFolder()) & 0777, mode_t(0700));
      QCOMPARE(a.CollectPeers().size(), 2);
      QCOMPARE(ModeOf(bad), before);
      if (bad != "/") QVERIFY(QDir(bad).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty());
    }

    // Neither folder usable: the copy cannot listen, and says so (the window tells the user).
    init();
    QVERIFY(QDir().mkpath(runtime_));
    QVERIFY(::chmod(QFile::encodeName(runtime_).constData(), 0755) == 0);
    QVERIFY(QDir().mkpath(dir_->path() + "/cfg"));
    QFile blocker(TInstanceBus::FallbackFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TInstanceBus a;
    QVERIFY(!a.Start());
    QVERIFY(TInstanceBus::RuntimeFolder().isEmpty());
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString runtime_;
};

QTEST_MAIN(InstanceBusTest)
#include "instancebus_test.moc"
