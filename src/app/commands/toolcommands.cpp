#include "app/commands/toolcommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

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

TToolCommands::TToolCommands(const TToolLinks& links, QObject* parent) : QObject(parent), links_(links) {}

void TToolCommands::AddCommands(TCommandSink& sink) {
  for (const TCommandEntry& entry : ToolActions()) {
    QAction* a = AddCommandEntry(sink, entry);
    const int n = entry.tag;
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
  for (QMenu* m : menus) connect(m, &QMenu::aboutToShow, this, &TToolCommands::Reload, Qt::UniqueConnection);
}

void TToolCommands::ToolSettingExecute() {
  TToolSet dialog(table_, *links_.messages, *links_.dialogs, links_.window);
  if (!links_.dialogs->Run(dialog)) return;
  table_ = dialog.Table();
  RefreshToolCommands();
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
  const TToolSlot row = table_[static_cast<std::size_t>(n - 1)];
  const TProgramCheck check = CheckToolProgram(row.path);
  if (!check.ok()) {
    links_.messages->Show(links_.window, TMessageKind::Error, Q(check.message));
    return false;
  }
  TToolContext context = Context();
  TDocument& doc = *links_.document;
  if (row.saveFirst) {
    doc.SaveDocument();
    // Cancelled or failed: the tool would see a file without the edits, or none.
    if (doc.IsUntitled() || !QFileInfo(doc.Path()).isFile()) return false;
  }
  if (!doc.IsUntitled()) context.documentPath = doc.Path().toStdString();
  const TStartResult started = StartTool(row, context);
  if (!started.started) {
    links_.messages->Show(links_.window, TMessageKind::Error, Q(started.message));
    return false;
  }
  return true;
}

void TToolCommands::CalcExeExecute() {
  std::string program = links_.ini->ReadHandSetting(THandSetting::Calculator);
  if (program.empty()) program = DefaultCalculator();
  if (program.empty()) {
    links_.messages->Show(links_.window, TMessageKind::Error,
                          U("電卓が見つかりませんでした。\n"
                            "設定ファイルの [Setting] に Calculator=電卓のプログラム と書いてください。"));
    return;
  }
  const TProgramCheck check = CheckToolProgram(program);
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
  if (a != TAnswer::Yes) return;
  const std::string page = links_.ini->ReadHandSetting(THandSetting::PrintViewerPage);
  links_.desktop->OpenUrl(QUrl(Q(page)));
}

}  // namespace lumora::app
