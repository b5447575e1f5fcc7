// The window's command table and its two bars. The subsystems register their
// actions through the command sink; GatherCommands completes them from core's
// table (category, hint, number, icon) and adds every command nobody carries
// yet as a disabled placeholder, so that the menus, the tool bar and the
// keyboard dialog always show all of them. BuildBars lays out the main menu
// bar and the tool bar from a layout tree.
#pragma once

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include "core/shell/commandtable.h"

class QAction;
class QActionGroup;
class QIcon;
class QMenuBar;
class QToolBar;

namespace lumora::app {

class TCommandSink;

// The property that marks a command nobody carries yet.
inline constexpr const char* kPlaceholderProperty = "lumoraPlaceholder";
// The property holding a command's category.
inline constexpr const char* kCategoryProperty = "lumoraCategory";

// A placeholder taken over by the subsystem that now registers the command:
// its caption and key, enabled. Returns false when `a` is no placeholder.
bool TakeOverPlaceholder(QAction* a, const QString& caption, const QKeySequence& key);

// The command's icon: the desktop theme's, else one drawn from its glyph; a
// null icon when the table gives none.
QIcon CommandIcon(const TCommandSpec& spec);

// The caption an item of a bar shows, in the window's language.
QString ItemText(const TBarItem& item);

class TMenuLayout : public QObject {
  Q_OBJECT
 public:
  explicit TMenuLayout(TCommandSink& sink, QObject* parent = nullptr);

  // Completes the registered commands and adds the missing ones.
  void GatherCommands();
  // Replaces the contents of both bars by the layout.
  void BuildBars(QMenuBar* menuBar, QToolBar* toolBar, const TBarLayout& layout);

  const TBarLayout& Layout() const { return layout_; }
  // The recent-file anchors and the running-copies submenu of the layout as
  // last built; null when the layout holds no such item.
  QMenu* ReopenMenu() const { return reopenMenu_; }
  QMenu* OpenButtonMenu() const { return openMenu_; }
  QMenu* RunningMenu() const { return runningMenu_; }

 signals:
  // The running-copies submenu is about to open: time to list the copies.
  void RunningMenuAboutToShow(QMenu* menu);

 private:
  void AddItems(QMenu* menu, const std::vector<TBarItem>& items);
  QAction* ItemAction(const TBarItem& item, QObject* owner);
  QMenu* SubMenu(const TBarItem& item, QWidget* parent);

  TCommandSink& sink_;
  TBarLayout layout_;
  QHash<int, QActionGroup*> radioGroups_;
  QPointer<QMenu> reopenMenu_, openMenu_, runningMenu_;
  const TBarItem* reopenItem_ = nullptr;
  const TBarItem* openItem_ = nullptr;
  const TBarItem* runningItem_ = nullptr;
};

}  // namespace lumora::app
