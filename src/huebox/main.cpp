// Huebox, the colour-scheme editor of Lumora: one window, no arguments.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

#include "core/settings/colourscheme.h"
#include "core/shell/datafiles.h"
#include "huebox/hueboxform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("huebox");
  QGuiApplication::setDesktopFileName("huebox");
  QApplication::setWindowIcon(QIcon::fromTheme("huebox"));
  // Qt's own buttons and dialogs in Japanese, as in Lumora.
  QTranslator qtJapanese;
  if (qtJapanese.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtJapanese);
  }
  std::vector<std::string_view> shipped{lumora::kFactorySchemeName};
  for (const char* name : lumora::huebox::kSampleNames) shipped.push_back(name);
  for (const std::string& path :
       lumora::MissingShippedFiles(QCoreApplication::applicationDirPath().toStdString(), shipped)) {
    std::fprintf(stderr, "huebox: 同梱のファイルが見つかりません: %s\n", path.c_str());
  }
  lumora::huebox::TForm1 window;
  window.show();
  return QApplication::exec();
}
