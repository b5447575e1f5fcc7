// The version information dialog.
#pragma once

#include <QDialog>

class QLabel;

namespace lumora::app {

struct TMemoryFigures {
  qulonglong totalKb = 0, availableKb = 0, swapFreeKb = 0;
};
// From the system's memory report (/proc/meminfo).
TMemoryFigures ReadMemoryFigures();
// "%.0n": a whole number with thousands separators.
QString FormatThousands(qulonglong n);

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const QString& userName, const QString& iniFilePath, QWidget* parent = nullptr);
  QLabel* lbUser;
  QLabel* lbIniFilePath;
  QLabel* lbMemory;
};

}  // namespace lumora::app
