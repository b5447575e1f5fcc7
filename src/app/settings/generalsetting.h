// The command 全般の設定(&Z): runs the dialog "設定" and applies what it
// changed to the main editor and the window's settings.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/marlini.h"

class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;
class TSettingsDialogs;
class TShellIntegration;

// What the command needs of the window.
struct TGeneralSettingContext {
  editor::TEditor* editor1 = nullptr;
  editor::TEditor* editor3 = nullptr;  // the cross-file search result, repainted too
  // Section "Setting" as the window holds it now.
  std::function<TSettingValues()> currentSettings;
  // OK: the window takes the settings, applies them and writes its window
  // placement and section "Setting".
  std::function<void(const TSettingValues&)> confirmSettings;
  // However the dialog closed: the wrap follows the editor's options again,
  // the editor's properties are stored and the underline mark the capture
  // page restores is taken from the editor.
  std::function<void()> afterDialog;
  // The Lumora program the desktop files start.
  std::function<QString()> programPath;
  // The built-in dictionary's files, in their order, and what takes a changed
  // list (writes it to the settings and opens the dictionaries again). Unset:
  // the dialog's page starts empty and its list is dropped.
  std::function<std::vector<std::string>()> dictionaries;
  std::function<void(const std::vector<std::string>&)> setDictionaries;
  // Why "StartIME" cannot act on this desktop ("" when it can).
  std::function<QString()> startImeNote;
};

class TGeneralSetting : public QObject {
  Q_OBJECT
 public:
  // dialogs null: the real dialogs.
  TGeneralSetting(QWidget* window, TGeneralSettingContext context, TMessageDialogs& messages,
                  TSettingsDialogs* dialogs, QObject* parent = nullptr);
  ~TGeneralSetting() override;

  void AddCommands(TCommandSink& sink);
  void GeneralSettingExecute();
  TShellIntegration& Shell() { return *shell_; }

 private:
  QWidget* window_;
  TGeneralSettingContext context_;
  std::unique_ptr<TSettingsDialogs> ownDialogs_;
  TSettingsDialogs* dialogs_;
  std::unique_ptr<TShellIntegration> shell_;
};

}  // namespace lumora::app
