// The version information dialog.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>

#include "core/shell/marlini.h"

namespace lumora::app {

struct TMemoryFigures {
  qulonglong totalKb = 0, availableKb = 0, swapFreeKb = 0;
};
// From the system's memory report (/proc/meminfo).
TMemoryFigures ReadMemoryFigures();
// "%.0n": a whole number with thousands separators.
QString FormatThousands(qulonglong n);

// A label that works as a link: a pointing hand over it, aqua while the mouse
// is on it and blue again when it leaves; a click reports the address.
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  TLinkLabel(const QString& text, const QUrl& target, QWidget* parent = nullptr);
  QUrl Target() const { return target_; }

 signals:
  void Clicked(const QUrl& target);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetColour(const QColor& colour);
  QUrl target_;
};

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const QString& userName, const QString& iniFilePath, const QString& webPage, const QString& mailAddress,
            QWidget* parent = nullptr);
  QLabel* lbUser;
  QLabel* lbIniFilePath;
  QLabel* lbMemory;
  TLinkLabel* lbWebPage;
  TLinkLabel* lbMail;
  // How an address is opened: the desktop's handler unless set otherwise.
  std::function<void(const QUrl&)> openUrl;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace lumora::app
