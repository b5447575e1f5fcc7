// Where panels and command groups put their commands: the window's table of
// named commands, which the menus, the tool bar and the keyboard refer to by name.
#pragma once

#include <QKeySequence>
#include <QString>
#include <string_view>

class QAction;

namespace lumora {
struct TCommandSpec;
}

namespace lumora::app {

// A caption, hint or glyph of the command table in the window's language.
// Numbered captions ("しおり01に移動", "外部ツール１") are translated with the number as %1.
QString TableText(std::string_view japanese);
// The status-bar hint of a command of the table in the window's language.
QString TableHint(const TCommandSpec& spec);

class TCommandSink {
 public:
  virtual ~TCommandSink() = default;
  // Adds the command `name` of the command table with the table's caption,
  // key, hint, tag and check mark, and returns it for connecting.
  QAction* AddCommand(const QString& name);
  // Adds the command `name` (the window owns it) and returns it for connecting.
  virtual QAction* AddCommand(const QString& name, const QString& caption, const QKeySequence& key = {}) = 0;
  // The command of that name, or null.
  virtual QAction* Action(const QString& name) const = 0;
};

}  // namespace lumora::app
