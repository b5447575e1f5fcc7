// Lumora's entry point. The main window is still a frame: the document
// commands, panels and settings come with their own work.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "core/document/marlfileunit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("lumora");
  QMainWindow window;
  window.setObjectName("TLumoraEditor");
  window.setWindowTitle(QString::fromUtf8("無題 - ルモラエディタ Ver1.42"));
  auto* view = new QPlainTextEdit(&window);
  view->setReadOnly(true);
  window.setCentralWidget(view);
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    lumora::TMarlFileUnit unit;
    std::string text;
    try {
      if (unit.LoadFile(args[1].toStdString(), text)) {
        view->setPlainText(QString::fromStdString(text));
        window.setWindowTitle(args[1] + QString::fromUtf8(" - ルモラエディタ Ver1.42"));
        window.statusBar()->showMessage(QString::fromStdString(unit.CodeName + "/" + unit.LineEndName));
      } else {
        window.statusBar()->showMessage(QString::fromStdString(unit.Message.text));
      }
    } catch (const lumora::TFileError& e) {
      window.statusBar()->showMessage(QString::fromStdString(e.what()));
    }
  }
  window.resize(900, 600);
  window.show();
  return QApplication::exec();
}
