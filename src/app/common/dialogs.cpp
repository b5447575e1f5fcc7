#include "app/common/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/common/uilanguage.h"
#include "app/common/uitext.h"

namespace lumora::app {
namespace {

TAnswer RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, TButtons buttons) {
  QMessageBox::StandardButtons b;
  switch (buttons) {
    case TButtons::Ok: b = QMessageBox::Ok; break;
    case TButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case TButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case TButtons::Yes: b = QMessageBox::Yes; break;
  }
  QString shown = text;
  shown.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(icon, title, shown, b, parent);
  // Esc and the close button answer Cancel where the box has one, so that a
  // question guarding unsaved work is never answered "No" by closing it.
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) return TAnswer::Cancel;
  if (clicked == box.button(QMessageBox::Ok)) return TAnswer::Ok;
  if (clicked == box.button(QMessageBox::Yes)) return TAnswer::Yes;
  if (clicked == box.button(QMessageBox::No)) return TAnswer::No;
  return TAnswer::Cancel;
}

}  // namespace

TAnswer TQtMessageDialogs::Confirm(QWidget* parent, const QString& text, TButtons buttons) {
  return RunBox(parent, QMessageBox::Question, ui::U("確認"), ui::UiMessage(text), buttons);
}

void TQtMessageDialogs::Show(QWidget* parent, TMessageKind kind, const QString& text, TButtons buttons) {
  switch (kind) {
    case TMessageKind::Warning: RunBox(parent, QMessageBox::Warning, ui::U("警告"), ui::UiMessage(text), buttons); break;
    case TMessageKind::Error: RunBox(parent, QMessageBox::Critical, ui::U("エラー"), ui::UiMessage(text), buttons); break;
    default: RunBox(parent, QMessageBox::Information, ui::U("ルモラ"), ui::UiMessage(text), buttons); break;
  }
}

void TQtMessageDialogs::Beep() { QApplication::beep(); }

}  // namespace lumora::app
