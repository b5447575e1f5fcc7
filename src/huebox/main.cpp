// Huebox, the colour-scheme editor of Lumora: one window, no arguments.
#include <QApplication>

#include "app/shell/uilanguage.h"
#include "huebox/hueboxform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("huebox");
  // Japanese, or English on an English desktop, as in Lumora.
  lumora::ui::InstallUiLanguage(app);
  lumora::huebox::TForm1 window;
  window.show();
  return QApplication::exec();
}
