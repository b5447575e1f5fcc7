// A window with one editing control showing a file, for looking at the
// control as a user sees it. Options: --leftbar=row|line, --wrap=N (0: no
// wrap), --window-wrap (wrap to the window), --underline, --select=FROM,TO
// (byte offsets), --bookmark=N,ROW, --top=ROW, --size=WxH.
#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/view/teditor.h"

using lumora::editor::TEditor;

// Runs in a fixed order: options that only configure the control, then the file, then the window
// size, and last the options that refer to positions in the text. FILE may be left out, which
// shows an empty editor, but one that cannot be opened ends the program with 1.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TEditor editor;
  editor.setWindowTitle(QStringLiteral("lumora-editor-demo"));
  int width = 900, height = 600;
  QString path;
  for (const QString& arg : app.arguments().mid(1)) {
    if (arg.startsWith(QLatin1String("--leftbar="))) {
      // lb is a copy, so the change takes effect only through SetLeftbar. Any value that does not
      // end in "line" selects row numbers.
      auto lb = editor.Leftbar();
      lb.Visible = true;
      lb.NumberMode = arg.endsWith(QLatin1String("line")) ? lumora::editor::nmLine : lumora::editor::nmRow;
      editor.SetLeftbar(lb);
    } else if (arg.startsWith(QLatin1String("--wrap="))) {
      // Text that is not a number reads as 0 and so turns wrapping off. The width is set only for
      // a positive n.
      const int n = arg.mid(7).toInt();
      editor.SetWordWrap(n > 0);
      if (n > 0) editor.SetWrapWidth(n);
    } else if (arg == QLatin1String("--window-wrap")) {
      // Wrapping to the window needs word wrap itself switched on as well, so this option sets
      // both.
      editor.SetWordWrap(true);
      editor.SetWrapToWindow(true);
    } else if (arg == QLatin1String("--underline")) {
      auto m = editor.Marks();
      m.Underline = true;
      editor.SetMarks(m);
    } else if (arg.startsWith(QLatin1String("--size="))) {
      const QStringList wh = arg.mid(7).split(QLatin1Char('x'));
      if (wh.size() == 2) {
        width = wh[0].toInt();
        height = wh[1].toInt();
      }
    } else if (!arg.startsWith(QLatin1String("--"))) {
      path = arg;
    }
  }
  if (!path.isEmpty()) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = f.readAll();
    const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    editor.SetText(lumora::IsValidUtf8(raw) ? std::string(raw) : lumora::SjisToUtf8(raw));
  }
  editor.resize(width, height);
  // Options that need the text and the size.
  for (const QString& arg : app.arguments().mid(1)) {
    if (arg.startsWith(QLatin1String("--select="))) {
      const QStringList ft = arg.mid(9).split(QLatin1Char(','));
      // --select=5,12 calls Select(5, 12); without exactly two parts the option is ignored.
      // Offsets count bytes of the UTF-8 text in the editor, which differ from those in the file
      // when it was converted from Shift_JIS.
      if (ft.size() == 2) editor.Model().Select(ft[0].toULongLong(), ft[1].toULongLong());
    } else if (arg.startsWith(QLatin1String("--bookmark="))) {
      const QStringList nr = arg.mid(11).split(QLatin1Char(','));
      if (nr.size() == 2) editor.Model().PutBookmark(nr[0].toInt(), nr[1].toULongLong());
    } else if (arg.startsWith(QLatin1String("--top="))) {
      const std::size_t top = arg.mid(6).toULongLong();
      // The timer can fire only once app.exec() runs, so the scroll happens after the window has
      // been shown. top is captured by value because it is gone by then, while editor lives until
      // main returns.
      QTimer::singleShot(100, &editor, [&editor, top] { editor.SetTopRow(top); });
    }
  }
  editor.Refresh();
  editor.show();
  editor.setFocus();
  return app.exec();
}
