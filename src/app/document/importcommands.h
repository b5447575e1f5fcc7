// The imports: the text of an HTML page, a Word document or a rich-text file
// appended to the open document. The file is read on a worker thread; the
// document's own code and line end stay as they are.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TDocument;
class TDocumentDialogs;
class TLongJob;
class TMessageDialogs;

enum class TImportKind { Html, Word, Rtf };

class TImportCommands : public QObject {
  Q_OBJECT
 public:
  TImportCommands(editor::TEditor* editor1, TDocument& document, TLongJob& jobs, TMessageDialogs& messages,
                  TDocumentDialogs& dialogs, QWidget* window);

  // ImportFileFromOtherType and the three imports under it.
  void AddCommands(TCommandSink& sink);
  // The chooser of a kind, then the import of the chosen file.
  void Import(TImportKind kind);
  // Reads path as a file of that kind and appends its text; false when no
  // reading started (another long job runs).
  bool ImportFile(TImportKind kind, const QString& path);

  // Whether HTML is imported as its reader sees it (the setting HtmlReadable);
  // unset: it is.
  std::function<bool()> htmlReadable;

 signals:
  // Editor1's text changed by an import.
  void Imported();

 private:
  void Append(const std::string& text);
  void UpdateCommands();

  editor::TEditor* editor1_;
  TDocument& document_;
  TLongJob& jobs_;
  TMessageDialogs& messages_;
  TDocumentDialogs& dialogs_;
  QWidget* window_;
  QAction* commands_[3] = {};
};

}  // namespace lumora::app
