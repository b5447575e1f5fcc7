/*
 * Runs the Qt file choosers and the code and line-end dialog that the document asks for. Filters
 * come in as Windows-style "description|patterns" lists and pass through QtFilter, which also
 * reports the entry to preselect. The choosers for opening then share RunOpenDialog, while those
 * for saving set up their own dialog. A cancelled chooser gives an empty string, and the option
 * dialog gives false.
 */
#include "app/document/documentdialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "app/common/dialogs.h"
#include "app/document/savefileoption.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

// Whether the words inside an entry's last parentheses are file patterns, as
// Qt will read them: "(*.txt *.bat)" is, "(Excel 2.1)" is not.
bool EndsWithPatterns(const QString& description) {
  if (!description.endsWith(')')) return false;
  const int open = description.lastIndexOf('(');
  if (open < 0) return false;
  // The length leaves out both parentheses: "Text (*.txt)" has open = 5 and size 12, so mid(6, 5)
  // is "*.txt".
  const QStringList words = description.mid(open + 1, description.size() - open - 2).split(QRegularExpression("[ ;]"), Qt::SkipEmptyParts);
  // Empty parentheses name no pattern, and the loop below would let them through.
  if (words.isEmpty()) return false;
  for (const QString& w : words)
    if (!w.contains('*') && !w.contains('?')) return false;
  return true;
}

}  // namespace

QString QtFilter(const QString& windowsFilter, int index, QString* selected) {
  const QStringList parts = windowsFilter.split('|');
  QStringList out;
  // Entries are pairs, so k / 2 is the entry's number; a last description without patterns is
  // dropped.
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    QString description = parts[k].trimmed();
    QStringList patterns = parts[k + 1].split(';', Qt::SkipEmptyParts);
    // "*.*" means every file on Windows; to Qt it means names with a dot.
    for (QString& p : patterns)
      if (p.trimmed() == "*.*") p = "*";
    // Qt reads the patterns from the last parentheses of an entry, separated
    // by blanks; some descriptions name theirs already, with full-width
    // parentheses or semicolons that Qt does not read.
    QString named = description;
    // Only this copy is converted: an entry that fails the test keeps its description as written.
    named.replace(QChar(0xFF08), '(').replace(QChar(0xFF09), ')');
    QString entry;
    if (EndsWithPatterns(named)) {
      const int open = named.lastIndexOf('(');
      // Only the text from the last parenthesis on is rewritten, so a semicolon earlier in the
      // description stays: "A;B (*.htm;*.html)" becomes "A;B (*.htm *.html)".
      entry = named.left(open) + named.mid(open).replace(';', ' ').replace("*.*", "*");
    } else {
      entry = description + " (" + patterns.join(' ') + ")";
    }
    out << entry;
    // An index past the last entry leaves selected untouched; RunOpenDialog takes an empty one as
    // no preselection.
    if (selected && k / 2 == index) *selected = entry;
  }
  return out.join(";;");
}

namespace {

QString RunOpenDialog(QWidget* parent, const QString& title, const QString& folder, const QString& qtFilter,
                      const QString& selected) {
  QFileDialog dialog(parent, title, folder, qtFilter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The dialog finds an entry by its text, so selected must be exactly the string QtFilter put in
  // the list.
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
  // Qt adds this only to a name without a suffix: "memo" comes back as "memo.txt", "memo.csv" as
  // it is.
  dialog.setDefaultSuffix("txt");
  dialog.selectNameFilter(selected);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  FitFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString TDocumentDialogs::PdfFileName(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent, ui::U("PDF に書き出し"), proposed, ui::U("PDFファイル (*.pdf)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("pdf");
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool TQtDocumentDialogs::SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                                        TSaveFileOptionChoice& choice) {
  TSaveFileOption dialog(parent);
  dialog.SetCurrent(codeName, lineEndName);
  // choice goes both ways: it presets the dialog and is overwritten only after an accept.
  dialog.SetChoice(choice);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

}  // namespace lumora::app
