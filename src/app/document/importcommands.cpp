/*
 * Appends the text of a chosen HTML, Word or rich-text file to the end of the editor's text. A
 * command opens the chooser, then ImportFile gives the job runner a work function that reads the
 * file and a finishing function that shows the reader's message or calls Append. The work function
 * uses only the values it captured; the editor and the message box are left to the finishing one.
 */
#include "app/document/importcommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "app/document/document.h"
#include "app/document/documentdialogs.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "app/common/longjob.h"
#include "core/document/extract.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

using ui::U;

// Caption and hint of each command are the command table's.
struct TImportSpec {
  const char* name;
  const char* title;
  const char* filter;
};

// The order must match TImportKind, whose value indexes this table: entry 1 is Word.
const TImportSpec kImports[3] = {
    {"ImportHTML", "HTMLからのインポート", "HTML文書(*.htm;*.html)|*.htm;*.html"},
    {"ImportDoc", "Microsoft Word文書からのインポート", "ワード文書(*.doc)|*.doc"},
    {"ImportRTF", "リッチテキスト文書からのインポート", "リッチテキスト文書(*.wri;*.rtf)|*.wri;*.rtf"},
};

struct TImported {
  bool ok = false;
  std::string text;
  TUserMessage message;
};

}  // namespace

TImportCommands::TImportCommands(editor::TEditor* editor1, TDocument& document, TLongJob& jobs,
                                 TMessageDialogs& messages, TDocumentDialogs& dialogs, QWidget* window)
    : QObject(window),
      editor1_(editor1),
      document_(document),
      jobs_(jobs),
      messages_(messages),
      dialogs_(dialogs),
      window_(window) {
  // Follows the runner itself, so a job started elsewhere on it greys out the imports too.
  connect(&jobs_, &TLongJob::RunningChanged, this, &TImportCommands::UpdateCommands);
}

void TImportCommands::AddCommands(TCommandSink& sink) {
  QAction* group = sink.AddCommand("ImportFileFromOtherType");
  auto* menu = new QMenu(window_);
  group->setMenu(menu);
  for (int k = 0; k < 3; ++k) {
    const TImportSpec& spec = kImports[k];
    QAction* a = sink.AddCommand(spec.name);
    connect(a, &QAction::triggered, this, [this, k] { Import(static_cast<TImportKind>(k)); });
    menu->addAction(a);
    commands_[k] = a;
  }
  UpdateCommands();
}

void TImportCommands::UpdateCommands() {
  for (QAction* a : commands_) {
    // The entries are null until AddCommands has run, and RunningChanged may come before that.
    if (a) a->setEnabled(!jobs_.Running());
  }
}

void TImportCommands::Import(TImportKind kind) {
  const TImportSpec& spec = kImports[static_cast<int>(kind)];
  // An untitled document's Path() is a placeholder and no place on disk, so it gives no folder to
  // start in.
  const QString folder = document_.IsUntitled() ? QString() : QFileInfo(document_.Path()).absolutePath();
  const QString path = dialogs_.OpenFileNameTitled(window_, U(spec.title), folder, U(spec.filter));
  if (!path.isEmpty()) ImportFile(kind, path);
}

bool TImportCommands::ImportFile(TImportKind kind, const QString& path) {
  // The setting is read before the job starts and captured as a plain bool, so the worker never
  // calls htmlReadable.
  const bool readable = !htmlReadable || htmlReadable();
  return jobs_.Start(
      [kind, file = path.toStdString(), readable](TJobContext&) {
        TImported r;
        switch (kind) {
          case TImportKind::Html: r.ok = ImportHtmlFile(file, r.text, r.message, readable); break;
          case TImportKind::Word: r.ok = ImportWordFile(file, r.text, r.message); break;
          case TImportKind::Rtf: r.ok = ImportRtfFile(file, r.text, r.message); break;
        }
        return r;
      },
      [this](TImported r, bool stopped) {
        // A stopped job appends nothing, even if its reader had already succeeded.
        if (stopped) return;
        // A file that cannot be read leaves the document as it was.
        if (!r.ok) {
          // A reader can fail without setting a kind; the message is then shown as a warning.
          messages_.Show(window_, r.message.kind == TMessageKind::None ? TMessageKind::Warning : r.message.kind,
                         QString::fromStdString(r.message.text));
          return;
        }
        Append(r.text);
      });
}

void TImportCommands::Append(const std::string& text) {
  if (text.empty()) return;
  editor::EditorModel& m = editor1_->Model();
  const auto& doc = m.Document();
  // After the last line: a last line with text gets its line end first.
  std::string add;
  if (!doc.Line(doc.LineCount() - 1).empty()) add = "\r\n";
  add += text;
  // With no selection and the caret at the end, ReplaceSelection only inserts; a selection left
  // standing would be overwritten by the import.
  m.ClearSelection();
  m.SetCaretOffset(m.TextLength());
  editor1_->ReplaceSelection(add);
  emit Imported();
}

}  // namespace lumora::app
