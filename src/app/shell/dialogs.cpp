/*
 * Shows questions, messages and file choosers as Qt dialogs, translating between the callers'
 * enums and filter strings and Qt's own. Each dialog is modal, so its method returns once the user
 * has answered, and nothing is kept between calls. Both file choosers pass their filter through
 * QtFilter, which also reports the entry to preselect.
 */
#include "app/shell/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/document/savefileoption.h"

namespace lumora::app {

// Walks the list in pairs of description and patterns and ignores an unpaired last part.
// Text|*.txt;*.log|All|*.* becomes Text (*.txt *.log);;All (*.*), and index 1 sets selected to All
// (*.*). An index outside the pairs leaves selected untouched; selected may be null.
QString QtFilter(const QString& windowsFilter, int index, QString* selected) {
  const QStringList parts = windowsFilter.split('|');
  QStringList out;
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    // Qt takes the patterns from the parentheses of each entry.
    QString patterns = parts[k + 1];
    patterns.replace(';', ' ');
    const QString entry = parts[k] + " (" + patterns + ")";
    out << entry;
    if (selected && k / 2 == index) *selected = entry;
  }
  return out.join(";;");
}

TAnswer TQtDialogs::Ask(QWidget* parent, TMsgKind kind, const QString& text, TButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString title = QString::fromUtf8("ルモラ");
  switch (kind) {
    case TMsgKind::Information: icon = QMessageBox::Information; break;
    case TMsgKind::Warning: icon = QMessageBox::Warning; title = QString::fromUtf8("警告"); break;
    case TMsgKind::Error: icon = QMessageBox::Critical; title = QString::fromUtf8("エラー"); break;
    case TMsgKind::Confirmation: icon = QMessageBox::Question; title = QString::fromUtf8("確認"); break;
  }
  QMessageBox::StandardButtons b;
  switch (buttons) {
    case TButtons::Ok: b = QMessageBox::Ok; break;
    case TButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case TButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case TButtons::Yes: b = QMessageBox::Yes; break;
  }
  QString shown = text;
  // The pairs go first: replacing single \r characters first would turn each \r\n into two line
  // breaks.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(icon, title, shown, b, parent);
  switch (box.exec()) {
    case QMessageBox::Ok: return TAnswer::Ok;
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return TAnswer::Cancel;
  }
}

void TQtDialogs::Beep() { QApplication::beep(); }

QString TQtDialogs::OpenFileName(QWidget* parent, const QString& folder, const QString& filter, int filterIndex) {
  QString selected;
  const QString qtFilter = QtFilter(filter, filterIndex, &selected);
  // To be preselected, selected has to match an entry of qtFilter exactly, which is why QtFilter
  // supplies both.
  return QFileDialog::getOpenFileName(parent, QString::fromUtf8("開く"), folder, qtFilter, &selected);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) {
  QString selected;
  const QString qtFilter = QtFilter(filter, 0, &selected);
  QFileDialog dialog(parent, QString::fromUtf8("名前を付けて保存"), proposed, qtFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Applies only to a name without a suffix: notes becomes notes.txt, while notes.md stays.
  dialog.setDefaultSuffix("txt");
  dialog.selectNameFilter(selected);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool TQtDialogs::SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                                TSaveFileOptionChoice& choice) {
  TSaveFileOption dialog(parent);
  dialog.SetCurrent(codeName, lineEndName);
  dialog.SetChoice(choice);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written only on acceptance, so a cancelled dialog leaves the caller's choice as it was.
  choice = dialog.Choice();
  return true;
}

}  // namespace lumora::app
