#include "app/commands/convertcommands.h"

#include <QAction>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>

#include "app/common/commandsink.h"
#include "app/common/qttext.h"
#include "core/commands/convertactions.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {
namespace {
using ui::U;
}  // namespace

bool TQtConvertDialogs::AskString(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(QString());
  // Wide enough for the caption beside the title bar's buttons: a caption
  // such as "選択文字列行頭に追加" is the question itself.
  QFont bold = dialog.font();
  bold.setBold(true);  // title bars mostly draw their captions bold
  const int title = QFontMetrics(bold).horizontalAdvance(caption);
  const int wanted = title + 3 * QFontMetrics(dialog.font()).height() + 96;
  // The dialog's layout decides its own least size: the field sets it.
  if (auto* field = dialog.findChild<QLineEdit*>()) {
    field->setMinimumWidth(std::max(field->sizeHint().width(), wanted - 2 * dialog.fontMetrics().height()));
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

TConvertCommands::TConvertCommands(editor::TEditor* editor1, TConvertDialogs* dialogs, QWidget* window)
    : QObject(window), editor1_(editor1), dialogs_(dialogs), window_(window) {
  // Without dialogs from the caller the object makes and owns its own; dialogs_ then points into
  // ownDialogs_.
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<TQtConvertDialogs>();
    dialogs_ = ownDialogs_.get();
  }
}

TConvertCommands::~TConvertCommands() = default;

void TConvertCommands::AddCommands(TCommandSink& sink) {
  for (const TConvertAction& entry : ConvertActions()) {
    // Caption, hint and tag come from the command table, which takes them from the conversions' list.
    QAction* a = sink.AddCommand(FromUtf8(entry.name));
    a->setProperty("category", U(kConvertCategory));
    connect(a, &QAction::triggered, this, [this, command = entry.command] { Run(command); });
  }
}

void TConvertCommands::Run(TConvertCommand command) {
  const TConvertAction& entry = ConvertActionOf(command);
  std::string argument;
  if (!entry.askCaption.empty()) {
    QString value;
    // Cancelling ends the command before the text is touched, and Done is not emitted.
    if (!dialogs_->AskString(window_, U(entry.askCaption), U(entry.askPrompt), value)) return;
    argument = value.toStdString();
  }
  editor::EditorModel& m = editor1_->Model();
  const TConversion c = ConvertSelection(command, m.SelectedText(), argument);
  if (c.apply && m.BoxMode() && m.HasSelection()) {
    // A box stays a box: its rows' pieces are replaced by the converted lines
    // one under another, never by one run of text that would split the rows.
    m.PasteBox(c.text);
    editor1_->Refresh();
  } else if (c.apply) {
    // Saved first, since the replacement changes the selection. For 10..14 replaced by 6 bytes,
    // Original selects 10..14 again, and Inserted selects from 10 to the caret, 16 if it stands
    // after the new text.
    const std::size_t start = m.SelStart();
    const std::size_t length = m.SelEnd() - start;
    editor1_->ReplaceSelection(c.text);
    switch (c.reselect) {
      case TReselect::None: break;
      case TReselect::Inserted: m.Select(start, m.CaretOffset()); break;
      case TReselect::Original: m.Select(start, start + length); break;
    }
    editor1_->Refresh();
  }
  // Independent of c.apply: a conversion that changed no text can still emit Done.
  if (c.updateEditCommands) emit Done();
}

}  // namespace lumora::app
