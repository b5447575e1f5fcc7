#include "app/shell/lumoraeditor.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/analysis/analysisdialogs.h"
#include "app/analysis/documentinfo.h"
#include "app/analysis/instantindexpanel.h"
#include "app/analysis/sonarpanel.h"
#include "app/commands/commanddialogs.h"
#include "app/commands/convertcommands.h"
#include "app/commands/editcommands.h"
#include "app/document/printing.h"
#include "app/document/importcommands.h"
#include "app/commands/phrasecommands.h"
#include "app/commands/toolcommands.h"
#include "app/document/recentdocs.h"
#include "app/langtools/batchlookuppanel.h"
#include "app/langtools/codepanel.h"
#include "app/langtools/desktop.h"
#include "app/langtools/dictionarypanel.h"
#include "app/langtools/internetsearch.h"
#include "app/langtools/kanjipanel.h"
#include "app/langtools/selectionrouter.h"
#include "app/langtools/shellcommands.h"
#include "app/search/capturepanel.h"
#include "app/search/filegreppanel.h"
#include "app/search/findreplace.h"
#include "app/search/searchdialogs.h"
#include "app/settings/colourcommands.h"
#include "app/settings/generalsetting.h"
#include "app/shell/aboutbox.h"
#include "app/common/editorsetup.h"
#include "app/common/longjob.h"
#include "app/shell/menulayout.h"
#include "app/shell/panellist.h"
#include "app/shell/customizebars.h"
#include "app/shell/customkeyboard.h"
#include "app/shell/runningcopies.h"
#include "app/shell/splashwindow.h"
#include "app/document/savefileoption.h"
#include "core/commands/externaltools.h"
#include "core/commands/phrases.h"
#include "core/langtools/websearch.h"
#include "core/shell/commandline.h"
#include "core/shell/datafiles.h"
#include "core/shell/windowarrange.h"
#include "core/text/cp932.h"
#include "editor/view/accessiblenames.h"
#include "editor/view/basiccolours.h"
#include "editor/view/teditor.h"
#include "editor/view/teditorprop.h"
#include "app/common/uitext.h"
#include "core/document/safewrite.h"
#include "core/shell/windowarrange.h"

namespace lumora::app {

using editor::TEditor;

namespace {
using ui::U;

// What screen readers call the controls that no caption or label names.
const editor::TAccessibleNames kAccessibleNames = {
    {"Editor1", "本文"},
    {"Editor2", "辞書の訳"},
    {"Editor3", "ファイル横断検索の結果"},
    {"Editor4", "一括検索の語"},
    {"Editor5", "一括検索の訳"},
    {"CodePanel", "コードと辞書"},
    {"ToolPanel", "ツール"},
    {"StringGrid2", "単語"},
    {"StringGrid3", "単語逆引き"},
    {"StringGrid4", "固有名詞類"},
    {"StringGrid5", "固名類逆引き"},
    {"Edit4", "検索対象フォルダ/ファイル"},
    {"Edit5", "検索語"},
    {"Edit9", "左括弧"},
    {"Edit10", "右括弧"},
    {"StrSortGrid1", "語群捕捉の結果"},
    {"ComboBox1", "辞書で引く語"},
    {"EditYomi", "読みを調べる漢字"},
    {"YomiListBox", "読み"},
    {"EditKaki", "漢字に変換するかきかた"},
    {"KakiListBox", "漢字の候補"},
};
}  // namespace

// The caption doubles as the name by which copies find a file: UpdateTitle publishes it on the bus
// and ActivateInstanceWithFile searches for the same text. Both must build it here from a path in
// the same form, or an open file is not recognised and a second window may show it.
QString CaptionFor(const QString& documentPath) { return documentPath + QString::fromUtf8(kTitleSuffix); }

// Tells whether a is older (-2), of the same second (-1) or newer (1) than b; 0 means that one of
// them could not be examined. CheckSettingsAge tests for >= 0, so a tie counts as old while an
// unreadable date does not. With times 100 and 160 the result is -2, with 100 and 100 it is -1.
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

QRect FitOnAvailableScreens(const QRect& frame) {
  std::vector<TArrangeRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect a = screen->availableGeometry();
    areas.push_back({a.x(), a.y(), a.width(), a.height()});
  }
  const TArrangeRect r = FitOnScreens({frame.x(), frame.y(), frame.width(), frame.height()}, areas);
  return QRect(r.x, r.y, r.width, r.height);
}

TFirstSizes FirstStartSizes(int fontPixels, const QSize& screen) {
  // The design was drawn for a 12-pixel font; a larger font needs room in
  // proportion, and a large screen deserves more than a 1990s window.
  const double scale = std::max(1.0, fontPixels / 12.0);
  const int maxWidth = screen.width() * 9 / 10, maxHeight = screen.height() * 9 / 10;
  TFirstSizes s;
  // At least two thirds of the screen's area, so that the index lists and the
  // dictionary answer show enough rows to be used.
  s.window.setWidth(std::min(maxWidth, std::max(static_cast<int>(755 * scale), screen.width() * 82 / 100)));
  s.window.setHeight(std::min(maxHeight, std::max(static_cast<int>(507 * scale), screen.height() * 88 / 100)));
  // The panels grow with the font and the window, but the editor stays the
  // largest part.
  s.toolPanel = std::min(std::max(static_cast<int>(212 * scale), s.window.height() * 2 / 5), s.window.height() * 9 / 20);
  s.codePanel = std::min(std::max(static_cast<int>(185 * scale), s.window.width() / 5), s.window.width() / 4);
  return s;
}

TLumoraEditor::TLumoraEditor(const QStringList& args, TDialogSeams seams, QWidget* parent)
    : QMainWindow(parent),
      messages_(seams.messages),
      documentDialogs_(seams.documents),
      analysisDialogs_(seams.analysis),
      desktop_(seams.desktop),
      searchToolDialogs_(seams.searchTools),
      commandDialogs_(seams.commands),
      settingsDialogs_(seams.settings),
      searchDialogs_(seams.search),
      convertDialogs_(seams.convert),
      customizeDialogs_(seams.customize) {
  // The colour schemes' desktop colours follow the desktop's palette.
  editor::UseDesktopPalette();
  if (!messages_) {
    ownMessages_ = std::make_unique<TQtMessageDialogs>();
    messages_ = ownMessages_.get();
  }
  if (!documentDialogs_) {
    ownDocumentDialogs_ = std::make_unique<TQtDocumentDialogs>();
    documentDialogs_ = ownDocumentDialogs_.get();
  }
  if (!analysisDialogs_) {
    ownAnalysisDialogs_ = std::make_unique<TQtAnalysisDialogs>();
    analysisDialogs_ = ownAnalysisDialogs_.get();
  }
  if (!desktop_) {
    auto desktop = std::make_unique<TQtDesktop>();
    desktop->browsers = [this] {
      return QStringList{QString::fromStdString(settings_.IEPath), QString::fromStdString(settings_.NEPath)};
    };
    desktop->failed = [this](const QUrl& url) {
      ShowMessage(TMessageKind::Warning,
                  U("ブラウザを起動できませんでした。\r%1\r\rこのアドレスを開くプログラムがありません。"
                    "ブラウザをインストールしてデスクトップの既定のブラウザにするか，"
                    "［ツール->全般の設定->ブラウザの設定］でブラウザのパスを設定してください。")
                      .arg(url.isLocalFile() ? url.toLocalFile() : url.toDisplayString()));
    };
    ownDesktop_ = std::move(desktop);
    desktop_ = ownDesktop_.get();
  }
  if (!searchToolDialogs_) {
    ownSearchToolDialogs_ = std::make_unique<TQtSearchToolDialogs>();
    searchToolDialogs_ = ownSearchToolDialogs_.get();
  }
  if (!commandDialogs_) {
    ownCommandDialogs_ = std::make_unique<TQtCommandDialogs>();
    commandDialogs_ = ownCommandDialogs_.get();
  }
  setObjectName("TLumoraEditor");
  bus_ = std::make_unique<TInstanceBus>();
  if (!bus_->Start()) {
    // Said once: off the bus, other copies cannot find this one nor it them.
    ShowMessage(TMessageKind::Warning,
                U("ほかのルモラと連絡するためのフォルダーを使えません。\r") + TInstanceBus::PreferredFolder() +
                    U("\rこのルモラはほかのルモラと連絡できないため，同じファイルが二つのウィンドウで開かれることがあります。"));
  }
  connect(bus_.get(), &TInstanceBus::MessageReceived, this, &TLumoraEditor::OnInstanceMessage);
  connect(bus_.get(), &TInstanceBus::ActivateRequested, this, &TLumoraEditor::OnActivateRequested);
  connect(bus_.get(), &TInstanceBus::MinimizeRequested, this, [this](bool minimize) {
    if (minimize) showMinimized();
    else if (isMinimized()) showNormal();
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &TLumoraEditor::OnApplicationStateChanged);
  BuildLayout();
  BuildCommands();
  BuildMenus();
  editor::NameControlsForScreenReaders(this, kAccessibleNames);
  RunStartup(args);
}

TLumoraEditor::~TLumoraEditor() = default;

QString TLumoraEditor::StatusText(int panel) const { return panels_[static_cast<std::size_t>(panel)]->text(); }

void TLumoraEditor::Splash(const QString& step) {
  splashSteps_ << step;
  if (splash_) splash_->SetStep(step);
}

void TLumoraEditor::BuildLayout() {
  TEditor* editor1 = NewLumoraEditor("Editor1", this);
  codeTabs_ = new QTabWidget(this);
  codeTabs_->setObjectName("CodePanel");
  toolTabs_ = new QTabWidget(this);
  toolTabs_->setObjectName("ToolPanel");
  // A caption that grows ("Dic Search") or a longer language shortens the
  // captions instead of hiding tabs behind scroll arrows.
  for (QTabWidget* tabs : {codeTabs_, toolTabs_}) {
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
  }
  toolPanels_ = MakeToolPanels();
  editors_[0] = editor1;
  for (TToolPanel* panel : toolPanels_) {
    QTabWidget* tabs = panel->Place() == TPanelPlace::CodeArea ? codeTabs_ : toolTabs_;
    const int tab = tabs->addTab(panel->Widget(), panel->Caption());
    if (!panel->Hint().isEmpty()) tabs->setTabToolTip(tab, panel->Hint());
    // Editor2..Editor5 belong to their panels; Editor(n) finds them by name.
    for (QWidget* field : panel->FocusFields()) {
      if (auto* e = qobject_cast<TEditor*>(field)) {
        const int n = e->objectName().mid(QStringLiteral("Editor").size()).toInt();
        if (n >= 2 && n <= static_cast<int>(editors_.size())) editors_[static_cast<std::size_t>(n - 1)] = e;
      }
    }
  }
  router_ = new TSelectionRouter(editor1, toolPanels_, Panel<TCodePanel>(), this);
  editCommands_ = new TEditCommands(editor1, toolPanels_, *router_, *messages_, this);
  connect(router_, &TSelectionRouter::SelectionConverted, editCommands_, &TEditCommands::UpdateEditCommands);
  connect(editCommands_, &TEditCommands::LineNumberModeChanged, this, [this] {
    UpdateCaretStatus(editors_[0]);
    SaveQuickSettings();
  });
  for (TEditor* e : editors_) {
    connect(e, &TEditor::caretMoved, this, [this, e] { UpdateCaretStatus(e); });
  }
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
  colours_ = new TColourCommands(editor1, *messages_, this, this);
  connect(colours_, &TColourCommands::StatusText, this, [this](const QString& t) { panels_[4]->setText(t); });
  connect(colours_, &TColourCommands::SettingsChanged, this, &TLumoraEditor::SaveQuickSettings);
  connect(editor1, &TEditor::overwriteChanged, this,
          [this](bool on) { panels_[1]->setText(U(on ? "上書き" : "挿入")); });

  // The first size, before any stored bounds replace it.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const TFirstSizes first =
      FirstStartSizes(QFontInfo(font()).pixelSize(), screen ? screen->availableGeometry().size() : QSize(1024, 768));
  resize(first.window);

  upperSplitter_ = new QSplitter(Qt::Horizontal, this);
  upperSplitter_->addWidget(editor1);
  upperSplitter_->addWidget(codeTabs_);
  upperSplitter_->setStretchFactor(0, 1);
  upperSplitter_->setStretchFactor(1, 0);
  upperSplitter_->setSizes({first.window.width() - first.codePanel, first.codePanel});
  upperSplitter_->setChildrenCollapsible(false);
  editor1->setMinimumWidth(50);
  codeTabs_->setMinimumWidth(50);
  mainSplitter_ = new QSplitter(Qt::Vertical, this);
  mainSplitter_->addWidget(upperSplitter_);
  mainSplitter_->addWidget(toolTabs_);
  mainSplitter_->setStretchFactor(0, 1);
  mainSplitter_->setStretchFactor(1, 0);
  mainSplitter_->setSizes({first.window.height() - first.toolPanel, first.toolPanel});
  setCentralWidget(mainSplitter_);
  // The panels and the status bar together ask for more than a slot of the
  // window menu's arrangements gives (a third of a small screen's width, a
  // quarter of its height): a smaller window clips them rather than lying
  // over its neighbour.
  setMinimumSize(200, 150);

  // Status bar: caret, insert mode, code and line end (with the progress bar
  // over it), date, analysis status.
  const int widths[5] = {130, 46, 200, 50, 100};
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QString("StatusPanel%1").arg(i));
    // The last panel takes the rest of the bar: its texts run long
    // ("3項目/120項目（固有名詞類逆引き）").
    if (i == 4) l->setMinimumWidth(widths[i]);
    else l->setFixedWidth(widths[i]);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[static_cast<std::size_t>(i)] = l;
    statusBar()->addWidget(l, i == 4 ? 1 : 0);
  }
  panels_[0]->setText(U(" 桁1：行1"));
  panels_[1]->setText(U("挿入"));
  progress_ = new QProgressBar(statusBar());
  progress_->setObjectName("ProgressBar");
  progress_->hide();
  // Stops the running long job; shown only while one runs.
  stopButton_ = new QPushButton(U("中断"), statusBar());
  stopButton_->setObjectName("JobStopButton");
  stopButton_->hide();
  statusBar()->addPermanentWidget(stopButton_);
  jobs_ = new TLongJob(progress_, this);
  connect(jobs_, &TLongJob::RunningChanged, this, &TLumoraEditor::OnJobRunningChanged);
  connect(jobs_, &TLongJob::Failed, this, [this](const QString& text) { ShowMessage(TMessageKind::Error, text); });
  connect(stopButton_, &QPushButton::clicked, jobs_, &TLongJob::Stop);
  connect(jobs_, &TLongJob::StatusText, panels_[4], &QLabel::setText);
  BuildPanels();
  TInstantIndexPanel* index = Panel<TInstantIndexPanel>();
  connect(index, &TInstantIndexPanel::WordPicked, router_, &TSelectionRouter::RouteSelection);
  findReplace_ = new TFindReplace(editor1, *messages_, searchDialogs_, this);
  index->SetSearchOptions(&findReplace_->Options());
  convertCommands_ = new TConvertCommands(editor1, convertDialogs_, this);
  connect(findReplace_, &TFindReplace::Done, editCommands_, &TEditCommands::UpdateEditCommands);
  connect(convertCommands_, &TConvertCommands::Done, editCommands_, &TEditCommands::UpdateEditCommands);
  BuildLangTools();
  setAcceptDrops(false);
  ConnectDocument();
  BuildSearchTools();
}

void TLumoraEditor::BuildPanels() {
  TPanelContext context;
  context.editor1 = editors_[0];
  context.jobs = jobs_;
  context.messages = messages_;
  context.settings = &settings_;
  context.status = [label = QPointer<QLabel>(panels_[4])](const QString& text) {
    if (label) label->setText(text);
  };
  context.analysisDialogs = analysisDialogs_;
  context.searchToolDialogs = searchToolDialogs_;
  context.documentPath = [this] { return document_->IsUntitled() ? QString() : DocumentPath(); };
  context.underlinePreference = [this] { return underlinePreference_; };
  context.openFileAtLine = [this](const QString& path, std::size_t line) { OpenFileAtLine(path, line); };
  for (TToolPanel* panel : toolPanels_) panel->Build(context);
}

void TLumoraEditor::BuildSearchTools() {
  TCapturePanel* capture = Panel<TCapturePanel>();
  connect(capture, &TCapturePanel::GridEntered, this, [this] { Panel<TInstantIndexPanel>()->SetActiveListTag(5); });
  connect(toolTabs_, &QTabWidget::currentChanged, this,
          [this, capture](int index) { capture->PageChanged(toolTabs_->widget(index) == capture); });
  imports_ = new TImportCommands(editors_[0], *document_, *jobs_, *messages_, *documentDialogs_, this);
  connect(imports_, &TImportCommands::Imported, editCommands_, &TEditCommands::UpdateEditCommands);
  imports_->htmlReadable = [this] { return settings_.HtmlReadable; };
}

void TLumoraEditor::ConnectDocument() {
  document_ = new TDocument(editors_[0], *this, *messages_, *documentDialogs_, this);
  connect(document_, &TDocument::PathChanged, this, &TLumoraEditor::UpdateTitle);
  connect(document_, &TDocument::CodeStatusChanged, panels_[2], &QLabel::setText);
  connect(document_, &TDocument::ReloadCommandsChanged, this, &TLumoraEditor::UpdateReloadCommands);
  connect(document_, &TDocument::Loaded, this, &TLumoraEditor::OnDocumentLoaded);
  // A loaded file, or one saved under a new name, is coloured by its extension.
  connect(document_, &TDocument::Loaded, this, [this] {
    fountainPath_ = DocumentPath();
    colours_->FountainForFileName(fountainPath_);
  });
  // After a load fountainPath_ already holds the new path, so a PathChanged for the same path is
  // passed over, while a save under another name gets through. Loaded itself recolours without
  // this test, also when the same path is read again.
  connect(document_, &TDocument::PathChanged, this, [this] {
    if (DocumentPath() == fountainPath_) return;
    fountainPath_ = DocumentPath();
    colours_->FountainForFileName(fountainPath_);
  });
}

void TLumoraEditor::BuildLangTools() {
  connect(Panel<TBatchLookupPanel>(), &TBatchLookupPanel::LinkFailed, Panel<TDictionaryPanel>(),
          &TDictionaryPanel::ShowLinkFailed);
  // The engine box belongs to the instant index tab; it searches that tab's keyword.
  TInstantIndexPanel* index = Panel<TInstantIndexPanel>();
  searchBox_ = new TInternetSearchBox(index);
  index->layout()->addWidget(searchBox_);
  index->layout()->setAlignment(searchBox_, Qt::AlignLeft);
  TShellContext context;
  context.documentPath = [this] { return DocumentPath(); };
  context.browserPath = [this](bool ie) {
    return QString::fromStdString(ExpandHomePath(ie ? settings_.IEPath : settings_.NEPath));
  };
  context.setting = [this](THandSetting which) { return ini_.ReadHandSetting(which); };
  shellCommands_ = new TShellCommands(this, std::move(context), *messages_, *desktop_);
  shellCommands_->WatchEditors(editors_);
  shellCommands_->SetSearchBox(searchBox_, index->Edit1);
}

void TLumoraEditor::BuildGeneralSetting() {
  TGeneralSettingContext context;
  context.editor1 = editors_[0];
  context.editor3 = editors_[2];
  context.currentSettings = [this] {
    ReadSettingsFromWindow();
    return settings_;
  };
  context.confirmSettings = [this](const TSettingValues& s) {
    settings_ = s;
    ApplySettingsToWindow();
    SaveQuickSettings();
  };
  context.afterDialog = [this] {
    if (!settingsUnreadable_) {
      try {
        editor::TEditorProp prop;
        prop.AssignFrom(*editors_[0]);
        prop.Save(ini_.File(), "MainEditor", "Data");
      } catch (const TFileError& e) {
        ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
      }
    }
    underlinePreference_ = editors_[0]->Marks().Underline;
  };
  context.programPath = [this] { return programPath_.isEmpty() ? QCoreApplication::applicationFilePath() : programPath_; };
  context.dictionaries = [this] {
    TDictionaryPanel* dictionary = Panel<TDictionaryPanel>();
    return dictionary->Link() ? dictionary->Link()->Dictionaries() : std::vector<std::string>{};
  };
  context.setDictionaries = [this](const std::vector<std::string>& paths) {
    try {
      WriteDictionaryList(ini_.IniFileName(), paths);
    } catch (const TFileError& e) {
      ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
      return;
    }
    // An empty list stands for the default, as at start-up.
    Panel<TDictionaryPanel>()->ChangeDictionaries(ConfiguredDictionaries(ini_.IniFileName()));
  };
  context.startImeNote = [] { return QString::fromStdString(CurrentImeSwitch().note); };
  generalSetting_ = new TGeneralSetting(this, std::move(context), *messages_, settingsDialogs_, this);
  generalSetting_->AddCommands(*this);
}

// A load puts the caret at the start of the text. ApplyCommandLine, OpenFileAtLine and
// CheckOutsideChange want another place and therefore move the caret only after the load call has
// returned.
void TLumoraEditor::OnDocumentLoaded() {
  editors_[0]->Model().SetCaretRowCol(0, 0);
  editors_[0]->ScrollCaretIntoView();
  if (QAction* a = actions_.value("FileNameCopy")) a->setEnabled(true);
}

// Registers a command under its name and returns its action. When TakeOverPlaceholder accepts an
// action already stored under that name, the same object is kept, so menus and connections that
// hold it stay valid. Otherwise a new action takes the entry in actions_; it belongs to this
// window, and callers connect their handler to the returned pointer.
QAction* TLumoraEditor::AddCommand(const QString& name, const QString& caption, const QKeySequence& key) {
  if (QAction* placeholder = actions_.value(name); TakeOverPlaceholder(placeholder, caption, key)) {
    // A command registered after the bars were built: the bars already show it.
    addAction(placeholder);
    return placeholder;
  }
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  actions_.insert(name, a);
  return a;
}

QString TLumoraEditor::PrintTitle() const {
  const QString path = DocumentPath();
  return path.isEmpty() ? U("無題") : QFileInfo(path).fileName();
}

bool TLumoraEditor::ExportPdf() {
  const QString path = DocumentPath();
  const QString proposed =
      path.isEmpty() ? U("無題.pdf") : QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + ".pdf";
  const QString chosen = documentDialogs_->PdfFileName(this, proposed);
  if (chosen.isEmpty()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QByteArray pdf = PdfOf(editors_[0]->Text(), PrintOptionsOf(*editors_[0], PrintTitle()));
  QApplication::restoreOverrideCursor();
  try {
    WriteWholeFile(QFile::encodeName(chosen).toStdString(), pdf.toStdString());
  } catch (const TFileError& e) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

void TLumoraEditor::BuildCommands() {
  connect(AddCommand("FileNew"), &QAction::triggered, this,
          [this] { StartNewInstance(); });
  connect(AddCommand("FileOpen"), &QAction::triggered, this,
          [this] { document_->OpenWithDialog({}, true); });
  AddCommand("FileReopen");
  // Printing: Qt's print dialog, a preview, and a PDF, all with the pages the
  // editor's layout gives.
  connect(AddCommand("FilePrint"), &QAction::triggered, this, [this] {
    editor::TEditor* e = editors_[0];
    PrintWithDialog(this, e->Text(), PrintOptionsOf(*e, PrintTitle()), e->WordWrap() ? e->WrapWidth() : 0);
  });
  connect(AddCommand("FilePrintPreview"), &QAction::triggered, this, [this] {
    PrintPreview(this, editors_[0]->Text(), PrintOptionsOf(*editors_[0], PrintTitle()));
  });
  connect(AddCommand("FileExportPdf"), &QAction::triggered, this, &TLumoraEditor::ExportPdf);
  connect(AddCommand("OpenMyDocment"), &QAction::triggered, this, [this] {
    if (!document_->OfferToSaveFirst()) return;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QFileInfo(docs).isDir()) docs = QDir::homePath();
    document_->OpenWithDialog(docs, false);
  });
  connect(AddCommand("OpenRecentFile"), &QAction::triggered, this, [this] {
    if (!document_->OfferToSaveFirst()) return;
    // The desktop keeps no folder of recent documents: start where the most
    // recently used one lies.
    const QStringList recent = RecentlyUsedDocuments(1);
    document_->OpenWithDialog(recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.first()).absolutePath(), false);
  });
  connect(AddCommand("FileClose"), &QAction::triggered, this, [this] { document_->CloseDocument(); });
  connect(AddCommand("EditSave"), &QAction::triggered, this, [this] {
    document_->SaveDocument();
    editors_[0]->setFocus();
  });
  connect(AddCommand("FileSaveAs"), &QAction::triggered, this, [this] {
    document_->SaveDocumentAs();
    editors_[0]->setFocus();
  });
  connect(AddCommand("FileSaveSpecifyKCode"), &QAction::triggered, this,
          [this] { document_->SaveWithCodeAndLineEnd(); });
  QAction* reload = AddCommand("ReloadwithChar");
  reload->setEnabled(false);
  connect(reload, &QAction::triggered, this, [this] { document_->ReloadWithCode(TCodeKind::Sjis); });
  reload->setData(0);
  const std::pair<const char*, TCodeKind> codes[] = {{"KcodeSJIS", TCodeKind::Sjis},
                                                     {"KCodeJIS", TCodeKind::Jis83},
                                                     {"KCodeEUC", TCodeKind::Euc},
                                                     {"KCodeUnicodeLE", TCodeKind::Unicode},
                                                     {"KCodeUTF8", TCodeKind::Utf}};
  for (const auto& [name, kind] : codes) {
    connect(AddCommand(name), &QAction::triggered, this, [this, k = kind] { document_->ReloadWithCode(k); });
  }
  connect(AddCommand("CloseEditor"), &QAction::triggered, this, [this] { CloseEditorCommand(); });

  editCommands_->AddCommands(*this);
  router_->AddCommands(*this);
  findReplace_->AddCommands(*this);
  convertCommands_->AddCommands(*this);
  imports_->AddCommands(*this);
  // The box-mode checks follow the focused control, also when it leaves box mode by itself.
  for (TEditor* e : editors_) {
    connect(e, &TEditor::boxModeChanged, this, [this, e](bool on) {
      if (e != editCommands_->FocusedEditor()) return;
      for (QAction* a : {actions_.value("EditBoxMode"), editCommands_->Item("pmnBoxmode"), editCommands_->Item("pmn2BoxMode")})
        if (a) a->setChecked(on);
    });
  }

  QAction* codePanel = AddCommand("CodePanelOnOFF");
  codePanel->setCheckable(true);
  codePanel->setChecked(true);
  connect(codePanel, &QAction::triggered, this, [this](bool on) {
    SetCodePanelVisible(on);
    SaveQuickSettings();
  });
  QAction* toolPanel = AddCommand("ToolPanelOnOff");
  toolPanel->setCheckable(true);
  toolPanel->setChecked(true);
  connect(toolPanel, &QAction::triggered, this, [this](bool on) {
    SetToolPanelVisible(on);
    SaveQuickSettings();
  });
  QAction* statusBarCommand = AddCommand("ShowStatusBar");
  statusBarCommand->setCheckable(true);
  statusBarCommand->setChecked(true);
  connect(statusBarCommand, &QAction::toggled, statusBar(), &QWidget::setVisible);
  const char* tabCommands[] = {"mnuInstantIndex", "mnuGogunHosoku", "mnuFileGrep", "mnuIkkatu"};
  for (int i = 0; i < 4; ++i) {
    connect(AddCommand(tabCommands[i]), &QAction::triggered, this, [this, i] {
      toolTabs_->setCurrentIndex(i);
      SetToolPanelVisible(true);
      actions_.value("ToolPanelOnOff")->setChecked(true);
    });
  }
  connect(AddCommand("HelpAbout"), &QAction::triggered, this, [this] { ShowAboutBox(); });
  connect(AddCommand("HelpContents1"), &QAction::triggered, this, [this] { ShowHelpContents(); });
  for (TToolPanel* panel : toolPanels_) panel->AddCommands(*this);
  AddDocumentInfoCommand(*this, this, editors_[0], *messages_);
  colours_->AddCommands(*this);
  shellCommands_->AddCommands(*this);
  phrases_ = new TPhraseCommands(editors_[0], *commandDialogs_, this);
  phrases_->AddCommands(*this);
  connect(phrases_, &TPhraseCommands::Inserted, editCommands_, &TEditCommands::UpdateEditCommands);
  // The phrase file is edited in a copy of its own, so that this window's
  // document stays as it is.
  phrases_->openInNewCopy = [this](const QString& path) {
    if (!ActivateInstanceWithFile(path)) StartInstanceWith({path});
  };
  phrases_->showError = [this](const QString& m) { ShowMessage(TMessageKind::Error, m); };
  tools_ = new TToolCommands({&ini_, [this] { return !settingsUnreadable_; }, document_, editors_[0], messages_,
                              commandDialogs_, desktop_, this, [this](const QString& text) { NewDocumentWith(text); }},
                             this);
  tools_->AddCommands(*this);
  tools_->RefreshToolCommands();  // no table yet: no tool commands
  connect(tools_, &TToolCommands::ToolsChanged, this, [this] { NotifyOtherInstances(MsgToolsChanged); });
  BuildGeneralSetting();
  keyboard_ = new TKeyboardCommands(this, *this, this);
  keyboard_->AddCommands(*this, *messages_);
  connect(keyboard_, &TKeyboardCommands::Problem, this, [this](const QString& t) { ShowMessage(TMessageKind::Warning, t); });
  connect(keyboard_, &TKeyboardCommands::Changed, this, [this] { NotifyOtherInstances(MsgKeyboardChanged); });
  runningCopies_ = new TRunningCopies(this, *bus_, this);
  runningCopies_->AddCommands(*this);
  connect(runningCopies_, &TRunningCopies::ActivateSelf, this, &TLumoraEditor::OnActivateRequested);
  connect(AddCommand("ResetMenu"), &QAction::triggered, this, [this] {
    // No and Cancel (and a closed box) change nothing in any copy.
    if (Confirm(U("ツールバー，メニューバーの設定を初期化し,履歴を消去しますか？"), TButtons::YesNoCancel) != TAnswer::Yes) return;
    ResetMenus();
    NotifyOtherInstances(MsgMenusReset);
  });
  connect(AddCommand("CustomizeActionBars1"),
          &QAction::triggered, this, &TLumoraEditor::ShowCustomizeBars);
  for (QAction* a : actions_) addAction(a);
}

void TLumoraEditor::BuildMenus() {
  // The table first: the context menus show the keys of commands still to come.
  menuLayout_ = new TMenuLayout(*this, this);
  menuLayout_->GatherCommands();
  // Each use of a table command raises its count, which starts at 0 when usage_ first sees the
  // name and stops at kBarLayoutMaxCount instead of wrapping. The connection sits on the action,
  // so menu, tool bar and shortcut count alike.
  for (const TCommandSpec& spec : CommandTable()) {
    connect(Action(QString::fromStdString(spec.name)), &QAction::triggered, this, [this, name = spec.name] {
      std::uint32_t& n = usage_[name];
      n = std::min(n + 1, kBarLayoutMaxCount);
    });
  }
  editCommands_->BuildMenus();
  toolBar_ = addToolBar("ToolBar");
  toolBar_->setObjectName("ActionToolBar1");
  toolBar_->setMovable(false);
  menuLayout_->BuildBars(menuBar(), toolBar_, BuiltInLayout());
  // Tools changed in another copy show as soon as any menu opens.
  tools_->WatchMenus(menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
  connect(menuLayout_, &TMenuLayout::RunningMenuAboutToShow, runningCopies_, &TRunningCopies::RefreshWindowMenu);
}

void TLumoraEditor::RunStartup(const QStringList& args) {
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
  const std::string program = QCoreApplication::applicationFilePath().isEmpty()
                                  ? std::string("lumora")
                                  : QCoreApplication::applicationFilePath().toStdString();
  ini_.OpenIni(program);
  // Until the settings are read: the built-in rule and a new document's code.
  SetDetectModeSetting(TDetectMode::Utf8First);
  ApplyNewDocumentCode();
  CaptureWindowBounds();
  layoutPath_ = QString::fromStdString(BarLayoutFilePath(TMarlIniUnit::UserFolder(), program));

  bool settingsOk = true;
  // A settings file this start creates has nothing to reset.
  const bool firstStart = !ini_.IniExists();
  Splash(U("Iniファイルの読み込み"));
  try {
    LoadSettings();
    tools_->Reload();  // the tool table is kept in the settings file
  } catch (const TUserFolderError& e) {
    // Without a user folder the window opens with its built-in state.
    settingsOk = false;
    startupFailed_ = true;
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
  } catch (const TFileError& e) {
    settingsOk = false;
    startupFailed_ = true;
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
  }
  if (settingsOk) {
    const bool reset = !firstStart && !settingsUnreadable_ && CheckSettingsAge();
    ReloadRecentFiles();
    // Declining the reset keeps the user's own arrangement too.
    if (!reset) LoadBarLayout();
    underlinePreference_ = editors_[0]->Marks().Underline;
    Splash(U("定型句ボタン，メニューの設定"));
    phrases_->LoadPhraseFiles(TMarlIniUnit::UserFolder(), QCoreApplication::applicationDirPath().toStdString());
    Splash(U("各種設定"));
    // The progress bar lies over panel 2 of the status bar.
    const int left = panels_[0]->width() + panels_[1]->width() + 2;
    progress_->setGeometry(left, 2, panels_[2]->width() - 2, std::max(4, statusBar()->height() - 2));
    progress_->hide();
    UpdateTitle();
    if (!args.isEmpty()) {
      Splash(U("ファイルのローディング中"));
      ApplyCommandLine(args);
    }
    Splash(U("各種色設定"));
    colours_->LoadSyntaxColours(colours_->CurrentPreset());
    if (settings_.StartIME) OpenIME(editors_, CurrentImeSwitch());
    Splash(U("サーチエンジンリスト設定"));
    for (const TUserMessage& m : searchBox_->LoadEngines(SearchEngineFileCandidates(
             TMarlIniUnit::UserFolder(), QCoreApplication::applicationDirPath().toStdString()))) {
      ShowMessage(m.kind, QString::fromStdString(m.text));
    }
    setAcceptDrops(true);
    // The manual's contents page, found as the other shipped files are.
    helpFile_ = QString::fromStdString(
        ShippedFilePath(QCoreApplication::applicationDirPath().toStdString(), kHelpContentsFile));
  }
  // The dictionary answers even when the settings could not be read.
  TDictionaryPanel* dictionary = Panel<TDictionaryPanel>();
  dictionary->OpenDictionary(DefaultDictLinkOptions(ini_.IniFileName()), *messages_, jobs_);
  Panel<TBatchLookupPanel>()->SetUp(dictionary->Link(), *jobs_, *messages_);
  Panel<TKanjiPanel>()->SetImeTool(ini_.ReadHandSetting(THandSetting::MozcTool),
                                   [this] { return QString::fromStdString(editors_[0]->Model().SelectedText()); });
  delete splash_;
  splash_ = nullptr;
  panels_[3]->setText(QDate::currentDate().toString("M/d"));
  UpdateTitle();
  editCommands_->UpdateEditCommands();
  editCommands_->CheckLineNumberCommand();
  // The keys last: they apply to every command of the table.
  const QString ini = QString::fromStdString(ini_.IniFileName());
  keyboard_->SetFilePath(QString::fromStdString(TMarlIniUnit::UserFolder()) + "14" + QFileInfo(ini).completeBaseName() +
                         ".kbd");
  if (settingsOk) keyboard_->LoadKeyboardSettings();
  starting_ = false;
  if (terminateAfterStart_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Offers a reset when the program file is as new as the settings file or newer, and returns true
// only after ResetMenus has run. A date that cannot be read gives 0 and asks nothing.
bool TLumoraEditor::CheckSettingsAge() {
  if (CompareFileDates(QString::fromStdString(ini_.IniFileName()), QCoreApplication::applicationFilePath()) >= 0) {
    return false;
  }
  const TAnswer a = Confirm(U("iniファイルより，実行ファイルのほうが日付が新しいようです。メニューを初期状態に戻しますか？\r\n"
                              "（「はい」を推奨。手動でもＯＫ。最近使ったファイルのリストは消去されます。"),
                            TButtons::YesNo);
  if (a != TAnswer::Yes) return false;
  ResetMenus();
  // The others are told only that the recent list changed: they reread the emptied list and keep
  // their own menu arrangement.
  NotifyOtherInstances(MsgRecentFilesChanged);
  return true;
}

void TLumoraEditor::LoadBarLayout() {
  if (QFileInfo::exists(layoutPath_)) Splash(U("メニューの設定"));
  const TBarLayoutFileResult r = ReadBarLayoutFile(layoutPath_.toStdString());
  if (r.state == TBarLayoutFileState::SetAside) {
    ShowMessage(TMessageKind::Warning,
                U("メニューとツールバーの配置ファイルが壊れているため，初期状態の配置で起動しました。\r") + layoutPath_ +
                    (r.setAsidePath.empty() ? QString()
                                            : U("\r元のファイルは次の名前で残してあります。\r") +
                                                  QString::fromStdString(r.setAsidePath)));
  }
  if (r.state != TBarLayoutFileState::Read) return;
  usage_ = r.data.usage;
  runs_ = std::min(r.data.runs + 1, kBarLayoutMaxCount);
  ApplyBarLayout(r.data.layout);
}

TBarLayoutState TLumoraEditor::BarLayoutState() const { return {BarLayout(), usage_, runs_}; }

void TLumoraEditor::SaveBarLayout() {
  if (startupFailed_ || layoutPath_.isEmpty()) return;
  try {
    WriteBarLayoutFile(layoutPath_.toStdString(), BarLayoutState());
  } catch (const TFileError& e) {
    ShowMessage(TMessageKind::Error,
                U("メニューとツールバーの配置を保存できませんでした。\r") + QString::fromStdString(e.what()));
  }
}

void TLumoraEditor::LoadSettings() {
  TMarlIniUnit::PrepareUserFolder();
  const TProfileFile::TState fileState = ini_.File().State();
  if (fileState == TProfileFile::TState::Unreadable) {
    // Said once; the window keeps its built-in state and never writes over a
    // settings file it could not read.
    settingsUnreadable_ = true;
    ShowMessage(TMessageKind::Warning, QString::fromStdString(ini_.File().Problem()));
    return;
  }
  if (fileState == TProfileFile::TState::Missing) {
    WriteDefaultSettings();
    return;
  }
  if (IsOnlyInstance()) {
    TWindowBounds b{y(), x(), height(), width()};
    ini_.ReadWindowBounds(b);
    // On the screens as they are now, whatever the file says.
    const QRect fitted = FitOnAvailableScreens(QRect(b.left, b.top, b.width, b.height));
    resize(fitted.size());
    move(fitted.topLeft());  // the frame's place, as it was saved
  } else {
    PlaceBesideFrontCopy();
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
  // The preset's colours from the scheme file win over those stored with the editor.
  colours_->RestorePreset(ini_.StoredPreset());
}

void TLumoraEditor::ApplySettingsToWindow() {
  // One rule for every reader of this process: documents, word-group and
  // list files, the cross-file search, imports.
  SetDetectModeSetting(settings_.DetectUtf8First ? TDetectMode::Utf8First : TDetectMode::Classic);
  ApplyNewDocumentCode();
  wrapToWindow_ = settings_.WindowAdjust;
  for (TEditor* e : {editors_[0], editors_[1]}) e->SetWrapToWindow(wrapToWindow_);
  for (TEditor* e : editors_) e->SetWheelRows(settings_.WheelOneRow ? 1 : 0);
  SetCodePanelVisible(settings_.CodePanel);
  actions_.value("CodePanelOnOFF")->setChecked(settings_.CodePanel);
  SetToolPanelVisible(settings_.ToolPanel);
  actions_.value("ToolPanelOnOff")->setChecked(settings_.ToolPanel);
  for (TToolPanel* panel : toolPanels_) panel->ApplySettings(settings_);
}

void TLumoraEditor::ApplyNewDocumentCode() {
  // Only a document that has no file yet and holds nothing takes it.
  if (!document_ || !document_->IsUntitled() || editors_[0]->Model().TextLength() > 0) return;
  int code = settings_.NewFileCode, lineEnd = settings_.NewFileLineEnd;
  int localeCode, localeLineEnd;
  NewFileDefaults(LocaleUsesUtf8(), localeCode, localeLineEnd);
  if (code < 0) code = localeCode;
  if (lineEnd < 0) lineEnd = localeLineEnd;
  document_->SetNewDocumentCode(CodeKindOfItem(code), LineEndKindOfItem(lineEnd), Utf8BomOfItem(code));
}

void TLumoraEditor::ReadSettingsFromWindow() {
  settings_.WindowAdjust = wrapToWindow_;
  settings_.CodePanel = actions_.value("CodePanelOnOFF")->isChecked();
  settings_.ToolPanel = actions_.value("ToolPanelOnOff")->isChecked();
  settings_.EditorBKColor = colours_->CurrentPreset();
  for (const TToolPanel* panel : toolPanels_) panel->ReadSettings(settings_);
}

// settings_ is refreshed before the unreadable check, so it matches the window even when nothing
// may be written. File errors are shown here, so the signal handlers that call this need not catch
// them.
void TLumoraEditor::SaveQuickSettings() {
  ReadSettingsFromWindow();
  if (settingsUnreadable_) return;
  try {
    ini_.SaveQuickSettings(savedBounds_, isMaximized(), settings_);
  } catch (const TFileError& e) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
  }
}

void TLumoraEditor::SaveSettings() {
  ReadSettingsFromWindow();
  if (settingsUnreadable_) return;
  TMarlIniUnit::PrepareUserFolder();
  // Window state, bounds and settings are gathered and go to the file in one write; the editor's
  // properties follow separately. Errors are not caught here but reach closeEvent.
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
  const TCommandLine cl =
      ParseCommandLine(list, [](const std::string& a) { return QFileInfo(QString::fromStdString(a)).isFile(); });
  if (!cl.ok) return;  // a malformed command line is ignored as a whole
  const QString file = QString::fromStdString(cl.fileName);
  // Nothing to open: this copy stays as the untitled document rather than
  // starting yet another, empty one.
  if (file.isEmpty()) return;
  const QString path = ExpandLongPathName(file);
  // A name that is no file is said (OpenDocument tells which), and the copy
  // stays untitled.
  document_->OpenDocument(path);
  if (DocumentPath() != path) return;  // shown elsewhere
  TEditor* e = editors_[0];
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
  const QString caption = CaptionFor(DocumentPath());
  setWindowTitle(caption);
  // Qt may add the display name to window titles on some platforms; an empty name keeps the title
  // equal to the caption given to the bus.
  QGuiApplication::setApplicationDisplayName(QString());
  bus_->SetCaption(caption);
}

bool TLumoraEditor::IsOnlyInstance() const { return bus_->IsOnlyInstance(); }

void TLumoraEditor::PlaceBesideFrontCopy() {
  // A step from the copy in front, but on the screen whatever the window
  // manager would do with a window whose place is not given.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect front;
  for (const TPeer& p : bus_->CollectPeers()) {
    if (!p.self && p.geometry.isValid()) {
      front = p.geometry;
      break;
    }
  }
  if (!front.isValid()) return;
  const QRect area = screen->availableGeometry();
  // The frame the window manager adds, as far as it is known yet; a title bar's height else.
  const int frameExtra = std::max(frameGeometry().height() - height(), style()->pixelMetric(QStyle::PM_TitleBarHeight));
  const int step = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 20) + 4;
  const TArrangeRect placed = PlaceNextCopy({front.x(), front.y(), front.width(), front.height() + frameExtra},
                                            width(), height() + frameExtra,
                                            {area.x(), area.y(), area.width(), area.height()}, step);
  resize(placed.width, placed.height - frameExtra);
  move(placed.x, placed.y);
}

void TLumoraEditor::NewDocumentWith(const QString& text) {
  // This window's document when it is a new one with nothing in it; else a
  // new copy shows the text from a file of its own.
  if (document_->IsUntitled() && editors_[0]->Model().TextLength() == 0) {
    editors_[0]->ReplaceSelection(text.toStdString());
    editors_[0]->setFocus();
    return;
  }
  QTemporaryFile file(QDir::tempPath() + "/lumora-tool-output-XXXXXX.txt");
  file.setAutoRemove(false);
  try {
    if (!file.open()) throw TFileError(file.errorString().toStdString(), 0);
    const QString path = file.fileName();
    file.close();
    WriteWholeFile(path.toStdString(), text.toStdString());
    StartNewInstance(path);
  } catch (const TFileError& e) {
    ShowMessage(TMessageKind::Error, U("ツールの出力を新しい文書にできませんでした。\r") + QString::fromStdString(e.what()));
  }
}

void TLumoraEditor::StartNewInstance(const QString& path) {
  StartInstanceWith(path.isEmpty() ? QStringList() : QStringList{path});
}

// Shows a line, counted from 1, of the given file. The cases are tried in turn: the file is
// already here; another copy shows it and comes to the front, without a jump; this window holds
// text, so a new copy gets the path and /JL; otherwise the file is loaded here. The jump after
// loading is made only if DocumentPath() shows that the file was taken.
void TLumoraEditor::OpenFileAtLine(const QString& path, std::size_t line) {
  const QString full = ExpandLongPathName(path);
  TEditor* e = editors_[0];
  auto jump = [e, line] {
    const auto& doc = e->Model().Document();
    e->Model().SetCaretRowCol(doc.FirstRowOfLine(std::min(line - 1, doc.LineCount() - 1)), 0);
    e->ScrollCaretIntoView();
    e->setFocus();
  };
  if (full == DocumentPath()) {
    jump();
    return;
  }
  if (ActivateInstanceWithFile(full)) return;
  if (document_->IsDocumentModified() || e->Model().TextLength() > 0) {
    // A window that shows text never loads another file.
    StartInstanceWith({QString("/JL=%1").arg(line), full});
    return;
  }
  document_->OpenDocument(full);
  if (DocumentPath() == full) jump();
}

void TLumoraEditor::StartInstanceWith(const QStringList& args) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A list of arguments, never a command line through a shell.
  const QString program = programPath_.isEmpty() ? QCoreApplication::applicationFilePath() : programPath_;
  const bool started = QProcess::startDetached(program, args);
  QApplication::restoreOverrideCursor();
  if (!started) {
    ShowMessage(TMessageKind::Error, U("新しいルモラを起動できませんでした。\r") + program);
  }
}

bool TLumoraEditor::ActivateInstanceWithFile(const QString& path) {
  return bus_->ActivatePeerWithCaption(CaptionFor(path));
}

// Dropping the returned QFuture does not wait for it, so the call returns before the other copies
// have answered.
void TLumoraEditor::NotifyOtherInstances(int message) { bus_->NotifyOthers(message); }

std::string TLumoraEditor::ClaimFolder() const {
  // Beside the sockets: every copy that can find this one finds its claims too.
  return bus_->IsListening() ? QFile::encodeName(QFileInfo(bus_->SocketPath()).absolutePath()).toStdString()
                             : std::string();
}

bool TLumoraEditor::ClaimFile(const QString& path, bool bringForward) {
  if (path.isEmpty() || path == U(kUntitled)) {
    claim_.Release();
    return true;
  }
  const std::string file = QFile::encodeName(path).toStdString();
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    std::string holder;
    const TFileClaim::TResult r = claim_.Claim(ClaimFolder(), file, bus_->SocketPath().toStdString(), &holder);
    if (r != TFileClaim::TResult::HeldByOther) return true;
    if (!bringForward) return false;
    // Another copy is opening the file or shows it: it comes forward instead.
    if (!holder.empty()) {
      for (const TPeer& p : bus_->CollectPeers()) {
        if (!p.self && p.socketPath.toStdString() == holder) {
          bus_->SendActivate(p);
          return false;
        }
      }
    }
    // A copy that holds the claim but cannot be reached (stopped, or out of
    // descriptors) keeps nobody from the file for long.
    if (waited.elapsed() > TInstanceBus::kAnswerMs * 10) return true;
    QThread::msleep(50);
  }
}

bool TLumoraEditor::OtherCopyShows(const QString& path) {
  if (claim_.HeldElsewhere(ClaimFolder(), QFile::encodeName(path).toStdString())) return true;
  for (const TPeer& p : bus_->CollectPeers()) {
    if (!p.self && p.caption == CaptionFor(path)) return true;
  }
  return false;
}

void TLumoraEditor::OnActivateRequested() {
  // Asked forward, this copy counts as the latest active also where the
  // desktop does not let it take the focus.
  bus_->MarkActive();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Answers a change made by another copy. ReloadRecentFiles and ResetMenus send no message
// themselves; the command that makes the change does, so a reset that arrives here is not echoed
// back.
void TLumoraEditor::OnInstanceMessage(int message) {
  if (message == MsgRecentFilesChanged) ReloadRecentFiles();
  if (message == MsgToolsChanged) tools_->Reload();
  if (message == MsgKeyboardChanged) keyboard_->LoadKeyboardSettings();
  if (message == MsgMenusReset) ResetMenus();
}

void TLumoraEditor::UpdateCaretStatus(TEditor* from) {
  const int column = from->CaretCol() + 1;
  // Line mode counts the line ends before the caret, otherwise wrapped rows are counted. With the
  // first line wrapped over three rows, the start of the second line reads 2 in line mode and 4
  // otherwise. Line mode holds only while the left bar is visible.
  const std::size_t line = from->Leftbar().Visible && from->Leftbar().NumberMode == editor::nmLine
                               ? from->CaretLineEndsBefore() + 1
                               : from->CaretRow() + 1;
  panels_[0]->setText(U(" 桁%1：行%2").arg(column).arg(line));
}

// Leaves out the code now in use: for Euc, KCodeEUC is disabled and the other four are enabled.
// Both JIS kinds share one command, and a kind with no command here enables all five. With
// available false all five are disabled.
void TLumoraEditor::UpdateReloadCommands(bool available, TCodeKind current) {
  const char* skip = nullptr;
  switch (current) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: skip = "KCodeJIS"; break;
    case TCodeKind::Euc: skip = "KCodeEUC"; break;
    case TCodeKind::Sjis: skip = "KcodeSJIS"; break;
    case TCodeKind::Unicode: skip = "KCodeUnicodeLE"; break;
    case TCodeKind::Utf: skip = "KCodeUTF8"; break;
    default: break;
  }
  for (const char* name : {"KcodeSJIS", "KCodeJIS", "KCodeEUC", "KCodeUnicodeLE", "KCodeUTF8"}) {
    actions_.value(name)->setEnabled(available && (skip == nullptr || qstrcmp(skip, name) != 0));
  }
  if (available) actions_.value("ReloadwithChar")->setEnabled(true);
}

void TLumoraEditor::SetCodePanelVisible(bool on) {
  codeTabs_->setVisible(on);
}

void TLumoraEditor::SetToolPanelVisible(bool on) { toolTabs_->setVisible(on); }

void TLumoraEditor::ShowAboutBox() {
  // The maker's addresses may be set in the settings file; the built-in ones
  // stand otherwise.
  TAboutBox box(QString::fromStdString(TMarlIniUnit::CurrentUserName()), QString::fromStdString(ini_.IniFileName()),
                QString::fromStdString(ini_.ReadHandSetting(THandSetting::WebPage)),
                QString::fromStdString(ini_.ReadHandSetting(THandSetting::MailAddress)), this);
  box.openUrl = [this](const QUrl& url) { desktop_->OpenUrl(url); };
  box.exec();
}

void TLumoraEditor::ShowHelpContents() {
  if (!QFileInfo(helpFile_).isFile()) {
    messages_->Beep();
    ShowMessage(TMessageKind::Information, helpFile_ + "\r" + U("が見つかりません"));
    return;
  }
  desktop_->OpenUrl(QUrl::fromLocalFile(helpFile_));
}

QWidget* TLumoraEditor::DialogParent() {
  if (splash_) splash_->hide();
  return this;
}

// Questions and messages pass through Confirm and ShowMessage so that the splash window is hidden
// first and cannot cover the box; neither shows it again afterwards.
TAnswer TLumoraEditor::Confirm(const QString& text, TButtons buttons) {
  if (splash_) splash_->hide();
  return messages_->Confirm(this, text, buttons);
}

void TLumoraEditor::ShowMessage(TMessageKind kind, const QString& text) {
  if (splash_) splash_->hide();
  messages_->Show(this, kind, text);
}

void TLumoraEditor::OnApplicationStateChanged(Qt::ApplicationState state) {
  // Only Lumora coming back to the front asks; the question's own box closing
  // does not, so Cancel means "ask again next time".
  if (state == Qt::ApplicationActive) QTimer::singleShot(0, this, [this] { CheckOutsideChange(); });
}

void TLumoraEditor::CheckOutsideChange() {
  // Not while a file is being read aside: the question waits for the next time.
  if (askingOutsideChange_ || starting_ || document_->Loading()) return;
  if (!document_->ChangedOutside()) return;
  askingOutsideChange_ = true;
  const TAnswer a = Confirm(U("編集中のファイルが，ほかのアプリケーションで変更されました。\r現在の変更を破棄して読み込み直しますか？"),
                            TButtons::OkCancel);
  askingOutsideChange_ = false;
  if (a != TAnswer::Ok) return;  // the stamp stays: the question comes again
  const std::size_t caret = editors_[0]->Model().CaretOffset();
  document_->LoadDocument(DocumentPath());
  if (caret <= editors_[0]->Model().TextLength()) editors_[0]->Model().SetCaretOffset(caret);
}

void TLumoraEditor::CloseEditorCommand() {
  // A large text left on the clipboard: offer to clear it. Whatever the
  // answer, the command goes on to close the window.
  if (editCommands_->ConfirmClearLargeClipboard()) QApplication::clipboard()->clear();
  // The lists live until the window really closes: a cancelled save question keeps them.
  if (close()) Panel<TInstantIndexPanel>()->ReleaseAnalysis();
}

void TLumoraEditor::OnJobRunningChanged(bool running) {
  // One long job at a time: the panels disable the commands that start one.
  stopButton_->setVisible(running);
}

// Settles the unsaved text before anything is torn down. Cancel keeps the window open, and so does
// Yes when SaveDocument returns false; No goes on with the text unsaved.
void TLumoraEditor::closeEvent(QCloseEvent* event) {
  if (document_->IsDocumentModified()) {
    const TAnswer a = Confirm(U("編集中のファイルを保存しますか？"), TButtons::YesNoCancel);
    if (a == TAnswer::Cancel || (a == TAnswer::Yes && !document_->SaveDocument())) {
      event->ignore();
      return;
    }
  }
  toolTabs_->setCurrentIndex(0);
  keyboard_->ClearDynamicShortcuts();
  // A failed save of the settings is shown but does not keep the window open, since the document
  // has been dealt with already.
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
  }
  SaveBarLayout();
  event->accept();
}

bool TLumoraEditor::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) bus_->MarkActive();
  return QMainWindow::event(event);
}

void TLumoraEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) bus_->SetMinimized(isMinimized());
  // A new desktop theme: the scheme's desktop colours are looked up again.
  if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) && colours_ &&
      !starting_) {
    colours_->ApplyBasicColours(colours_->CurrentPreset());
    colours_->LoadSyntaxColours(colours_->CurrentPreset());
  }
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
  document_->OpenDroppedFiles(paths);
  event->acceptProposedAction();
}

void TLumoraEditor::AddRecentFile(const QString& path) {
  // The newest first, each path once, seven at most; other copies hear of it.
  // A user who took the Reopen item out of the menu wants no history kept.
  if (!menuLayout_ || !menuLayout_->ReopenMenu()) return;
  if (settingsUnreadable_) return;
  try {
    // Read, changed and written under the settings lock: copies that open
    // files at the same moment each keep their entry.
    recentFiles_ = ini_.AddRecentFile(path.toStdString());
  } catch (const TFileError& e) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
  }
  RebuildRecentMenu();
}

// Used for a change of arrangement from the file, the dialog or a reset. The bars come first,
// since the steps after them work on the resulting menus; an open customize dialog is brought into
// line last.
void TLumoraEditor::ApplyBarLayout(const TBarLayout& layout) {
  menuLayout_->BuildBars(menuBar(), toolBar_, layout);
  tools_->WatchMenus(menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
  RebuildRecentMenu();
  if (customizeBars_) customizeBars_->SetLayout(layout);
}

const TBarLayout& TLumoraEditor::BarLayout() const { return menuLayout_->Layout(); }

TCustomizeBarsDialog* TLumoraEditor::CustomizeBars() const { return customizeBars_; }

// An open dialog is brought forward rather than created twice. It deletes itself on closing, so
// customizeBars_ has to be null after that for the next call to make a new one.
void TLumoraEditor::ShowCustomizeBars() {
  if (!customizeBars_) {
    customizeBars_ = new TCustomizeBarsDialog(BarLayout(), *this, customizeDialogs_, this);
    customizeBars_->setAttribute(Qt::WA_DeleteOnClose);
    connect(customizeBars_, &TCustomizeBarsDialog::LayoutChanged, this, &TLumoraEditor::ApplyBarLayout);
  }
  customizeBars_->show();
  customizeBars_->raise();
  customizeBars_->activateWindow();
}

// Sends nothing to other copies; callers do that, because OnInstanceMessage also ends up here. The
// recent list is emptied before ApplyBarLayout, which refills its menus from recentFiles_. The bar
// layout file is written by SaveBarLayout, not here.
void TLumoraEditor::ResetMenus() {
  usage_.clear();
  runs_ = 0;
  recentFiles_.fill(std::string());
  WriteRecentFiles();
  ApplyBarLayout(BuiltInLayout());  // with the emptied recent-file menus
}

void TLumoraEditor::WriteRecentFiles() {
  if (settingsUnreadable_) return;
  try {
    ini_.WriteRecentFiles(recentFiles_);
  } catch (const TFileError& e) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(e.what()));
  }
}

void TLumoraEditor::ReloadRecentFiles() {
  if (ini_.IniExists()) recentFiles_ = ini_.ReadRecentFiles();
  RebuildRecentMenu();
}

void TLumoraEditor::RebuildRecentMenu() {
  if (!menuLayout_) return;
  for (QMenu* menu : {menuLayout_->ReopenMenu(), menuLayout_->OpenButtonMenu()}) {
    if (!menu) continue;
    menu->clear();
    for (const auto& f : recentFiles_) {
      if (f.empty()) break;  // the list ends at its first gap
      // The path is the item's data; its caption only shows it ("&" would mark an accelerator).
      QString shown = QString::fromStdString(f).replace('&', "&&");
      // A line break in a file name would break the item in two.
      for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QChar(0x21B5);
      }
      QAction* item = menu->addAction(shown);
      item->setData(QString::fromStdString(f));
      item->setIcon(QIcon::fromTheme("document-open-recent"));
      connect(item, &QAction::triggered, this, [this, item] { document_->OpenDocument(item->data().toString()); });
    }
  }
}

}  // namespace lumora::app
