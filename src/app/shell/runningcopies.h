// The running copies as a family: the submenu that lists them, next and
// previous copy, all shown or all minimised, always on top and translucent.
// Each entry and each step is tied to a copy's bus identity, never to a place
// in a list that may have changed since it was collected.
#pragma once

#include <QList>
#include <QObject>

#include "app/shell/instancebus.h"

class QAction;
class QMenu;
class QWidget;

namespace lumora::app {

class TCommandSink;

// The copy after (or before) this one in the order of their bus identities
// (process id, then socket), wrapping round; this copy itself when alone.
TPeer NeighbourCopy(const QList<TPeer>& peers, bool forward);
// "n:name" as the submenu lists a copy: the file name of its document, or 無題.
QString RunningEntryCaption(int number, const QString& caption);

class TRunningCopies : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxEntries = 50;
  TRunningCopies(QWidget* window, TInstanceBus& bus, QObject* parent = nullptr);

  void AddCommands(TCommandSink& sink);
  // Lists the copies in the submenu (called when the main menu opens).
  void RefreshWindowMenu(QMenu* menu);
  void ActivateNeighbour(bool forward);

 signals:
  // This copy is the one to come forward.
  void ActivateSelf();

 private:
  void Activate(const TPeer& peer);

  QWidget* window_;
  TInstanceBus& bus_;
  QList<QAction*> entries_;  // Wnd1..Wnd50
};

}  // namespace lumora::app
