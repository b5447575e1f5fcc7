#include "app/document/documentdialogs.h"

#include <QFileDialog>

#include "app/common/dialogs.h"
#include "app/document/savefileoption.h"
#include "app/common/uitext.h"

namespace lumora::app {

QString QtFilter(const QString& windowsFilter, int index, QString* selected) {
  const QStringList parts = windowsFilter.split('|');
  QStringList out;
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    QString description = parts[k].trimmed();
    QString patterns = parts[k + 1];
    patterns.replace(';', ' ');
    // Qt reads the patterns from the last parentheses of an entry, separated
    // by blanks; the descriptions name theirs already, some with full-width
    // parentheses or semicolons that Qt does not read.
    description.replace(QChar(0xFF08), '(').replace(QChar(0xFF09), ')');
    if (description.endsWith(')')) description.replace(';', ' ');
    const QString entry = description.endsWith(')') ? description : description + " (" + patterns + ")";
    out << entry;
    if (selected && k / 2 == index) *selected = entry;
  }
  return out.join(";;");
}

namespace {

QString RunOpenDialog(QWidget* parent, const QString& title, const QString& folder, const QString& qtFilter,
                      const QString& selected) {
  QFileDialog dialog(parent, title, folder, qtFilter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

QString TQtDocumentDialogs::OpenFileName(QWidget* parent, const QString& folder, const QString& filter,
                                         int filterIndex) {
  QString selected;
  const QString qtFilter = QtFilter(filter, filterIndex, &selected);
  return RunOpenDialog(parent, ui::U("開く"), folder, qtFilter, selected);
}

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder, const QString& windowsFilter) {
  QString selected;
  const QString qtFilter = QtFilter(windowsFilter, 0, &selected);
  return RunOpenDialog(parent, title, folder, qtFilter, selected);
}

QString TQtDocumentDialogs::OpenFileNameTitled(QWidget* parent, const QString& title, const QString& folder,
                                               const QString& filter) {
  return ChooseFileToOpen(parent, title, folder, filter);
}

QString TQtDocumentDialogs::SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) {
  QString selected;
  const QString qtFilter = QtFilter(filter, 0, &selected);
  QFileDialog dialog(parent, ui::U("名前を付けて保存"), proposed, qtFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("txt");
  dialog.selectNameFilter(selected);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool TQtDocumentDialogs::SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                                        TSaveFileOptionChoice& choice) {
  TSaveFileOption dialog(parent);
  dialog.SetCurrent(codeName, lineEndName);
  dialog.SetChoice(choice);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

}  // namespace lumora::app
