// The dialog that asks for the character code and line end of a save.
#pragma once

#include <QDialog>

#include "app/document/documentdialogs.h"
#include "core/document/kanjicode.h"
#include "core/document/marlfileunit.h"

class QRadioButton;
class QLabel;
class QButtonGroup;

namespace lumora::app {

// Between the dialog's items and the kinds.
// JIS83/JIS78 1, EUC 2, Unicode 3, UTF 4 (with a byte-order mark) or 5
// (without), else 0.
int CodeItemFor(TCodeKind saveCode, bool utf8WithoutBom = false);
int LineEndItemFor(TLineEndKind saveLineEnd);  // CR 1, LF 2, else 0
TCodeKind CodeKindOfItem(int item);
// Item 4 writes a byte-order mark, item 5 none; the others leave it to the file.
TUtf8Bom Utf8BomOfItem(int item);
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
