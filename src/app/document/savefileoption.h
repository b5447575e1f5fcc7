// The dialog that asks for the character code and line end of a save.
#pragma once

#include <QDialog>

#include "app/document/documentdialogs.h"
#include "core/document/kanjicode.h"

class QRadioButton;
class QLabel;
class QButtonGroup;

namespace lumora::app {

// Between the dialog's items and the kinds.
int CodeItemFor(TCodeKind saveCode);          // JIS83/JIS78 1, EUC 2, Unicode 3, UTF 4, else 0
int LineEndItemFor(TLineEndKind saveLineEnd);  // CR 1, LF 2, else 0
TCodeKind CodeKindOfItem(int item);
TLineEndKind LineEndKindOfItem(int item);

class TSaveFileOption : public QDialog {
  Q_OBJECT
 public:
  explicit TSaveFileOption(QWidget* parent = nullptr);
  void SetCurrent(const QString& codeName, const QString& lineEndName);
  void SetChoice(const TSaveFileOptionChoice& choice);
  TSaveFileOptionChoice Choice() const;

 private:
  QButtonGroup* RGKCode;
  QButtonGroup* RGCRLF;
  QButtonGroup* RGSaveType;
  QLabel* codeLabel_;
  QLabel* lineEndLabel_;
};

}  // namespace lumora::app
