// The keys of the commands: the keyboard file applied to the command table,
// and the additional keys (DynamicSCTList), each an action of its own that
// runs its command.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "core/shell/keyboardfile.h"

class QAction;
class QWidget;

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;
class TfrmCustomKeyboard;

class TKeyboardCommands : public QObject {
  Q_OBJECT
 public:
  TKeyboardCommands(QWidget* window, TCommandSink& sink, QObject* parent = nullptr);

  // The command キーボードのカスタマイズ.
  void AddCommands(TCommandSink& sink, TMessageDialogs& messages);
  // Runs the dialog; true for OK. Tests answer it here.
  std::function<bool(TfrmCustomKeyboard&)> runDialog;
  // kbdSetting: the dialog on a working list; on OK the file is written whole,
  // the keys applied here, and Changed tells the other copies.
  void ShowKeyboardDialog();

  void SetFilePath(const QString& path) { path_ = path; }
  const QString& FilePath() const { return path_; }

  // When the file exists: its keys replace the ones in force. A damaged file
  // is set aside and the built-in keys apply. A key the file gives to two
  // commands stays with the first; the user hears of it once per session.
  void LoadKeyboardSettings();
  // The commands' keys and the additional ones, as the dialog starts from.
  TKeyboardSettings Current() const;
  void ApplyKeyboardSettings(const TKeyboardSettings& settings);
  void ClearDynamicShortcuts();
  const QList<QAction*>& DynamicSCTList() const { return dynamic_; }

 signals:
  // A message for the user (the keyboard file was set aside, or gave a key twice).
  void Problem(const QString& text);
  // The keys were changed and stored: the other copies should reload them.
  void Changed();

 private:
  QWidget* window_;
  TCommandSink& sink_;
  QString path_;
  TMessageDialogs* messages_ = nullptr;
  QList<QAction*> dynamic_;
  bool clashesTold_ = false;
};

}  // namespace lumora::app
