#include "app/commands/phrasecommands.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>

#include "app/commands/calendardialog.h"
#include "app/commands/commanddialogs.h"
#include "app/commands/commandentries.h"
#include "core/commands/phrases.h"
#include "core/document/safewrite.h"
#include "editor/view/teditor.h"

namespace lumora::app {

namespace {

// Size and time of a file: what tells whether the phrases must be read again.
QString FileStamp(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return QString::number(info.size()) + "|" + info.lastModified().toString(Qt::ISODateWithMs);
}

}  // namespace

TPhraseCommands::TPhraseCommands(editor::TEditor* editor1, TCommandDialogs& dialogs, QWidget* window)
    : QObject(window), editor1_(editor1), dialogs_(dialogs), window_(window) {}

void TPhraseCommands::AddCommands(TCommandSink& sink) {
  auto* first = new QMenu(window_);
  auto* rest = new QMenu(window_);
  const TPhraseMenu builtIn = BuiltInPhraseMenu();
  for (const TCommandEntry& entry : PhraseActions()) {
    QAction* a = AddCommandEntry(sink, entry);
    const int n = entry.tag;
    if (n >= 1 && n <= kPhraseCount) {
      phraseActions_[static_cast<std::size_t>(n - 1)] = a;
      // The phrase itself rides in the data: the caption doubles "&" and
      // flattens tabs so that the menu shows them.
      a->setData(QString::fromStdString(builtIn.phrases[static_cast<std::size_t>(n - 1)]));
      (n <= kPhrasesInFirstMenu ? first : rest)->addAction(a);
      connect(a, &QAction::triggered, this, [this, n] { InsertPhrase(n); });
    } else if (entry.name == "Sonota") {
      sonota_ = a;
      a->setMenu(rest);
      first->addAction(a);
    } else if (entry.name == "InsPhrases") {
      a->setMenu(first);
    } else if (entry.name == "InsertDate") {
      connect(a, &QAction::triggered, this, &TPhraseCommands::InsertDate);
    } else if (entry.name == "InsertTime") {
      connect(a, &QAction::triggered, this, &TPhraseCommands::InsertTime);
    } else if (entry.name == "InsertCalendar") {
      connect(a, &QAction::triggered, this, &TPhraseCommands::InsertCalendar);
    } else if (entry.name == "EditPhraseFile") {
      connect(a, &QAction::triggered, this, &TPhraseCommands::EditPhraseFile);
      first->addSeparator();
      first->addAction(a);
    }
  }
}

void TPhraseCommands::LoadPhrases(const std::string& path) {
  // The qualification is needed, as the method's own name hides the free function.
  const TPhraseMenu menu = lumora::LoadPhrases(path);
  for (std::size_t i = 0; i < phraseActions_.size(); ++i) {
    QAction* a = phraseActions_[i];
    const QString phrase = QString::fromStdString(menu.phrases[i]);
    a->setData(phrase);
    a->setText(QString::fromStdString(PhraseMenuCaption(menu.phrases[i])));
    // The hint gets runs of white space, tabs included, reduced to single spaces. The data set
    // above keeps the phrase unchanged for inserting.
    a->setStatusTip(phrase.simplified());
    a->setVisible(menu.visible[i]);
  }
  sonota_->setVisible(menu.sonotaVisible);
}

void TPhraseCommands::LoadPhraseFiles(const std::string& userFolder, const std::string& programDir) {
  userFolder_ = userFolder;
  programDir_ = programDir;
  phraseFile_ = PhraseFilePath(userFolder, programDir);
  phraseStamp_ = FileStamp(phraseFile_);
  LoadPhrases(phraseFile_);
  if (!watcher_) {
    watcher_ = new QFileSystemWatcher(this);
    const auto reload = [this] {
      // Every save of the settings changes the folder: read again only when
      // the phrase file itself is another or has changed.
      const std::string path = PhraseFilePath(userFolder_, programDir_);
      if (path == phraseFile_ && FileStamp(path) == phraseStamp_) return;
      LoadPhraseFiles(userFolder_, programDir_);
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, reload);
    // The folder tells when the personal file appears, or an editor saves it
    // by putting a new file in its place.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, reload);
  }
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  if (QFileInfo::exists(QString::fromStdString(phraseFile_))) watcher_->addPath(QString::fromStdString(phraseFile_));
  if (!userFolder.empty() && QFileInfo(QString::fromStdString(userFolder)).isDir())
    watcher_->addPath(QString::fromStdString(userFolder));
}

void TPhraseCommands::EditPhraseFile() {
  try {
    const std::string personal = PreparePersonalPhraseFile(userFolder_, programDir_);
    if (phraseFile_ != personal) LoadPhraseFiles(userFolder_, programDir_);
    if (openInNewCopy) openInNewCopy(QString::fromStdString(personal));
  } catch (const TFileError& e) {
    if (showError) showError(QString::fromStdString(e.what()));
  }
}

QString TPhraseCommands::Phrase(int n) const {
  if (n < 1 || n > kPhraseCount) return {};
  return phraseActions_[static_cast<std::size_t>(n - 1)]->data().toString();
}

void TPhraseCommands::Insert(const std::string& text) {
  editor1_->setFocus();
  editor1_->ReplaceSelection(text);
  emit Inserted();
}

// Each phrase is inserted with a line break after it, so the caret ends up on the next line. Date
// and time go in without one.
void TPhraseCommands::InsertPhrase(int n) { Insert(Phrase(n).toStdString() + "\r\n"); }

void TPhraseCommands::InsertDate() {
  const TLocalDateTime now = clock_();
  Insert(FormatLongDate(now.year, now.month, now.day));
}

void TPhraseCommands::InsertTime() {
  const TLocalDateTime now = clock_();
  Insert(FormatLongTime(now.hour, now.minute, now.second));
}

void TPhraseCommands::InsertCalendar() {
  const TLocalDateTime now = clock_();
  TCalendar dialog(QDate(now.year, now.month, now.day), window_);
  if (dialogs_.Run(dialog) && !dialog.Lines().empty()) {
    std::string text;
    for (const std::string& line : dialog.Lines()) text += line + "\r\n";
    editor1_->setFocus();
    editor::EditorModel& model = editor1_->Model();
    const editor::RowInfo row = model.Row(model.CaretRow());
    if (model.WordWrap() && !(row.start == 0 && row.endsLine)) {
      // A box over the display rows of a wrapped paragraph would cut the
      // paragraph apart: the calendar goes in as whole lines before it.
      const std::size_t lineStart = model.Document().LineStart(row.line);
      model.Select(lineStart, lineStart);
      editor1_->ReplaceSelection(text);
    } else {
      model.PasteBox(text);
    }
    editor1_->ScrollCaretIntoView();
    editor1_->Refresh();
  }
  // Cancel inserts nothing, but the commands' states follow all the same.
  emit Inserted();
}

}  // namespace lumora::app
