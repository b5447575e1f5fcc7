/*
 * Provides the search tools' file choosers, including a dialog that accepts either a folder or a
 * single file and hands the path back through Chosen() after it closes.
 */
#include "app/search/searchdialogs.h"

#include <QDir>
#include <QFileInfo>

#include "app/document/documentdialogs.h"

namespace lumora::app {

// Starts in the given folder, or in a given file's folder with that file selected; an empty or
// nonexistent path starts in the home folder.
TFolderOrFileDialog::TFolderOrFileDialog(QWidget* parent, const QString& title, const QString& start)
    : QFileDialog(parent, title) {
  setObjectName("SearchFolderDialog");
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::Directory);
  // Files must be listed even in folder mode, or none could be picked.
  setOption(QFileDialog::ShowDirsOnly, false);
  const QFileInfo at(start);
  if (!start.isEmpty() && at.isDir()) {
    setDirectory(at.absoluteFilePath());
  } else if (!start.isEmpty() && at.isFile()) {
    setDirectory(at.absolutePath());
    selectFile(at.fileName());
  } else {
    setDirectory(QDir::homePath());
  }
}

void TFolderOrFileDialog::accept() {
  // In folder mode Qt accepts folders only; a file picked in the list is
  // taken as it is.
  const QStringList files = selectedFiles();
  if (!files.isEmpty() && QFileInfo(files.first()).isFile()) {
    file_ = files.first();
    // Calls QDialog directly to skip QFileDialog's folder check.
    QDialog::accept();
    return;
  }
  // Drops an earlier file pick, which Chosen() would otherwise prefer to the folder.
  file_.clear();
  QFileDialog::accept();
}

QString TFolderOrFileDialog::Chosen() const {
  if (!file_.isEmpty()) return file_;
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

QString TQtSearchToolDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& filter) {
  return ChooseFileToOpen(parent, title, folder, filter);
}

// Cancelling gives an empty string.
QString TQtSearchToolDialogs::FolderOrFile(QWidget* parent, const QString& title, const QString& start) {
  TFolderOrFileDialog dialog(parent, title, start);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Chosen();
}

}  // namespace lumora::app
