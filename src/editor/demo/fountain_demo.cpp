// A window with one editing control colouring a source file the way the main
// editor will: the basic colours of a preset and the fountain the file's
// extension chooses, both from a colour-scheme file. For looking at the
// fountains. Usage: lumora-fountain-demo FILE [--preset=0|1|2]
// [--scheme=PATH] [--size=WxH]; the scheme defaults to data/Default.ecl.
#include <QApplication>
#include <QFile>
#include <QStringList>

#include "core/settings/colourscheme.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"
#include "editor/fountains/fountain.h"
#include "editor/view/teditor.h"

using namespace lumora;
using namespace lumora::editor;

namespace {

// When ColourToRgb gives no value, the target keeps the colour it had, so an unset entry of the
// scheme leaves the editor's own colour in place.
void Apply(TColor c, QColor& into) {
  if (const auto rgb = ColourToRgb(c)) into = QColor::fromRgb(static_cast<QRgb>(*rgb));
}

}  // namespace

// A readable FILE is required: without one the path stays empty, the open fails and the program
// exits with 1 before any window appears. When several are given, the last one counts.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TEditor editor;
  int width = 900, height = 600, preset = 0;
  QString path, scheme = QStringLiteral(LUMORA_SOURCE_DIR "/data/Default.ecl");
  for (const QString& arg : app.arguments().mid(1)) {
    if (arg.startsWith(QLatin1String("--preset="))) {
      // toInt gives 0 for text that is not a number, so a mistyped preset shows preset 0.
      preset = arg.mid(9).toInt();
    } else if (arg.startsWith(QLatin1String("--scheme="))) {
      scheme = arg.mid(9);
    } else if (arg.startsWith(QLatin1String("--size="))) {
      const QStringList wh = arg.mid(7).split(QLatin1Char('x'));
      // Anything but two parts around the "x" is ignored and the default 900 by 600 stays.
      if (wh.size() == 2) {
        width = wh[0].toInt();
        height = wh[1].toInt();
      }
    } else if (!arg.startsWith(QLatin1String("--"))) {
      path = arg;
    }
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = f.readAll();
  // A view into bytes, which must stay alive and unchanged until SetText has been given its
  // string.
  const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // UTF-8 is tested first because SjisToUtf8 refuses nothing: it keeps bytes it cannot decode, so
  // it can only serve as the fallback.
  editor.SetText(IsValidUtf8(raw) ? std::string(raw) : SjisToUtf8(raw));

  const TSchemeText text = TSchemeText::Load(scheme.toStdString());
  TBasicColours basic = InitialBasicColours();
  ApplyBasicColourReading(ReadBasicColours(text, preset), basic);
  // Starts from the editor's present colours, so members not assigned below keep their values.
  EditorColors colours = editor.Colors();
  Apply(basic[bcBKColor], colours.Background);
  Apply(basic[bcColor], colours.Text);
  Apply(basic[bcSelect], colours.SelectText);
  Apply(basic[bcSelectBK], colours.SelectBack);
  Apply(basic[bcURL], colours.Url);
  Apply(basic[bcMail], colours.Mail);
  Apply(basic[bcEOF], colours.EofMark);
  Apply(basic[bcRET], colours.RetMark);
  Apply(basic[bcUnderline], colours.UnderlineMark);
  editor.SetColors(colours);

  const TFountainKind kind = FountainForFileName(path.toStdString());
  // Declared outside the if because the editor is handed only a plain pointer; the object has to
  // stay alive while app.exec() runs.
  std::unique_ptr<TFountain> fountain;
  if (kind != TFountainKind::None) {
    fountain = MakeFountain(InitialFountain(kind));
    // The syntax colours are indexed by the kind's number less one, so kind 1 takes element 0. The
    // test for None above keeps that kind away from this index.
    fountain->CopyColours(ReadSyntaxColours(text, preset)[static_cast<int>(kind) - 1]);
    editor.SetTokenStyler(fountain.get());
  }
  editor.setWindowTitle(QStringLiteral("lumora-fountain-demo: %1 %2").arg(PresetSection(preset), FountainClassName(kind)));
  editor.resize(width, height);
  editor.Refresh();
  editor.show();
  return app.exec();
}
