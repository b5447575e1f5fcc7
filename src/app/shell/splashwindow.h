// The window that names each start-up step while the main window is built.
#pragma once

#include <QFrame>

class QLabel;

namespace lumora::app {

class TSplashWindow : public QFrame {
  Q_OBJECT
 public:
  explicit TSplashWindow(QWidget* parent = nullptr);
  // Names the step and repaints at once, before the step runs.
  void SetStep(const QString& text);
  QString Step() const;

 private:
  QLabel* DataLabel;
};

}  // namespace lumora::app
