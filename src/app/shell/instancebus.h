// The instance bus: how running copies of Lumora find each other and pass the
// few requests they need (caption, activate, notify, minimise/restore). Each
// copy listens on a local socket in a per-user runtime folder (mode 0700);
// connections are accepted only from processes of the same user.
//
// The bus is built to survive its peers and its callers: requests are bounded
// in length, idle and surplus connections are closed, a listener that cannot
// accept for lack of descriptors waits and goes on, and a socket file that
// disappears is made again. Questions to the other copies go to all of them at
// once on a thread of their own, a copy that is stopped is not waited for, and
// no answer is waited for longer than kAnswerMs.
#pragma once

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <array>
#include <atomic>

#include "app/common/instancemessages.h"

namespace lumora::app {

struct TPeer {
  QString socketPath;
  qint64 pid = 0;
  QString caption;
  qint64 activeStamp = 0;  // when its window was last active (ms since epoch)
  bool minimized = false;
  QRect geometry;  // of its main window
  bool self = false;
};

class TInstanceServerThread;

class TInstanceBus : public QObject {
  Q_OBJECT
 public:
  // A request line longer than this closes the connection.
  static constexpr int kMaxLine = 64 * 1024;
  // A connection that sends nothing for this long is closed.
  static constexpr int kIdleMs = 3000;
  // At most this many connections at once; a new one closes the longest idle.
  static constexpr int kMaxConnections = 32;
  // Descriptors kept free for the window below the process's limit (an
  // eighth of the limit, at least this many, at most eight times as many).
  static constexpr int kReserveDescriptors = 8;
  // How long a question waits for the other copies' answers.
  static constexpr int kAnswerMs = 300;

  explicit TInstanceBus(QObject* parent = nullptr);
  ~TInstanceBus() override;

  // The folder the copies prefer for their sockets: $LUMORA_RUNTIME_DIR, else
  // $XDG_RUNTIME_DIR/lumora, else /tmp/lumora-<uid>.
  static QString PreferredFolder();
  // Where the copies go when the preferred folder cannot be used (someone
  // else's, open to others, a link): a private folder in the user folder,
  // named after this machine.
  static QString FallbackFolder();
  // The folder this copy listens in: the preferred one (made 0700 when
  // missing) if it is ours alone, else the fallback (made likewise); empty
  // when neither can be used.
  static QString RuntimeFolder();

  // Starts listening. False when no runtime folder can be used; the copy then
  // works alone, and the window says so.
  bool Start();
  bool IsListening() const;
  QString SocketPath() const;

  // What the others see of this copy.
  void SetCaption(const QString& caption);
  void SetMinimized(bool minimized);
  void SetGeometry(const QRect& geometry);
  void MarkActive();

  // Every running copy that answers, this one included, most recently active
  // first.
  QList<TPeer> CollectPeers() const;
  bool IsOnlyInstance() const;
  // Asks the copy that shows this caption to come to the front; false when none does.
  bool ActivatePeerWithCaption(const QString& caption) const;
  bool SendActivate(const TPeer& peer) const;
  bool SendMinimize(const TPeer& peer, bool minimize) const;
  // Asks the copy to give its main window this outer frame (it moves itself:
  // some desktops let no program move another's window).
  bool SendGeometry(const TPeer& peer, const QRect& frame) const;
  // Tells every other copy without waiting; the result is how many were reached.
  QFuture<int> NotifyOthers(int message) const;

 signals:
  void ActivateRequested();
  void MinimizeRequested(bool minimize);
  void GeometryRequested(const QRect& frame);
  void MessageReceived(int message);

 private:
  friend class TInstanceServerThread;
  // The sockets of the other copies, in every folder copies may listen in.
  QStringList OtherSockets() const;
  bool Send(const TPeer& peer, const QString& line) const;

  TInstanceServerThread* server_ = nullptr;
  mutable QMutex mutex_;
  QString caption_;
  qint64 activeStamp_ = 0;
  bool minimized_ = false;
  QRect geometry_;
  QString socketPath_;
  // A notification of each kind waits for the window (at most one of each).
  std::array<std::atomic<bool>, MsgKeyboardChanged - MsgRecentFilesChanged + 1> pendingNotes_{};
};

}  // namespace lumora::app
