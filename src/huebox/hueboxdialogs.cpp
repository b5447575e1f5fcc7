/*
 * Puts Huebox's questions and messages on screen as modal Qt message boxes, with the window title
 * and the text passed through the UI language helpers, and turns the button pressed into a
 * TCloseAnswer.
 */
#include "huebox/hueboxdialogs.h"

#include <QMessageBox>

#include "app/common/uilanguage.h"
#include "app/common/uitext.h"

namespace lumora::huebox {

TCloseAnswer TQtHueboxDialogs::AskSaveChanges(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, ui::U("エディタ色設定"), ui::UiMessage(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return TCloseAnswer::Save;
    case QMessageBox::No: return TCloseAnswer::Discard;
    // Esc and the box's close button count as Cancel and land here.
    default: return TCloseAnswer::Stay;
  }
}

void TQtHueboxDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, ui::U("エディタ色設定"), ui::UiMessage(text));
}

void TQtHueboxDialogs::Warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, ui::U("エディタ色設定"), ui::UiMessage(text));
}

}  // namespace lumora::huebox
