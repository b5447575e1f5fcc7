// The search panels' dialog seam: the word-group file chooser and the folder
// or file chooser of the cross-file search, so that the tests can answer them.
#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace lumora::app {

inline constexpr const char* kWordGroupFilter = "語群ファイル(*.txt;*.csv)|*.txt;*.csv";
inline constexpr const char* kSearchFolderTitle = "検索フォルダ／ファイルの選択";

class TSearchToolDialogs {
 public:
  virtual ~TSearchToolDialogs() = default;
  // An existing file, starting in folder; filter in the "description|patterns"
  // form. Empty when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) = 0;
  // A folder, or a file inside it, starting at start. Empty when cancelled.
  virtual QString FolderOrFile(QWidget* parent, const QString& title, const QString& start) = 0;
};

// A folder chooser that lists files too and takes a chosen file as well as a
// folder (Qt's own dialog, the platform's cannot do both).
class TFolderOrFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  TFolderOrFileDialog(QWidget* parent, const QString& title, const QString& start);
  // The folder or file chosen (after exec() returned Accepted).
  QString Chosen() const;

 public slots:
  void accept() override;

 private:
  QString file_;
};

class TQtSearchToolDialogs : public TSearchToolDialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
  QString FolderOrFile(QWidget* parent, const QString& title, const QString& start) override;
};

}  // namespace lumora::app
