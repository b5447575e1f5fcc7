/*
 * Turns the settings dialog's desktop buttons into calls to core functions, which get the XDG
 * folders, the path of this program and, for the text association, Run as their means of starting
 * external tools. Each button handler puts its work in a lambda and hands it to Guarded, which
 * makes the two known error types into a failed outcome and passes the result to Report.
 * Associating and restoring share one memory file, and both prepare the user folder before they
 * open it.
 */
#include "app/settings/shellintegration.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "app/common/dialogs.h"
#include "core/commands/externaltools.h"
#include "core/document/safewrite.h"
#include "core/shell/marlini.h"
#include "core/shell/profilefile.h"

namespace lumora::app {
namespace {

// xdg-mime answers in a blink; one that hangs must not hang Lumora.
constexpr int kStartWaitMs = 5000;
constexpr int kFinishWaitMs = 20000;
constexpr qint64 kOutputLimit = 64 * 1024;

}  // namespace

TShellIntegration::TShellIntegration(TMessageDialogs& messages, std::function<QString()> programPath)
    : messages_(messages), programPath_(std::move(programPath)) {}

std::string TShellIntegration::MemoryFileName() { return TMarlIniUnit::UserFolder() + "associations.ini"; }

TRunResult TShellIntegration::Run(const std::vector<std::string>& argv) {
  TRunResult r;
  if (argv.empty()) return r;
  QStringList args;
  for (std::size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  QProcess p;
  // A program that reads its input meets end of file at once instead of waiting for keys nobody
  // can type.
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(QString::fromStdString(argv[0]), args);
  if (!p.waitForStarted(kStartWaitMs)) return r;
  r.started = true;
  if (!p.waitForFinished(kFinishWaitMs)) {
    // The kill is followed by a short wait so that the process has normally ended before p is
    // destroyed. The result keeps started set to true, and err names the program.
    p.kill();
    p.waitForFinished(1000);
    r.err = argv[0] + " が応答しません。";
    return r;
  }
  // A crashed program has no exit code of its own; -1 makes it fail the test for 0 in
  // DesktopFolder.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().left(kOutputLimit).toStdString();
  r.err = p.readAllStandardError().left(kOutputLimit).toStdString();
  return r;
}

QString TShellIntegration::DesktopFolder() {
  const TRunResult r = Run({"xdg-user-dir", "DESKTOP"});
  if (r.started && r.exitCode == 0) {
    // Only an absolute first line counts: "/home/u/Desktop\n" gives "/home/u/Desktop", while an
    // empty or relative answer falls through to Qt's own lookup.
    const QString folder = QString::fromStdString(r.out).section('\n', 0, 0).trimmed();
    if (folder.startsWith('/')) return folder;
  }
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void TShellIntegration::Report(QWidget* parent, const TOutcome& outcome) {
  messages_.Show(parent, outcome.ok ? TMessageKind::Information : TMessageKind::Error,
                 QString::fromStdString(outcome.message));
}

void TShellIntegration::Guarded(QWidget* parent, const std::function<TOutcome()>& action) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TOutcome outcome;
  try {
    outcome = action();
  } catch (const TFileError& e) {
    outcome = {false, e.what()};
  } catch (const TUserFolderError& e) {
    outcome = {false, e.what()};
  }
  // Restored before Report, so that the message box does not appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  Report(parent, outcome);
}

void TShellIntegration::AssociateText(QWidget* parent) {
  Guarded(parent, [this] {
    TMarlIniUnit::PrepareUserFolder();
    TProfileFile memory(MemoryFileName());
    return lumora::AssociateText(TXdgFolders::FromEnvironment(), programPath_().toStdString(), memory, &Run);
  });
}

void TShellIntegration::RestoreText(QWidget* parent) {
  Guarded(parent, [] {
    TMarlIniUnit::PrepareUserFolder();
    TProfileFile memory(MemoryFileName());
    return RestoreTextHandler(TXdgFolders::FromEnvironment(), memory, &Run);
  });
}

void TShellIntegration::AddToSendTo(QWidget* parent) {
  Guarded(parent, [this] {
    const auto targets = SendToTargets(TXdgFolders::FromEnvironment(),
                                       [](const std::string& name) { return LocateProgram(name).has_value(); });
    // Called for an empty list too, because its message is still shown; only the kind changes,
    // from error to information.
    TOutcome outcome = WriteSendToTargets(targets, programPath_().toStdString());
    // No file manager with such a menu is no fault of the user's files.
    if (targets.empty()) outcome.ok = true;
    return outcome;
  });
}

void TShellIntegration::AddDesktopShortcut(QWidget* parent) {
  Guarded(parent, [this] {
    return WriteDesktopShortcut(DesktopFolder().toStdString(), programPath_().toStdString(),
                                QDir::homePath().toStdString());
  });
}

}  // namespace lumora::app
