// The door every tool panel of the window has: what it is called and where it
// stands, what it is built with, its commands, the word it is handed when the
// selection changes, the fields that take the editing commands' focus and its
// settings. The shell lists the panels (shell/panellist.h); the window, the
// selection router and the edit commands walk that list and never reach into
// a panel's controls.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace lumora {
struct TSettingValues;
}

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TAnalysisDialogs;
class TCommandSink;
class TLongJob;
class TMessageDialogs;
class TSearchToolDialogs;

// What a panel is built with: the window's parts it may use.
struct TPanelContext {
  editor::TEditor* editor1 = nullptr;  // the document
  TLongJob* jobs = nullptr;
  TMessageDialogs* messages = nullptr;
  TSettingValues* settings = nullptr;
  // Status panel 4 of the window's status bar.
  std::function<void(const QString&)> status;
  // The subsystems' dialog seams.
  TAnalysisDialogs* analysisDialogs = nullptr;
  TSearchToolDialogs* searchToolDialogs = nullptr;
  // The document's path; empty for an untitled one.
  std::function<QString()> documentPath;
  // Whether the user's editor settings show the caret-row underline.
  std::function<bool()> underlinePreference;
  // Opens a text file with the caret on a line (1-based).
  std::function<void(const QString& path, std::size_t line)> openFileAtLine;
};

// The two tab areas: beside the editor, and below it.
enum class TPanelPlace { CodeArea, ToolArea };

class TToolPanel {
 public:
  virtual ~TToolPanel() = default;

  virtual QWidget* Widget() = 0;
  virtual TPanelPlace Place() const = 0;
  // The tab's caption and hint.
  virtual QString Caption() const = 0;
  virtual QString Hint() const { return {}; }
  // Once, when every part of the context exists.
  virtual void Build(const TPanelContext& context) = 0;
  virtual void AddCommands(TCommandSink&) {}
  // The selected word (its start, for a long selection).
  virtual void SetKeyword(const QString&) {}
  // The fields and editing controls the window's editing commands act on when
  // the user last entered them, in their order on the panel.
  virtual std::vector<QWidget*> FocusFields() const { return {}; }
  virtual void ApplySettings(const TSettingValues&) {}
  virtual void ReadSettings(TSettingValues&) const {}
};

// Sets the caption of the tab that shows `page`, when it stands in one.
void SetOwnTabText(QWidget* page, const QString& caption);
// True when `page` is the current page of the tabs it stands in (or stands in none).
bool IsCurrentTab(const QWidget* page);

}  // namespace lumora::app
