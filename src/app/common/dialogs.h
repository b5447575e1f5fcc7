// The shell's dialog seam: every question and message the main window shows
// goes through here, so that the tests can answer them and see what was asked.
// Each subsystem has a seam of its own (the document's file choosers are in
// app/document/documentdialogs.h).
#pragma once

#include <QString>

#include "core/document/marlfileunit.h"

class QFileDialog;
class QWidget;

namespace lumora::app {

enum class TButtons { Ok, OkCancel, YesNo, YesNoCancel, Yes };
// Cancel also stands for a box closed without an answer (Esc, the close
// button): never for Yes or No.
enum class TAnswer { Ok, Cancel, Yes, No };

class TMessageDialogs {
 public:
  virtual ~TMessageDialogs() = default;
  // A confirmation (question icon) with a choice of buttons.
  virtual TAnswer Confirm(QWidget* parent, const QString& text, TButtons buttons) = 0;
  // A message of the given kind (information, warning or error) with its buttons.
  virtual void Show(QWidget* parent, TMessageKind kind, const QString& text, TButtons buttons = TButtons::Ok) = 0;
  virtual void Beep() = 0;
};

// The real message boxes.
class TQtMessageDialogs : public TMessageDialogs {
 public:
  TAnswer Confirm(QWidget* parent, const QString& text, TButtons buttons) override;
  void Show(QWidget* parent, TMessageKind kind, const QString& text, TButtons buttons) override;
  void Beep() override;
};

// Qt's own file dialog opens with its size, type and date columns cut at
// their first width: they get room for their texts, the name column the
// rest, and the dialog room for all four. The desktop's own dialog is left
// as it is.
void FitFileDialog(QFileDialog& dialog);

}  // namespace lumora::app
