#include "app/shell/lumoraeditor.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/document/recentdocs.h"
#include "app/shell/aboutbox.h"
#include "app/shell/splashwindow.h"
#include "core/analysis/wordbreak.h"
#include "core/shell/commandline.h"
#include "core/text/cp932.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorprop.h"

namespace lumora::app {

using editor::TEditor;

QString CaptionFor(const QString& documentPath) { return documentPath + QString::fromUtf8(kTitleSuffix); }

QString ExpandLongPathName(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

int CompareFileDates(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0) {
    return 0;
  }
  // Seconds, as the file-system stamps the original compares.
  if (sa.st_mtime < sb.st_mtime) return -2;
  if (sa.st_mtime == sb.st_mtime) return -1;
  return 1;
}

TLumoraEditor::TLumoraEditor(const QStringList& args, TDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<TQtDialogs>();
    dialogs_ = ownDialogs_.get();
  }
  setObjectName("TLumoraEditor");
  bus_ = std::make_unique<TInstanceBus>();
  bus_->Start();
  connect(bus_.get(), &TInstanceBus::MessageReceived, this, &TLumoraEditor::OnInstanceMessage);
  connect(bus_.get(), &TInstanceBus::ActivateRequested, this, &TLumoraEditor::OnActivateRequested);
  connect(bus_.get(), &TInstanceBus::MinimizeRequested, this, [this](bool minimize) {
    if (minimize) showMinimized();
    else if (isMinimized()) showNormal();
  });
  resize(755, 507);
  BuildLayout();
  BuildCommands();
  BuildMenus();
  RunStartup(args);
}

TLumoraEditor::~TLumoraEditor() = default;

QString TLumoraEditor::StatusText(int panel) const { return panels_[static_cast<std::size_t>(panel)]->text(); }

void TLumoraEditor::Splash(const QString& step) {
  splashSteps_ << step;
  if (splash_) splash_->SetStep(step);
}

void TLumoraEditor::BuildLayout() {
  QFont uiFont = font();
  setFont(uiFont);
  for (int n = 0; n < 5; ++n) {
    auto* e = new TEditor(this);
    e->setObjectName(QString("Editor%1").arg(n + 1));
    e->SetWordWrap(true);
    editor::WrapOptions wrap = e->WrapOption();
    wrap.WordBreak = true;
    wrap.Leading = true;
    wrap.FollowPunctuation = true;
    e->SetWrapOption(wrap);
    editors_[static_cast<std::size_t>(n)] = e;
    connect(e, &TEditor::caretMoved, this, [this, e] { UpdateCaretStatus(e); });
  }
  TEditor* editor1 = editors_[0];
  editor1->SetUndoListMax(100);
  editor::RulerOptions ruler = editor1->Ruler();
  ruler.Visible = true;
  editor1->SetRuler(ruler);
  editor::MarkOptions marks = editor1->Marks();
  marks.RetMark = true;
  editor1->SetMarks(marks);
  editor::LeftbarOptions bar = editor1->Leftbar();
  bar.Visible = false;
  editor1->SetLeftbar(bar);
  connect(editor1, &TEditor::overwriteChanged, this,
          [this](bool on) { panels_[1]->setText(QString::fromUtf8(on ? "上書き" : "挿入")); });
  connect(editor1, &TEditor::modificationChanged, this, [this](bool) { setWindowModified(false); });

  codeTabs_ = new QTabWidget(this);
  codeTabs_->setObjectName("CodePanel");
  codeTabs_->addTab(new QWidget(codeTabs_), QString::fromUtf8("コード"));
  auto* dictionary = new QWidget(codeTabs_);
  auto* dictionaryLayout = new QVBoxLayout(dictionary);
  dictionaryLayout->setContentsMargins(0, 0, 0, 0);
  dictionaryLayout->addWidget(editors_[1]);
  codeTabs_->addTab(dictionary, QString::fromUtf8("辞書"));
  codeTabs_->addTab(new QWidget(codeTabs_), QString::fromUtf8("漢字"));
  codeTabs_->addTab(new QWidget(codeTabs_), QString::fromUtf8("ソナー"));

  toolTabs_ = new QTabWidget(this);
  toolTabs_->setObjectName("ToolPanel");
  toolTabs_->addTab(new QWidget(toolTabs_), QString::fromUtf8("インスタントインデックス"));
  toolTabs_->addTab(new QWidget(toolTabs_), QString::fromUtf8("文書内 語群捕捉"));
  auto* grep = new QWidget(toolTabs_);
  auto* grepLayout = new QVBoxLayout(grep);
  grepLayout->setContentsMargins(0, 0, 0, 0);
  grepLayout->addWidget(editors_[2]);
  toolTabs_->addTab(grep, QString::fromUtf8("ファイル横断検索"));
  auto* batch = new QWidget(toolTabs_);
  auto* batchLayout = new QHBoxLayout(batch);
  batchLayout->setContentsMargins(0, 0, 0, 0);
  batchLayout->addWidget(editors_[3]);
  batchLayout->addWidget(editors_[4]);
  toolTabs_->addTab(batch, QString::fromUtf8("一括辞書検索"));

  upperSplitter_ = new QSplitter(Qt::Horizontal, this);
  upperSplitter_->addWidget(editor1);
  upperSplitter_->addWidget(codeTabs_);
  upperSplitter_->setStretchFactor(0, 1);
  upperSplitter_->setStretchFactor(1, 0);
  upperSplitter_->setSizes({755 - 185, 185});
  upperSplitter_->setChildrenCollapsible(false);
  editor1->setMinimumWidth(50);
  codeTabs_->setMinimumWidth(50);
  mainSplitter_ = new QSplitter(Qt::Vertical, this);
  mainSplitter_->addWidget(upperSplitter_);
  mainSplitter_->addWidget(toolTabs_);
  mainSplitter_->setStretchFactor(0, 1);
  mainSplitter_->setStretchFactor(1, 0);
  mainSplitter_->setSizes({507 - 212, 212});
  setCentralWidget(mainSplitter_);

  // Status bar: caret, insert mode, code and line end (with the progress bar
  // over it), date, analysis status.
  const int widths[5] = {130, 46, 200, 50, 100};
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QString("StatusPanel%1").arg(i));
    l->setFixedWidth(widths[i]);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[static_cast<std::size_t>(i)] = l;
    statusBar()->addWidget(l, i == 4 ? 1 : 0);
  }
  panels_[0]->setText(QString::fromUtf8(" 桁1：行1"));
  panels_[1]->setText(QString::fromUtf8("挿入"));
  progress_ = new QProgressBar(statusBar());
  progress_->setObjectName("ProgressBar");
  progress_->hide();
  setAcceptDrops(false);
}

QAction* TLumoraEditor::AddCommand(const QString& name, const QString& caption, const QKeySequence& key) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  actions_.insert(name, a);
  return a;
}

void TLumoraEditor::BuildCommands() {
  const auto u = [](const char* s) { return QString::fromUtf8(s); };
  connect(AddCommand("FileNew", u("新規作成(&N)"), QKeySequence("Ctrl+N")), &QAction::triggered, this,
          [this] { StartNewInstance(); });
  connect(AddCommand("FileOpen", u("開く(&O)"), QKeySequence("Ctrl+O")), &QAction::triggered, this,
          [this] { OpenWithDialog({}, true); });
  AddCommand("FileReopen", u("開きなおす(&R)"));
  connect(AddCommand("OpenMyDocment", u("マイドキュメントを開く(&M)")), &QAction::triggered, this, [this] {
    if (!OfferToSaveFirst()) return;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QFileInfo(docs).isDir()) docs = QDir::homePath();
    OpenWithDialog(docs, false);
  });
  connect(AddCommand("OpenRecentFile", u("最近使ったファイルを開く(&R)")), &QAction::triggered, this, [this] {
    if (!OfferToSaveFirst()) return;
    // The desktop keeps no folder of recent documents: start where the most
    // recently used one lies.
    const QStringList recent = RecentlyUsedDocuments(1);
    OpenWithDialog(recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.first()).absolutePath(), false);
  });
  connect(AddCommand("FileClose", u("閉じる(&C)")), &QAction::triggered, this, [this] { CloseDocument(); });
  connect(AddCommand("EditSave", u("上書き保存(&S)"), QKeySequence("Ctrl+S")), &QAction::triggered, this, [this] {
    SaveDocument();
    editors_[0]->setFocus();
  });
  connect(AddCommand("FileSaveAs", u("名前を付けて保存(&A)")), &QAction::triggered, this, [this] {
    SaveDocumentAs();
    editors_[0]->setFocus();
  });
  connect(AddCommand("FileSaveSpecifyKCode", u("漢字/改行コード指定保存")), &QAction::triggered, this,
          [this] { SaveWithCodeAndLineEnd(); });
  QAction* reload = AddCommand("ReloadwithChar", u("コード指定再読み込み"));
  reload->setData(0);
  reload->setEnabled(false);
  connect(reload, &QAction::triggered, this, [this] { ReloadWithCode(TCodeKind::Sjis); });
  const std::pair<const char*, TCodeKind> codes[] = {{"KcodeSJIS", TCodeKind::Sjis},
                                                     {"KCodeJIS", TCodeKind::Jis83},
                                                     {"KCodeEUC", TCodeKind::Euc},
                                                     {"KCodeUnicodeLE", TCodeKind::Unicode},
                                                     {"KCodeUTF8", TCodeKind::Utf}};
  const char* codeCaptions[] = {"SJIS", "JIS", "EUC", "UnicodeLE", "UTF8"};
  int number = 0;
  for (const auto& [name, kind] : codes) {
    QAction* a = AddCommand(name, QString::fromUtf8(codeCaptions[number]));
    a->setData(number++);
    connect(a, &QAction::triggered, this, [this, k = kind] { ReloadWithCode(k); });
  }
  connect(AddCommand("CloseEditor", u("終了(&X)")), &QAction::triggered, this, [this] { CloseEditorCommand(); });

  // Editing commands the control itself carries out.
  connect(AddCommand("EditUndo", u("元に戻す"), QKeySequence("Ctrl+Z")), &QAction::triggered, this,
          [this] { editors_[0]->Undo(); });
  connect(AddCommand("EditRedo", u("やり直し"), QKeySequence("Ctrl+Y")), &QAction::triggered, this,
          [this] { editors_[0]->Redo(); });
  connect(AddCommand("EditCut", u("切り取り(&T)"), QKeySequence("Ctrl+X")), &QAction::triggered, this,
          [this] { editors_[0]->Cut(); });
  connect(AddCommand("EditCopy", u("コピー(&C)"), QKeySequence("Ctrl+C")), &QAction::triggered, this,
          [this] { editors_[0]->Copy(); });
  connect(AddCommand("EditPaste", u("貼り付け(&P)"), QKeySequence("Ctrl+V")), &QAction::triggered, this,
          [this] { editors_[0]->Paste(); });
  connect(AddCommand("EditPasteBox", u("Box貼り付け")), &QAction::triggered, this, [this] { editors_[0]->PasteBox(); });
  connect(AddCommand("EditDelete", u("削除")), &QAction::triggered, this, [this] { editors_[0]->DeleteSelection(); });
  QAction* box = AddCommand("EditBoxMode", u("Box選択モード"));
  box->setCheckable(true);
  box->setToolTip(u("文章をブロックで範囲指定する"));
  connect(box, &QAction::toggled, this, [this](bool on) { editors_[0]->SetBoxMode(on); });
  connect(editors_[0], &TEditor::boxModeChanged, box, &QAction::setChecked);
  connect(AddCommand("SelectAll", u("すべて選択(&Y)"), QKeySequence("Ctrl+A")), &QAction::triggered, this,
          [this] { editors_[0]->SelectAll(); });
  // The editing control handles these keys itself when it has the focus.
  for (const char* name : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "SelectAll"}) {
    actions_.value(name)->setShortcutContext(Qt::WidgetShortcut);
  }

  QAction* codePanel = AddCommand("CodePanelOnOFF", u("コード／辞書パネルを表示(&C)"));
  codePanel->setCheckable(true);
  codePanel->setChecked(true);
  connect(codePanel, &QAction::triggered, this, [this](bool on) {
    SetCodePanelVisible(on);
    SaveQuickSettings();
  });
  QAction* toolPanel = AddCommand("ToolPanelOnOff", u("ツールパネルを表示(&T)"));
  toolPanel->setCheckable(true);
  toolPanel->setChecked(true);
  connect(toolPanel, &QAction::triggered, this, [this](bool on) {
    SetToolPanelVisible(on);
    SaveQuickSettings();
  });
  QAction* statusBarCommand = AddCommand("ShowStatusBar", u("ステータスバーの表示"));
  statusBarCommand->setCheckable(true);
  statusBarCommand->setChecked(true);
  connect(statusBarCommand, &QAction::toggled, statusBar(), &QWidget::setVisible);
  const char* tabCommands[] = {"mnuInstantIndex", "mnuGogunHosoku", "mnuFileGrep", "mnuIkkatu"};
  const char* tabCaptions[] = {"インスタントインデックスを表示(&I)", "文書内　語群捕捉を表示(&G)", "ファイル横断検索を表示(&F)",
                               "一括辞書検索を表示(&I)"};
  for (int i = 0; i < 4; ++i) {
    connect(AddCommand(tabCommands[i], u(tabCaptions[i])), &QAction::triggered, this, [this, i] {
      toolTabs_->setCurrentIndex(i);
      SetToolPanelVisible(true);
      actions_.value("ToolPanelOnOff")->setChecked(true);
    });
  }
  connect(AddCommand("HelpAbout", u("バージョン情報(&A)")), &QAction::triggered, this, [this] { ShowAboutBox(); });
  connect(AddCommand("HelpContents1", u("目次(&C)")), &QAction::triggered, this, [this] {
    if (QFileInfo::exists(helpFile_)) QProcess::startDetached("xdg-open", {helpFile_});
  });
  for (QAction* a : actions_) addAction(a);
}

void TLumoraEditor::BuildMenus() {
  auto u = [](const char* s) { return QString::fromUtf8(s); };
  auto add = [this](QMenu* m, const char* name) { m->addAction(actions_.value(name)); };
  QMenu* file = menuBar()->addMenu(u("ファイル(&F)"));
  add(file, "FileNew");
  add(file, "FileOpen");
  reopenMenu_ = file->addMenu(actions_.value("FileReopen")->text());
  actions_.value("FileReopen")->setMenu(reopenMenu_);
  QMenu* reload = file->addMenu(actions_.value("ReloadwithChar")->text());
  reload->setEnabled(false);
  connect(actions_.value("ReloadwithChar"), &QAction::enabledChanged, reload, &QMenu::setEnabled);
  for (const char* n : {"KcodeSJIS", "KCodeUnicodeLE", "KCodeEUC", "KCodeUTF8", "KCodeJIS"}) add(reload, n);
  add(file, "FileClose");
  add(file, "EditSave");
  add(file, "FileSaveAs");
  add(file, "FileSaveSpecifyKCode");
  file->addSeparator();
  add(file, "CloseEditor");
  file->addSeparator();
  add(file, "OpenMyDocment");
  add(file, "OpenRecentFile");

  QMenu* edit = menuBar()->addMenu(u("編集(&E)"));
  for (const char* n : {"EditCut", "EditCopy", "EditPaste", "EditPasteBox", "EditBoxMode", "EditDelete", "SelectAll",
                        "EditUndo", "EditRedo"}) {
    add(edit, n);
  }
  QMenu* view = menuBar()->addMenu(u("表示(&I)"));
  for (const char* n : {"CodePanelOnOFF", "ToolPanelOnOff", "ShowStatusBar"}) add(view, n);
  view->addSeparator();
  for (const char* n : {"mnuInstantIndex", "mnuGogunHosoku", "mnuFileGrep", "mnuIkkatu"}) add(view, n);
  QMenu* help = menuBar()->addMenu(u("ヘルプ(&H)"));
  add(help, "HelpContents1");
  add(help, "HelpAbout");

  toolBar_ = addToolBar("ToolBar");
  toolBar_->setObjectName("ActionToolBar1");
  toolBar_->setMovable(false);
  for (const char* n : {"FileNew", "FileOpen", "EditSave", "EditCut", "EditCopy", "EditPaste", "EditUndo"}) {
    toolBar_->addAction(actions_.value(n));
  }
}

void TLumoraEditor::RunStartup(const QStringList& args) {
  auto u = [](const char* s) { return QString::fromUtf8(s); };
  terminateAfterStart_ = false;
  splash_ = new TSplashWindow(nullptr);
  if (QGuiApplication::platformName() != "offscreen") splash_->show();
  // The initial state.
  wrapToWindow_ = true;
  for (TEditor* e : {editors_[0], editors_[1]}) e->SetWrapToWindow(wrapToWindow_);
  settings_ = TSettingValues{};
  settings_.StartIME = true;
  settings_.MakeBackUp = false;
  settings_.WBSetRange = 0;
  editors_[0]->SetUndoListMax(100);
  ini_.OpenIni(QCoreApplication::applicationFilePath().isEmpty() ? "lumora"
                                                                 : QCoreApplication::applicationFilePath().toStdString());
  panels_[2]->setText("SJIS/CRLF");
  saveCode_ = TCodeKind::Sjis;
  saveLineEnd_ = TLineEndKind::CrLf;
  CaptureWindowBounds();
  wordBreakEngine_ = std::make_unique<TWordBreakEngine>();

  bool settingsOk = true;
  Splash(u("Iniファイルの読み込み"));
  try {
    LoadSettings();
    ini_.ReadTools();  // the tool table is kept in the settings file
  } catch (const TUserFolderError& e) {
    // Without a user folder the window opens with its built-in state.
    settingsOk = false;
    startupFailed_ = true;
    Ask(TMsgKind::Error, QString::fromStdString(e.what()), TButtons::Ok);
  } catch (const TFileError& e) {
    settingsOk = false;
    startupFailed_ = true;
    Ask(TMsgKind::Error, QString::fromStdString(e.what()), TButtons::Ok);
  }
  if (settingsOk) {
    ReloadRecentFiles();
    underlinePreference_ = editors_[0]->Marks().Underline;
    Splash(u("各種設定"));
    // The progress bar lies over panel 2 of the status bar.
    const int left = panels_[0]->width() + panels_[1]->width() + 2;
    progress_->setGeometry(left, 2, panels_[2]->width() - 2, std::max(4, statusBar()->height() - 2));
    progress_->hide();
    documentPath_ = u(kUntitled);
    wordBreakEngine_->SortType = 4;
    UpdateTitle();
    if (!args.isEmpty()) {
      Splash(u("ファイルのローディング中"));
      ApplyCommandLine(args);
    }
    setAcceptDrops(true);
    helpFile_ = QCoreApplication::applicationFilePath() + ".html";
  }
  delete splash_;
  splash_ = nullptr;
  panels_[3]->setText(QDate::currentDate().toString("M/d"));
  UpdateTitle();
  starting_ = false;
  if (terminateAfterStart_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TLumoraEditor::LoadSettings() {
  TMarlIniUnit::PrepareUserFolder();
  if (!ini_.IniExists()) {
    WriteDefaultSettings();
    return;
  }
  if (IsOnlyInstance()) {
    TWindowBounds b{y(), x(), height(), width()};
    ini_.ReadWindowBounds(b);
    resize(b.width, b.height);
    move(b.left, b.top);  // the frame's place, as it was saved
  }
  CaptureWindowBounds();
  const int state = ini_.ReadWindowState();
  if (state == 1) setWindowState(windowState() | Qt::WindowMaximized);
  else if (state == 0) setWindowState(windowState() & ~Qt::WindowMaximized);
  ini_.ReadSettings(settings_);
  ApplySettingsToWindow();
  ReloadRecentFiles();
  editor::TEditorProp prop;
  prop.AssignFrom(*editors_[0]);
  if (prop.Load(ini_.File(), "MainEditor", "Data")) prop.AssignTo(*editors_[0]);
}

void TLumoraEditor::ApplySettingsToWindow() {
  wrapToWindow_ = settings_.WindowAdjust;
  for (TEditor* e : {editors_[0], editors_[1]}) e->SetWrapToWindow(wrapToWindow_);
  SetCodePanelVisible(settings_.CodePanel);
  actions_.value("CodePanelOnOFF")->setChecked(settings_.CodePanel);
  SetToolPanelVisible(settings_.ToolPanel);
  actions_.value("ToolPanelOnOff")->setChecked(settings_.ToolPanel);
}

void TLumoraEditor::ReadSettingsFromWindow() {
  settings_.WindowAdjust = wrapToWindow_;
  settings_.CodePanel = actions_.value("CodePanelOnOFF")->isChecked();
  settings_.ToolPanel = actions_.value("ToolPanelOnOff")->isChecked();
}

void TLumoraEditor::SaveQuickSettings() {
  ReadSettingsFromWindow();
  try {
    ini_.SaveQuickSettings(savedBounds_, isMaximized(), settings_);
  } catch (const TFileError& e) {
    ShowFileError(QString::fromStdString(e.what()));
  }
}

void TLumoraEditor::SaveSettings() {
  TMarlIniUnit::PrepareUserFolder();
  ReadSettingsFromWindow();
  TProfileFile::TBatch batch;
  ini_.WriteWindowState(isMaximized(), &batch);
  ini_.WriteWindowBounds(savedBounds_, &batch);
  ini_.WriteSettings(settings_, &batch);
  ini_.File().Write(batch);
  editor::TEditorProp prop;
  prop.AssignFrom(*editors_[0]);
  prop.Save(ini_.File(), "MainEditor", "Data");
}

void TLumoraEditor::CaptureWindowBounds() {
  if (isMaximized() || isMinimized()) return;  // keep the last normal bounds
  // The frame's place and the window's size: what move() and resize() take back.
  savedBounds_ = {y(), x(), height(), width()};
}

void TLumoraEditor::ApplyCommandLine(const QStringList& args) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  const TCommandLine cl = ParseCommandLine(list);
  if (!cl.ok) return;  // a malformed command line is ignored as a whole
  const QString file = QString::fromStdString(cl.fileName);
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    // Nothing to open: this copy stays as the untitled document rather than
    // starting yet another, empty one.
    return;
  }
  OpenDocument(ExpandLongPathName(file));
  TEditor* e = editors_[0];
  if (DocumentPath() != ExpandLongPathName(file)) return;  // shown elsewhere
  const auto& doc = e->Model().Document();
  std::size_t row = static_cast<std::size_t>(cl.target);
  if (cl.targetIsFileLine) {
    row = doc.FirstRowOfLine(std::min<std::size_t>(row, doc.LineCount() - 1));
  }
  row = std::min(row, e->Model().RowCount() - 1);
  e->Model().SetCaretRowCol(row, 0);
  if (cl.toEnd) e->Model().SetCaretOffset(e->Model().TextLength());
  e->ScrollCaretIntoView();
}

void TLumoraEditor::UpdateTitle() {
  const QString caption = CaptionFor(documentPath_);
  setWindowTitle(caption);
  QGuiApplication::setApplicationDisplayName(QString());
  bus_->SetCaption(caption);
  if (QFileInfo(documentPath_).isFile()) documentStamp_ = FileStamp(documentPath_);
}

qint64 TLumoraEditor::FileStamp(const QString& path) const {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool TLumoraEditor::IsOnlyInstance() const { return bus_->IsOnlyInstance(); }

void TLumoraEditor::StartNewInstance(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList args;
  if (!path.isEmpty()) args << path;
  // A list of arguments, never a command line through a shell.
  QProcess::startDetached(programPath_.isEmpty() ? QCoreApplication::applicationFilePath() : programPath_, args);
  QApplication::restoreOverrideCursor();
}

bool TLumoraEditor::ActivateInstanceWithFile(const QString& path) {
  return bus_->ActivatePeerWithCaption(CaptionFor(path));
}

void TLumoraEditor::NotifyOtherInstances(int message) { bus_->NotifyOthers(message); }

void TLumoraEditor::OnActivateRequested() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TLumoraEditor::OnInstanceMessage(int message) {
  // Only the recent files exist so far among the shared files the messages name.
  if (message == MsgRecentFilesChanged) ReloadRecentFiles();
}

void TLumoraEditor::UpdateCaretStatus(TEditor* from) {
  const int column = from->CaretCol() + 1;
  const std::size_t line = from->Leftbar().Visible && from->Leftbar().NumberMode == editor::nmLine
                               ? from->CaretLineEndsBefore() + 1
                               : from->CaretRow() + 1;
  panels_[0]->setText(QString::fromUtf8(" 桁%1：行%2").arg(column).arg(line));
}

void TLumoraEditor::SetCodePanelVisible(bool on) {
  codeTabs_->setVisible(on);
}

void TLumoraEditor::SetToolPanelVisible(bool on) { toolTabs_->setVisible(on); }

void TLumoraEditor::ShowAboutBox() {
  TAboutBox box(QString::fromStdString(TMarlIniUnit::CurrentUserName()), QString::fromStdString(ini_.IniFileName()),
                this);
  box.exec();
}

TAnswer TLumoraEditor::Ask(TMsgKind kind, const QString& text, TButtons buttons) {
  if (splash_) splash_->hide();
  return dialogs_->Ask(this, kind, text, buttons);
}

void TLumoraEditor::CheckOutsideChange() {
  if (askingOutsideChange_ || starting_) return;
  if (!QFileInfo(documentPath_).isFile()) return;
  if (FileStamp(documentPath_) == documentStamp_) return;
  askingOutsideChange_ = true;
  const TAnswer a = Ask(TMsgKind::Confirmation,
                        QString::fromUtf8("編集中のファイルが，ほかのアプリケーションで変更されました。\r現在の変更を破棄して読み込み直しますか？"),
                        TButtons::OkCancel);
  askingOutsideChange_ = false;
  if (a != TAnswer::Ok) return;  // the stamp stays: the question comes again
  const std::size_t caret = editors_[0]->Model().CaretOffset();
  LoadDocument(documentPath_);
  if (caret <= editors_[0]->Model().TextLength()) editors_[0]->Model().SetCaretOffset(caret);
}

void TLumoraEditor::CloseEditorCommand() {
  // A large text left on the clipboard: offer to clear it.
  const QString clip = QApplication::clipboard()->text();
  if (Cp932Width(clip.toStdString()) > 6000) {
    const TAnswer a = Ask(TMsgKind::Confirmation, QString::fromUtf8("クリップボードに大きなデータが残っています。削除しますか"),
                          TButtons::YesNoCancel);
    if (a == TAnswer::Cancel) return;
    if (a == TAnswer::Yes) QApplication::clipboard()->clear();
  }
  wordBreakEngine_->Analyze("  ", 1, 2);  // gives the analysis memory back
  close();
}

void TLumoraEditor::closeEvent(QCloseEvent* event) {
  if (IsDocumentModified()) {
    const TAnswer a = Ask(TMsgKind::Confirmation, QString::fromUtf8("編集中のファイルを保存しますか？"), TButtons::YesNoCancel);
    if (a == TAnswer::Cancel || (a == TAnswer::Yes && !SaveDocument())) {
      event->ignore();
      return;
    }
  }
  toolTabs_->setCurrentIndex(0);
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    Ask(TMsgKind::Error, QString::fromStdString(e.what()), TButtons::Ok);
  }
  event->accept();
}

bool TLumoraEditor::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    bus_->MarkActive();
    QTimer::singleShot(0, this, [this] { CheckOutsideChange(); });
  }
  return QMainWindow::event(event);
}

void TLumoraEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) bus_->SetMinimized(isMinimized());
  QMainWindow::changeEvent(event);
}

void TLumoraEditor::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  bus_->SetGeometry(QRect(pos(), size()));
  if (!starting_) CaptureWindowBounds();
}

void TLumoraEditor::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  bus_->SetGeometry(QRect(pos(), size()));
  if (!starting_) CaptureWindowBounds();
}

void TLumoraEditor::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TLumoraEditor::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  OpenDroppedFiles(paths);
  event->acceptProposedAction();
}

}  // namespace lumora::app
