// The insert commands of the main editor: thirty fixed phrases ("定型句") read
// from teikei.txt, today's date, the current time and a month calendar pasted
// as a box. Each inserts at Editor1's caret, whatever control has the focus,
// as one undoable step.
#pragma once

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <string>

#include "core/commands/datetext.h"

class QAction;
class QFileSystemWatcher;
class QMenu;
class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TCommandDialogs;

class TPhraseCommands : public QObject {
  Q_OBJECT
 public:
  TPhraseCommands(editor::TEditor* editor1, TCommandDialogs& dialogs, QWidget* window);

  // T1..T30, InsPhrases (the submenu of T1..T16 and Sonota), Sonota (the
  // submenu of T17..T30), InsertDate, InsertTime, InsertCalendar.
  void AddCommands(TCommandSink& sink);
  // Reads the phrase file at path into the phrase commands (no file: they keep
  // "T1".."T30" and stay shown).
  void LoadPhrases(const std::string& path);
  // Reads the user's own teikei.txt when there is one, else the shipped one,
  // and reads it again whenever either changes, or the user's own appears.
  void LoadPhraseFiles(const std::string& userFolder, const std::string& programDir);
  // The file the phrases were last read from.
  const std::string& PhraseFile() const { return phraseFile_; }
  // EditPhraseFile: the user's own phrase file (copied from the shipped one
  // first) opened by openInNewCopy.
  void EditPhraseFile();
  std::function<void(const QString& path)> openInNewCopy;
  // Where a failure to make the personal file is said.
  std::function<void(const QString& message)> showError;

  // What phrase command n (1..30) inserts.
  QString Phrase(int n) const;
  void InsertPhrase(int n);  // Teikei1Execute
  void InsertDate();
  void InsertTime();
  void InsertCalendar();

  // Where "now" comes from (the tests set a fixed moment).
  void SetClock(std::function<TLocalDateTime()> clock) { clock_ = std::move(clock); }

 signals:
  // Editor1's text changed by one of the commands: the edit commands refresh.
  void Inserted();

 private:
  void Insert(const std::string& text);

  editor::TEditor* editor1_;
  TCommandDialogs& dialogs_;
  QWidget* window_;
  std::array<QAction*, 30> phraseActions_{};
  QAction* sonota_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  std::string userFolder_, programDir_, phraseFile_;
  QString phraseStamp_;  // size and time of the file read
  std::function<TLocalDateTime()> clock_ = CurrentLocalDateTime;
};

}  // namespace lumora::app
