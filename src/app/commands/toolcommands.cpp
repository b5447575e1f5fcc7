/*
 * Keeps the tool commands in step with the settings file and runs the tool a command stands for.
 * Opening a watched menu re-reads the table and renames or hides the commands, so command n starts
 * the row at index n - 1. A start checks the program, saves the document if the row asks for it,
 * then either lets the tool run on its own or collects its output, which the process's finished
 * signal later hands to the editor, a message, a new document or the clipboard. AddCommands must
 * run before RefreshToolCommands or Reload, which use the action pointers it stores.
 */
#include "app/commands/toolcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "app/commands/commanddialogs.h"
#include "app/commands/commandentries.h"
#include "app/commands/toolset.h"
#include "app/document/document.h"
#include "app/langtools/desktop.h"
#include "app/common/dialogs.h"
#include "core/commands/datetext.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The links are copied, but the objects they point to are not owned and must outlive this one. Of
// the two callbacks, an empty one is tolerated; the pointers are used without a null check.
TToolCommands::TToolCommands(const TToolLinks& links, QObject* parent) : QObject(parent), links_(links) {}

void TToolCommands::AddCommands(TCommandSink& sink) {
  for (const TCommandEntry& entry : ToolActions()) {
    QAction* a = AddCommandEntry(sink, entry);
    const int n = entry.tag;
    // Tags 1..7 land at indexes 0..6 of toolActions_, the same index as their row in table_.
    // Entries outside that range are told apart by name.
    if (n >= 1 && n <= TMarlIniUnit::kToolCount) {
      toolActions_[static_cast<std::size_t>(n - 1)] = a;
      connect(a, &QAction::triggered, this, [this, n] { ToolExecute(n); });
    } else if (entry.name == "ToolSetting") {
      connect(a, &QAction::triggered, this, &TToolCommands::ToolSettingExecute);
    } else if (entry.name == "CalcExe") {
      connect(a, &QAction::triggered, this, &TToolCommands::CalcExeExecute);
    } else if (entry.name == "PrintOut") {
      connect(a, &QAction::triggered, this, &TToolCommands::PrintOutExecute);
    }
  }
}

void TToolCommands::LoadTable() { table_ = links_.ini->ReadTools(); }

// Relies on table_ and toolActions_ sharing one index. A hidden command keeps its former caption
// until its row has a menu entry again.
void TToolCommands::RefreshToolCommands() {
  for (std::size_t i = 0; i < toolActions_.size(); ++i) {
    const TToolSlot& row = table_[i];
    QAction* a = toolActions_[i];
    a->setVisible(ToolHasMenuEntry(row));
    if (ToolHasMenuEntry(row)) {
      a->setText(Q(row.caption));
      a->setStatusTip(Q(row.caption));
    }
  }
}

void TToolCommands::Reload() {
  LoadTable();
  RefreshToolCommands();
}

void TToolCommands::WatchMenus(const QList<QMenu*>& menus) {
  // The unique connection keeps a menu passed in twice from reloading the table twice per opening.
  // It works because the slot is a member function; Qt cannot compare lambdas for this.
  for (QMenu* m : menus) connect(m, &QMenu::aboutToShow, this, &TToolCommands::Reload, Qt::UniqueConnection);
}

void TToolCommands::ToolSettingExecute() {
  TToolSet dialog(table_, *links_.messages, *links_.dialogs, links_.window);
  if (!links_.dialogs->Run(dialog)) return;
  table_ = dialog.Table();
  RefreshToolCommands();
  // An unset settingsWritable counts as writable. Both this return and the failed write below skip
  // ToolsChanged, so the signal is sent only once the file holds the new table.
  if (links_.settingsWritable && !links_.settingsWritable()) return;
  try {
    links_.ini->WriteTools(table_);
  } catch (const TFileError& e) {
    links_.messages->Show(links_.window, TMessageKind::Error, QString::fromStdString(e.what()));
    return;
  }
  emit ToolsChanged();
}

TToolContext TToolCommands::Context() const {
  TToolContext c;
  // One reading of the clock serves both texts, so date and time cannot fall on different sides of
  // midnight. The document path is left to ToolExecute, because saving may change it.
  const TLocalDateTime now = CurrentLocalDateTime();
  c.date = FormatLongDate(now.year, now.month, now.day);
  c.time = FormatLongTime(now.hour, now.minute, now.second);
  const editor::TEditor* e = links_.editor1;
  c.caretRow = static_cast<long long>(e->CaretRow());
  c.realLine = static_cast<long long>(e->CaretLineEndsBefore());
  c.caretColumn = e->CaretCol();
  c.selectedText = e->Model().SelectedText();
  return c;
}

bool TToolCommands::ToolExecute(int n) {
  if (n < 1 || n > TMarlIniUnit::kToolCount) return false;
  // A copy of the row, so that a later change of table_ does not reach the tool being started.
  const TToolSlot row = table_[static_cast<std::size_t>(n - 1)];
  const TProgramCheck check = CheckToolProgram(row.path);
  if (!check.ok()) {
    links_.messages->Show(links_.window, TMessageKind::Error, Q(check.message));
    return false;
  }
  // Caret and selection are taken before the save below, the path after it: saving can give an
  // untitled document its name. A document that stays untitled leaves documentPath as it was.
  TToolContext context = Context();
  TDocument& doc = *links_.document;
  if (row.saveFirst) {
    doc.SaveDocument();
    // Cancelled or failed: the tool would see a file without the edits, or none.
    if (doc.IsUntitled() || !QFileInfo(doc.Path()).isFile()) return false;
  }
  if (!doc.IsUntitled()) context.documentPath = doc.Path().toStdString();
  // Only a tool whose output is wanted needs a process object here. The others go through
  // StartTool, which gets the row and the context instead of finished arguments.
  if (static_cast<TToolOutput>(row.output) != TToolOutput::Ignore) {
    return RunCollecting(row, check.program, ToolArguments(row.params, context));
  }
  const TStartResult started = StartTool(row, context);
  if (!started.started) {
    links_.messages->Show(links_.window, TMessageKind::Error, Q(started.message));
    return false;
  }
  return true;
}

// Returns as soon as the tool has started; its output arrives later through the finished handler.
// The process belongs to this object until deleteLater, and the buffers are shared by the handlers
// through collected. True therefore means started, not succeeded.
bool TToolCommands::RunCollecting(const TToolSlot& row, const std::string& program,
                                  const std::vector<std::string>& arguments) {
  auto* process = new QProcess(this);
  QStringList args;
  for (const std::string& a : arguments) args << Q(a);
  process->setProgram(Q(program));
  process->setArguments(args);
  // A tool that reads its standard input meets the end of file at once instead of waiting for
  // input that never comes.
  process->setStandardInputFile(QProcess::nullDevice());
  struct TCollected {
    QByteArray out, err;
    bool cut = false;
  };
  auto collected = std::make_shared<TCollected>();
  // The limit holds for each stream by itself. With 10 bytes of room, a block of 10 is taken
  // whole, while one of 11 is shortened to 10, marks the output as cut and kills the tool.
  auto take = [process, collected](QByteArray& into, QByteArray bytes) {
    const qsizetype room = static_cast<qsizetype>(kToolOutputLimit) - into.size();
    if (bytes.size() > room) {
      into += bytes.left(std::max<qsizetype>(room, 0));
      collected->cut = true;
      process->kill();
      return;
    }
    into += bytes;
  };
  connect(process, &QProcess::readyReadStandardOutput, process,
          [process, collected, take] { take(collected->out, process->readAllStandardOutput()); });
  connect(process, &QProcess::readyReadStandardError, process,
          [process, collected, take] { take(collected->err, process->readAllStandardError()); });
  // The row is captured by value, since the table may be reloaded while the tool runs. What is
  // still unread is fetched first. A crashed or killed tool gets the exit code -1, so that
  // DeliverOutput treats it as failed.
  connect(process, &QProcess::finished, this, [this, row, process, collected](int code, QProcess::ExitStatus status) {
    collected->out += process->readAllStandardOutput();
    collected->err += process->readAllStandardError();
    DeliverOutput(row, collected->out, collected->err, status == QProcess::NormalExit ? code : -1, collected->cut);
    process->deleteLater();
  });
  process->start();
  // A process that fails to start never emits finished, so it has to be reported and deleted here.
  if (!process->waitForStarted()) {
    links_.messages->Show(links_.window, TMessageKind::Error,
                          U(kToolStartFailedMessage) + "\n(" + Q(program) + ")\n" + process->errorString());
    process->deleteLater();
    return false;
  }
  return true;
}

void TToolCommands::DeliverOutput(const TToolSlot& row, const QByteArray& out, const QByteArray& err, int exitCode,
                                  bool cut) {
  const QString text = Q(ToolOutputText(std::string_view(out.constData(), static_cast<std::size_t>(out.size()))));
  const QString errors = Q(ToolOutputText(std::string_view(err.constData(), static_cast<std::size_t>(err.size()))));
  const QString name = Q(row.caption.empty() ? FileNamePart(row.path) : row.caption);
  const auto mode = static_cast<TToolOutput>(row.output);
  // Output that was cut is dropped whole: no partial text reaches the document or the clipboard.
  if (cut) {
    links_.messages->Show(links_.window, TMessageKind::Warning,
                          U("「%1」の出力が大きすぎるため，途中で止めました。").arg(name));
    return;
  }
  // A nonzero exit code overrides the row's mode. What a failed tool wrote is shown in a message
  // and not put into the text.
  if (mode == TToolOutput::Show || exitCode != 0) {
    // A tool that wrote nothing and ended well has nothing to show.
    if (text.isEmpty() && errors.isEmpty() && exitCode == 0) return;
    QString shown = U("「%1」の出力：").arg(name) + "\r" + text;
    if (!errors.isEmpty()) shown += (text.isEmpty() || text.endsWith('\n') ? "" : "\r") + errors;
    if (exitCode != 0) shown += "\r" + U("（終了コード %1）").arg(exitCode);
    links_.messages->Show(links_.window, exitCode == 0 ? TMessageKind::Information : TMessageKind::Warning, shown);
    return;
  }
  editor::TEditor* e = links_.editor1;
  switch (mode) {
    case TToolOutput::InsertAtCaret:
      // Collapses the selection to the caret first, so that ReplaceSelection inserts there and
      // leaves the formerly selected text in place.
      e->Model().Select(e->Model().CaretOffset(), e->Model().CaretOffset());
      e->ReplaceSelection(text.toStdString());
      break;
    case TToolOutput::ReplaceSelection: e->ReplaceSelection(text.toStdString()); break;
    case TToolOutput::NewDocument:
      if (links_.newDocument) links_.newDocument(text);
      break;
    case TToolOutput::Clipboard: QApplication::clipboard()->setText(text); break;
    default: break;
  }
  e->Refresh();
}

void TToolCommands::CalcExeExecute() {
  // The user's setting comes first, then the default calculator; the message appears only when
  // both are empty.
  std::string program = links_.ini->ReadHandSetting(THandSetting::Calculator);
  if (program.empty()) program = DefaultCalculator();
  if (program.empty()) {
    links_.messages->Show(links_.window, TMessageKind::Error,
                          U("電卓が見つかりませんでした。\n"
                            "設定ファイルの [Setting] に Calculator=電卓のプログラム と書いてください。"));
    return;
  }
  const TProgramCheck check = CheckToolProgram(program);
  // A failed check is wrapped as a failed start, so that one message call below serves both. The
  // calculator is started without arguments.
  const TStartResult started = check.ok() ? StartProgram(check.program, {}) : TStartResult{false, -1, check.message};
  if (!started.started) links_.messages->Show(links_.window, TMessageKind::Error, Q(started.message));
}

void TToolCommands::PrintOutExecute() {
  const TAnswer a = links_.messages->Confirm(
      links_.window,
      U("ルモラエディタには印刷機能がありません。\n"
        "印刷できる文書ビューアやエディタを外部ツールに登録し，パラメータを \"$Path$File\" "
        "（ダブルクオーテーションで囲む）とすると，見たままの形で印刷できます。\n\n"
        "文書ビューアのダウンロードページを表示しますか？"),
      TButtons::YesNoCancel);
  // No and Cancel both end here. The page to open is read from the settings only after a Yes.
  if (a != TAnswer::Yes) return;
  const std::string page = links_.ini->ReadHandSetting(THandSetting::PrintViewerPage);
  links_.desktop->OpenUrl(QUrl(Q(page)));
}

}  // namespace lumora::app
