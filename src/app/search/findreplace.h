// Find and replace on the main editor: the dialogs TFormSearch and
// TFormReplace, the remembered strings, histories and option set, and the
// commands Search, ForwardSearch, BackSearch and Replace. The matching is the
// editing control's own; this side chooses what to search for, asks, and runs
// the replace loop.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

#include "editor/model/search.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;

// The find dialog. Its controls are public so that the window fills and reads
// them and the tests drive them.
class TFormSearch : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSearch(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* chkMatchCase = nullptr;
  QCheckBox* chkWholeWord = nullptr;
  QCheckBox* chkNoMatchZenkaku = nullptr;
  QCheckBox* chkIncludeCRLF = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

  // The direction group's chosen item: 0 "後方(&B)", 1 "前方(&D)".
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The boxes and the direction from an option set, and the option set they
  // make (IncludeCRLF and IncludeSpace go together).
  void ShowOptions(editor::SearchOptions options);
  editor::SearchOptions ChosenOptions() const;

 protected:
  TFormSearch(bool replace, QWidget* parent);
  // Centred on the screen, not on the window.
  void showEvent(QShowEvent* event) override;
  // The OK and すべて置換 buttons: every combo box with text puts it on top of
  // its list, then the dialog closes with result.
  void TakeEntries(int result);
  QList<QComboBox*> entries_;
  QGridLayout* entryGrid_ = nullptr;    // labels and combo boxes
  QVBoxLayout* buttonColumn_ = nullptr;

 private:
  void Build();
  QButtonGroup* direction_ = nullptr;
};

// The replace dialog: the find dialog with the replacement, the confirmation
// box and "すべて置換(&A)".
class TFormReplace : public TFormSearch {
  Q_OBJECT
 public:
  // The modal result of "すべて置換(&A)".
  static constexpr int kAll = 2;
  explicit TFormReplace(QWidget* parent = nullptr);

  QLabel* Label2 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QCheckBox* chkReplaceConfirm = nullptr;
  QPushButton* btnAll = nullptr;

  // The dialog-only flags: ReplaceOne after OK, ReplaceAll after すべて置換;
  // cleared whenever the dialog is shown.
  editor::SearchOptions ReplaceFlags() const { return replaceFlags_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  editor::SearchOptions replaceFlags_ = 0;
};

// The newest entry on top of a history: the first equal entry (exact
// comparison) leaves, and the list keeps at most max entries.
void AddToHistory(QStringList& history, const QString& entry, int max = 32);

enum class TReplaceAnswer { Yes, No, Cancel, All };

// Where the replace question stands: above the caret's row, or below it when
// there is no room above; just right of the caret, pulled left when it would
// leave the screen. caret: the caret's top-left corner on the screen.
QPoint ReplaceQuestionPosition(QPoint caret, QSize box, int rowHeight, const QRect& screen);

// The search subsystem's dialog seam, so that the tests can answer.
class TSearchDialogs {
 public:
  virtual ~TSearchDialogs() = default;
  // Shows TFormSearch or TFormReplace modally and answers its result
  // (QDialog::Accepted, QDialog::Rejected or TFormReplace::kAll).
  virtual int Run(QDialog& dialog) = 0;
  // The replace question with Yes, No, Cancel and All beside the caret; a box
  // closed without an answer (Esc, the close button) answers Cancel.
  virtual TReplaceAnswer AskReplace(QWidget* parent, const QString& text, QPoint caret, int rowHeight) = 0;
};

class TQtSearchDialogs : public TSearchDialogs {
 public:
  int Run(QDialog& dialog) override;
  TReplaceAnswer AskReplace(QWidget* parent, const QString& text, QPoint caret, int rowHeight) override;
};

class TFindReplace : public QObject {
  Q_OBJECT
 public:
  // dialogs null: the real ones.
  TFindReplace(editor::TEditor* editor1, TMessageDialogs& messages, TSearchDialogs* dialogs, QWidget* window);
  ~TFindReplace() override;

  void AddCommands(TCommandSink& sink);

  // The one option set of the window; the instant index panel's next and
  // previous buttons search with it too.
  editor::SearchOptions& Options() { return options_; }
  const QString& SearchText() const { return searchText_; }
  const QString& ReplaceText() const { return replaceText_; }
  const QStringList& SearchHistory() const { return searchHistory_; }
  const QStringList& ReplaceHistory() const { return replaceHistory_; }

  bool ShowSearchDialog();
  bool ShowReplaceDialog();
  // Searches Editor1 for SearchText; says so when nothing is found.
  bool FindNext();
  // Replaces the hit by ReplaceText; searching backward, the caret goes
  // before the inserted text.
  void ReplaceHit();

  // The commands.
  void Search();
  void ForwardSearch() { SearchAgain(true); }
  void BackSearch() { SearchAgain(false); }
  void Replace();

 signals:
  // A command moved the selection or changed the text: the edit commands follow.
  void Done();

 private:
  void SearchAgain(bool forward);
  // The not-found message.
  void SayNotFound();
  // The selected text of Editor1, or the word at its caret.
  QString SelectionOrWord() const;
  void ReplaceLoop();
  TReplaceAnswer Ask();

  editor::TEditor* editor1_;
  TMessageDialogs& messages_;
  std::unique_ptr<TSearchDialogs> ownDialogs_;
  TSearchDialogs* dialogs_;
  QWidget* window_;

  editor::SearchOptions options_ = editor::SearchOption::Forward;
  QString searchText_;
  QString replaceText_;
  QStringList searchHistory_;
  QStringList replaceHistory_;
};

}  // namespace lumora::app
