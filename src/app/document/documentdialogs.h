// The document's dialog seam: the file choosers and the code and line-end
// dialog, so that the tests can answer them.
#pragma once

#include <QString>

class QWidget;

namespace lumora::app {

struct TSaveFileOptionChoice {
  int code = 0;      // RGKCode item
  int lineEnd = 0;   // RGCRLF item
  int saveType = 0;  // RGSaveType item: 0 overwrite, 1 save as
};

class TDocumentDialogs {
 public:
  virtual ~TDocumentDialogs() = default;
  // Empty when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter, int filterIndex) = 0;
  // The same with a title of its own (the imports); by default the one above.
  virtual QString OpenFileNameTitled(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter) {
    (void)title;
    return OpenFileName(parent, folder, filter, 0);
  }
  virtual QString SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) = 0;
  // The code and line-end dialog: false when cancelled.
  virtual bool SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                              TSaveFileOptionChoice& choice) = 0;
  // The file "PDF に書き出し…" writes, proposed as proposed; empty when cancelled.
  virtual QString PdfFileName(QWidget* parent, const QString& proposed);
};

class TQtDocumentDialogs : public TDocumentDialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter, int filterIndex) override;
  QString OpenFileNameTitled(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) override;
  bool SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                      TSaveFileOptionChoice& choice) override;
};

// "a|b|c|d" filter lists in the Windows form to Qt's ";;"-joined form. A
// description that already ends with its patterns in parentheses keeps them
// (in the form Qt reads); otherwise the patterns are added. selected gets the
// entry at index.
QString QtFilter(const QString& windowsFilter, int index, QString* selected);
// Qt's open-file dialog with a title, a folder to start in and a filter in the
// Windows form (its first entry shown).
QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder, const QString& windowsFilter);

}  // namespace lumora::app
