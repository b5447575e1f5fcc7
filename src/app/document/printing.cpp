/*
 * Lays a text out as pages and paints them on a printer, in a preview or into a PDF.
 * PrintOptionsOf takes the look from the editor, TPrintLayoutTab lets the user change the wrap and
 * the line numbers, and each route ends in PaintPages, which wraps the text anew for the device.
 * PdfOf paints into memory and lets MendToUnicode correct the character maps before it returns the
 * bytes. PrintToPdfCommand takes the same path from the command line, without an editor.
 */
#include "app/document/printing.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>
#include <cstdio>

#include "app/common/uitext.h"
#include "core/document/marlfileunit.h"
#include "core/document/safewrite.h"
#include "editor/model/textdocument.h"
#include "editor/view/teditor.h"

namespace lumora::app {

using ui::U;

namespace {

// A row's text with its tabs as the blanks the editor shows for them.
QString RowForPrint(std::string_view row, int tabWidth) {
  QString out;
  int col = 0;
  for (std::size_t i = 0; i < row.size();) {
    const auto c = static_cast<unsigned char>(row[i]);
    if (c == '\r' || c == '\n') break;
    if (c == '\t') {
      // Goes to the next multiple of tabWidth: with 8, a tab at column 3 ends at 8 and adds five
      // blanks. Without a positive width a tab is one blank, which also avoids a division by zero.
      const int next = tabWidth > 0 ? (col / tabWidth + 1) * tabWidth : col + 1;
      out += QString(next - col, QLatin1Char(' '));
      col = next;
      ++i;
      continue;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so j stops at the next character's
    // first byte.
    std::size_t j = i + 1;
    while (j < row.size() && (static_cast<unsigned char>(row[j]) & 0xC0) == 0x80) ++j;
    const QString ch = QString::fromUtf8(row.data() + i, static_cast<int>(j - i));
    out += ch;
    col += editor::CharColumns(ch.toUcs4().value(0), col, tabWidth);
    i = j;
  }
  return out;
}

int Digits(std::size_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

}  // namespace

TPrintOptions PrintOptionsOf(const editor::TEditor& editor, const QString& title) {
  TPrintOptions o;
  o.font = editor.EditorFont();
  o.layout = editor.Model().Document().Layout();
  // Zero means the page width. It also stands for an editor that wraps to its window, whose width
  // says nothing about paper.
  o.wrapColumns = editor.WordWrap() && !editor.WrapToWindow() ? editor.WrapWidth() : 0;
  o.lineNumbers = editor.Leftbar().Visible && editor.Leftbar().ShowNumber;
  o.title = title;
  return o;
}

// Returns the number of pages painted; an empty text still gives one page with its head.
int PaintPages(QPagedPaintDevice& device, const std::string& text, const TPrintOptions& options) {
  QPainter p(&device);
  QFont font = options.font;
  // A font sized in pixels reports a point size of -1; it gets 10 points, so that its size follows
  // the device's resolution.
  if (font.pointSizeF() <= 0) font.setPointSizeF(10);
  p.setFont(font);
  // Measured for the device, so the advances share the units of device.width() and height(). The
  // floors of 1.0 below keep the divisions from meeting zero.
  const QFontMetricsF fm(font, &device);
  const double column = std::max(1.0, fm.horizontalAdvance(QLatin1Char('x')));
  const double lineHeight = std::max(1.0, fm.lineSpacing());
  const double width = device.width(), height = device.height();
  const double headerHeight = lineHeight * 2;

  editor::LayoutSettings layout = options.layout;
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  // At least four digits and a blank column: 120 lines take 4 + 1 = 5 columns, 12345 lines take 6.
  const int numberColumns = options.lineNumbers ? std::max(4, Digits(lines)) + 1 : 0;
  // With a width of 2000, a column of 20 and 5 columns for numbers, 100 - 5 = 95 columns are left
  // for text.
  const int fit = std::max(8, static_cast<int>(width / column) - numberColumns);
  layout.wordWrap = true;
  // The editor's count holds only as far as the page has room: with a fit of 95, 80 stays 80 and
  // 120 becomes 95.
  layout.wrapWidth = options.wrapColumns > 0 ? std::min(options.wrapColumns, fit) : fit;
  // Hanging punctuation stands past the wrap width: keep room for it.
  if (options.wrapColumns <= 0 && layout.WrapOption.FollowPunctuation) layout.wrapWidth = std::max(8, fit - 2);
  // A separate document, so the page's wrap leaves the editor's own layout alone.
  editor::TextDocument doc(layout);
  doc.SetText(text);

  const std::size_t rows = doc.RowCount();
  const std::size_t perPage = std::max<std::size_t>(1, static_cast<std::size_t>((height - headerHeight) / lineHeight));
  // Rounded up: 101 rows at 50 a page give (101 + 49) / 50 = 3 pages.
  const int pages = static_cast<int>(std::max<std::size_t>(1, (rows + perPage - 1) / perPage));
  const QString title = options.title.isEmpty() ? U("無題") : options.title;
  for (int page = 0; page < pages; ++page) {
    // The device starts with a page ready, so only the later ones are asked for; otherwise a blank
    // sheet would come first.
    if (page > 0) device.newPage();
    // The head of the page: the file name, and "n / N" at the right.
    p.setPen(Qt::black);
    const QString number = QString("%1 / %2").arg(page + 1).arg(pages);
    const double numberWidth = fm.horizontalAdvance(number);
    p.drawText(QPointF(0, fm.ascent()), fm.elidedText(title, Qt::ElideMiddle, width - numberWidth - column * 2));
    p.drawText(QPointF(width - numberWidth, fm.ascent()), number);
    p.setPen(QPen(Qt::gray, 0));
    p.drawLine(QPointF(0, lineHeight * 1.4), QPointF(width, lineHeight * 1.4));
    p.setPen(Qt::black);
    const std::size_t first = static_cast<std::size_t>(page) * perPage;
    const std::size_t last = std::min(rows, first + perPage);
    for (std::size_t r = first; r < last; ++r) {
      // drawText wants the baseline, hence the ascent added to the top of the row.
      const double y = headerHeight + static_cast<double>(r - first) * lineHeight + fm.ascent();
      const editor::RowInfo info = doc.Row(r);
      // Only the first row of a line starts at 0, so wrapped rows carry no number.
      if (numberColumns > 0 && info.start == 0) {
        p.setPen(Qt::darkGray);
        const QString n = QString::number(info.line + 1);
        p.drawText(QPointF((numberColumns - 1) * column - fm.horizontalAdvance(n), y), n);
        p.setPen(Qt::black);
      }
      p.drawText(QPointF(numberColumns * column, y), RowForPrint(doc.RowText(r), layout.tabWidth));
    }
  }
  p.end();
  return pages;
}

namespace {

// Qt writes a glyph's text (the ToUnicode map of the PDF) as the lowest code
// point the font draws with that glyph. CJK fonts draw a Kangxi radical and
// its ideograph with one glyph, so 行 would be copied and searched as ⾏
// (U+2F8F) and 長 as ⻑. Each such radical in the maps is put back to the
// ideograph of the text that has its glyph; the maps are plain text of fixed
// width, so no offset of the file moves.
QByteArray MendToUnicode(QByteArray pdf, const std::string& text, const QFont& font) {
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return pdf;
  QHash<quint32, QChar> glyphChar;  // glyph → an ideograph of the text drawn with it
  const QString all = QString::fromStdString(text);
  // One flag for each of U+3400 to U+9FFF, so a repeated character is looked up in the font only
  // once.
  std::vector<bool> seen(0x9FFF - 0x3400 + 1, false);
  for (QChar c : all) {
    if (c.unicode() < 0x3400 || c.unicode() > 0x9FFF || seen[c.unicode() - 0x3400]) continue;
    seen[c.unicode() - 0x3400] = true;
    const QList<quint32> g = raw.glyphIndexesForString(QString(c));
    // Glyph 0 is the font's sign for a missing character, shared by all it lacks, so it proves no
    // kinship. The first ideograph found for a glyph is kept.
    if (!g.isEmpty() && g[0] != 0 && !glyphChar.contains(g[0])) glyphChar.insert(g[0], c);
  }
  QHash<QByteArray, QByteArray> mend;
  for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
    const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(r)));
    if (g.isEmpty() || g[0] == 0) continue;
    const auto it = glyphChar.constFind(g[0]);
    if (it == glyphChar.constEnd()) continue;
    // For 行 this enters <2F8F> with <884C>; the key and its replacement are both six bytes long.
    mend.insert(QString::asprintf("<%04X>", r).toLatin1(), QString::asprintf("<%04X>", it->unicode()).toLatin1());
  }
  if (mend.isEmpty()) return pdf;
  for (qsizetype from = 0;;) {
    const qsizetype begin = pdf.indexOf("begincmap", from);
    if (begin < 0) break;
    const qsizetype end = pdf.indexOf("endcmap", begin);
    if (end < 0) break;
    // Since the length does not change, k and end stay valid after a replacement.
    for (qsizetype k = pdf.indexOf('<', begin); k >= 0 && k + 6 <= end; k = pdf.indexOf('<', k + 1)) {
      const auto it = mend.constFind(pdf.mid(k, 6));
      if (it != mend.constEnd()) pdf.replace(k, 6, *it);
    }
    from = end;
  }
  return pdf;
}

}  // namespace

QByteArray PdfOf(const std::string& text, const TPrintOptions& options) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The block destroys the writer before its buffer is closed and the bytes are used.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // A4 less the margins is 180 mm wide, about 2126 dots at this resolution.
    writer.setResolution(300);
    writer.setTitle(options.title);
    writer.setCreator("Lumora");
    PaintPages(writer, text, options);
  }
  buffer.close();
  return MendToUnicode(std::move(bytes), text, options.font);
}

TPrintLayoutTab::TPrintLayoutTab(const TPrintOptions& options, int editorColumns, QWidget* parent) : QWidget(parent) {
  setObjectName("PrintLayoutTab");
  setWindowTitle(U("レイアウト"));
  PageWidth = new QRadioButton(U("ページの幅で折り返す"), this);
  PageWidth->setObjectName("PageWidth");
  EditorColumn = new QRadioButton(U("エディタの桁数（%1桁）で折り返す").arg(editorColumns), this);
  EditorColumn->setObjectName("EditorColumn");
  // Without a column count there is nothing to choose: zero would mean the page width again.
  EditorColumn->setEnabled(editorColumns > 0);
  (options.wrapColumns > 0 ? EditorColumn : PageWidth)->setChecked(true);
  LineNumbers = new QCheckBox(U("行番号を印刷する"), this);
  LineNumbers->setObjectName("LineNumbers");
  LineNumbers->setChecked(options.lineNumbers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageWidth);
  layout->addWidget(EditorColumn);
  layout->addWidget(LineNumbers);
  layout->addStretch(1);
  columns_ = editorColumns;
}

TPrintOptions TPrintLayoutTab::Apply(TPrintOptions options) const {
  options.wrapColumns = EditorColumn->isChecked() ? columns_ : 0;
  options.lineNumbers = LineNumbers->isChecked();
  return options;
}

void PrintWithDialog(QWidget* parent, const std::string& text, const TPrintOptions& options, int editorColumns) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(options.title);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(U("印刷"));
  // The wrap and the line numbers are chosen in the dialog, from what the
  // editor shows.
  auto* tab = new TPrintLayoutTab(options, editorColumns);
  // The dialog takes ownership of the tab, which therefore still exists when Apply reads it after
  // exec().
  dialog.setOptionTabs({tab});
  if (dialog.exec() != QDialog::Accepted) return;
  PaintPages(printer, text, tab->Apply(options));
}

void PrintPreview(QWidget* parent, const std::string& text, const TPrintOptions& options) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(options.title);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(U("印刷プレビュー"));
  // The preview may ask for the pages more than once, and each time they are laid out afresh for
  // target. The captured references hold because exec() below returns before they go.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* target) { PaintPages(*target, text, options); });
  dialog.exec();
}

bool IsPrintToPdfCommand(int argc, char** argv) { return argc > 1 && std::string_view(argv[1]) == "--print-to-pdf"; }

int PrintToPdfCommand(const QStringList& args) {
  const auto fail = [](const QString& message) {
    std::fputs(qPrintable(U("lumora: ") + message + "\n"), stderr);
    return 1;
  };
  const QString usage = U("使い方: lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] FILE");
  // args: --print-to-pdf OUT.pdf [options] FILE
  if (args.size() < 3) return fail(usage);
  const QString out = args[1];
  TPrintOptions options;
  options.font = QFont(editor::kDefaultEditorFont);
  options.font.setPointSizeF(10.5);
  QString file;
  for (int k = 2; k < args.size(); ++k) {
    const QString& a = args[k];
    if (a == "--wrap" || a == "--font-size") {
      bool ok = false;
      // An option at the end of the list has no value: ok stays false and it is refused, with no
      // read past the list.
      const double v = k + 1 < args.size() ? args[k + 1].toDouble(&ok) : 0;
      if (!ok || v <= 0 || v > 1000) return fail(a + U(" には正の数を指定します\n") + usage);
      if (a == "--wrap") options.wrapColumns = static_cast<int>(v);
      else options.font.setPointSizeF(v);
      // Steps over the value, which would otherwise be taken for FILE.
      ++k;
    } else if (file.isEmpty()) {
      file = a;
    } else {
      return fail(usage);
    }
  }
  if (file.isEmpty()) return fail(usage);
  std::string text;
  // Failure comes in two forms, a false from LoadFile with its reason in Message or a thrown
  // TFileError; both end in a message and exit code 1.
  try {
    TMarlFileUnit unit;
    if (!unit.LoadFile(QFile::encodeName(file).toStdString(), text)) return fail(QString::fromStdString(unit.Message.text));
    // Set before PdfOf runs, which prints it at the head of each page and stores it as the PDF's
    // title.
    options.title = QFileInfo(file).fileName();
    WriteWholeFile(QFile::encodeName(out).toStdString(), PdfOf(text, options).toStdString());
  } catch (const TFileError& e) {
    return fail(QString::fromStdString(e.what()));
  }
  return 0;
}

}  // namespace lumora::app
