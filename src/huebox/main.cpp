// Huebox, the colour-scheme editor of Lumora: one window, no arguments.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "huebox/hueboxform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("huebox");
  // Qt's own buttons and dialogs in Japanese, as in Lumora.
  QTranslator qtJapanese;
  if (qtJapanese.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtJapanese);
  }
  lumora::huebox::TForm1 window;
  window.show();
  return QApplication::exec();
}
