// Printing and PDF: the document's text on pages, laid out by the editor's own
// layout code (its font, its line-breaking rules, the wrap at the page's width
// or at a fixed column), with the file name and "n / N" at the head of each
// page and, when asked, the line numbers in a left column. The print command,
// "PDF に書き出し…" and `lumora --print-to-pdf` share it.
#pragma once

#include <QFont>
#include <QString>
#include <string>

#include "editor/model/wraplayout.h"

#include <QWidget>

class QCheckBox;
class QPagedPaintDevice;
class QRadioButton;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TDocument;
class TMessageDialogs;

struct TPrintOptions {
  QFont font;              // the editor's font, at its size in points
  int wrapColumns = 0;     // 0: wrap at the page's width
  bool lineNumbers = false;
  QString title;           // shown in the header: the file name, or "無題"
  editor::LayoutSettings layout;  // line-breaking rules and tab width (the wrap is set per page)
};

// The options the editor shows the document with: its font, its fixed wrap
// column when it has one (the page's width when it wraps to the window or
// not at all), its line numbers when its left bar shows them.
TPrintOptions PrintOptionsOf(const editor::TEditor& editor, const QString& title);

// Paints text (lines joined with CR LF) on device, a page at a time. Returns
// the number of pages.
int PaintPages(QPagedPaintDevice& device, const std::string& text, const TPrintOptions& options);

// The pages as a PDF (A4), the text as text in an embedded font.
QByteArray PdfOf(const std::string& text, const TPrintOptions& options);

// The print dialog's own tab: the wrap at the page's width or at the editor's
// fixed column, and the line numbers.
class TPrintLayoutTab : public QWidget {
 public:
  // editorColumns: the editor's wrap column (0: it has none).
  TPrintLayoutTab(const TPrintOptions& options, int editorColumns, QWidget* parent = nullptr);
  QRadioButton* PageWidth;
  QRadioButton* EditorColumn;
  QCheckBox* LineNumbers;
  // options with the choices of the tab.
  TPrintOptions Apply(TPrintOptions options) const;

 private:
  int columns_ = 0;
};

// The print command: Qt's print dialog with the layout tab, then the pages on
// the chosen printer.
void PrintWithDialog(QWidget* parent, const std::string& text, const TPrintOptions& options, int editorColumns);
// A print preview (the same pages), printable from there.
void PrintPreview(QWidget* parent, const std::string& text, const TPrintOptions& options);

// `lumora --print-to-pdf OUT.pdf [--wrap N] [--font-size PT] FILE`: no window.
// Returns the exit code; messages go to standard error. Run with a
// QGuiApplication (the offscreen platform will do).
int PrintToPdfCommand(const QStringList& args);
// Whether the arguments ask for it (its first argument is --print-to-pdf).
bool IsPrintToPdfCommand(int argc, char** argv);

}  // namespace lumora::app
