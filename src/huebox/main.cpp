// Huebox, the colour-scheme editor. A frame for now; the scheme editing comes
// with the colour-scheme work.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("huebox");
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("Huebox"));
  window.setCentralWidget(new QLabel(QString::fromUtf8("配色ファイルの編集"), &window));
  window.resize(480, 320);
  window.show();
  return QApplication::exec();
}
