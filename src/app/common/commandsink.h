// Where panels and command groups put their commands: the window's table of
// named commands, which the menus, the tool bar and the keyboard refer to by name.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;

namespace lumora::app {

class TCommandSink {
 public:
  virtual ~TCommandSink() = default;
  // Adds the command `name` (the window owns it) and returns it for connecting.
  virtual QAction* AddCommand(const QString& name, const QString& caption, const QKeySequence& key = {}) = 0;
  // The command of that name, or null.
  virtual QAction* Action(const QString& name) const = 0;
};

}  // namespace lumora::app
