/*
 * Builds the dialog that asks for the character code and line end of a save, and converts between
 * its radio buttons and the document's kinds. The button ids join the two halves: each group
 * numbers its buttons by their place in the caption list, and the functions below count on those
 * same numbers. Kinds become ids on the way in through SetChoice, and the ids read by Choice
 * become kinds again on the way out.
 */
#include "app/document/savefileoption.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/common/uitext.h"

namespace lumora::app {

// JIS78 shares item 1 with JIS83, so it comes back from CodeKindOfItem as Jis83. The flag matters
// for Utf alone.
int CodeItemFor(TCodeKind saveCode, bool utf8WithoutBom) {
  switch (saveCode) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: return 1;
    case TCodeKind::Euc: return 2;
    case TCodeKind::Unicode: return 3;
    case TCodeKind::Utf: return utf8WithoutBom ? 5 : 4;
    default: return 0;
  }
}

int LineEndItemFor(TLineEndKind saveLineEnd) {
  switch (saveLineEnd) {
    case TLineEndKind::Cr: return 1;
    case TLineEndKind::Lf: return 2;
    default: return 0;
  }
}

TCodeKind CodeKindOfItem(int item) {
  static const TCodeKind kinds[] = {TCodeKind::Sjis, TCodeKind::Jis83, TCodeKind::Euc, TCodeKind::Unicode,
                                    TCodeKind::Utf, TCodeKind::Utf};
  // Items 4 and 5 both give Utf, so the byte-order mark has to be asked of Utf8BomOfItem as well.
  // An id outside 0 to 5, such as the -1 of a group with nothing checked, falls back to Shift_JIS.
  return item >= 0 && item < 6 ? kinds[item] : TCodeKind::Sjis;
}

TUtf8Bom Utf8BomOfItem(int item) {
  return item == 4 ? TUtf8Bom::With : item == 5 ? TUtf8Bom::Without : TUtf8Bom::AsFile;
}

TLineEndKind LineEndKindOfItem(int item) {
  static const TLineEndKind kinds[] = {TLineEndKind::CrLf, TLineEndKind::Cr, TLineEndKind::Lf};
  return item >= 0 && item < 3 ? kinds[item] : TLineEndKind::CrLf;
}

namespace {
QButtonGroup* RadioGroup(QWidget* owner, QGroupBox* box, const QStringList& items) {
  auto* group = new QButtonGroup(owner);
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  // One button is checked from the start, so checkedId gives a real item and not -1. The list must
  // not be empty, since button(0) would then be null.
  group->button(0)->setChecked(true);
  return group;
}
}  // namespace

TSaveFileOption::TSaveFileOption(QWidget* parent) : QDialog(parent) {
  setObjectName("TSaveFileOption");
  setWindowTitle(ui::U("漢字コード/改行コード指定保存"));
  auto* kcode = new QGroupBox(ui::U("漢字コード"), this);
  // The order of the captions fixes the ids: a new one put in the middle would shift the numbers
  // that the conversions above use.
  RGKCode = RadioGroup(this, kcode,
                       {ui::U("Shift-JIS（一般的なテキストファイル形式）"),
                        ui::U("JIS（インターネットで標準的）"), ui::U("EUC（UNIXマシンで一般的）"),
                        ui::U("Unicode(LE)（ユニコード，リトルエンディアン）"),
                        ui::U("UTF-8(Unicode Transformation Format,漢字は１文字３バイト)"),
                        ui::U("UTF-8（BOMなし，Linuxで一般的）")});
  auto* crlf = new QGroupBox(ui::U("改行コード"), this);
  RGCRLF = RadioGroup(this, crlf,
                      {ui::U("CR+LF（ウィンドウズの通常ファイル）"), ui::U("CRコードのみ"),
                       ui::U("LFコードのみ")});
  auto* saveType = new QGroupBox(this);
  RGSaveType = RadioGroup(this, saveType, {ui::U("上書き保存(&S)"), ui::U("名前を付けて保存(&N)")});
  auto* current = new QGroupBox(ui::U("現在のファイル設定"), this);
  auto* cl = new QGridLayout(current);
  codeLabel_ = new QLabel(current);
  lineEndLabel_ = new QLabel(current);
  cl->addWidget(new QLabel(ui::U("漢字コード："), current), 0, 0);
  cl->addWidget(codeLabel_, 0, 1);
  cl->addWidget(new QLabel(ui::U("改行："), current), 1, 0);
  cl->addWidget(lineEndLabel_, 1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* grid = new QGridLayout(this);
  grid->addWidget(kcode, 0, 0, 2, 1);
  grid->addWidget(crlf, 0, 1);
  grid->addWidget(current, 1, 1);
  grid->addWidget(saveType, 2, 0);
  grid->addWidget(buttons, 2, 1);
}

void TSaveFileOption::SetCurrent(const QString& codeName, const QString& lineEndName) {
  codeLabel_->setText(codeName);
  lineEndLabel_->setText(lineEndName);
}

// An id without a button leaves its group as it was. Checking a button clears the others of its
// group, because the groups are exclusive.
void TSaveFileOption::SetChoice(const TSaveFileOptionChoice& choice) {
  if (auto* b = RGKCode->button(choice.code)) b->setChecked(true);
  if (auto* b = RGCRLF->button(choice.lineEnd)) b->setChecked(true);
  if (auto* b = RGSaveType->button(choice.saveType)) b->setChecked(true);
}

TSaveFileOptionChoice TSaveFileOption::Choice() const {
  return {RGKCode->checkedId(), RGCRLF->checkedId(), RGSaveType->checkedId()};
}

}  // namespace lumora::app
