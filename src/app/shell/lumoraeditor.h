// Lumora's main window: one document per window and per process. The window
// holds the layout, the command table, the status bar and the start-up and
// shutdown; the document (TDocument) and each tool panel are objects of their
// own that it creates and asks.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "app/document/document.h"
#include "app/document/documentdialogs.h"
#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "app/common/toolpanel.h"
#include "app/shell/instancebus.h"
#include "core/document/marlfileunit.h"
#include "core/shell/barlayoutfile.h"
#include "core/shell/commandtable.h"
#include "core/shell/fileclaim.h"
#include "core/shell/marlini.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TSplashWindow;
class TLongJob;
class TAnalysisDialogs;
class TColourCommands;
class TEditCommands;
class TSelectionRouter;
class TInternetSearchBox;
class TShellCommands;
class TDesktop;
class TSearchToolDialogs;
class TImportCommands;
class TCommandDialogs;
class TPhraseCommands;
class TToolCommands;
class TGeneralSetting;
class TSettingsDialogs;
class TMenuLayout;
class TKeyboardCommands;
class TRunningCopies;
class TFindReplace;
class TSearchDialogs;
class TConvertCommands;
class TConvertDialogs;
class TCustomizeDialogs;
class TCustomizeBarsDialog;

inline constexpr const char* kTitleSuffix = "-ルモラエディタ Ver1.42";

// The caption other copies look a document up by.
QString CaptionFor(const QString& documentPath);
// 0 when either file is missing; -2 A older than B, -1 same time, 1 A newer.
int CompareFileDates(const QString& a, const QString& b);

// A frame made to fit the available area of the screens there are now (see
// FitOnScreens): stored bounds and frames other copies ask for.
QRect FitOnAvailableScreens(const QRect& frame);

// The window's first size when no bounds are stored: the design sizes (window
// 755 by 507, tool panel 212, code panel 185, pixels at 96 dpi with a 12-pixel
// font) scaled with the font, within a sensible share of the screen.
struct TFirstSizes {
  QSize window;
  int toolPanel = 0;
  int codePanel = 0;
};
TFirstSizes FirstStartSizes(int fontPixels, const QSize& screen);

// The seams of the window's dialogs, one per subsystem; null: the real dialogs.
struct TDialogSeams {
  TMessageDialogs* messages = nullptr;
  TDocumentDialogs* documents = nullptr;
  TAnalysisDialogs* analysis = nullptr;
  TDesktop* desktop = nullptr;  // what is handed to other programs
  TSearchToolDialogs* searchTools = nullptr;  // capture and cross-file choosers
  TCommandDialogs* commands = nullptr;  // the calendar, the tool dialog and its program chooser
  TSettingsDialogs* settings = nullptr;
  TSearchDialogs* search = nullptr;    // find and replace
  TConvertDialogs* convert = nullptr;  // the conversions' input box
  TCustomizeDialogs* customize = nullptr;  // the menu customisation's rename box
};

class TLumoraEditor : public QMainWindow, public TCommandSink, private TDocumentHost {
  Q_OBJECT
 public:
  // args: the program's arguments after its own name.
  explicit TLumoraEditor(const QStringList& args, TDialogSeams seams = {}, QWidget* parent = nullptr);
  ~TLumoraEditor() override;

  // The state the rest of the program and the tests look at.
  editor::TEditor* Editor(int n) const { return editors_[static_cast<std::size_t>(n - 1)]; }
  TDocument& Document() { return *document_; }
  QString DocumentPath() const { return document_->Path(); }
  bool TerminateAfterStart() const { return terminateAfterStart_; }
  bool StartupFailed() const { return startupFailed_; }
  // The settings file exists but could not be read: it is left alone all along.
  bool SettingsUnreadable() const { return settingsUnreadable_; }
  QString StatusText(int panel) const;
  QAction* Action(const QString& name) const override { return actions_.value(name); }
  using TCommandSink::AddCommand;
  QAction* AddCommand(const QString& name, const QString& caption, const QKeySequence& key = {}) override;
  TInstanceBus& Bus() { return *bus_; }
  TMarlIniUnit& Ini() { return ini_; }
  TSettingValues& Settings() { return settings_; }
  const std::array<std::string, TMarlIniUnit::kRecentFileCount>& RecentFiles() const { return recentFiles_; }
  QStringList SplashSteps() const { return splashSteps_; }
  // Any part of the window by its type (and name, where several share one):
  // a tool panel, a command group, a control.
  template <class T>
  T* Part(const char* name = nullptr) const {
    return name ? findChild<T*>(QString::fromLatin1(name)) : findChild<T*>();
  }
  // The tool panels in tab order.
  const std::vector<TToolPanel*>& ToolPanels() const { return toolPanels_; }
  // "PDF に書き出し…": the pages as a PDF, through the safe writer. False when
  // cancelled or not written (the failure is said).
  bool ExportPdf();
  // The file name the printed pages carry in their header.
  QString PrintTitle() const;
  // Where the help file is looked for.
  QString HelpFile() const { return helpFile_; }
  void SetHelpFile(const QString& path) { helpFile_ = path; }

  // Shell operations.
  void LoadSettings();
  void SaveSettings();
  void WriteDefaultSettings() { SaveSettings(); }
  void CaptureWindowBounds();
  void ApplyCommandLine(const QStringList& args);
  void UpdateTitle();
  // A further copy: a step from the front copy, kept on the screen.
  void PlaceBesideFrontCopy();
  bool IsOnlyInstance() const;
  // Every running copy, this one included, most recently active first.
  QList<TPeer> CollectLumoraWindows() const { return bus_->CollectPeers(); }
  // A tool's output as a new document.
  void NewDocumentWith(const QString& text);
  void StartNewInstance(const QString& path = {}) override;
  // A text file with the caret on a line (1-based): here when this window
  // shows it or nothing yet, else in the copy that shows it or a new one.
  void OpenFileAtLine(const QString& path, std::size_t line);
  // The program StartNewInstance runs (this one's own file unless set).
  void SetProgramPath(const QString& path) { programPath_ = path; }
  bool ActivateInstanceWithFile(const QString& path) override;
  void NotifyOtherInstances(int message) override;
  // The question after another program changed the open file; runs when the
  // application comes to the front.
  void CheckOutsideChange();
  void ShowAboutBox();
  void ShowHelpContents();
  void SetCodePanelVisible(bool on);
  void SetToolPanelVisible(bool on);
  // Both bars as built in, the recent files emptied and stored.
  void ResetMenus();
  // Both bars from `layout` at once, with the recent-file lists and the menus'
  // watchers; what the customize dialog and the layout file hand over.
  void ApplyBarLayout(const TBarLayout& layout);
  const TBarLayout& BarLayout() const;
  // The menu customisation dialog: opened, or raised when it is open; null when closed.
  void ShowCustomizeBars();
  TCustomizeBarsDialog* CustomizeBars() const;
  // Both bars with the usage counts and the run counter, as the layout file
  // gets them at exit.
  TBarLayoutState BarLayoutState() const;
  QString BarLayoutPath() const { return layoutPath_; }
  // The End command: the large-clipboard question, then close.
  void CloseEditorCommand();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // TDocumentHost
  void AddRecentFile(const QString& path) override;
  bool ClaimFile(const QString& path, bool bringForward) override;
  bool OtherCopyShows(const QString& path) override;
  // The folder the claims of this copy's files live in.
  std::string ClaimFolder() const;
  void SetTerminateAfterStart() override { terminateAfterStart_ = true; }
  bool MakeBackup() const override { return settings_.MakeBackUp; }
  // A box of the document's shown during start-up is not to stand beside the splash.
  QWidget* DialogParent() override;

  void RunStartup(const QStringList& args);
  void Splash(const QString& step);
  void BuildLayout();
  void BuildCommands();
  void BuildMenus();
  void ConnectDocument();
  // The context the panels are built with, then each panel.
  void BuildPanels();
  // Internet search and the shell commands.
  void BuildLangTools();
  // The panel of type T in the list.
  template <class T>
  T* Panel() const {
    for (TToolPanel* p : toolPanels_) {
      if (auto* t = dynamic_cast<T*>(p)) return t;
    }
    return nullptr;
  }
  // The command 全般の設定 and its dialog.
  void BuildGeneralSetting();
  void ApplySettingsToWindow();
  void ApplyNewDocumentCode();
  void ReadSettingsFromWindow();
  // Window state, bounds and section "Setting" at once; a write error is shown.
  void SaveQuickSettings();
  // Start-up step 8: a program newer than its settings offers to start afresh.
  // True when the menus were reset.
  bool CheckSettingsAge();
  // The user's bars from the layout file, the run counter one up; a damaged
  // file is set aside and said.
  void LoadBarLayout();
  void SaveBarLayout();
  void OnDocumentLoaded();
  void UpdateCaretStatus(editor::TEditor* from);
  void UpdateReloadCommands(bool available, TCodeKind current);
  void ReloadRecentFiles();
  void WriteRecentFiles();
  void RebuildRecentMenu();
  void OnInstanceMessage(int message);
  void OnActivateRequested();
  void OnApplicationStateChanged(Qt::ApplicationState state);
  void OnJobRunningChanged(bool running);
  // The wires between panels, and the imports.
  void BuildSearchTools();
  void StartInstanceWith(const QStringList& args);
  TAnswer Confirm(const QString& text, TButtons buttons);
  void ShowMessage(TMessageKind kind, const QString& text);

  std::unique_ptr<TMessageDialogs> ownMessages_;
  std::unique_ptr<TDocumentDialogs> ownDocumentDialogs_;
  std::unique_ptr<TAnalysisDialogs> ownAnalysisDialogs_;
  TMessageDialogs* messages_;
  TDocumentDialogs* documentDialogs_;
  TAnalysisDialogs* analysisDialogs_;
  std::unique_ptr<TDesktop> ownDesktop_;
  TDesktop* desktop_;
  std::unique_ptr<TSearchToolDialogs> ownSearchToolDialogs_;
  TSearchToolDialogs* searchToolDialogs_;
  TImportCommands* imports_ = nullptr;
  std::unique_ptr<TCommandDialogs> ownCommandDialogs_;
  TCommandDialogs* commandDialogs_;
  std::unique_ptr<TInstanceBus> bus_;
  TMarlIniUnit ini_;
  TFileClaim claim_;  // on the document this copy shows
  TSettingValues settings_;
  TWindowBounds savedBounds_;
  std::array<std::string, TMarlIniUnit::kRecentFileCount> recentFiles_{};
  QString layoutPath_;
  std::map<std::string, std::uint32_t> usage_;
  std::uint32_t runs_ = 0;

  // Editor1 is the window's; Editor2..Editor5 belong to their panels.
  std::array<editor::TEditor*, 5> editors_{};
  TDocument* document_ = nullptr;
  std::vector<TToolPanel*> toolPanels_;  // in tab order (shell/panellist.cpp)
  TColourCommands* colours_ = nullptr;
  QString fountainPath_;  // the document path the fountain was last chosen for
  TSelectionRouter* router_ = nullptr;
  TEditCommands* editCommands_ = nullptr;
  TInternetSearchBox* searchBox_ = nullptr;
  TShellCommands* shellCommands_ = nullptr;
  TSettingsDialogs* settingsDialogs_ = nullptr;  // null: the real ones
  TGeneralSetting* generalSetting_ = nullptr;
  TSearchDialogs* searchDialogs_ = nullptr;    // null: the real ones
  TConvertDialogs* convertDialogs_ = nullptr;  // null: the real ones
  TCustomizeDialogs* customizeDialogs_ = nullptr;  // null: the real ones
  QPointer<TCustomizeBarsDialog> customizeBars_;
  TFindReplace* findReplace_ = nullptr;
  TConvertCommands* convertCommands_ = nullptr;
  TLongJob* jobs_ = nullptr;
  TPhraseCommands* phrases_ = nullptr;
  TToolCommands* tools_ = nullptr;
  QSplitter* mainSplitter_ = nullptr;   // editor area above, tool panel below
  QSplitter* upperSplitter_ = nullptr;  // Editor1 left, code panel right
  QTabWidget* codeTabs_ = nullptr;
  QTabWidget* toolTabs_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::array<QLabel*, 5> panels_{};
  QProgressBar* progress_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  TMenuLayout* menuLayout_ = nullptr;
  TKeyboardCommands* keyboard_ = nullptr;
  TRunningCopies* runningCopies_ = nullptr;
  QHash<QString, QAction*> actions_;
  TSplashWindow* splash_ = nullptr;
  QStringList splashSteps_;

  bool terminateAfterStart_ = false;
  bool startupFailed_ = false;
  bool settingsUnreadable_ = false;
  bool starting_ = true;
  bool wrapToWindow_ = true;
  bool underlinePreference_ = false;
  bool askingOutsideChange_ = false;
  QString helpFile_;
  QString programPath_;
};

}  // namespace lumora::app
