// Lumora's main window: one document per window and per process.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "app/shell/dialogs.h"
#include "app/shell/instancebus.h"
#include "core/document/marlfileunit.h"
#include "core/shell/marlini.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace lumora {
class TWordBreakEngine;
}
namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TSplashWindow;

inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kTitleSuffix = "-ルモラエディタ Ver1.42";

// The caption other copies look a document up by.
QString CaptionFor(const QString& documentPath);
// An absolute path with links resolved, the form in which documents are compared.
QString ExpandLongPathName(const QString& path);
// 0 when either file is missing; -2 A older than B, -1 same time, 1 A newer.
int CompareFileDates(const QString& a, const QString& b);
// The name Save As proposes for an untitled document from its first line.
QString ProposedNameFromFirstLine(const QString& firstLine);

class TLumoraEditor : public QMainWindow {
  Q_OBJECT
 public:
  // args: the program's arguments after its own name. dialogs: the seam through
  // which every question goes (the real dialogs when null).
  explicit TLumoraEditor(const QStringList& args, TDialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TLumoraEditor() override;

  // The state the rest of the program and the tests look at.
  editor::TEditor* Editor(int n) const { return editors_[static_cast<std::size_t>(n - 1)]; }
  QString DocumentPath() const { return documentPath_; }
  bool TerminateAfterStart() const { return terminateAfterStart_; }
  bool StartupFailed() const { return startupFailed_; }
  QString StatusText(int panel) const;
  QAction* Action(const QString& name) const { return actions_.value(name); }
  TInstanceBus& Bus() { return *bus_; }
  TMarlFileUnit& FileUnit() { return fileUnit_; }
  TMarlIniUnit& Ini() { return ini_; }
  TSettingValues& Settings() { return settings_; }
  TCodeKind SaveCodeKind() const { return saveCode_; }
  TLineEndKind SaveLineEnd() const { return saveLineEnd_; }
  const std::array<std::string, TMarlIniUnit::kRecentFileCount>& RecentFiles() const { return recentFiles_; }
  QStringList SplashSteps() const { return splashSteps_; }
  QTabWidget* ToolPanel() const { return toolTabs_; }
  QTabWidget* CodePanel() const { return codeTabs_; }

  // Document operations.
  bool IsDocumentModified() const;
  void OpenDocument(const QString& path);
  void LoadDocument(const QString& path);
  bool SaveDocument();
  bool SaveDocumentAs();
  bool WriteDocument(const QString& path);
  void ReloadWithCode(TCodeKind code);
  void CloseDocument();
  void SaveWithCodeAndLineEnd();
  void OpenDroppedFiles(const QStringList& paths);

  // Shell operations.
  void LoadSettings();
  void SaveSettings();
  void WriteDefaultSettings() { SaveSettings(); }
  void CaptureWindowBounds();
  void ApplyCommandLine(const QStringList& args);
  void UpdateTitle();
  bool IsOnlyInstance() const;
  // Every running copy, this one included, most recently active first.
  QList<TPeer> CollectLumoraWindows() const { return bus_->CollectPeers(); }
  void StartNewInstance(const QString& path = {});
  // The program StartNewInstance runs (this one's own file unless set).
  void SetProgramPath(const QString& path) { programPath_ = path; }
  bool ActivateInstanceWithFile(const QString& path);
  void NotifyOtherInstances(int message);
  void CheckOutsideChange();
  void ShowAboutBox();
  void SetCodePanelVisible(bool on);
  void SetToolPanelVisible(bool on);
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
  void RunStartup(const QStringList& args);
  void Splash(const QString& step);
  void BuildLayout();
  void BuildCommands();
  QAction* AddCommand(const QString& name, const QString& caption, const QKeySequence& key = {});
  void BuildMenus();
  void ApplySettingsToWindow();
  void ReadSettingsFromWindow();
  // Window state, bounds and section "Setting" at once; a write error is shown.
  void SaveQuickSettings();
  // The save question before the document is left; false when the save failed.
  bool OfferToSaveFirst();
  void UpdateCaretStatus(editor::TEditor* from);
  void UpdateReloadCommands(TCodeKind current, bool enableParent);
  void AddRecentFile(const QString& path);
  void ReloadRecentFiles();
  void RebuildRecentMenu();
  void OnInstanceMessage(int message);
  void OnActivateRequested();
  TAnswer Ask(TMsgKind kind, const QString& text, TButtons buttons);
  void ShowFileError(const QString& text);
  qint64 FileStamp(const QString& path) const;
  void OpenWithDialog(const QString& folder, bool withPerl);

  std::unique_ptr<TDialogs> ownDialogs_;
  TDialogs* dialogs_;
  std::unique_ptr<TInstanceBus> bus_;
  TMarlIniUnit ini_;
  TMarlFileUnit fileUnit_;
  TSettingValues settings_;
  TWindowBounds savedBounds_;
  std::unique_ptr<TWordBreakEngine> wordBreakEngine_;
  std::array<std::string, TMarlIniUnit::kRecentFileCount> recentFiles_{};

  std::array<editor::TEditor*, 5> editors_{};
  QSplitter* mainSplitter_ = nullptr;   // editor area above, tool panel below
  QSplitter* upperSplitter_ = nullptr;  // Editor1 left, code panel right
  QTabWidget* codeTabs_ = nullptr;
  QTabWidget* toolTabs_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::array<QLabel*, 5> panels_{};
  QProgressBar* progress_ = nullptr;
  QMenu* reopenMenu_ = nullptr;
  QHash<QString, QAction*> actions_;
  TSplashWindow* splash_ = nullptr;
  QStringList splashSteps_;

  QString documentPath_ = QString::fromUtf8(kUntitled);
  qint64 documentStamp_ = 0;
  bool terminateAfterStart_ = false;
  bool startupFailed_ = false;
  bool starting_ = true;
  bool wrapToWindow_ = true;
  bool underlinePreference_ = false;
  bool askingOutsideChange_ = false;
  TCodeKind saveCode_ = TCodeKind::Sjis;
  TLineEndKind saveLineEnd_ = TLineEndKind::CrLf;
  QString helpFile_;
  QString programPath_;
};

}  // namespace lumora::app
