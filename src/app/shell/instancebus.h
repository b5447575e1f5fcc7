// The instance bus: how running copies of Lumora find each other and pass the
// few requests they need (caption, activate, notify, minimise/restore). Each
// copy listens on a local socket in a per-user runtime folder (mode 0700);
// connections are accepted only from processes of the same user.
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QThread>

namespace lumora::app {

// The four messages copies send each other after changing a shared file.
enum TInstanceMessage : int {
  MsgRecentFilesChanged = 0x464,
  MsgToolsChanged = 0x465,
  MsgMenusReset = 0x466,
  MsgKeyboardChanged = 0x467,
};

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
  explicit TInstanceBus(QObject* parent = nullptr);
  ~TInstanceBus() override;

  // The per-user folder of the sockets: $LUMORA_RUNTIME_DIR, else
  // $XDG_RUNTIME_DIR/lumora, else /tmp/lumora-<uid>. Created 0700; a folder
  // that is not ours or is open to others is refused (empty result).
  static QString RuntimeFolder();

  // Starts listening. False when the runtime folder cannot be used; the copy
  // then works alone.
  bool Start();
  bool IsListening() const;

  // What the others see of this copy.
  void SetCaption(const QString& caption);
  void SetMinimized(bool minimized);
  void SetGeometry(const QRect& geometry);
  void MarkActive();

  // Every running copy, this one included, most recently active first.
  QList<TPeer> CollectPeers() const;
  bool IsOnlyInstance() const;
  // Asks the copy that shows this caption to come to the front; false when none does.
  bool ActivatePeerWithCaption(const QString& caption) const;
  bool SendActivate(const TPeer& peer) const;
  bool SendMinimize(const TPeer& peer, bool minimize) const;
  // Tells every other copy; returns how many were reached.
  int NotifyOthers(int message) const;

 signals:
  void ActivateRequested();
  void MinimizeRequested(bool minimize);
  void MessageReceived(int message);

 private:
  friend class TInstanceServerThread;
  QString Request(const QString& socketPath, const QString& line) const;

  TInstanceServerThread* server_ = nullptr;
  mutable QMutex mutex_;
  QString caption_;
  qint64 activeStamp_ = 0;
  bool minimized_ = false;
  QRect geometry_;
  QString socketPath_;
};

}  // namespace lumora::app
