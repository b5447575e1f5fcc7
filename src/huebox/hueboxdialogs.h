// Huebox's dialog seam: its questions and messages go through here, so that
// the tests answer them and see what was asked.
#pragma once

#include <QString>

class QWidget;

namespace lumora::huebox {

enum class TCloseAnswer { Save, Discard, Stay };

class THueboxDialogs {
 public:
  virtual ~THueboxDialogs() = default;
  // Unsaved changes when the window closes. A box closed without an answer
  // (Esc, the close button) is Stay.
  virtual TCloseAnswer AskSaveChanges(QWidget* parent, const QString& text) = 0;
  virtual void Error(QWidget* parent, const QString& text) = 0;
  virtual void Warning(QWidget* parent, const QString& text) = 0;
};

class TQtHueboxDialogs : public THueboxDialogs {
 public:
  TCloseAnswer AskSaveChanges(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  void Warning(QWidget* parent, const QString& text) override;
};

}  // namespace lumora::huebox
