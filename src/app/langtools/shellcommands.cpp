/*
 * Ties menu commands and mouse events in the editors to programs outside. Links, the selection,
 * searches and web pages go through OpenTarget, while the browser command and the mail go straight
 * to the desktop object. The link under the mouse is held in link_: hovering sets or clears it,
 * leaving Editor1 clears it, and a double-click caught by the event filter opens it. AddCommands,
 * WatchEditors and SetSearchBox each test for what the others set, so none of them has to come
 * first.
 */
#include "app/langtools/shellcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/langtools/desktop.h"
#include "app/langtools/internetsearch.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
}  // namespace

// The texts are percent-encoded one by one, so an & or # in a page address becomes %26 or %23 and
// cannot end the body. The & and = that separate the fields stay plain.
QByteArray RecommendationMailUrl(const std::string& homePage, const std::string& downloadPage) {
  const QString lines[] = {
      U("日本語と英語の文章を分析するテキストエディタ「ルモラエディタ」を紹介します。"),
      U("語彙頻度分析，語群探知機，マルチ漢字コードKWIC/Grep，PDIC一括検索，インターネット検索。"),
      U("目にやさしい，文字サイズ可変。各種色分けが破綻しない，背景色の“切り替え”。"),
      U("ホームページ：") + QString::fromStdString(homePage),
      U("ダウンロード：") + QString::fromStdString(downloadPage),
  };
  QByteArray url = "mailto:?subject=" + QUrl::toPercentEncoding(U("ルモラエディタ")) + "&body=";
  // The line end is added after the encoding; encoded with the line, its % signs would turn into
  // %25.
  for (const QString& line : lines) url += QUrl::toPercentEncoding(line) + "%0D%0A";
  return url;
}

TShellCommands::TShellCommands(QWidget* window, TShellContext context, TMessageDialogs& messages, TDesktop& desktop)
    : QObject(window), window_(window), context_(std::move(context)), messages_(messages), desktop_(desktop) {}

void TShellCommands::AddCommands(TCommandSink& sink) {
  searchAction_ = sink.AddCommand("mnuInternetSearch");
  searchAction_->setEnabled(false);
  connect(searchAction_, &QAction::triggered, this, &TShellCommands::InternetSearchClick);
  // A command of the context menu only.
  shellAction_ = sink.AddCommand("StringShellExecute", U("選択文字列でシェル起動"));
  shellAction_->setStatusTip(shellAction_->text());
  // Editors watched before this call may already hold a selection, which no signal would report
  // again.
  shellAction_->setEnabled(editor1_ && editor1_->Model().HasSelection());
  connect(shellAction_, &QAction::triggered, this, &TShellCommands::StringShellExecuteClick);
  QAction* copy = sink.AddCommand("FileNameCopy");
  copy->setEnabled(false);
  connect(copy, &QAction::triggered, this, &TShellCommands::FileNameCopy);
  connect(sink.AddCommand("IEBrowse"), &QAction::triggered, this, [this] { Browse(true); });
  connect(sink.AddCommand("NEBrowse"), &QAction::triggered, this, [this] { Browse(false); });
  connect(sink.AddCommand("MailAboutLumora"), &QAction::triggered, this, &TShellCommands::MailAboutLumora);
  connect(sink.AddCommand("GoToHomepage"), &QAction::triggered, this,
          [this] { OpenWebPage(THandSetting::WebPage); });
  connect(sink.AddCommand("Lumora"), &QAction::triggered, this,
          [this] { OpenWebPage(THandSetting::LumoraPage); });
  // With the box set before this call, its button tells whether the command starts enabled; later
  // changes come from the keyword field.
  if (searchBox_) searchAction_->setEnabled(searchBox_->InternetSearch->isEnabled());
}

// Call this once: a second call would connect the signals and add the viewports again.
void TShellCommands::WatchEditors(std::span<editor::TEditor* const> editors) {
  if (editors.empty()) return;
  editor1_ = editors.front();
  connect(editor1_, &editor::TEditor::linkHovered, this, [this](const QString& text, bool mail) {
    // An empty text means the mouse has left the link. A mail address gets "mailto:" in front
    // unless it has it already, in upper or lower case, so that OpenTarget receives a complete
    // target.
    if (text.isEmpty() || !editor1_->View().Url) link_.clear();
    else link_ = mail && !text.startsWith("mailto:", Qt::CaseInsensitive) ? "mailto:" + text : text;
  });
  connect(editor1_, &editor::TEditor::selectionChanged, this, [this] {
    if (shellAction_) shellAction_->setEnabled(editor1_->Model().HasSelection());
  });
  // Mouse events of a scroll area arrive at its viewport, so the filter sits there and not on the
  // editor.
  for (editor::TEditor* e : editors) {
    viewports_.push_back(e->viewport());
    e->viewport()->installEventFilter(this);
  }
}

// Both pointers are used at once and must not be null.
void TShellCommands::SetSearchBox(TInternetSearchBox* box, QLineEdit* keyword) {
  searchBox_ = box;
  box->SetKeywordField(keyword);
  connect(box, &TInternetSearchBox::SearchRequested, this, &TShellCommands::InternetSearchClick);
  connect(keyword, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (searchAction_) searchAction_->setEnabled(!t.isEmpty());
  });
}

bool TShellCommands::eventFilter(QObject* watched, QEvent* event) {
  // A link is remembered only while the mouse is over Editor1: a double-click
  // elsewhere then selects a word as usual instead of opening a link left behind.
  if (event->type() == QEvent::Leave && editor1_ && watched == editor1_->viewport()) link_.clear();
  // The Url option is tested again here, as it may have been turned off since the link was
  // remembered. Returning true keeps the double-click from the editor, so no word is selected as
  // well.
  if (event->type() == QEvent::MouseButtonDblClick &&
      std::find(viewports_.begin(), viewports_.end(), watched) != viewports_.end() && !link_.isEmpty() &&
      editor1_->View().Url) {
    OpenTarget(link_.toStdString());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool TShellCommands::OpenTarget(const std::string& text) { return OpenShellTarget(text, desktop_, messages_, window_); }

void TShellCommands::InternetSearchClick() {
  if (!searchBox_ || !searchBox_->Loaded()) return;
  OpenTarget(searchBox_->SearchUrl());
}

void TShellCommands::StringShellExecuteClick() {
  if (!editor1_) return;
  const std::string selection = editor1_->Model().SelectedText();
  if (!selection.empty()) OpenTarget(selection);
}

void TShellCommands::Browse(bool ie) {
  const QString browser = context_.browserPath(ie);
  // An empty path means that no browser is set: the user is told where to set one, and nothing is
  // started.
  if (browser.isEmpty()) {
    messages_.Show(window_, TMessageKind::Information, U(kNoBrowserMessage));
    return;
  }
  // The path is one argument as it is: blanks and quotes in it mean nothing.
  desktop_.StartProgram(browser, {context_.documentPath()});
}

void TShellCommands::FileNameCopy() {
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  clip->setText(context_.documentPath());
}

void TShellCommands::MailAboutLumora() {
  // The bytes are already percent-encoded, so they are parsed as such. The finished URL does not
  // pass through the classifying in OpenTarget.
  desktop_.OpenUrl(QUrl::fromEncoded(RecommendationMailUrl(context_.setting(THandSetting::WebPage),
                                                           context_.setting(THandSetting::DownloadPage))));
}

void TShellCommands::OpenWebPage(THandSetting page) { OpenTarget(context_.setting(page)); }

}  // namespace lumora::app
