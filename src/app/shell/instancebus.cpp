#include "app/shell/instancebus.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocalSocket>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPromise>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/shell/runtimefolder.h"

namespace lumora::app {
namespace {

// How often a listener that ran out of descriptors tries again, and how often
// it checks that its socket file is still there.
constexpr int kAcceptRetryMs = 100;
constexpr int kHealthCheckMs = 2000;
// A copy that lets this much of its answers pile up unread is dropped.
constexpr qint64 kMaxUnsent = 1024 * 1024;

// A process that is stopped (a signal or a debugger) cannot answer: there is
// no use waiting for it.
bool IsStopped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  return state == 'T' || state == 't';
}

bool FillAddress(const QString& path, sockaddr_un& addr) {
  const QByteArray name = QFile::encodeName(path);
  if (name.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return false;
  addr = {};
  addr.sun_family = AF_UNIX;
  std::copy(name.begin(), name.end(), addr.sun_path);
  return true;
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

// "x,y,width,height" of a frame another copy asks for; invalid unless all four
// are numbers and the size is one a screen could show.
QRect ParseFrame(const QString& text) {
  constexpr int kLimit = 1 << 16;
  const QStringList f = text.split(',');
  if (f.size() != 4) return {};
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = f[i].toInt(&ok);
    if (!ok || v[i] < -kLimit || v[i] > kLimit) return {};
  }
  if (v[2] <= 0 || v[3] <= 0) return {};
  return QRect(v[0], v[1], v[2], v[3]);
}

// One request to one copy and its answer.
struct TExchange {
  QString path;
  QByteArray request;  // one line, without its line break
  QByteArray reply;    // without its line break
  enum State { Waiting, Answered, Refused, Stopped, Failed } state = Waiting;
};

// Sends every request at once and collects the answers until all came or the
// time is up. Nothing here blocks: connecting to a local socket either
// succeeds at once or fails at once.
void Exchange(std::vector<TExchange>& exchanges, int timeoutMs) {
  std::vector<pollfd> fds(exchanges.size(), pollfd{-1, POLLIN, 0});
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    TExchange& x = exchanges[i];
    sockaddr_un addr{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || !FillAddress(x.path, addr)) {
      if (fd >= 0) ::close(fd);
      x.state = TExchange::Failed;
      continue;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      x.state = errno == ECONNREFUSED || errno == ENOENT ? TExchange::Refused : TExchange::Failed;
      ::close(fd);
      continue;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
      x.state = TExchange::Failed;  // the other end must be one of ours as well
      ::close(fd);
      continue;
    }
    if (IsStopped(cred.pid)) {
      x.state = TExchange::Stopped;
      ::close(fd);
      continue;
    }
    const QByteArray line = x.request + '\n';
    if (::send(fd, line.constData(), static_cast<std::size_t>(line.size()), MSG_NOSIGNAL) != line.size()) {
      x.state = TExchange::Failed;
      ::close(fd);
      continue;
    }
    fds[i].fd = fd;
  }

  QElapsedTimer clock;
  clock.start();
  auto finish = [&](std::size_t i, TExchange::State state) {
    exchanges[i].state = state;
    ::close(fds[i].fd);
    fds[i].fd = -1;  // poll skips it from now on
  };
  for (;;) {
    const bool waiting = std::any_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd >= 0; });
    const qint64 left = timeoutMs - clock.elapsed();
    if (!waiting || left <= 0) break;
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left));
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (got <= 0) {
        finish(i, TExchange::Failed);
        continue;
      }
      TExchange& x = exchanges[i];
      x.reply.append(buffer, got);
      const qsizetype end = x.reply.indexOf('\n');
      if (end >= 0) {
        x.reply.truncate(end);
        finish(i, TExchange::Answered);
      } else if (x.reply.size() > TInstanceBus::kMaxLine) {
        finish(i, TExchange::Failed);
      }
    }
  }
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].fd >= 0) finish(i, TExchange::Failed);
  }
}

// The same, on a thread of its own: the caller waits no longer than the
// exchange may take, whatever happens to that thread.
std::vector<TExchange> ExchangeOffThread(std::vector<TExchange> exchanges) {
  if (exchanges.empty()) return exchanges;
  auto work = std::make_shared<std::vector<TExchange>>(exchanges);
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  try {
    std::thread([work, done] {
      try {
        Exchange(*work, TInstanceBus::kAnswerMs);
      } catch (const std::bad_alloc&) {
        for (TExchange& x : *work) x.state = TExchange::Failed;  // out of memory: nobody answered
      }
      done->set_value();
    }).detach();
  } catch (const std::system_error&) {
    Exchange(exchanges, TInstanceBus::kAnswerMs);  // no thread to be had: still bounded
    return exchanges;
  }
  if (finished.wait_for(std::chrono::milliseconds(TInstanceBus::kAnswerMs + 200)) == std::future_status::ready) {
    return std::move(*work);
  }
  for (TExchange& x : exchanges) x.state = TExchange::Failed;
  return exchanges;
}

// The pid a copy put into its socket's name.
qint64 PidOfSocket(const QString& path) {
  return QFileInfo(path).fileName().section('-', 0, 0).section('.', 0, 0).toLongLong();
}

}  // namespace

// Listens and answers on its own thread, so that a copy whose window is busy
// (or itself waiting for another copy) never keeps the others waiting; what
// must happen in the window is passed to the bus's thread.
class TInstanceServerThread : public QThread {
 public:
  TInstanceServerThread(TInstanceBus* bus, QString path) : bus_(bus), path_(std::move(path)) {}

  bool ok = false;
  void WaitStarted() { started_.acquire(); }

 protected:
  void run() override {
    uptime_.start();
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < (1u << 30)) {
      const int n = static_cast<int>(limit.rlim_cur);
      descriptorCeiling_ = n - std::clamp(n / 8, TInstanceBus::kReserveDescriptors, 8 * TInstanceBus::kReserveDescriptors);
    }
    ok = Listen();
    started_.release();
    if (!ok) return;
    QTimer sweep, health;
    QObject::connect(&sweep, &QTimer::timeout, [this] { CloseIdle(); });
    QObject::connect(&health, &QTimer::timeout, [this] { CheckSocketFile(); });
    sweep.start(TInstanceBus::kIdleMs / 4);
    health.start(kHealthCheckMs);
    exec();
    for (QLocalSocket* s : lastHeard_.keys()) delete s;
    lastHeard_.clear();
    StopListening();
  }

 private:
  bool Listen() {
    sockaddr_un addr{};
    if (!FillAddress(path_, addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ::unlink(addr.sun_path);
    struct stat st {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::lstat(addr.sun_path, &st) != 0) {
      ::close(fd);
      return false;
    }
    listenFd_ = fd;
    socketInode_ = st.st_ino;
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Accept(); });
    return true;
  }

  void StopListening() {
    notifier_.reset();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
  }

  // A socket file that was removed or replaced (a cleaner of /tmp, a mistaken
  // copy) is made again, so the others keep finding this copy.
  void CheckSocketFile() {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path_);
    if (listenFd_ >= 0 && ::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == socketInode_) {
      return;
    }
    StopListening();
    // A folder that went missing is made again; one that is no longer ours
    // alone is not used, and the next check tries again.
    if (MakePrivateFolder(QFile::encodeName(QFileInfo(path_).absolutePath()).toStdString())) Listen();
  }

  void Accept() {
    for (;;) {
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of descriptors or memory: the connection waits in the queue and
        // the listener stays; try again shortly (idle connections close meanwhile).
        QSocketNotifier* n = notifier_.get();
        n->setEnabled(false);
        QTimer::singleShot(kAcceptRetryMs, n, [n] { n->setEnabled(true); });
        return;
      }
      if (!PeerIsSameUser(fd)) {
        ::close(fd);
        continue;
      }
      if (fd >= descriptorCeiling_) {
        // The last descriptors are the window's (a message box, a file to
        // open): no connection keeps one. The longest idle connection goes as
        // well, so that the next caller finds room below them.
        ::close(fd);
        if (!lastHeard_.isEmpty()) Drop(std::min_element(lastHeard_.begin(), lastHeard_.end()).key());
        continue;
      }
      if (lastHeard_.size() >= TInstanceBus::kMaxConnections) {
        auto oldest = std::min_element(lastHeard_.begin(), lastHeard_.end());
        Drop(oldest.key());
      }
      auto* s = new QLocalSocket;
      if (!s->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        delete s;
        continue;
      }
      // Qt stops reading once this much waits unread, so a line without end
      // costs no more than this before the connection is closed.
      s->setReadBufferSize(TInstanceBus::kMaxLine + 1);
      lastHeard_.insert(s, clock());
      QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { Serve(s); });
      QObject::connect(s, &QLocalSocket::disconnected, s, [this, s] { Drop(s); });
      if (s->bytesAvailable()) Serve(s);
    }
  }

  void Drop(QLocalSocket* s) {
    if (!lastHeard_.remove(s)) return;
    s->disconnect();
    s->abort();
    s->deleteLater();
  }

  void CloseIdle() {
    const qint64 now = clock();
    const QList<QLocalSocket*> sockets = lastHeard_.keys();
    for (QLocalSocket* s : sockets) {
      if (now - lastHeard_.value(s) > TInstanceBus::kIdleMs) Drop(s);
    }
  }

  void Serve(QLocalSocket* s) {
    if (!lastHeard_.contains(s)) return;
    lastHeard_[s] = clock();
    while (lastHeard_.contains(s)) {
      const QByteArray head = s->peek(TInstanceBus::kMaxLine + 1);
      const qsizetype end = head.indexOf('\n');
      if (end < 0) {
        if (head.size() > TInstanceBus::kMaxLine) Drop(s);  // a line too long to be a request
        return;
      }
      const QString line = QString::fromUtf8(s->read(end + 1)).trimmed();
      s->write((Answer(line) + "\n").toUtf8());
      s->flush();
      if (s->bytesToWrite() > kMaxUnsent) {
        Drop(s);  // asks and asks but never reads
        return;
      }
    }
  }

  QString Answer(const QString& line) {
    TInstanceBus* bus = bus_;
    if (line == "INFO") {
      QMutexLocker lock(&bus->mutex_);
      const QRect g = bus->geometry_;
      return QString("%1\t%2\t%3\t%4,%5,%6,%7\t%8")
          .arg(QCoreApplication::applicationPid())
          .arg(bus->activeStamp_)
          .arg(bus->minimized_ ? 1 : 0)
          .arg(g.x())
          .arg(g.y())
          .arg(g.width())
          .arg(g.height())
          .arg(Escape(bus->caption_));
    }
    if (line == "ACTIVATE") {
      QMetaObject::invokeMethod(bus, &TInstanceBus::ActivateRequested, Qt::QueuedConnection);
      return "OK";
    }
    if (line == "MINIMIZE" || line == "RESTORE") {
      const bool minimize = line == "MINIMIZE";
      QMetaObject::invokeMethod(bus, [bus, minimize] { emit bus->MinimizeRequested(minimize); }, Qt::QueuedConnection);
      return "OK";
    }
    if (line.startsWith("GEOMETRY ")) {
      const QRect frame = ParseFrame(line.mid(9));
      if (!frame.isValid()) return "ERR";
      QMetaObject::invokeMethod(bus, [bus, frame] { emit bus->GeometryRequested(frame); }, Qt::QueuedConnection);
      return "OK";
    }
    if (line.startsWith("NOTIFY ")) {
      bool isNumber = false;
      const int message = line.mid(7).toInt(&isNumber);
      if (isNumber && message >= MsgRecentFilesChanged && message <= MsgKeyboardChanged) {
        // A notification says "re-read that file": while one of a kind waits
        // for the window, more of that kind add nothing. The flag is cleared
        // before the window handles it, so a change made meanwhile is heard.
        std::atomic<bool>& pending = bus->pendingNotes_[static_cast<std::size_t>(message - MsgRecentFilesChanged)];
        if (!pending.exchange(true)) {
          QMetaObject::invokeMethod(
              bus,
              [bus, message, &pending] {
                pending.store(false);
                emit bus->MessageReceived(message);
              },
              Qt::QueuedConnection);
        }
        return "OK";
      }
    }
    return "ERR";
  }

  qint64 clock() const { return uptime_.elapsed(); }

  TInstanceBus* bus_;
  QString path_;
  QSemaphore started_;
  int listenFd_ = -1;
  // Connections are not given descriptors from here up (below RLIMIT_NOFILE).
  int descriptorCeiling_ = 1 << 30;
  ino_t socketInode_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  QHash<QLocalSocket*, qint64> lastHeard_;  // every open connection, and when it last spoke
  QElapsedTimer uptime_;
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

QString TInstanceBus::PreferredFolder() { return QFile::decodeName(PreferredRuntimeFolder().c_str()); }

QString TInstanceBus::FallbackFolder() { return QFile::decodeName(FallbackRuntimeFolder().c_str()); }

QString TInstanceBus::RuntimeFolder() { return QFile::decodeName(lumora::RuntimeFolder().c_str()); }

bool TInstanceBus::Start() {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return false;
  // The pid names the socket (so a stale one can be told from a live one); a
  // counter lets one process hold several buses, as the tests do.
  static std::atomic<int> counter{0};
  const QString path = folder + "/" + QString::number(QCoreApplication::applicationPid()) + "-" +
                       QString::number(counter++) + ".sock";
  server_ = new TInstanceServerThread(this, path);
  server_->start();
  server_->WaitStarted();
  if (!server_->ok) {
    server_->wait();
    delete server_;
    server_ = nullptr;
    return false;
  }
  QMutexLocker lock(&mutex_);
  socketPath_ = path;
  return true;
}

bool TInstanceBus::IsListening() const { return server_ != nullptr; }

QString TInstanceBus::SocketPath() const {
  QMutexLocker lock(&mutex_);
  return socketPath_;
}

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

QStringList TInstanceBus::OtherSockets() const {
  const QString own = SocketPath();
  QStringList sockets;
  // Copies that found the preferred folder unusable meet in the fallback one:
  // both are looked at, whichever this copy listens in.
  for (const QString& folder : {PreferredFolder(), FallbackFolder()}) {
    if (!IsPrivateFolder(QFile::encodeName(folder).toStdString())) continue;
    for (const QString& name : QDir(folder).entryList({"*.sock"}, QDir::System | QDir::Files)) {
      const QString path = folder + "/" + name;
      if (path != own && !sockets.contains(path)) sockets << path;
    }
  }
  return sockets;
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
  std::vector<TExchange> asks;
  for (const QString& path : OtherSockets()) asks.push_back({path, "INFO", {}, TExchange::Waiting});
  for (const TExchange& x : ExchangeOffThread(std::move(asks))) {
    if (x.state == TExchange::Refused) {
      // A copy that ended without tidying up leaves its socket behind.
      const qint64 pid = PidOfSocket(x.path);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) QFile::remove(x.path);
      continue;
    }
    const QStringList f = QString::fromUtf8(x.reply).split('\t');
    if (x.state != TExchange::Answered || f.size() < 5) continue;
    TPeer p;
    p.socketPath = x.path;
    p.pid = f[0].toLongLong();
    p.activeStamp = f[1].toLongLong();
    p.minimized = f[2] == "1";
    const QStringList g = f[3].split(',');
    if (g.size() == 4) p.geometry = QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
    p.caption = Unescape(f.mid(4).join('\t'));
    peers.append(p);
  }
  std::stable_sort(peers.begin(), peers.end(),
                   [](const TPeer& a, const TPeer& b) { return a.activeStamp > b.activeStamp; });
  return peers;
}

bool TInstanceBus::IsOnlyInstance() const { return CollectPeers().size() < 2; }

bool TInstanceBus::Send(const TPeer& peer, const QString& line) const {
  const std::vector<TExchange> done = ExchangeOffThread({{peer.socketPath, line.toUtf8(), {}, TExchange::Waiting}});
  return done.front().state == TExchange::Answered && done.front().reply == "OK";
}

bool TInstanceBus::SendActivate(const TPeer& peer) const {
  if (peer.self) {
    QMetaObject::invokeMethod(const_cast<TInstanceBus*>(this), &TInstanceBus::ActivateRequested, Qt::QueuedConnection);
    return true;
  }
  return Send(peer, "ACTIVATE");
}

bool TInstanceBus::SendMinimize(const TPeer& peer, bool minimize) const {
  if (peer.self) {
    QMetaObject::invokeMethod(
        const_cast<TInstanceBus*>(this), [b = const_cast<TInstanceBus*>(this), minimize] { emit b->MinimizeRequested(minimize); },
        Qt::QueuedConnection);
    return true;
  }
  return Send(peer, minimize ? "MINIMIZE" : "RESTORE");
}

bool TInstanceBus::SendGeometry(const TPeer& peer, const QRect& frame) const {
  if (peer.self) {
    QMetaObject::invokeMethod(
        const_cast<TInstanceBus*>(this), [b = const_cast<TInstanceBus*>(this), frame] { emit b->GeometryRequested(frame); },
        Qt::QueuedConnection);
    return true;
  }
  return Send(peer, QString("GEOMETRY %1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

bool TInstanceBus::ActivatePeerWithCaption(const QString& caption) const {
  for (const TPeer& p : CollectPeers()) {
    if (p.caption == caption) return SendActivate(p);
  }
  return false;
}

QFuture<int> TInstanceBus::NotifyOthers(int message) const {
  // Posted, as the copies' messages always were: nobody waits for the answers.
  const QByteArray line = "NOTIFY " + QByteArray::number(message);
  std::vector<TExchange> notes;
  for (const QString& path : OtherSockets()) notes.push_back({path, line, {}, TExchange::Waiting});
  // A plain thread: it needs no event loop, so no descriptors for one either,
  // which a copy that ran out of them would not have.
  auto promise = std::make_shared<QPromise<int>>();
  QFuture<int> reached = promise->future();
  promise->start();
  auto post = [notes = std::move(notes), promise]() mutable {
    try {
      Exchange(notes, kAnswerMs);
    } catch (const std::bad_alloc&) {
      for (TExchange& x : notes) x.state = TExchange::Failed;
    }
    promise->addResult(static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const TExchange& x) {
      return x.state == TExchange::Answered && x.reply == "OK";
    })));
    promise->finish();
  };
  try {
    std::thread(post).detach();
  } catch (const std::system_error&) {
    post();  // no thread to be had: still bounded
  }
  return reached;
}

}  // namespace lumora::app
