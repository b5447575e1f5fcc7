// Huebox, the colour-scheme editor of Lumora: one window, no arguments.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "app/common/uilanguage.h"
#include "app/common/uitext.h"
#include "core/settings/colourscheme.h"
#include "core/shell/datafiles.h"
#include "huebox/hueboxform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("huebox");
  QGuiApplication::setDesktopFileName("huebox");
  QApplication::setWindowIcon(QIcon::fromTheme("huebox"));
  // Japanese, or English on an English desktop, as in Lumora.
  lumora::ui::InstallUiLanguage(app);
  std::vector<std::string_view> shipped{lumora::kFactorySchemeName};
  for (const char* name : lumora::huebox::kSampleNames) shipped.push_back(name);
  for (const std::string& path :
       lumora::MissingShippedFiles(QCoreApplication::applicationDirPath().toStdString(), shipped)) {
    std::fputs(qPrintable(lumora::ui::U("huebox: 同梱のファイルが見つかりません: %1\n").arg(QString::fromStdString(path))),
               stderr);
  }
  lumora::huebox::TForm1 window;
  window.show();
  return QApplication::exec();
}
