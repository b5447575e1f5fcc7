/*
 * Opens addresses and files through the desktop's opener and falls back to the user's browsers
 * when that fails. OpenShellTarget decides whether a text may be opened at all and builds its URL;
 * OpenUrl starts the opener without waiting, and its outcome arrives later through the process
 * signals.
 */
#include "app/langtools/desktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include "app/common/dialogs.h"
#include "core/langtools/shelltarget.h"

namespace lumora::app {

void TQtDesktop::OpenUrl(const QUrl& url) {
  // Not parented: a handler that keeps running (xdg-open waits for some
  // browsers) must outlive this window, and a QProcess ended with its parent
  // would kill it.
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, process, [this, process, url](QProcess::ProcessError e) {
    // Only a failed start is handled here, because no finished signal follows it. A crash raises
    // both signals and is left to the handler below, so the fallback runs once.
    if (e != QProcess::FailedToStart) return;
    OpenerFailed(url);
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::finished, process, [this, process, url](int code, QProcess::ExitStatus status) {
    if (code != 0 || status != QProcess::NormalExit) OpenerFailed(url);
    process->deleteLater();
  });
  process->start();
}

void TQtDesktop::OpenerFailed(const QUrl& url) {
  const QString scheme = url.scheme();
  if (browsers && (url.isLocalFile() || scheme == "http" || scheme == "https")) {
    for (const QString& browser : browsers()) {
      if (browser.isEmpty()) continue;
      // The first browser that starts ends the search; what it then does with the address is not
      // watched.
      if (QProcess::startDetached(browser, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)})) {
        return;
      }
    }
  }
  // Reached when no browser started, and at once for other schemes such as mailto, which a browser
  // is not tried for.
  if (failed) failed(url);
}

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
  // A relative path is resolved against the current directory here, since a file URL needs a full
  // path. An address is taken as already encoded, so its percent escapes are not escaped again.
  const QUrl url = t.isPath ? QUrl::fromLocalFile(QFileInfo(QString::fromStdString(t.target)).absoluteFilePath())
                            : QUrl::fromEncoded(QByteArray::fromStdString(t.target));
  // The handler may take a moment to start: the hourglass says it is coming.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  desktop.OpenUrl(url);
  QApplication::restoreOverrideCursor();
  // True means handed over: the opener can still fail afterwards, which is reported through
  // failed.
  return true;
}

}  // namespace lumora::app
