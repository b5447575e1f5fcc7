/*
 * Keeps the shortcuts on the sink's actions in step with the keyboard settings. Settings arrive
 * from the file on loading or from the dialog on OK, and both paths clear the additional actions
 * before applying the new set. Current() goes the other way and reads settings back from the live
 * actions, so the actions themselves hold the state between calls. SetFilePath and AddCommands
 * have to come before the dialog is shown, since it uses the path and the message object they
 * store.
 */
#include "app/shell/customkeyboard.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "app/common/commandsink.h"
#include "app/shell/customkeyboarddialog.h"
#include "app/common/dialogs.h"
#include "core/document/safewrite.h"
#include "app/shell/menulayout.h"
#include "core/shell/commandtable.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
QKeySequence KeyOf(const std::string& text) {
  return QKeySequence::fromString(QString::fromStdString(PortableFromShortcutText(text)), QKeySequence::PortableText);
}
std::string TextOf(const QKeySequence& key) {
  return ShortcutTextFromPortable(key.toString(QKeySequence::PortableText).toStdString());
}
}  // namespace

TKeyboardCommands::TKeyboardCommands(QWidget* window, TCommandSink& sink, QObject* parent)
    : QObject(parent), window_(window), sink_(sink) {}

void TKeyboardCommands::AddCommands(TCommandSink& sink, TMessageDialogs& messages) {
  messages_ = &messages;
  QAction* a = sink.AddCommand("kbdSetting");
  connect(a, &QAction::triggered, this, &TKeyboardCommands::ShowKeyboardDialog);
}

void TKeyboardCommands::ShowKeyboardDialog() {
  TfrmCustomKeyboard dialog(Current(), *messages_, window_);
  dialog.captionOf = [this](const QString& command) {
    const QAction* a = sink_.Action(command);
    return a ? QString::fromStdString(WithoutAccelerator(a->text().toStdString())) : QString();
  };
  const bool ok = runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
  if (!ok) return;  // Cancel, Esc or the closed box: nothing changes
  // A failed write is reported but does not stop the new keys from taking effect in this window.
  // Changed is held back in that case, because the other copies would reload a file that lacks
  // them.
  bool stored = true;
  try {
    WriteKeyboardFile(path_.toStdString(), dialog.Working());
  } catch (const TFileError& e) {
    stored = false;
    messages_->Show(window_, TMessageKind::Error, QString::fromStdString(e.what()));
  }
  // Has to precede the apply step, which only appends to dynamic_: an old additional action left
  // in place could share its key with a new one, and Qt triggers neither action when a shortcut is
  // ambiguous.
  ClearDynamicShortcuts();
  ApplyKeyboardSettings(dialog.Working());
  if (stored) emit Changed();
}

void TKeyboardCommands::LoadKeyboardSettings() {
  const TKeyboardFileResult r = ReadKeyboardFile(path_.toStdString());
  if (r.state == TKeyboardFileState::SetAside) {
    // Renamed only when it could be (a FIFO or a folder stays where it is).
    emit Problem(r.setAsidePath.empty()
                     ? ui::U("キーボードの設定ファイルが壊れているか通常のファイルではないため，使いませんでした。\r") +
                           path_ + ui::U("\r既定のキー割り当てを使います。")
                     : ui::U("キーボードの設定ファイルが壊れているため，使わずに別の名前で残しました。\r") +
                           QString::fromStdString(r.setAsidePath) + ui::U("\r既定のキー割り当てを使います。"));
  }
  // With no file the keys in force stay as they are, additional ones included.
  if (r.state == TKeyboardFileState::Missing) return;
  // Later loads skip only the message; the keys are applied all the same.
  if (!r.clashes.empty() && !clashesTold_) {
    clashesTold_ = true;
    QString list;
    for (const auto& [key, command] : r.clashes) {
      const QAction* a = sink_.Action(QString::fromStdString(command));
      const QString caption = a ? QString(a->text()).remove('&') : QString::fromStdString(command);
      list += "\r" + QString::fromStdString(key) + ui::U("（") + caption + ui::U("）");
    }
    emit Problem(ui::U("キーボードの設定ファイルで，一つのキーが二つ以上のコマンドに割り当てられていました。"
                       "最初のコマンドに残し，次の割り当てを外しました。") +
                 list);
  }
  ClearDynamicShortcuts();
  ApplyKeyboardSettings(r.settings);
}

TKeyboardSettings TKeyboardCommands::Current() const {
  TKeyboardSettings s;
  for (const TCommandSpec& spec : CommandTable()) {
    const QAction* a = sink_.Action(QString::fromStdString(spec.name));
    s.own.emplace_back(spec.name, a ? TextOf(a->shortcut()) : std::string());
  }
  for (const QAction* extra : dynamic_) {
    // The status tip carries the name of the command this action runs. ApplyKeyboardSettings puts
    // it there, so a different tip would break the round trip.
    s.extra.emplace_back(TextOf(extra->shortcut()), extra->statusTip().toStdString());
  }
  return s;
}

void TKeyboardCommands::ApplyKeyboardSettings(const TKeyboardSettings& settings) {
  for (const auto& [name, key] : settings.own) {
    // A command the settings do not list keeps its present key.
    if (QAction* a = sink_.Action(QString::fromStdString(name))) a->setShortcut(KeyOf(key));
  }
  for (const auto& [key, name] : settings.extra) {
    QAction* command = sink_.Action(QString::fromStdString(name));
    if (!command || KeyOf(key).isEmpty()) continue;
    // A second key of the command: the same caption, number and category, its
    // hint the command's name; it runs the command and is available with it.
    auto* extra = new QAction(command->text(), window_);
    extra->setObjectName(QString::fromStdString(ShortcutIdent(key).substr(3)));
    extra->setStatusTip(QString::fromStdString(name));
    extra->setData(command->data());
    extra->setProperty(kCategoryProperty, command->property(kCategoryProperty));
    extra->setShortcut(KeyOf(key));
    extra->setShortcutContext(command->shortcutContext());
    extra->setEnabled(command->isEnabled());
    // With extra as the context, this connection ends when ClearDynamicShortcuts deletes it, so
    // the lambda cannot run on a deleted action.
    connect(command, &QAction::changed, extra, [extra, command] { extra->setEnabled(command->isEnabled()); });
    connect(extra, &QAction::triggered, command, [command] { command->trigger(); });
    window_->addAction(extra);
    dynamic_ << extra;
  }
}

// Deleting a QAction also takes it off the window and drops its connections, so nothing else has
// to be undone.
void TKeyboardCommands::ClearDynamicShortcuts() {
  while (!dynamic_.isEmpty()) delete dynamic_.takeLast();
}

}  // namespace lumora::app
