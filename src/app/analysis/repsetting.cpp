/*
 * Lays out a fixed-size dialog that collects a file name, one of four lists and a
 * first-occurrences flag for a statistics export. The constructor builds the widgets and wires the
 * buttons; OK and Cancel only close the dialog, so the choices are read from the public widgets.
 * The browse button passes the typed name through dialogs_ and writes the chosen path back into
 * the same field. dialogs_ is held by reference and must outlive the dialog.
 */
#include "app/analysis/repsetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/analysis/analysisdialogs.h"
#include "core/analysis/statexport.h"
#include "app/common/uitext.h"

namespace lumora::app {
namespace {
using ui::U;
}  // namespace

TFormRepSetting::TFormRepSetting(TAnalysisDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setObjectName("FormRepSetting");
  setWindowTitle(U("統計書き出しファイルの設定"));
  Label1 = new QLabel(U("書き出しファイル名："), this);
  Label1->setObjectName("Label1");
  Edit4 = new QLineEdit(U(kDefaultStatisticsFile), this);
  Edit4->setObjectName("Edit4");
  Edit4->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  SpeedButton1->setText(U("..."));
  SpeedButton1->setToolTip(U("書き出しファイルを選ぶ"));
  Label2 = new QLabel(U("書き出し項目："), this);
  Label2->setObjectName("Label2");
  TypeName = new QComboBox(this);
  TypeName->setObjectName("TypeName");
  // An item's position is what tells the lists apart, from 0 for the first to 3 for the last, so a
  // new order here changes what each index means.
  TypeName->addItems({U("単語通常順"), U("単語逆引き順"), U("固有名詞類通常順"), U("固有名詞逆引き順")});
  ListUp = new QCheckBox(U("初出項目のみリストアップ"), this);
  ListUp->setObjectName("ListUp");
  ListUp->setChecked(true);
  Ok = new QPushButton("OK", this);
  Ok->setObjectName("Ok");
  Ok->setDefault(true);
  Cancel = new QPushButton("Cancel", this);
  Cancel->setObjectName("Cancel");
  Label1->setBuddy(Edit4);
  Label2->setBuddy(TypeName);

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Edit4, 0, 1);
  grid->addWidget(SpeedButton1, 0, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(TypeName, 1, 1, Qt::AlignLeft);
  grid->addWidget(ListUp, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Ok);
  buttons->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // A fixed dialog border.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QToolButton::clicked, this, &TFormRepSetting::SpeedButton1Click);
}

void TFormRepSetting::SpeedButton1Click() {
  const QFileInfo current(Edit4->text());
  // Counts the entries of kStatisticsFileFilter from 0: xlsx is 0, xls 1, csv 2 and all files 3. A
  // change to that string has to be matched here. Tsv has no entry of its own and so opens on all
  // files.
  int filterIndex = 0;
  switch (ExportFormatOf(Edit4->text().toStdString())) {
    case TExportFormat::Xlsx: filterIndex = 0; break;
    case TExportFormat::Csv: filterIndex = 2; break;
    case TExportFormat::Tsv: filterIndex = 3; break;
    // The format alone does not settle the entry: only a suffix of xls, in upper or lower case,
    // selects 1. A name classed as Xls with another suffix gets 3, where the filter does not hide
    // it.
    case TExportFormat::Xls: filterIndex = current.suffix().compare("xls", Qt::CaseInsensitive) == 0 ? 1 : 3; break;
  }
  const QString chosen = dialogs_.StatisticsFileName(this, current.absolutePath(), current.fileName(),
                                                      U(kStatisticsFileFilter), filterIndex);
  // An empty answer leaves the typed name as it was.
  if (!chosen.isEmpty()) Edit4->setText(QFileInfo(chosen).absoluteFilePath());
}

}  // namespace lumora::app
