// The control's own property dialog: font and size, the nine colours, marks,
// ruler, left bar, margins, wrap and caret options. It edits a copy of a
// TEditorProp; the caller applies the copy when the user confirms.
#pragma once

#include <QDialog>

#include <functional>
#include <map>

#include "editor/view/teditorprop.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

namespace lumora::editor {

class TEditorPropDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TEditorPropDialog(const TEditorProp& prop, QWidget* parent = nullptr);
  // The properties as the controls now show them.
  TEditorProp Prop() const;

  // Opens the dialog on a copy of the control's properties and applies the
  // copy when the user confirms; true then.
  static bool Edit(TEditor& editor, QWidget* parent = nullptr);

  // How a colour is picked (a colour dialog); tests put their answer here.
  static std::function<QColor(const QColor& initial, QWidget* parent)> pickColor;

 private:
  QCheckBox* Check(const char* name, const QString& caption, bool on);
  QSpinBox* Spin(const char* name, int lo, int hi, int value);
  void ShowColor(QPushButton* button, const QColor& c);

  TEditorProp base_;
  QFontComboBox* fontName_;
  QSpinBox* fontSize_;
  QComboBox* numberMode_;
  std::map<QString, QCheckBox*> checks_;
  std::map<QString, QSpinBox*> spins_;
  std::map<QString, QPushButton*> colorButtons_;
  std::map<QString, QColor> colors_;
};

}  // namespace lumora::editor
