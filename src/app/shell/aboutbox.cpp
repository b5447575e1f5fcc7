/*
 * Builds the version dialog from the texts it is given and one reading of the system's memory
 * figures, taken while the dialog is constructed. The two link labels only report a click with
 * their target; the dialog passes that on to openUrl, which can be replaced. Position is not
 * settled until the dialog is shown.
 */
#include "app/shell/aboutbox.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/common/uitext.h"

namespace lumora::app {

// A file that cannot be opened leaves all figures at zero, and a missing entry leaves its own at
// zero. A line such as "MemTotal:   16000 kB" is simplified to single spaces and split into three
// parts, of which the first two are used.
TMemoryFigures ReadMemoryFigures() {
  TMemoryFigures m;
  QFile f("/proc/meminfo");
  if (!f.open(QIODevice::ReadOnly)) return m;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    // Skips the empty piece that follows the final newline, which has no second part to read.
    if (parts.size() < 2) continue;
    const qulonglong kb = parts[1].toULongLong();
    if (parts[0] == "MemTotal:") m.totalKb = kb;
    else if (parts[0] == "MemAvailable:") m.availableKb = kb;
    else if (parts[0] == "SwapFree:") m.swapFreeKb = kb;
  }
  return m;
}

QString FormatThousands(qulonglong n) {
  QString digits = QString::number(n);
  // Works from the right, so a comma put in never shifts the places still to come. For 1234567 the
  // commas go in at 4 and then 1, giving "1,234,567"; for 123 the loop starts at 0 and does
  // nothing, so no number begins with a comma.
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
  return digits;
}

TLinkLabel::TLinkLabel(const QString& text, const QUrl& target, QWidget* parent) : QLabel(text, parent), target_(target) {
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  SetColour(Qt::blue);
}

void TLinkLabel::SetColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
  SetColour(Qt::cyan);  // aqua
  QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
  SetColour(Qt::blue);
  QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The release can arrive after the pointer has been dragged off the label, so the position is
  // tested: letting go outside cancels the click, as with a button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked(target_);
  QLabel::mouseReleaseEvent(event);
}

TAboutBox::TAboutBox(const QString& userName, const QString& iniFilePath, const QString& webPage,
                     const QString& mailAddress, QWidget* parent)
    : QDialog(parent), openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setObjectName("TAboutBox");
  setWindowTitle(ui::U("バージョン情報"));
  auto* layout = new QVBoxLayout(this);
  auto add = [&](const char* text) {
    auto* l = new QLabel(ui::U(text), this);
    layout->addWidget(l);
    return l;
  };
  add("プログラムソース分析・文章分析・校正・速読エディタ");
  QLabel* product = add("ルモラ Editor");
  QFont big = product->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  product->setFont(big);
  add("Ver. 1.42");
  add("LUMORA Editor");
  add("for Japanese and English");
  auto* form = new QFormLayout;
  lbUser = new QLabel(userName, this);
  lbUser->setObjectName("lbUser");
  lbIniFilePath = new QLabel(iniFilePath, this);
  lbIniFilePath->setObjectName("lbIniFilePath");
  lbIniFilePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(ui::U("ユーザー"), lbUser);
  form->addRow(ui::U("Iniファイルの所在"), lbIniFilePath);
  const TMemoryFigures m = ReadMemoryFigures();
  lbMemory = new QLabel(this);
  lbMemory->setObjectName("lbMemory");
  // The figures are unsigned, so the subtraction is capped: 8000 in total with 3000 available
  // gives 5000 used, and an available figure above the total gives 0 instead of wrapping round to
  // a huge number.
  lbMemory->setText(ui::U("物理メモリ\t%1 KB\n空き物理メモリ\t%2 KB (%3 KB used)\nページングファイルの空きバイト\t%4 KB")
                        .arg(FormatThousands(m.totalKb), FormatThousands(m.availableKb),
                             FormatThousands(m.totalKb - std::min(m.totalKb, m.availableKb)),
                             FormatThousands(m.swapFreeKb)));
  layout->addLayout(form);
  layout->addWidget(lbMemory);
  lbWebPage = new TLinkLabel(webPage, QUrl::fromUserInput(webPage), this);
  lbWebPage->setObjectName("lbWebPage");
  lbMail = new TLinkLabel(mailAddress, QUrl("MailTo:" + mailAddress), this);
  lbMail->setObjectName("lbMail");
  for (TLinkLabel* link : {lbWebPage, lbMail}) {
    layout->addWidget(link);
    // openUrl is read at the moment of the click, so a function set after construction is the one
    // that runs.
    connect(link, &TLinkLabel::Clicked, this, [this](const QUrl& url) { openUrl(url); });
  }
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not on the main window.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  // rect() starts at 0,0, so its centre is the distance from the dialog's corner to its middle. On
  // an available area of 1920 by 1040 at the origin, a 400 by 300 dialog moves to 959-199,
  // 519-149, that is 760,370.
  if (screen) move(screen->availableGeometry().center() - rect().center());
}

}  // namespace lumora::app
