// The search panels: word-group capture and cross-file search.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/search/capturepanel.h"
#include "app/search/filegreppanel.h"
#include "app/shell/editorsetup.h"
#include "editor/view/teditor.h"
#include "app/shell/uitext.h"

namespace lumora::app {

// Builds the widget trees of two search pages: one with a captioned file-name field, the other
// with two fields side by side above an editor. The widgets take their panel as parent, so it
// deletes them along with itself.
TCapturePanel::TCapturePanel(QWidget* parent) : QWidget(parent) {
  setObjectName("CaptureSheet");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName("Edit3");
  row->addWidget(new QLabel(ui::U("語群ファイル："), this));
  row->addWidget(Edit3, 1);
  layout->addLayout(row);
  // The stretch takes the spare height, so the field row stays at the top of a tall panel.
  layout->addStretch(1);
}

TFileGrepPanel::TFileGrepPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("FileGrepSheet");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* fields = new QGridLayout;
  Edit4 = new QLineEdit(this);
  Edit4->setObjectName("Edit4");
  Edit5 = new QLineEdit(this);
  Edit5->setObjectName("Edit5");
  fields->addWidget(Edit4, 0, 0);
  fields->addWidget(Edit5, 0, 1);
  Editor3 = NewLumoraEditor("Editor3", this);
  layout->addLayout(fields);
  // Only the editor row has a stretch factor, so the editor grows with the panel.
  layout->addWidget(Editor3, 1);
}

}  // namespace lumora::app
