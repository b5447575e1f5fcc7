// External tools ("外部ツール"): the seven tool commands shown with their rows'
// captions, the tool dialog, starting a tool with the macros of its parameter
// line, the calculator and the printing notice.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/commands/externaltools.h"
#include "core/shell/marlini.h"

class QAction;
class QMenu;
class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TCommandDialogs;
class TDesktop;
class TDocument;
class TMessageDialogs;

struct TToolLinks {
  TMarlIniUnit* ini = nullptr;
  // False while the settings file must not be written (it could not be read).
  std::function<bool()> settingsWritable;
  TDocument* document = nullptr;
  editor::TEditor* editor1 = nullptr;
  TMessageDialogs* messages = nullptr;
  TCommandDialogs* dialogs = nullptr;
  TDesktop* desktop = nullptr;
  QWidget* window = nullptr;
  // A tool's output as a new document.
  std::function<void(const QString& text)> newDocument;
};

class TToolCommands : public QObject {
  Q_OBJECT
 public:
  explicit TToolCommands(const TToolLinks& links, QObject* parent = nullptr);

  // Tool1..Tool7, ToolSetting, CalcExe, PrintOut.
  void AddCommands(TCommandSink& sink);
  // The table as the settings file holds it now.
  void LoadTable();
  const TToolTable& Table() const { return table_; }
  // Each tool command shown with its row's caption, or hidden when that is empty.
  void RefreshToolCommands();
  // The table read again and the commands refreshed: another copy changed it,
  // or a menu is about to open.
  void Reload();
  // Every menu of the bar reloads the table when it opens.
  void WatchMenus(const QList<QMenu*>& menus);

  void ToolSettingExecute();
  // Starts row n (1..7). False when nothing was started.
  bool ToolExecute(int n);
  void CalcExeExecute();
  void PrintOutExecute();

 signals:
  // The dialog stored a new table: the other copies are to hear of it.
  void ToolsChanged();

 private:
  TToolContext Context() const;
  // Runs a tool whose output is collected, and hands it on when it ends.
  bool RunCollecting(const TToolSlot& row, const std::string& program, const std::vector<std::string>& arguments);
  void DeliverOutput(const TToolSlot& row, const QByteArray& out, const QByteArray& err, int exitCode, bool cut);

  TToolLinks links_;
  TToolTable table_{};
  std::array<QAction*, TMarlIniUnit::kToolCount> toolActions_{};
};

}  // namespace lumora::app
