// The text conversion commands of the window: one command per conversion,
// each rewriting the selection of Editor1 (whichever control has the focus)
// as one undo step and selecting afterwards as the conversion says. The
// conversions themselves are core's.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/commands/conversions.h"

class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;

// The conversions' dialog seam: the input box of the prefix and suffix commands.
class TConvertDialogs {
 public:
  virtual ~TConvertDialogs() = default;
  // An input box that starts empty; false when it was cancelled or closed.
  virtual bool AskString(QWidget* parent, const QString& caption, const QString& prompt, QString& value) = 0;
};

class TQtConvertDialogs : public TConvertDialogs {
 public:
  bool AskString(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override;
};

class TConvertCommands : public QObject {
  Q_OBJECT
 public:
  // dialogs null: the real ones.
  TConvertCommands(editor::TEditor* editor1, TConvertDialogs* dialogs, QWidget* window);
  ~TConvertCommands() override;

  // One command per conversion (ToZenkaku ... ToReverse), with caption, hint and tag.
  void AddCommands(TCommandSink& sink);
  void Run(TConvertCommand command);

 signals:
  // The command ran to its end: the edit commands follow the new selection.
  void Done();

 private:
  editor::TEditor* editor1_;
  std::unique_ptr<TConvertDialogs> ownDialogs_;
  TConvertDialogs* dialogs_;
  QWidget* window_;
};

}  // namespace lumora::app
