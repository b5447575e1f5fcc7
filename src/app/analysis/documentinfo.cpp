/*
 * Registers a command that, when triggered, builds a message from the editor's text, selection and
 * row count as they are then, and shows it.
 */
#include "app/analysis/documentinfo.h"

#include <QAction>

#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "core/analysis/docinfo.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

void ShowDocumentInfo(QWidget* parent, const editor::TEditor& editor1, TMessageDialogs& messages) {
  const editor::EditorModel& m = editor1.Model();
  const std::string message = DocumentInfoMessage(m.Text(), m.SelectedText(), m.RowCount());
  // fromStdString decodes UTF-8, so the message must be in that encoding.
  messages.Show(parent, TMessageKind::Information, QString::fromStdString(message));
}

void AddDocumentInfoCommand(TCommandSink& sink, QWidget* parent, const editor::TEditor* editor1,
                            TMessageDialogs& messages) {
  QAction* a = sink.AddCommand("DocumentInfo");
  a->setStatusTip(ui::U("選択文字列の文書情報"));
  // With parent as context, destroying it ends the connection; editor1 and messages are not owned
  // and must outlive it.
  QObject::connect(a, &QAction::triggered, parent,
                   [parent, editor1, &messages] { ShowDocumentInfo(parent, *editor1, messages); });
}

}  // namespace lumora::app
