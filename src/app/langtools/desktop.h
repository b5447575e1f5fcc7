// Handing things over to other programs: the desktop's handler for addresses
// and files, and programs started directly. A seam, so that the tests see what
// would have been opened without a browser starting.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <string_view>

class QWidget;

namespace lumora::app {

class TMessageDialogs;

class TDesktop {
 public:
  virtual ~TDesktop() = default;
  // The desktop's handler for a web or mail address, or a local file's URL.
  virtual void OpenUrl(const QUrl& url) = 0;
  // Starts program with its arguments as they are (no shell reads them) and
  // does not wait for it.
  virtual void StartProgram(const QString& program, const QStringList& args) = 0;
};

// The desktop's opener and QProcess. The opener is started here rather than
// through QDesktopServices, whose answer only tells whether it could be
// started: xdg-open exits non-zero when no program handles the address.
class TQtDesktop : public TDesktop {
 public:
  void OpenUrl(const QUrl& url) override;
  void StartProgram(const QString& program, const QStringList& args) override;

  QString opener = "xdg-open";
  // The browsers the user set in the settings, tried in order when the
  // opener fails on a web address or a local file.
  std::function<QStringList()> browsers;
  // Told when nothing could open the address.
  std::function<void(const QUrl&)> failed;

 private:
  void OpenerFailed(const QUrl& url);
};

// Opens text (an address, a path, a selection) after ClassifyShellTarget: web
// and mail addresses at once, other things only when the user answers Yes,
// programs and launchers never. False when nothing was opened.
bool OpenShellTarget(std::string_view text, TDesktop& desktop, TMessageDialogs& messages, QWidget* parent);

}  // namespace lumora::app
