// The commands that hand something to another program: Internet search, the
// selection or the link under the mouse opened by the desktop, the document in
// a browser of the settings, its path on the clipboard, the recommendation mail
// and Lumora's web pages.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <span>
#include <string>

#include "core/shell/marlini.h"

class QAction;
class QLineEdit;
class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TDesktop;
class TInternetSearchBox;
class TMessageDialogs;

inline constexpr const char* kNoBrowserMessage =
    "ブラウザのパスが設定されていません。［ツール->全般の設定->ブラウザの設定］で設定してください。";

// "mailto:?subject=ルモラエディタ&body=..." with the five lines of the
// recommendation, each ended by "%0D%0A"; Japanese percent-encoded as UTF-8,
// which mail programs here read.
QByteArray RecommendationMailUrl(const std::string& homePage, const std::string& downloadPage);

// What the commands need to know of the window.
struct TShellContext {
  std::function<QString()> documentPath;      // the document's path, "無題" for a new one
  std::function<QString(bool ie)> browserPath;  // "IEPath" or "NEPath"; "" when not set
  // A hand-set address of the settings file (marlini.h).
  std::function<std::string(THandSetting)> setting;
};

class TShellCommands : public QObject {
  Q_OBJECT
 public:
  TShellCommands(QWidget* window, TShellContext context, TMessageDialogs& messages, TDesktop& desktop);

  void AddCommands(TCommandSink& sink);
  // The five editing controls, Editor1 first: links under the mouse in
  // Editor1, double-clicks in all of them.
  void WatchEditors(std::span<editor::TEditor* const> editors);
  // The engine box and the keyword it searches.
  void SetSearchBox(TInternetSearchBox* box, QLineEdit* keyword);

  // Opens text through the desktop after ClassifyShellTarget.
  bool OpenTarget(const std::string& text);
  void InternetSearchClick();
  void StringShellExecuteClick();
  void Browse(bool ie);
  void FileNameCopy();
  void MailAboutLumora();
  void OpenWebPage(THandSetting page);
  // The link last under the mouse in Editor1 ("mailto:" + address for mail).
  QString RememberedLink() const { return link_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  TShellContext context_;
  TMessageDialogs& messages_;
  TDesktop& desktop_;
  editor::TEditor* editor1_ = nullptr;
  std::vector<QWidget*> viewports_;
  TInternetSearchBox* searchBox_ = nullptr;
  QAction* searchAction_ = nullptr;
  QAction* shellAction_ = nullptr;
  QString link_;
};

}  // namespace lumora::app
