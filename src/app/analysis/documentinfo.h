// 文書情報: counts of the document in Editor1 and of its selection.
#pragma once

class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;

// The message box (InformationExecute).
void ShowDocumentInfo(QWidget* parent, const editor::TEditor& editor1, TMessageDialogs& messages);
// Adds the command DocumentInfo; parent owns the connection and the box.
void AddDocumentInfoCommand(TCommandSink& sink, QWidget* parent, const editor::TEditor* editor1,
                            TMessageDialogs& messages);

}  // namespace lumora::app
