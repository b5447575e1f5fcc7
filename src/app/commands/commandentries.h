// Commands made from a subsystem's table of entries (core's TCommandEntry).
#pragma once

#include <QAction>
#include <QString>

#include "app/common/commandsink.h"
#include "app/common/qttext.h"
#include "app/common/uitext.h"
#include "core/commands/commandentry.h"

namespace lumora::app {

// The command of an entry, registered by its name: caption, key, hint and tag
// come from the command table (which takes them from the subsystem's list);
// its category is also kept as the property "category", where the keyboard
// dialog groups commands.
inline QAction* AddCommandEntry(TCommandSink& sink, const TCommandEntry& entry) {
  QAction* a = sink.AddCommand(FromUtf8(entry.name));
  a->setProperty("category", FromUtf8(entry.category));
  return a;
}

}  // namespace lumora::app
