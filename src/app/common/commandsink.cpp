/*
 * Turns entries of the command table into actions in the window's language. AddCommand looks the
 * name up, has TableText and TableHint translate caption and hint, and leaves creating the action
 * to the virtual overload that the window supplies.
 */
#include "app/common/commandsink.h"

#include <QAction>
#include <QRegularExpression>

#include "app/common/qttext.h"
#include "app/common/uitext.h"
#include "core/shell/commandtable.h"

namespace lumora::app {

QString TableText(std::string_view japanese) {
  const QString text = FromUtf8(japanese);
  const QString translated = ui::U(japanese);
  if (translated != text) return translated;
  static const QRegularExpression number(QStringLiteral("\\d+"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return text;
  // Only the first number becomes %1: "しおり01に移動" turns into "しおり%1に移動", is translated as that and
  // gets "01" back, leading zero included. A pattern not listed below leaves the text
  // untranslated.
  QString pattern = text;
  pattern.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("%1"));
  for (const char* known : {"しおり%1", "しおり%1に移動", "外部ツール%1"}) {
    if (pattern != QString::fromUtf8(known)) continue;
    QString digits;  // full-width ones as ASCII
    for (const QChar c : m.captured()) digits += QChar('0' + c.digitValue());
    return ui::U(known).arg(digits);
  }
  return text;
}

QString TableHint(const TCommandSpec& spec) {
  // A hint that only repeats the caption follows the caption's translation.
  const QString hint = TableText(spec.hint);
  const QString caption = TableText(spec.caption);
  const bool followsCaption = spec.hint == WithoutAccelerator(spec.caption) && hint == QString::fromStdString(spec.hint) &&
                              caption != QString::fromStdString(spec.caption);
  if (!followsCaption) return hint;
  QString shown = caption;
  // A caption translated as "&Open..." gives the hint "Open".
  shown.remove(QStringLiteral("..."));
  shown.remove('&');
  return shown.trimmed();
}

QAction* TCommandSink::AddCommand(const QString& name) {
  const TCommandSpec* spec = FindCommand(name.toStdString());
  Q_ASSERT_X(spec, "AddCommand", "a command of the table");
  // Where assertions are compiled out, an unknown name still yields a usable action, captioned
  // with the name itself.
  if (!spec) return AddCommand(name, name);
  QAction* a = AddCommand(name, TableText(spec->caption), QKeySequence(QString::fromStdString(spec->key)));
  a->setStatusTip(TableHint(*spec));
  a->setData(spec->tag);
  if (spec->checkable) {
    a->setCheckable(true);
    // Set before the action is returned, so the caller's handlers, connected afterwards, do not
    // see this first toggle.
    a->setChecked(spec->checked);
  }
  return a;
}

}  // namespace lumora::app
