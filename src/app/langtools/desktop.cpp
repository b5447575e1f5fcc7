#include "app/langtools/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include "app/common/dialogs.h"
#include "core/langtools/shelltarget.h"

namespace lumora::app {

void TQtDesktop::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

void TQtDesktop::StartProgram(const QString& program, const QStringList& args) {
  QProcess::startDetached(program, args);
}

bool OpenShellTarget(std::string_view text, TDesktop& desktop, TMessageDialogs& messages, QWidget* parent) {
  const TShellTarget t = ClassifyShellTarget(text);
  if (t.kind == TShellTargetKind::Confirm) {
    if (messages.Confirm(parent, QString::fromStdString(ConfirmOpenQuestion(t.target)), TButtons::YesNo) !=
        TAnswer::Yes) {
      return false;
    }
  } else if (t.kind != TShellTargetKind::Open) {
    return false;
  }
  const QUrl url = t.isPath ? QUrl::fromLocalFile(QFileInfo(QString::fromStdString(t.target)).absoluteFilePath())
                            : QUrl::fromEncoded(QByteArray::fromStdString(t.target));
  // The handler may take a moment to start: the hourglass says it is coming.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  desktop.OpenUrl(url);
  QApplication::restoreOverrideCursor();
  return true;
}

}  // namespace lumora::app
