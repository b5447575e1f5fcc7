// The general settings' dialog seam: the settings dialog itself, the editor's
// property dialog it opens, and the program chooser of the browser fields, so
// that the tests can answer them.
#pragma once

#include <QString>

class QWidget;

namespace lumora::editor {
class TEditorProp;
}

namespace lumora::app {

class TFormSetting;

class TSettingsDialogs {
 public:
  virtual ~TSettingsDialogs() = default;
  // Shows the dialog modally: true when it closed with OK.
  virtual bool Run(TFormSetting& form) = 0;
  // The editor's property dialog on prop; true when the user confirmed it,
  // prop then holding the choice.
  virtual bool EditEditorProp(QWidget* parent, editor::TEditorProp& prop) = 0;
  // A program file, starting in folder; empty when cancelled.
  virtual QString ProgramFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
};

class TQtSettingsDialogs : public TSettingsDialogs {
 public:
  bool Run(TFormSetting& form) override;
  bool EditEditorProp(QWidget* parent, editor::TEditorProp& prop) override;
  QString ProgramFileName(QWidget* parent, const QString& folder, const QString& filter) override;
};

}  // namespace lumora::app
