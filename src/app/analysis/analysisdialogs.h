// The analysis panel's dialog seam: its dialogs are shown through here, so
// that the tests can answer them on the real widgets.
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace lumora::app {

class TAnalysisDialogs {
 public:
  virtual ~TAnalysisDialogs() = default;
  // Shows a dialog of the panel (TFormRepSetting, TFormquickMap) modally; true
  // when it was accepted.
  virtual bool Run(QDialog& dialog) = 0;
  // The chooser of the statistics file: folder and name to start from, filter
  // in the "description|patterns|..." form with the entry shown first. Empty
  // when cancelled.
  virtual QString StatisticsFileName(QWidget* parent, const QString& folder, const QString& fileName,
                                     const QString& filter, int filterIndex) = 0;
  // The file of the sonar picture, offered under the name proposed (no
  // filter). Empty when cancelled.
  virtual QString SonarFileName(QWidget* parent, const QString& proposed) = 0;
};

class TQtAnalysisDialogs : public TAnalysisDialogs {
 public:
  bool Run(QDialog& dialog) override;
  QString StatisticsFileName(QWidget* parent, const QString& folder, const QString& fileName,
                             const QString& filter, int filterIndex) override;
  QString SonarFileName(QWidget* parent, const QString& proposed) override;
};

}  // namespace lumora::app
