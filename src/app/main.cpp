// Lumora: one document per window and per process.
#include <QApplication>

#include "app/shell/lumoraeditor.h"
#include "app/shell/uilanguage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("lumora");
  lumora::ui::InstallUiLanguage(app);
  QStringList args = QApplication::arguments();
  args.removeFirst();
  lumora::app::TLumoraEditor window(args);
  if (window.TerminateAfterStart()) return 0;  // the file is shown by another copy
  window.show();
  return QApplication::exec();
}
