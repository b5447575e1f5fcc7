// What the window tests share: private folders for settings and running
// copies, files written for a test, and a window shown as the active one
// (shortcuts and focus need it).
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace lumora::app {

inline void UseTestFolders(const QTemporaryDir& dir) {
  qputenv("LUMORA_USER_DIR", (dir.path() + "/cfg/lumora").toLocal8Bit());
  qputenv("LUMORA_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (dir.path() + "/data").toLocal8Bit());
}

// The file with exactly these bytes, its folder made first.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

inline bool ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  return QTest::qWaitForWindowActive(&w);
}

// Gives w the focus and waits until the application reports it.
inline bool FocusOn(QWidget* w) {
  w->setFocus(Qt::OtherFocusReason);
  return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
}

}  // namespace lumora::app
