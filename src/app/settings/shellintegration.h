// The settings dialog's desktop buttons: the ".txt" association and its undo
// through xdg-mime, the file managers' "send to" entries and the desktop
// shortcut. Each acts at once and says what it did, or why it could not.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/desktopintegration.h"

class QWidget;

namespace lumora::app {

class TMessageDialogs;

class TShellIntegration {
 public:
  // programPath: the Lumora the files should start.
  TShellIntegration(TMessageDialogs& messages, std::function<QString()> programPath);

  void AssociateText(QWidget* parent);
  void RestoreText(QWidget* parent);
  void AddToSendTo(QWidget* parent);
  void AddDesktopShortcut(QWidget* parent);

  // What remembers the handler ".txt" had before: a file of its own in the
  // user folder, apart from the settings file.
  static std::string MemoryFileName();
  // The desktop folder: `xdg-user-dir DESKTOP`, else what Qt reads of the
  // same user-dirs file.
  static QString DesktopFolder();
  // Runs argv without a shell, waiting a bounded time and keeping a bounded
  // part of its output.
  static TRunResult Run(const std::vector<std::string>& argv);

 private:
  void Report(QWidget* parent, const TOutcome& outcome);
  // Runs an action that may throw the file and folder errors, showing them.
  void Guarded(QWidget* parent, const std::function<TOutcome()>& action);

  TMessageDialogs& messages_;
  std::function<QString()> programPath_;
};

}  // namespace lumora::app
