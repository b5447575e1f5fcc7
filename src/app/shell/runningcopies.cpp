/*
 * Lets the running copies of the program act on each other through the instance bus. Each command
 * collects the current peers afresh, handles this copy directly through its window and sends the
 * others a request. Arranging differs: it sends a frame for this copy over the bus as well, and
 * incoming geometry requests end in PlaceSelf. AddCommands must run once, before
 * RefreshWindowMenu, because it creates the entries that the submenu fills in.
 */
#include "app/shell/runningcopies.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <tuple>

#include "app/common/commandsink.h"
#include "app/shell/lumoraeditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
}  // namespace

// Sorting makes the step independent of the order in which the peers were collected, so copies
// that see the same peers agree on who comes next.
TPeer NeighbourCopy(const QList<TPeer>& peers, bool forward) {
  QList<TPeer> sorted = peers;
  std::sort(sorted.begin(), sorted.end(), [](const TPeer& a, const TPeer& b) {
    return a.pid != b.pid ? a.pid < b.pid : a.socketPath < b.socketPath;
  });
  // Also keeps the modulo below from dividing by zero.
  if (sorted.isEmpty()) return {};
  // When no peer is marked as this copy, the step counts from the first one.
  int self = 0;
  for (int i = 0; i < sorted.size(); ++i) {
    if (sorted[i].self) self = i;
  }
  const int n = static_cast<int>(sorted.size());
  // Going back adds n - 1 rather than subtracting 1, which keeps the index from turning negative:
  // with three copies and self 0 it gives (0 + 2) % 3 = 2, the last one.
  return sorted[(self + (forward ? 1 : n - 1)) % n];
}

QString RunningEntryCaption(int number, const QString& caption) {
  QString name = caption;
  const int at = name.indexOf(QString::fromUtf8(kTitleSuffix));
  if (at >= 0) name.remove(at, QString::fromUtf8(kTitleSuffix).size());
  // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name. For copy 2,
  // "/home/memo.txt" becomes "2:memo.txt".
  name = name.mid(name.lastIndexOf('/') + 1);
  if (name.isEmpty()) name = U("無題");
  return QString::number(number) + ":" + name;
}

// The window and the bus are only referred to, so both must outlive this object.
TRunningCopies::TRunningCopies(QWidget* window, TInstanceBus& bus, QObject* parent)
    : QObject(parent), window_(window), bus_(bus) {
  connect(&bus_, &TInstanceBus::GeometryRequested, this, &TRunningCopies::PlaceSelf);
}

void TRunningCopies::AddCommands(TCommandSink& sink) {
  connect(sink.AddCommand("WndNextLumora"), &QAction::triggered, this,
          [this] { ActivateNeighbour(true); });
  connect(sink.AddCommand("WndBeforeLumora"), &QAction::triggered,
          this, [this] { ActivateNeighbour(false); });
  sink.AddCommand("WndOtherLumoras");
  connect(sink.AddCommand("WndAllNormarize"), &QAction::triggered, this, [this] {
    for (const TPeer& p : bus_.CollectPeers()) {
      if (p.self) {
        // Only a minimised window is restored, since showNormal would also undo a maximised one.
        if (window_->isMinimized()) window_->showNormal();
      } else if (p.minimized) {
        bus_.SendMinimize(p, false);
      }
    }
  });
  connect(sink.AddCommand("WndAllSmallize"), &QAction::triggered, this, [this] {
    for (const TPeer& p : bus_.CollectPeers()) {
      if (p.self) window_->showMinimized();
      else if (!p.minimized) bus_.SendMinimize(p, true);
    }
  });
  // Wayland lets no program place its own window, let alone another's.
  const bool canPlace = !QGuiApplication::platformName().startsWith("wayland");
  // WndTile and WndHorizontal share one arrangement. The lambda copies the kind because the loop's
  // pair is gone by the time the action fires.
  for (const auto& [name, kind] : {std::pair{"WndTile", TArrangeKind::SideBySide},
                                   std::pair{"WndCascade", TArrangeKind::Cascade},
                                   std::pair{"WndVertical", TArrangeKind::Stacked},
                                   std::pair{"WndHorizontal", TArrangeKind::SideBySide}}) {
    QAction* a = sink.AddCommand(name);
    connect(a, &QAction::triggered, this, [this, k = kind] { Arrange(k); });
    if (!canPlace) {
      a->setEnabled(false);
      a->setStatusTip(U("このデスクトップではウィンドウを並べられません"));
    }
  }
  QAction* top = sink.AddCommand("WndAlwaysForeGround");
  top->setCheckable(true);
  // Connected to toggled, not triggered, so that setting the check mark from code applies the flag
  // too.
  connect(top, &QAction::toggled, this, [this](bool on) {
    // Changing the flag hides the window; it comes back where it was.
    const bool visible = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) window_->show();
  });
  QAction* translucent = sink.AddCommand("WndTransparent");
  translucent->setCheckable(true);
  connect(translucent, &QAction::toggled, this,
          [this](bool on) { window_->setWindowOpacity(on ? 200.0 / 255.0 : 1.0); });
  // The submenu's entries: every one of the fifty brings its copy forward.
  for (int i = 1; i <= kMaxEntries; ++i) {
    // The actions belong to this object and not to the menu, so clearing the menu does not delete
    // them.
    auto* a = new QAction(this);
    a->setObjectName(QString("Wnd%1").arg(i));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a] {
      // The click has already flipped the check mark; this puts it back to mean "this copy".
      a->setChecked(a->property("self").toBool());
      const QString socket = a->data().toString();
      // If the copy has gone since the menu was filled, no socket matches and nothing happens.
      for (const TPeer& p : bus_.CollectPeers()) {
        if (p.socketPath == socket) Activate(p);
      }
    });
    entries_ << a;
  }
}

void TRunningCopies::RefreshWindowMenu(QMenu* menu) {
  if (!menu) return;
  menu->clear();
  const QList<TPeer> peers = bus_.CollectPeers();
  // Peers beyond the fiftieth get no entry.
  for (int i = 0; i < std::min<int>(static_cast<int>(peers.size()), kMaxEntries); ++i) {
    QAction* a = entries_[i];
    a->setText(RunningEntryCaption(i + 1, peers[i].caption));
    a->setData(peers[i].socketPath);
    a->setProperty("self", peers[i].self);
    a->setChecked(peers[i].self);
    menu->addAction(a);
  }
}

void TRunningCopies::ActivateNeighbour(bool forward) { Activate(NeighbourCopy(bus_.CollectPeers(), forward)); }

void TRunningCopies::Arrange(TArrangeKind kind) {
  QList<TPeer> shown;
  for (const TPeer& p : bus_.CollectPeers()) {
    // Minimised copies take no share of the screen. This copy's state is read from its window, the
    // others' from what the bus collected.
    if (!(p.self ? window_->isMinimized() : p.minimized)) shown << p;
  }
  // All copies are arranged on the screen that holds this window.
  const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // A cascade step of one caption bar, so that each caption stays in sight.
  const int step = std::max(window_->style()->pixelMetric(QStyle::PM_TitleBarHeight), 20) + 4;
  const std::vector<TArrangeRect> frames = ArrangeWindows(kind, static_cast<int>(shown.size()),
                                                          {area.x(), area.y(), area.width(), area.height()}, step);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const TArrangeRect& f = frames[i];
    bus_.SendGeometry(shown[static_cast<qsizetype>(i)], QRect(f.x, f.y, f.width, f.height));
  }
}

void TRunningCopies::PlaceSelf(const QRect& asked) {
  if (window_->isMinimized()) return;  // it was minimised since the copies were collected
  // Whatever another copy asks, the window stays on the screens and no larger.
  const QRect frame = FitOnAvailableScreens(asked);
  // Restoring comes before the measuring below, so that the margins are not taken while the window
  // is still marked maximised.
  if (window_->isMaximized() || window_->isFullScreen()) window_->showNormal();
  // The request is for the outer frame; the window's own geometry is inside it.
  const QRect outer = window_->frameGeometry(), inner = window_->geometry();
  // With a 4 pixel border and a 30 pixel caption, a frame whose corner is at 100, 50 puts the
  // inner corner at 104, 80.
  window_->setGeometry(frame.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                      inner.right() - outer.right(), inner.bottom() - outer.bottom()));
}

// An empty socket path names no copy that could be reached, so it counts as this one.
void TRunningCopies::Activate(const TPeer& peer) {
  if (peer.self || peer.socketPath.isEmpty()) emit ActivateSelf();
  else bus_.SendActivate(peer);  // the copy restores and raises itself
}

}  // namespace lumora::app
