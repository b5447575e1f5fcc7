// Lumora: one document per window and per process.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "app/shell/lumoraeditor.h"
#include "app/common/uilanguage.h"
#include "app/common/uitext.h"
#include "core/commands/phrases.h"
#include "core/langtools/websearch.h"
#include "core/settings/colourscheme.h"
#include "core/shell/datafiles.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("lumora");
  // The desktop matches the window to lumora.desktop (its name and icon).
  QGuiApplication::setDesktopFileName("lumora");
  QApplication::setWindowIcon(QIcon::fromTheme("lumora"));
  lumora::ui::InstallUiLanguage(app);
  // An incomplete installation is named once, before any window.
  for (const std::string& path :
       lumora::MissingShippedFiles(QCoreApplication::applicationDirPath().toStdString(),
                                   {lumora::kPhraseFileName, lumora::kSearchEnginesFileName,
                                    lumora::kFactorySchemeName})) {
    std::fputs(qPrintable(lumora::ui::U("lumora: 同梱のファイルが見つかりません: %1\n").arg(QString::fromStdString(path))),
               stderr);
  }
  QStringList args = QApplication::arguments();
  args.removeFirst();
  lumora::app::TLumoraEditor window(args);
  if (window.TerminateAfterStart()) return 0;  // the file is shown by another copy
  window.show();
  return QApplication::exec();
}
