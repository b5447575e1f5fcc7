// Commands made from a subsystem's table of entries (core's TCommandEntry).
#pragma once

#include <QAction>
#include <QRegularExpression>
#include <QString>

#include "app/common/commandsink.h"
#include "app/common/qttext.h"
#include "app/common/uitext.h"
#include "core/commands/commandentry.h"

namespace lumora::app {

// The command of an entry with its caption, its hint as the status tip (the
// caption without its accelerator when it has none), its category as the
// property "category" (where the command table and the keyboard dialog group
// commands) and its tag as its data.
inline QAction* AddCommandEntry(TCommandSink& sink, const TCommandEntry& entry, const QKeySequence& key = {}) {
  QAction* a = sink.AddCommand(FromUtf8(entry.name), ui::U(entry.caption), key);
  QString hint = entry.hint.empty() ? QString() : ui::U(entry.hint);
  if (hint.isEmpty()) hint = QString(a->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&(?=.)")));
  a->setStatusTip(hint);
  a->setProperty("category", FromUtf8(entry.category));
  a->setData(entry.tag);
  return a;
}

}  // namespace lumora::app
