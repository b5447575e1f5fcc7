// Huebox, the colour-scheme editor. A frame for now; the scheme editing comes
// with the colour-scheme work.
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("huebox");
  // Qt's own buttons and dialogs in Japanese, as in Lumora.
  QTranslator qtJapanese;
  if (qtJapanese.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtJapanese);
  }
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("Huebox"));
  window.setCentralWidget(new QLabel(QString::fromUtf8("配色ファイルの編集"), &window));
  window.resize(480, 320);
  window.show();
  return QApplication::exec();
}
