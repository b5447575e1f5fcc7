/*
 * Answers the command dialogs' requests with Qt's modal exec and open-file chooser; both calls
 * wait for the user.
 */
#include "app/commands/commanddialogs.h"

#include <QDialog>
#include <QFileDialog>

namespace lumora::app {

bool TQtCommandDialogs::Run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

QString TQtCommandDialogs::ProgramFileName(QWidget* parent, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

}  // namespace lumora::app
