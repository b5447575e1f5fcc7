/*
 * Builds a fixed-size, frameless window of stacked labels in the middle of the primary screen. The
 * last label is rewritten and painted at each step while the caller is still busy.
 */
#include "app/shell/splashwindow.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace lumora::app {

TSplashWindow::TSplashWindow(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("TSplashWindow");
  setFrameStyle(QFrame::Box | QFrame::Raised);
  setLineWidth(2);
  setFixedSize(348, 125);
  auto* title = new QLabel("LUMORA EDITOR", this);
  QFont big = title->font();
  big.setPointSize(18);
  big.setBold(true);
  title->setFont(big);
  auto* version = new QLabel("Ver 1.42", this);
  QFont mid = version->font();
  mid.setPointSize(13);
  version->setFont(mid);
  auto* languages = new QLabel("English / Japanese", this);
  DataLabel = new QLabel(this);
  DataLabel->setObjectName("DataLabel");
  DataLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addWidget(version, 0, Qt::AlignHCenter);
  layout->addWidget(languages, 0, Qt::AlignHCenter);
  layout->addWidget(DataLabel);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // The fixed size is already in force, so rect().center() is the offset from the top left
    // corner to the middle.
    move(screen->geometry().center() - rect().center());
  }
}

void TSplashWindow::SetStep(const QString& text) {
  DataLabel->setText(text);
  repaint();
  // Handles pending window events although the caller has not gone back to an event loop. Clicks
  // and keys stay queued until later, so they cannot start anything in mid-step.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TSplashWindow::Step() const { return DataLabel->text(); }

}  // namespace lumora::app
