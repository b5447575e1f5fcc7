#include "huebox/hueboxdialogs.h"

#include <QMessageBox>

namespace lumora::huebox {

TCloseAnswer TQtHueboxDialogs::AskSaveChanges(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8("エディタ色設定"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return TCloseAnswer::Save;
    case QMessageBox::No: return TCloseAnswer::Discard;
    default: return TCloseAnswer::Stay;
  }
}

void TQtHueboxDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QString::fromUtf8("エディタ色設定"), text);
}

void TQtHueboxDialogs::Warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QString::fromUtf8("エディタ色設定"), text);
}

}  // namespace lumora::huebox
