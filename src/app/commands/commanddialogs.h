// The editing commands' dialog seam: the calendar and tool dialogs and the
// program chooser of the tool dialog are shown through here, so that the tests
// answer them on the real widgets.
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace lumora::app {

class TCommandDialogs {
 public:
  virtual ~TCommandDialogs() = default;
  // Shows a dialog (TCalendar, TToolSet) modally; true when it was accepted.
  virtual bool Run(QDialog& dialog) = 0;
  // The program chooser of a tool row; empty when cancelled.
  virtual QString ProgramFileName(QWidget* parent, const QString& filter) = 0;
};

class TQtCommandDialogs : public TCommandDialogs {
 public:
  bool Run(QDialog& dialog) override;
  QString ProgramFileName(QWidget* parent, const QString& filter) override;
};

}  // namespace lumora::app
