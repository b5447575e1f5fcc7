// Lumora: one document per window and per process.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/document/printing.h"
#include "app/shell/lumoraeditor.h"
#include "app/common/uilanguage.h"
#include "app/common/uitext.h"
#include "core/commands/phrases.h"
#include "core/langtools/websearch.h"
#include "core/settings/colourscheme.h"
#include "core/shell/datafiles.h"

namespace {

// "--help" anywhere, unless a file of that name is meant.
bool AsksForHelp(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--help") == 0 && !QFileInfo(QString::fromLocal8Bit(argv[k])).isFile()) return true;
  }
  return false;
}

// The usage, on the terminal: no window, and no display needed for it.
int PrintUsage(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  lumora::ui::InstallUiLanguage(app);
  using lumora::ui::U;
  const QString text = U("使い方: lumora [/J=n | /JL=n | /JE] [ファイル]\n"
                         "ファイル（または空の文書）をウィンドウで開きます。ほかのルモラが表示しているファイルは，"
                         "そのルモラを前面に出します。\n"
                         "  /J=n    表示行 n にカーソルを置く\n"
                         "  /JL=n   ファイルの n 行目にカーソルを置く\n"
                         "  /JE     文章の最後にカーソルを置く\n"
                         "  --help  この説明を表示して終わる\n"
                         "オプションは / でも - でも書け，大文字小文字を区別しません。\n"
                         "lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] ファイル\n"
                         "  ウィンドウを開かずに，印刷するページを PDF に書き出す\n");
  std::fputs(text.toLocal8Bit().constData(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A PDF for batch work needs no window, nor a display.
  if (lumora::app::IsPrintToPdfCommand(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("lumora");
    lumora::ui::InstallUiLanguage(app);
    return lumora::app::PrintToPdfCommand(QGuiApplication::arguments().mid(1));
  }
  if (AsksForHelp(argc, argv)) return PrintUsage(argc, argv);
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
