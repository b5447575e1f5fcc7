#include "app/analysis/analysisdialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>

#include "app/document/documentdialogs.h"
#include "app/common/uitext.h"

namespace lumora::app {

bool TQtAnalysisDialogs::Run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

QString TQtAnalysisDialogs::StatisticsFileName(QWidget* parent, const QString& folder, const QString& fileName,
                                               const QString& filter, int filterIndex) {
  QString selected;
  const QString qtFilter = QtFilter(filter, filterIndex, &selected);
  // The file is written only when the settings dialog is confirmed, and an
  // export replaces an earlier one of the same name without asking.
  QFileDialog dialog(parent, ui::U("統計書き出しファイル"), folder, qtFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.selectNameFilter(selected);
  if (!fileName.isEmpty()) dialog.selectFile(QDir(folder).filePath(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString TQtAnalysisDialogs::SonarFileName(QWidget* parent, const QString& proposed) {
  // The name's extension decides the format: PNG keeps the dots sharp.
  return QFileDialog::getSaveFileName(parent, QString(), proposed,
                                      ui::U("JPEG 画像 (*.jpg *.jpeg);;PNG 画像 (*.png);;すべてのファイル (*)"));
}

}  // namespace lumora::app
