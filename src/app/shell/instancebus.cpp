#include "app/shell/instancebus.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSemaphore>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace lumora::app {
namespace {

constexpr int kConnectMs = 300;
constexpr int kReplyMs = 1000;

// The user id of the process at the other end of a connected local socket.
bool PeerIsSameUser(qintptr fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

bool IsPrivateFolder(const QByteArray& path) {
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString Escape(QString s) { return s.replace('\\', "\\\\").replace('\n', "\\n").replace('\t', "\\t"); }

QString Unescape(const QString& s) {
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const QChar c = s[++i];
      out += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

// Answers requests on its own thread, so that a copy that is busy (or itself
// waiting for another copy) never keeps the others waiting; what must happen
// in the window is passed to the bus's thread.
class TInstanceServerThread : public QThread {
 public:
  TInstanceServerThread(TInstanceBus* bus, QString path) : bus_(bus), path_(std::move(path)) {}

  bool ok = false;

 protected:
  void run() override {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path_);
    ok = server.listen(path_);
    started_.release();
    if (!ok) return;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
      while (QLocalSocket* s = server.nextPendingConnection()) {
        if (!PeerIsSameUser(s->socketDescriptor())) {
          s->abort();
          s->deleteLater();
          continue;
        }
        QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { Serve(s); });
        QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (s->bytesAvailable()) Serve(s);
      }
    });
    exec();
    server.close();
  }

 public:
  void WaitStarted() { started_.acquire(); }

 private:
  void Serve(QLocalSocket* s) {
    while (s->canReadLine()) {
      const QString line = QString::fromUtf8(s->readLine()).trimmed();
      QString reply = "ERR";
      if (line == "INFO") {
        QMutexLocker lock(&bus_->mutex_);
        const QRect g = bus_->geometry_;
        reply = QString("%1\t%2\t%3\t%4,%5,%6,%7\t%8")
                    .arg(QCoreApplication::applicationPid())
                    .arg(bus_->activeStamp_)
                    .arg(bus_->minimized_ ? 1 : 0)
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(Escape(bus_->caption_));
      } else if (line == "ACTIVATE") {
        QMetaObject::invokeMethod(bus_, &TInstanceBus::ActivateRequested, Qt::QueuedConnection);
        reply = "OK";
      } else if (line == "MINIMIZE" || line == "RESTORE") {
        const bool minimize = line == "MINIMIZE";
        QMetaObject::invokeMethod(bus_, [b = bus_, minimize] { emit b->MinimizeRequested(minimize); },
                                  Qt::QueuedConnection);
        reply = "OK";
      } else if (line.startsWith("NOTIFY ")) {
        bool isNumber = false;
        const int message = line.mid(7).toInt(&isNumber);
        if (isNumber && message >= MsgRecentFilesChanged && message <= MsgKeyboardChanged) {
          QMetaObject::invokeMethod(bus_, [b = bus_, message] { emit b->MessageReceived(message); },
                                    Qt::QueuedConnection);
          reply = "OK";
        }
      }
      s->write((reply + "\n").toUtf8());
      s->flush();
    }
  }

  TInstanceBus* bus_;
  QString path_;
  QSemaphore started_;
};

TInstanceBus::TInstanceBus(QObject* parent) : QObject(parent) {
  activeStamp_ = QDateTime::currentMSecsSinceEpoch();
}

TInstanceBus::~TInstanceBus() {
  if (server_) {
    server_->quit();
    server_->wait();
    delete server_;
    QFile::remove(socketPath_);
  }
}

QString TInstanceBus::RuntimeFolder() {
  QByteArray path = qgetenv("LUMORA_RUNTIME_DIR");
  if (path.isEmpty()) {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && IsPrivateFolder(xdg)) {
      path = xdg + "/lumora";
    } else {
      path = "/tmp/lumora-" + QByteArray::number(::getuid());
    }
  }
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  // Someone else's folder, a link, or one open to others is not used.
  if (!IsPrivateFolder(path)) return {};
  return QString::fromLocal8Bit(path);
}

bool TInstanceBus::Start() {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return false;
  // The pid names the socket (so a stale one can be told from a live one); a
  // counter lets one process hold several buses, as the tests do.
  static std::atomic<int> counter{0};
  socketPath_ = folder + "/" + QString::number(QCoreApplication::applicationPid()) + "-" +
                QString::number(counter++) + ".sock";
  server_ = new TInstanceServerThread(this, socketPath_);
  server_->start();
  server_->WaitStarted();
  if (!server_->ok) {
    server_->wait();
    delete server_;
    server_ = nullptr;
    return false;
  }
  return true;
}

bool TInstanceBus::IsListening() const { return server_ != nullptr; }

void TInstanceBus::SetCaption(const QString& caption) {
  QMutexLocker lock(&mutex_);
  caption_ = caption;
}

void TInstanceBus::SetMinimized(bool minimized) {
  QMutexLocker lock(&mutex_);
  minimized_ = minimized;
}

void TInstanceBus::SetGeometry(const QRect& geometry) {
  QMutexLocker lock(&mutex_);
  geometry_ = geometry;
}

void TInstanceBus::MarkActive() {
  QMutexLocker lock(&mutex_);
  activeStamp_ = std::max(activeStamp_ + 1, QDateTime::currentMSecsSinceEpoch());
}

QString TInstanceBus::Request(const QString& socketPath, const QString& line) const {
  QLocalSocket s;
  s.connectToServer(socketPath);
  if (!s.waitForConnected(kConnectMs)) return {};
  // The other end must be one of ours as well.
  if (!PeerIsSameUser(s.socketDescriptor())) return {};
  s.write((line + "\n").toUtf8());
  if (!s.waitForBytesWritten(kReplyMs)) return {};
  while (!s.canReadLine()) {
    if (!s.waitForReadyRead(kReplyMs)) return {};
  }
  QString reply = QString::fromUtf8(s.readLine());
  while (reply.endsWith('\n') || reply.endsWith('\r')) reply.chop(1);  // an empty caption ends the line
  return reply;
}

QList<TPeer> TInstanceBus::CollectPeers() const {
  QList<TPeer> peers;
  {
    QMutexLocker lock(&mutex_);
    TPeer me;
    me.socketPath = socketPath_;
    me.pid = QCoreApplication::applicationPid();
    me.caption = caption_;
    me.activeStamp = activeStamp_;
    me.minimized = minimized_;
    me.geometry = geometry_;
    me.self = true;
    peers.append(me);
  }
  const QString folder = RuntimeFolder();
  if (!folder.isEmpty()) {
    const QStringList names = QDir(folder).entryList({"*.sock"}, QDir::System | QDir::Files);
    for (const QString& name : names) {
      const QString path = folder + "/" + name;
      if (path == socketPath_) continue;
      const QString reply = Request(path, "INFO");
      const QStringList f = reply.split('\t');
      if (f.size() < 5) {
        // A copy that ended without tidying up leaves its socket behind.
        const qint64 pid = name.section('-', 0, 0).section('.', 0, 0).toLongLong();
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) QFile::remove(path);
        continue;
      }
      TPeer p;
      p.socketPath = path;
      p.pid = f[0].toLongLong();
      p.activeStamp = f[1].toLongLong();
      p.minimized = f[2] == "1";
      const QStringList g = f[3].split(',');
      if (g.size() == 4) p.geometry = QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
      p.caption = Unescape(f.mid(4).join('\t'));
      peers.append(p);
    }
  }
  std::stable_sort(peers.begin(), peers.end(),
                   [](const TPeer& a, const TPeer& b) { return a.activeStamp > b.activeStamp; });
  return peers;
}

bool TInstanceBus::IsOnlyInstance() const { return CollectPeers().size() < 2; }

bool TInstanceBus::SendActivate(const TPeer& peer) const {
  if (peer.self) {
    QMetaObject::invokeMethod(const_cast<TInstanceBus*>(this), &TInstanceBus::ActivateRequested, Qt::QueuedConnection);
    return true;
  }
  return Request(peer.socketPath, "ACTIVATE") == "OK";
}

bool TInstanceBus::SendMinimize(const TPeer& peer, bool minimize) const {
  if (peer.self) {
    QMetaObject::invokeMethod(
        const_cast<TInstanceBus*>(this), [b = const_cast<TInstanceBus*>(this), minimize] { emit b->MinimizeRequested(minimize); },
        Qt::QueuedConnection);
    return true;
  }
  return Request(peer.socketPath, minimize ? "MINIMIZE" : "RESTORE") == "OK";
}

bool TInstanceBus::ActivatePeerWithCaption(const QString& caption) const {
  for (const TPeer& p : CollectPeers()) {
    if (p.caption == caption) return SendActivate(p);
  }
  return false;
}

int TInstanceBus::NotifyOthers(int message) const {
  int reached = 0;
  for (const TPeer& p : CollectPeers()) {
    if (!p.self && Request(p.socketPath, "NOTIFY " + QString::number(message)) == "OK") ++reached;
  }
  return reached;
}

}  // namespace lumora::app
