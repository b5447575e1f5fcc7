// The character-code panel (tab "コード" of the code/dictionary panel). Its
// lists come with the panel's own work.
#pragma once

#include <QWidget>

namespace lumora::app {

class TCodePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TCodePanel(QWidget* parent = nullptr);
};

}  // namespace lumora::app
