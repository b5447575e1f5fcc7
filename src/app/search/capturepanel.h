// The word-group capture panel (tab "文書内 語群捕捉" of the tool panel): the
// word-group file field. The capture itself comes with the panel's own work.
#pragma once

#include <QWidget>

class QLineEdit;

namespace lumora::app {

class TCapturePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TCapturePanel(QWidget* parent = nullptr);
  QLineEdit* Edit3;  // word-group file
};

}  // namespace lumora::app
