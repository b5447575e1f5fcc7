// Every question, message and file chooser the main window shows goes through
// here, so that the tests can answer them and see what was asked.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lumora::app {

enum class TMsgKind { Information, Warning, Error, Confirmation };
enum class TButtons { Ok, OkCancel, YesNo, YesNoCancel, Yes };
enum class TAnswer { Ok, Cancel, Yes, No };

struct TSaveFileOptionChoice {
  int code = 0;      // RGKCode item
  int lineEnd = 0;   // RGCRLF item
  int saveType = 0;  // RGSaveType item: 0 overwrite, 1 save as
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  virtual TAnswer Ask(QWidget* parent, TMsgKind kind, const QString& text, TButtons buttons) = 0;
  virtual void Beep() = 0;
  // Empty when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter, int filterIndex) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) = 0;
  // The code and line-end dialog: false when cancelled.
  virtual bool SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                              TSaveFileOptionChoice& choice) = 0;
};

// The real dialogs.
class TQtDialogs : public TDialogs {
 public:
  TAnswer Ask(QWidget* parent, TMsgKind kind, const QString& text, TButtons buttons) override;
  void Beep() override;
  QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter, int filterIndex) override;
  QString SaveFileName(QWidget* parent, const QString& proposed, const QString& filter) override;
  bool SaveFileOption(QWidget* parent, const QString& codeName, const QString& lineEndName,
                      TSaveFileOptionChoice& choice) override;
};

// "a|b|c|d" filter lists in the Windows form to Qt's "a (b);;c (d)" form; the
// descriptions already name their patterns.
QString QtFilter(const QString& windowsFilter, int index, QString* selected);

}  // namespace lumora::app
